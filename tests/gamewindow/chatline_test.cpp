// What a line typed into the game window's chat input becomes once Enter ends it.
#include "gamewindow/chatline.h"

#include "gamewindowfixture.h"

namespace {

class ChatLineTest : public GameWindowTest {
 protected:
  // Types the line into the chat input and presses Enter on the game window; returns what the server received
  // (name and fields joined by blanks), and checks that the chat input did not keep the Enter.
  QStringList Enter(const QString& line) {
    window().txtMyTextBox->setText(line);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&window(), &enter);
    EXPECT_TRUE(window().txtMyTextBox->text().isEmpty()) << qPrintable(line);
    EXPECT_TRUE(ChatLine.isEmpty()) << qPrintable(line);
    return Sent();
  }

  QString LastChatLines(int count) {
    const QStringList lines = frmSolvane::get().txtChat->text().split(u'\n');
    return lines.mid(lines.size() - count).join(u'|');
  }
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
