#pragma once

// The wired client with the map editor open on a small map: map 1 of 6 x 5 tiles under the own player, a few named
// items, NPCs, shops, quests and classes, every attribute parameter at its start value, and message boxes answered
// by the test.

#include "core/player.h"
#include "core/tables.h"
#include "gameclient.h"
#include "mapeditor/attributedialogs.h"
#include "mapeditor/attributeparams.h"
#include "mapeditor/editorstate.h"
#include "mapeditor/frmattributes.h"
#include "mapeditor/frmmapeditor.h"
#include "mapeditor/painting.h"
#include "platform/dialogs.h"
#include "platform/eventpump.h"
#include "platform/windowing.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <functional>

#include <QStringList>

class MapEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.addGameData();
    GameLimits l;
    l.GameTitle = QStringLiteral("Amberfall");
    l.MaxPlayers = 2;
    l.MaxItems = 10;
    l.MaxNpcs = 5;
    l.MaxShops = 3;
    l.MaxSpells = 1;
    l.MaxMaps = 20;
    l.MaxMapItems = 1;
    l.MaxMapX = 5;
    l.MaxMapY = 4;
    l.MaxEmoticons = 1;
    l.MaxQuests = 4;
    l.MaxSkills = 1;
    StoreLimits(l);
    RecreateTables();
    MaxClasses = 3;
    Classes = Table<CharacterClass>(0, MaxClasses);
    const char16_t* classes[] = {u"Aldeano", u"Guerrero", u"Mago", u"Arquero"};
    for (int c = 0; c <= 3; ++c) {
      Classes(c).Name = QString::fromUtf16(classes[c]);
    }
    for (int n = 1; n <= 10; ++n) {
      Items(n).Name = QStringLiteral("Item %1").arg(n);
    }
    Items(4).Type = ITEM_TYPE_CURRENCY;
    for (int n = 1; n <= 5; ++n) {
      Npcs(n).Name = QStringLiteral("Npc %1").arg(n);
    }
    Shops(2).Name = QStringLiteral("Armeria");
    Quests(3).Name = QStringLiteral("El puente");
    LocalPlayerIndex = 1;
    SetPlayerName(1, QStringLiteral("Ana"));
    SetPlayerMap(1, 1);
    ResetAttributeParameters();
    platform::SetMsgBoxResponder([this](const platform::MsgBoxRequest& box) {
      boxes.append(box);
      return answer;
    });
    frmMapEditor::OpenMapEditor();
  }

  void TearDown() override {
    platform::SetModalHook({});
    platform::SetMsgBoxResponder({});
    if (EditingMap) {
      frmMapEditor::CloseMapEditor();
    }
    UnloadAttributeDialogs();
    frmAttributes::Unload();
    platform::FlushDeferredDeletes();
    ResetAttributeParameters();
    EditingMap = false;
    LocalPlayerIndex = 0;
  }

  static Map& map() { return MapRecords(1); }
  static Tile& tile(int x, int y) { return map().Tiles(x, y); }
  static frmAttributes& palette() { return frmAttributes::get(); }
  static frmMapEditor& editor() { return frmMapEditor::get(); }

  static void Mode(EditorMode mode) { editor().mnuType_Click(static_cast<int>(mode)); }

  // The brush: the tileset cell at (col, row) of a tileset, `columns` by `rows` cells.
  static void Brush(int tileset, int col, int row, int columns = 1, int rows = 1) {
    EditorTileset = static_cast<Byte>(tileset);
    EditorTileCol = col;
    EditorTileRow = row;
    SetSelectionBox(QRect(col * 32, row * 32, columns * 32, rows * 32));
  }

  // Selects an attribute option without opening its dialog.
  static void Choose(int code) { palette().attributeOption(code)->setValue(true); }

  // A stroke at the middle of a map cell.
  static void Stroke(int button, int x, int y) { HandleMapEditorMouse(button, 0, x * 32 + 16, y * 32 + 16); }

  // Runs `act` inside the next modal window, then goes on.
  static void InsideNextModal(std::function<void(QWidget&)> act) {
    platform::SetModalHook([act = std::move(act)](QWidget& form) {
      platform::SetModalHook({});
      act(form);
    });
  }

  GameClient client;
  TestFolder folder;
  QList<platform::MsgBoxRequest> boxes;
  int answer = platform::vbYes;
};

