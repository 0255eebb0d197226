// What a line typed into the game window's chat input becomes once Enter ends it.
#include "gamewindow/chatline.h"

#include "core/connection.h"
#include "core/outgoingmessage.h"
#include "core/player.h"
#include "core/tables.h"
#include "gamewindow/frmsolvane.h"
#include "platform/eventpump.h"
#include "scriptedserver.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

namespace {

class ChatLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frmSolvane::RegisterServices();
    server.writeClientSettings();
    InitConnectionSettings();
    ASSERT_TRUE(ConnectToServer());
    ASSERT_TRUE(server.waitForClient());
    GameLimits l;
    l.MaxPlayers = 2;
    l.MaxItems = l.MaxNpcs = l.MaxShops = l.MaxSpells = l.MaxQuests = l.MaxSkills = 1;
    l.MaxMaps = 1;
    l.MaxMapItems = 1;
    l.MaxMapX = l.MaxMapY = 5;
    l.MaxEmoticons = 3;
    StoreLimits(l);
    RecreateTables();
    LocalPlayerIndex = 1;
    SetPlayerName(1, QStringLiteral("Ana"));
    SetPlayerMap(1, 1);
    Players(1).X = 2;
    Players(1).Y = 2;
    Players(1).Dir = DIR_DOWN;
  }

  void TearDown() override {
    CloseSocket();
    ChatLine.clear();
    frmSolvane::Unload();
    platform::FlushDeferredDeletes();
  }

  // Types the line into the chat input and presses Enter on the game window; returns what the server received
  // (name and fields joined by blanks) and whether the chat input still saw the Enter.
  QStringList Enter(const QString& line) {
    frmSolvane& window = frmSolvane::get();
    window.txtMyTextBox->setText(line);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(window.txtMyTextBox->text().isEmpty()) << qPrintable(line);
    EXPECT_TRUE(ChatLine.isEmpty()) << qPrintable(line);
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

  QString LastChatLines(int count) {
    const QStringList lines = frmSolvane::get().txtChat->text().split(u'\n');
    return lines.mid(lines.size() - count).join(u'|');
  }

  TestFolder folder;
  ScriptedServer server;
  qsizetype seen = 0;
};

TEST_F(ChatLineTest, EachKindOfLineGoesOutAsItsMessage) {
  Emoticons(2).Command = QStringLiteral("/wave");
  const struct {
    const char* line;
    QStringList sent;
  } cases[] = {
      {"hola a todos", {QStringLiteral("saymsg hola a todos")}},
      {"", {}},
      {"   ", {}},
      {"'a todos", {QStringLiteral("broadcastmsg a todos")}},
      {"' ", {}},
      {"%clan", {QStringLiteral("guildmsg clan")}},
      {"-baila", {QStringLiteral("emotemsg baila")}},
      {"!Beto hola tu", {QStringLiteral("playermsg Beto hola tu")}},
      {"!Beto  ", {QStringLiteral("playermsg Beto  ")}},
      {"! hola", {QStringLiteral("playermsg  hola")}},
      {" /wave ", {QStringLiteral("checkemoticons 2")}},
      {"/WAVE", {QStringLiteral("checkcommands /WAVE")}},
      {"/", {QStringLiteral("checkcommands /")}},
      {"/guardar ya", {QStringLiteral("checkcommands /guardar ya")}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Enter(QString::fromUtf8(c.line)), c.sent) << c.line;
  }
}

TEST_F(ChatLineTest, AWhisperWithoutATextShowsHowToWriteIt) {
  EXPECT_EQ(Enter(QStringLiteral("!Beto")), QStringList{});
  EXPECT_EQ(Enter(QStringLiteral("!Beto ")), QStringList{});
  EXPECT_EQ(LastChatLines(2),
            QStringLiteral("Usar: !Nombre del jugador mensaje|Usar: !Nombre del jugador mensaje"));
}

TEST_F(ChatLineTest, FacingASignReadsItInsteadOfSendingTheLine) {
  Tile& sign = MapRecords(1).Tiles(2, 1);
  sign.Type = TILE_TYPE_SIGN;
  sign.Text1 = QStringLiteral("  Bienvenido  ");
  sign.Text2 = QStringLiteral("   ");
  sign.Text3 = QStringLiteral("a Ambar");
  Players(1).Dir = DIR_UP;
  EXPECT_EQ(Enter(QStringLiteral("hola")), QStringList{});
  EXPECT_EQ(LastChatLines(3), QStringLiteral("The Sign Reads:|Bienvenido|a Ambar"));
  Players(1).Dir = DIR_LEFT;
  EXPECT_EQ(Enter(QStringLiteral("hola")), QStringList{QStringLiteral("saymsg hola")});
}

TEST_F(ChatLineTest, EveryKeyKeepsTheLineAsTypedBeforeIt) {
  frmSolvane& window = frmSolvane::get();
  window.txtMyTextBox->setText(QStringLiteral("hol"));
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(&window, &a);
  EXPECT_EQ(ChatLine, QStringLiteral("hol"));
}

}  // namespace
