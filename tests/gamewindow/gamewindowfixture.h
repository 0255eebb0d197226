#pragma once

// The game window wired as the program wires it, connected to a scripted server, with a small game loaded: a
// 6 x 6 map, two players (the own one is 1, standing on (2, 2) facing down) and a few items.

#include "core/connection.h"
#include "core/outgoingmessage.h"
#include "core/player.h"
#include "core/tables.h"
#include "gameclient.h"
#include "gamewindow/frmsolvane.h"
#include "scriptedserver.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.addGameData();
    server.writeClientSettings();
    InitConnectionSettings();
    ASSERT_TRUE(ConnectToServer());
    ASSERT_TRUE(server.waitForClient());
    StoreLimits(FixtureLimits());
    RecreateTables();
    LocalPlayerIndex = 1;
    SetPlayerName(1, QStringLiteral("Ana"));
    SetPlayerMap(1, 1);
    Players(1).X = 2;
    Players(1).Y = 2;
    Players(1).Dir = DIR_DOWN;
  }

  void TearDown() override {
    LocalPlayerIndex = 0;
    ChatLine.clear();
    EditingMap = false;
    MovementLocked = false;
  }

  frmSolvane& window() { return frmSolvane::get(); }

  static GameLimits FixtureLimits() {
    GameLimits l;
    l.GameTitle = QStringLiteral("Mundo");
    l.MaxPlayers = 2;
    l.MaxItems = 4;
    l.MaxNpcs = l.MaxShops = l.MaxSpells = l.MaxQuests = l.MaxSkills = 1;
    l.MaxMaps = 1;
    l.MaxMapItems = 1;
    l.MaxMapX = l.MaxMapY = 5;
    l.MaxEmoticons = 3;
    return l;
  }

  // "maxinfo" with these limits, as the server sends it (its terminator removed).
  static QString MaxInfo(const GameLimits& l) {
    OutgoingMessage message(u"maxinfo");
    message.addText(l.GameTitle);
    for (const double limit : {l.MaxPlayers, l.MaxItems, l.MaxNpcs, l.MaxShops, l.MaxSpells, l.MaxMaps, l.MaxMapItems,
                               l.MaxMapX, l.MaxMapY, l.MaxEmoticons, l.MaxQuests, l.MaxSkills}) {
      message.addNumber(static_cast<std::int32_t>(limit));
    }
    message.addText(l.WebSiteText);
    return message.text().chopped(1);
  }

  // What the server received since the last call, a message a line: the name and fields joined by blanks.
  QStringList Sent() {
    OutgoingMessage(u"marker").send();
    QStringList sent;
    for (;;) {
      if (!server.waitForMessages(seen + 1)) {
        ADD_FAILURE() << "no marker";
        return sent;
      }
      QStringList fields = server.fields(seen++);
      if (fields.value(0) == QStringLiteral("marker")) {
        return sent;
      }
      fields.removeLast();
      sent.append(fields.join(u' '));
    }
  }

  // The chat log's lines after the first empty one.
  QStringList ChatLines() { return window().txtChat->text().split(u'\n').mid(1); }

  // A key pressed and released on the window, as the keyboard delivers it.
  void Key(Qt::Key key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&window(), &press);
    Release(key, modifiers);
  }

  void Release(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(&window(), &release);
  }

  GameClient client;
  TestFolder folder;
  ScriptedServer server;
  qsizetype seen = 0;
};
