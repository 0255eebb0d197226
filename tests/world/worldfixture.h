/*
 * Base fixture for world tests: SetUp fills the test folder with game data, registers the game
 * window, map editor and display services, and replaces program exit, message boxes and music with
 * test hooks before setting 30 x 30 limits. TearDown clears those hooks, unloads the three forms,
 * flushes deferred deletes and resets the shared display, editing, animation and key globals, so
 * the next test starts clean. Derived fixtures call WorldTest::SetUp first and WorldTest::TearDown
 * last.
 */
#pragma once

// The world's tests run the real game window, map editor and display behind the services they use, in a
// program folder holding the generated game files.

#include "core/player.h"
#include "core/tables.h"
#include "frontend/frmsendgetdata.h"
#include "gamewindow/frmsolvane.h"
#include "mapeditor/frmmapeditor.h"
#include "platform/audio.h"
#include "platform/dialogs.h"
#include "platform/eventpump.h"
#include "platform/shutdown.h"
#include "testfolder.h"
#include "world/camera.h"
#include "world/display.h"
#include "world/frameloop.h"

#include <gtest/gtest.h>

#include <QList>

// Thrown by the end-program handler, so a test can catch the program ending instead of the process
// stopping.
struct ProgramEnded {};

// A music device that plays nothing: every sequence opens, music never stops, and `closes` counts
// closeAll calls.
class FakeMusic final : public platform::MusicPlayer {
 public:
  void closeAll() override { closes++; }
  bool openSequence(const QString&) override { return true; }
  void playMusic() override {}
  bool musicStopped() override { return false; }
  void playMusicFromStart() override {}
  int closes = 0;
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.addGameData();
    frmSolvane::RegisterServices();
    frmMapEditor::RegisterServices();
    RegisterDisplayService();
    platform::SetEndProgramHandler([] { throw ProgramEnded{}; });
    // Each message box is recorded in `boxes` and answered OK without being shown.
    platform::SetMsgBoxResponder([this](const platform::MsgBoxRequest& r) {
      boxes.append(r);
      return platform::vbOK;
    });
    platform::SetMusicDevice(&music);
    // GameTitle is set before UseLimits, which copies it into the limits.
    GameTitle = QStringLiteral("Tierras de Ambar");
    UseLimits(30, 30);
  }

  void TearDown() override {
    SetFrameCallObserver({});
    DestroyDirectDraw();
    platform::SetMusicDevice(nullptr);
    platform::SetMsgBoxResponder({});
    platform::SetEndProgramHandler({});
    frmSolvane::Unload();
    frmMapEditor::Unload();
    frmSendGetData::Unload();
    platform::FlushDeferredDeletes();
    IsMapLoading = false;
    PhotoMode = 0;
    EditingMap = false;
    DayNight = 0;
    MiniMapShown = MiniMapDotsShown = false;
    AnimPhase = 0;
    AnimPhaseTimer = 0;
    KeyUpHeld = KeyDownHeld = KeyLeftHeld = KeyRightHeld = CtrlHeld = ShiftHeld = false;
  }

  // Limits as "maxinfo" leaves them, the own player online on map 1.
  void UseLimits(int maxX, int maxY) {
    GameLimits l;
    l.GameTitle = GameTitle;
    l.MaxPlayers = 5;
    l.MaxItems = 10;
    l.MaxNpcs = 5;
    l.MaxShops = l.MaxSpells = l.MaxQuests = l.MaxSkills = 1;
    l.MaxMaps = 3;
    l.MaxMapItems = 3;
    l.MaxMapX = maxX;
    l.MaxMapY = maxY;
    StoreLimits(l);
    // The tables are rebuilt after the limits are stored, so their sizes follow these limits.
    RecreateTables();
    LocalPlayerIndex = 1;
    HighPlayerIndex = 1;
    SetPlayerName(1, QStringLiteral("Ana"));
    SetPlayerMap(1, 1);
  }

  TestFolder folder;
  FakeMusic music;
  QList<platform::MsgBoxRequest> boxes;
};
