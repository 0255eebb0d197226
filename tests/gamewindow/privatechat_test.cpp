// The server's chat lines and the private chat window, driven with the server's messages and real key and mouse
// events; every byte the window sends checked on the server's side.
#include "gamewindowfixture.h"
#include "screenshots.h"

#include "core/framing.h"
#include "core/textoutput.h"
#include "dispatch/dispatcher.h"
#include "frontend/guipictures.h"
#include "gamewindow/frmplayerchat.h"
#include "platform/eventpump.h"
#include "platform/windowing.h"

#include <QDir>
#include <QTest>

namespace {

// Tests write messages with '|' between fields, and M turns each '|' into FieldSeparator, so no
// field in these tests can contain a literal '|'.
QString M(const QString& text) { return QString(text).replace(u'|', FieldSeparator); }

// Before every test, the chat window's services are registered and player 2 is named Bob. Player 1
// appears as "Ana" in the logs below.
class PrivateChat : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    frmPlayerChat::RegisterServices();
    SetPlayerName(2, QStringLiteral("Bob"));
  }

  void TearDown() override {
    // The window is unloaded and its deletion is flushed, so the next test gets a newly built chat
    // window.
    frmPlayerChat::Unload();
    platform::FlushDeferredDeletes();
    GameWindowTest::TearDown();
  }

  frmPlayerChat& chat() { return frmPlayerChat::get(); }

  // The bytes the server received while `act` ran.
  QByteArray BytesOf(const std::function<void()>& act) {
    Sent();
    const qsizetype from = server.received().size();
    act();
    Sent();
    QByteArray bytes = server.received().mid(from);
    bytes.chop(QByteArray("marker\0\xED", 8).size());
    return bytes;
  }

  // The private log's lines after its first, empty one.
  QStringList Log() { return chat().txtChat->text().split(u'\n').mid(1); }
  // The colour of the last line's first character, red in the low byte.
  std::uint32_t LastLogColor() {
    const QString text = chat().txtChat->text();
    // The index after the last newline is the first character of the last line, or 0 when the text
    // has no newline.
    return chat().txtChat->colorAt(static_cast<int>(text.lastIndexOf(u'\n')) + 1);
  }
  std::uint32_t LastChatColor() {
    const QString text = window().txtChat->text();
    return window().txtChat->colorAt(static_cast<int>(text.lastIndexOf(u'\n')) + 1);
  }

  // ASSERT_TRUE returns only from this helper, so a test goes on running after a failed Open.
  void Open() {
    HandleServerMessage(M(QStringLiteral("ppchatting|2|")));
    ASSERT_TRUE(chat().isVisible());
  }
};

// The message names come in mixed case and are all handled the same way. The text keeps its
// surrounding spaces, and the colour field is an index into ConsoleColors.
TEST_F(PrivateChat, TheSixChatMessagesShowTheirTextAsItCameInTheirColour) {
  for (const char* name : {"SayMsg", "BROADCASTMSG", "globalMsg", "playermsg", "MapMsg", "adminMSG"}) {
    const qsizetype before = ChatLines().size();
    HandleServerMessage(M(QString::fromUtf8(name) + QStringLiteral("|  Bob: hola  |12|")));
    EXPECT_EQ(ChatLines().mid(before), QStringList{QStringLiteral("  Bob: hola  ")}) << name;
    EXPECT_EQ(LastChatColor(), ConsoleColors[12]) << name;
  }
}

// A message missing its text or its colour, or with a colour of 40000 or -40000, adds no line at
// all.
TEST_F(PrivateChat, ChatMessagesWithoutTheirFieldsOrWithATooWideColourAreRefused) {
  const QStringList lines = ChatLines();
  for (const char* message : {"saymsg|", "saymsg|hola|", "mapmsg|hola|40000|", "adminmsg|hola|-40000|"}) {
    HandleServerMessage(M(QString::fromUtf8(message)));
    EXPECT_EQ(ChatLines(), lines) << message;
  }
}

// The window is filled with leftover text first, to show that opening a chat empties both boxes.
// The partner label is resized to fit its new caption.
TEST_F(PrivateChat, PpChattingEmptiesTheWindowNamesThePartnerAndShowsItOwnedByTheGameWindow) {
  chat().txtChat->setText(QStringLiteral("viejo"));
  chat().txtSay->setText(QStringLiteral("a medias"));
  HandleServerMessage(M(QStringLiteral("ppchatting|2|")));
  EXPECT_TRUE(chat().isVisible());
  EXPECT_EQ(platform::Owner(chat()), &window());
  EXPECT_TRUE(chat().txtChat->text().isEmpty());
  EXPECT_TRUE(chat().txtSay->text().isEmpty());
  EXPECT_EQ(chat().Label1->caption(), QStringLiteral("Chateando con: Bob"));
  EXPECT_EQ(chat().Label1->size(), chat().Label1->sizeHint());
  EXPECT_EQ(chat().windowTitle(), QStringLiteral("Chat entre jugadores"));
}

TEST_F(PrivateChat, PpChattingForNoPlayerOfTheTableIsRefused) {
  // The missing, 0, 3 and 11-digit partners all fail; player 3 has no name set here. The check
  // reads isLoaded() first, so calling chat() cannot load the window itself.
  for (const char* message : {"ppchatting|", "ppchatting|0|", "ppchatting|3|", "ppchatting|99999999999|"}) {
    HandleServerMessage(M(QString::fromUtf8(message)));
    EXPECT_FALSE(frmPlayerChat::isLoaded() && chat().isVisible()) << message;
  }
  Open();
  chat().txtSay->setText(QStringLiteral("sigue"));
  // A refused partner leaves an open chat untouched: its half-typed line and its caption stay as
  // they were.
  HandleServerMessage(M(QStringLiteral("ppchatting|7|")));
  EXPECT_EQ(chat().txtSay->text(), QStringLiteral("sigue"));
  EXPECT_EQ(chat().Label1->caption(), QStringLiteral("Chateando con: Bob"));
}

// Each line is the sender's name, "> " and the trimmed text, in colour 6. A player index with no
// name, or a negative one, gives an empty name. A message missing its fields, or with an 11-digit
// index, adds nothing.
TEST_F(PrivateChat, SendChatAddsThePartnersLineTrimmedInColourSix) {
  Open();
  const struct {
    const char* message;
    QString line;
  } cases[] = {
      {"sendchat|  hola Ana  |2|", QStringLiteral("Bob> hola Ana")},
      {"SendChat|que tal|1|", QStringLiteral("Ana> que tal")},
      {"sendchat|nadie|7|", QStringLiteral("> nadie")},  // no player there: an empty name
      {"sendchat|nadie|-1|", QStringLiteral("> nadie")},
  };
  for (const auto& c : cases) {
    HandleServerMessage(M(QString::fromUtf8(c.message)));
    EXPECT_EQ(Log().last(), c.line) << c.message;
    EXPECT_EQ(LastLogColor(), ConsoleColors[6]) << c.message;
  }
  const QStringList log = Log();
  for (const char* message : {"sendchat|", "sendchat|hola|", "sendchat|hola|99999999999|"}) {
    HandleServerMessage(M(QString::fromUtf8(message)));
    EXPECT_EQ(Log(), log) << message;
  }
}

// The frame carries the text exactly as typed, spaces included, while the log shows it trimmed
// after the local player's name.
TEST_F(PrivateChat, EnterSendsTheLineAsTypedAndLogsItTrimmedInColourZero) {
  Open();
  chat().txtSay->setFocus();
  QTest::keyClicks(chat().txtSay, QStringLiteral("  hola Bob  "));
  EXPECT_EQ(BytesOf([&] { QTest::keyClick(chat().txtSay, Qt::Key_Return); }),
            QByteArray("sendchat\0  hola Bob  \0\xED", 23));
  EXPECT_EQ(Log(), QStringList{QStringLiteral("Ana> hola Bob")});
  EXPECT_EQ(LastLogColor(), ConsoleColors[0]);
  EXPECT_TRUE(chat().txtSay->text().isEmpty());

  // A blank line sends nothing, adds nothing and stays.
  QTest::keyClicks(chat().txtSay, QStringLiteral("   "));
  EXPECT_EQ(BytesOf([&] { QTest::keyClick(chat().txtSay, Qt::Key_Return); }), QByteArray());
  EXPECT_EQ(chat().txtSay->text(), QStringLiteral("   "));
  EXPECT_EQ(Log().size(), 1);

  // Enter on the window itself does the same; neither Enter reaches the game window's chat line.
  chat().txtSay->setText(QStringLiteral("adios"));
  // Key_Enter sent to the window itself is used instead of Key_Return on the input box.
  EXPECT_EQ(BytesOf([&] { QTest::keyClick(&chat(), Qt::Key_Enter); }), QByteArray("sendchat\0adios\0\xED", 16));
  EXPECT_EQ(Log().last(), QStringLiteral("Ana> adios"));
  EXPECT_TRUE(window().txtMyTextBox->text().isEmpty());
}

// close() returns false because the close request is refused.
TEST_F(PrivateChat, EscapeAndACloseRequestLeaveTheWindowOpen) {
  Open();
  QTest::keyClick(chat().txtSay, Qt::Key_Escape);
  EXPECT_TRUE(chat().isVisible());
  EXPECT_FALSE(chat().close());
  EXPECT_TRUE(chat().isVisible());
}

// Label2 sends only qchat. The window stays open, half-typed text included, until the server
// answers with its own qchat, which hides the window and clears both boxes.
TEST_F(PrivateChat, LeavingOnlyAsksTheServerWhichClosesTheWindow) {
  Open();
  HandleServerMessage(M(QStringLiteral("sendchat|hola|2|")));
  chat().txtSay->setText(QStringLiteral("sin enviar"));
  EXPECT_EQ(BytesOf([&] { QTest::mouseClick(chat().Label2, Qt::LeftButton); }), QByteArray("qchat\0\xED", 7));
  EXPECT_TRUE(chat().isVisible());
  HandleServerMessage(M(QStringLiteral("qchat|")));
  EXPECT_FALSE(chat().isVisible());
  EXPECT_TRUE(chat().txtChat->text().isEmpty());
  EXPECT_TRUE(chat().txtSay->text().isEmpty());

  // A line for the hidden window is kept until the next chat clears it.
  HandleServerMessage(M(QStringLiteral("sendchat|tarde|2|")));
  EXPECT_FALSE(chat().isVisible());
  EXPECT_EQ(Log(), QStringList{QStringLiteral("Bob> tarde")});
  Open();
  EXPECT_TRUE(chat().txtChat->text().isEmpty());
}

// The log never keeps the focus; it passes it on to the input line.
TEST_F(PrivateChat, TheLogHandsTheFocusToTheInputLine) {
  Open();
  chat().txtChat->setFocus();
  EXPECT_EQ(chat().focusWidget(), chat().txtSay);
}

// Minimising turns the tool window into a normal window, and restoring turns it back. The switch
// back is not immediate, so the test waits up to 1000 ms for it. The window keeps the game window
// as its owner throughout.
TEST_F(PrivateChat, MinimisedTheWindowHasATaskBarEntryUntilItIsBack) {
  Open();
  EXPECT_EQ(chat().windowType(), Qt::Tool);
  QTest::mouseClick(chat().Label24, Qt::LeftButton);
  EXPECT_TRUE(chat().isMinimized());
  EXPECT_EQ(chat().windowType(), Qt::Window);
  chat().showNormal();
  platform::WaitUntil([&] { return (chat().windowType()) == Qt::Tool; }, 1000);
  EXPECT_EQ(chat().windowType(), Qt::Tool);
  EXPECT_TRUE(chat().isVisible());
  EXPECT_FALSE(chat().isMinimized());
  EXPECT_EQ(platform::Owner(chat()), &window());

  // Closed by the server while minimised, the next chat opens it as a tool window again.
  QTest::mouseClick(chat().Label24, Qt::LeftButton);
  HandleServerMessage(M(QStringLiteral("qchat|")));
  Open();
  EXPECT_EQ(chat().windowType(), Qt::Tool);
  EXPECT_FALSE(chat().isMinimized());
}

// Each skin is a 400 × 400 single colour, so one pixel from the centre shows which file was
// loaded.
QImage Filled(QColor colour) {
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// The skin is read when the window is built, so the window is unloaded before the new files can
// take effect. With Chat.jpg, Player Chat.gif and Player Chat.png all present, the png is shown.
// Chat.jpg is registered under its backslash path.
TEST_F(PrivateChat, SkinsAreChatJpgThenPlayerChatInTheirOrder) {
  QDir(folder.path()).mkpath(QStringLiteral("GUI"));
  Filled(Qt::red).save(folder.file(QStringLiteral("GUI/Chat.jpg")));
  EXPECT_GT(QColor(chat().picture().pixel(200, 200)).red(), 200);
  frmPlayerChat::Unload();
  platform::FlushDeferredDeletes();
  Filled(Qt::green).save(folder.file(QStringLiteral("GUI/Player Chat.gif")));
  Filled(Qt::blue).save(folder.file(QStringLiteral("GUI/Player Chat.png")));
  EXPECT_GT(QColor(chat().picture().pixel(200, 200)).blue(), 200);
  bool registered = false;
  for (const GuiPicture& picture : RegisteredGuiPictures()) {
    registered = registered || picture.file == QStringLiteral("GUI\\Chat.jpg");
  }
  EXPECT_TRUE(registered);
}

// With AMBERFALL_SCREENSHOTS naming a folder, saves the private chat window with a few lines.
TEST_F(PrivateChat, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  Open();
  for (const char* message : {"sendchat|Hola Ana, vienes a las minas?|2|", "sendchat|Llevo dos picos.|2|"}) {
    HandleServerMessage(M(QString::fromUtf8(message)));
  }
  // The local player's own line is added in colour 0, as Enter would add it.
  AddRichText(*chat().txtChat, QStringLiteral("Ana> Claro, te espero en la entrada."), 0);
  chat().txtSay->setText(QStringLiteral("Voy para alla"));
  EXPECT_TRUE(chat().grab().save(target + QStringLiteral("/private-chat.png")));
}

}  // namespace
