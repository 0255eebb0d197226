/*
 * Drives the login and start-up windows the way a player's clicks would, against a scripted server
 * that records each message the client sends. Message boxes never open: a responder stands in for
 * them, records each prompt in boxes and answers with answer, so a test sets answer before the
 * click that asks. Each message is checked field by field, and a trailing empty field stands for
 * the separator that ends it. The settings tests read and write the program folder's config.ini
 * through the client's own ini helpers.
 */
#include "core/clientidentity.h"
#include "screenshots.h"
#include "core/connection.h"
#include "core/helpers.h"
#include "core/settings.h"
#include "core/tables.h"
#include "dispatch/dispatcher.h"
#include "frontend/frmnewaccount.h"
#include "frontend/frmnewchar.h"
#include "frontend/frmsendgetdata.h"
#include "frontend/loginmenu.h"
#include "frontend/startclient.h"
#include "gamewindow/frmsolvane.h"
#include "mapeditor/frmmapeditor.h"
#include "mapeditor/frmspritechange.h"
#include "platform/dialogs.h"
#include "platform/eventpump.h"
#include "platform/shutdown.h"
#include "gameclient.h"
#include "scriptedserver.h"
#include "testfolder.h"
#include "world/display.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTcpServer>

namespace {

// The login screens against a scripted server, with the real windows behind the services they use.
class Login : public ::testing::Test {
 protected:
  // Game data goes in first, and the responder is set before anything can show a box. The server's
  // address is written to the client's settings before InitConnectionSettings reads them, so every
  // connection made in a test reaches the scripted server.
  void SetUp() override {
    folder.addGameData();
    platform::SetMsgBoxResponder([this](const platform::MsgBoxRequest& r) {
      boxes.append(r.prompt);
      return answer;
    });
    // After this, connections go to the scripted server.
    server.writeClientSettings();
    InitConnectionSettings();
  }

  // The responder captures this, so it has to be cleared before the fixture is destroyed.
  void TearDown() override { platform::SetMsgBoxResponder({}); }

  // The character list as "allchars" leaves it, one slot chosen.
  void ShowCharacters(int chosen) {
    // Slot 0 holds a character and slots 1 and 2 say "Vacio". The tests below treat those two as
    // empty: choosing 1 gives "No existe un personaje!".
    frmSendGetData& login = frmSendGetData::get();
    for (const char* slot : {"Ana", "Vacio", "Vacio"}) {
      login.lstChars->addItem(QString::fromUtf8(slot));
    }
    login.lstChars->setListIndex(chosen);
    // Picture4 is the character panel that "allchars" would show.
    login.Picture4->show();
  }

  // Lets events run briefly, so that anything the client would send reaches the server.
  void Settle() { platform::WaitFor(50); }

  // The status line of the login window, which most tests check after a click.
  QString status() { return frmSendGetData::get().lblStatus->caption(); }

  TestFolder folder;
  GameClient client;
  ScriptedServer server;
  QStringList boxes;
  // Yes unless a test changes it, so a confirmation goes ahead by default.
  int answer = platform::vbYes;
};

TEST_F(Login, ConnectSendsLoginationWithVersionAndIdentification) {
  frmSendGetData& login = frmSendGetData::get();
  emit login.picLogin->click();
  EXPECT_TRUE(login.Picture2->isVisibleTo(&login));
  login.txtName->setText(QStringLiteral(" Ana "));
  login.txtPassword->setText(QStringLiteral("secreto"));
  emit login.picConnect->click();
  ASSERT_TRUE(server.waitForMessages(1));
  // The name is sent trimmed. The three numbers after the password are fixed expected fields,
  // followed by the client's identification texts.
  QStringList expected = {QStringLiteral("logination"), QStringLiteral("Ana"), QStringLiteral("secreto"),
                          QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("141")};
  for (const QString& text : ClientIdentificationTexts()) {
    expected << text;
  }
  expected << QString();
  EXPECT_EQ(server.fields(0), expected);
  EXPECT_EQ(status(), QStringLiteral("Conectando..."));
  // The account is remembered as typed; the password never is.
  EXPECT_EQ(ReadIni("CONFIG", "Account", kConfigFile), QStringLiteral("Ana"));
  EXPECT_EQ(ReadIni("CONFIG", "Password", kConfigFile), QString());
}

TEST_F(Login, ShortOrEmptyNamesSendNothing) {
  frmSendGetData& login = frmSendGetData::get();
  SetStatus(QStringLiteral("antes"));
  login.txtName->setText(QStringLiteral("   "));
  login.txtPassword->setText(QStringLiteral("secreto"));
  emit login.picConnect->click();
  // An all-blank name returns before anything else: no status, no connection.
  EXPECT_EQ(status(), QStringLiteral("antes"));  // empty: nothing at all happens

  login.txtName->setText(QStringLiteral("ab"));
  emit login.picConnect->click();
  EXPECT_EQ(status(), QStringLiteral("Tu nombre y contraseña tienen que tener tres caracteres de largo como minimo"));

  login.txtName->setText(QStringLiteral("Maríano"));  // would end the field on the wire
  emit login.picConnect->click();
  // The refusal names the character that is not allowed.
  EXPECT_TRUE(status().contains(u"í"));

  // None of the three attempts may have opened a connection, which Settle gives time to show.
  Settle();
  EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(Login, DeletingACharacterAsksFirstAndNeverForAnEmptySlot) {
  frmSendGetData& login = frmSendGetData::get();
  // Slot 1 is empty, so deleting is refused without asking.
  ShowCharacters(1);
  emit login.picDelChar->click();
  EXPECT_EQ(status(), QStringLiteral("No existe un personaje!"));
  EXPECT_TRUE(boxes.isEmpty());

  login.lstChars->setListIndex(0);
  // Refusing the confirmation must send nothing.
  answer = platform::vbNo;
  emit login.picDelChar->click();
  EXPECT_EQ(boxes, QStringList{QStringLiteral("Seguro quieres borrar tu personaje?")});
  Settle();
  EXPECT_TRUE(server.messages().isEmpty());

  answer = platform::vbYes;
  emit login.picDelChar->click();
  ASSERT_TRUE(server.waitForMessages(1));
  // The chosen index 0 goes out as "1".
  EXPECT_EQ(server.fields(0), (QStringList{QStringLiteral("delimbocharu"), QStringLiteral("1"), QString()}));
}

TEST_F(Login, UsingAndCreatingCharactersFollowTheChosenSlot) {
  frmSendGetData& login = frmSendGetData::get();
  ShowCharacters(1);
  emit login.picUseChar->click();
  EXPECT_EQ(status(), QStringLiteral("No existe un personaje!"));
  emit login.picNewChar->click();
  ASSERT_TRUE(server.waitForMessages(1));
  // On an empty slot, creating sends a request with no slot field.
  EXPECT_EQ(server.fields(0), (QStringList{QStringLiteral("gatglasses"), QString()}));

  login.lstChars->setListIndex(0);
  emit login.picNewChar->click();
  EXPECT_EQ(status(), QStringLiteral("Ya existe un personaje!"));
  emit login.picUseChar->click();
  ASSERT_TRUE(server.waitForMessages(2));
  // Using slot 0 also sends "1", and the status then asks the player to wait.
  EXPECT_EQ(server.fields(1), (QStringList{QStringLiteral("usagakarim"), QStringLiteral("1"), QString()}));
  EXPECT_EQ(status(), QStringLiteral("Espere por favor..."));
}

TEST_F(Login, TheResolutionOptionsWriteTheirPairOffFirst) {
  frmSendGetData& login = frmSendGetData::get();
  // With no file to start from, the exact bytes show the order of the writes. The option turned
  // off is written before the one turned on, with CR LF line ends.
  QFile::remove(folder.file("config.ini"));
  login.grande->setValue(true);
  EXPECT_EQ(folder.read("config.ini"), QByteArray("[CONFIG]\r\nchica=0\r\ngrande=1\r\n"));
  QFile::remove(folder.file("config.ini"));
  login.chica->setValue(true);
  EXPECT_EQ(folder.read("config.ini"), QByteArray("[CONFIG]\r\ngrande=0\r\nchica=1\r\n"));
}

TEST_F(Login, AnUnreachableServerShowsTheLoginPanel) {
  QTcpServer closed;
  // Listening and then closing leaves a local port that nothing serves, so the connection attempt
  // is refused quickly.
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  WriteIni("IPCONFIG", "PORT", QString::number(port), kConfigFile);
  InitConnectionSettings();
  frmSendGetData& login = frmSendGetData::get();
  // MenuState(MENU_STATE_NONE) tries to connect. When that fails it shows the status and the login
  // panel Picture2.
  MenuState(MENU_STATE_NONE);
  EXPECT_EQ(status(), QStringLiteral("El server esta apagado."));
  EXPECT_TRUE(login.Picture2->isVisibleTo(&login));
}

TEST_F(Login, EscAnywhereInTheWindowEndsTheProgram) {
  frmSendGetData& login = frmSendGetData::get();
  login.show();
  emit login.picLogin->click();
  login.txtName->setFocus();
  QApplication::setActiveWindow(&login);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // The key goes straight to the text field that has focus. The program still ends, and the test
  // sees this as the ProgramEnded exception.
  EXPECT_THROW(QApplication::sendEvent(login.txtName, &esc), ProgramEnded);
}

TEST_F(Login, AFirstStartWritesTheDefaultsAndLeavesTheDesignedControls) {
  // Without config.ini, StartClient writes the defaults.
  QFile::remove(folder.file("config.ini"));
  StartClient();
  QByteArray defaults = folder.read("config.ini");
  EXPECT_TRUE(defaults.startsWith("[UPDATER]\r\nFileName=Amberfall Online.exe\r\n"));
  EXPECT_TRUE(defaults.endsWith("Music=1\r\nSound=1\r\nAutoScroll=1\r\n"));
  // chica has no default line, yet the control is on, as designed.
  EXPECT_FALSE(defaults.contains("chica"));
  frmSendGetData& login = frmSendGetData::get();
  EXPECT_TRUE(login.chica->value());
  // Every option switch in the game window starts at 1.
  for (const OptionSwitch& option : frmSolvane::get().optionSwitches()) {
    EXPECT_EQ(option.box->value(), 1) << option.key.toStdString();
  }
  EXPECT_FALSE(frmMapEditor::get().mnuMapGrid->isChecked());
  EXPECT_EQ(status(), QStringLiteral("Datos cargados correctamente"));
  EXPECT_EQ(login.lblss->caption(), QStringLiteral("Online"));
  EXPECT_TRUE(login.Picture1->isVisibleTo(&login));
  EXPECT_TRUE(login.Picture9->isVisibleTo(&login));
  EXPECT_TRUE(IsMapLoading);
  EXPECT_FALSE(frmSolvane::get().picItems->picture().isNull());
  EXPECT_FALSE(frmSpriteChange::get().picSprites->picture().isNull());
  // Each folder may exist in either case, since the generated game data brings "maps" in lower
  // case.
  for (const char* made : {"Maps", "GUI", "Flashs"}) {
    EXPECT_TRUE(QDir(folder.path()).exists(QString::fromUtf8(made)) ||
                QDir(folder.path()).exists(QString::fromUtf8(made).toLower()))
        << made;
  }
  // The generated game files bring "maps" in lower case: it is not made a second time.
  EXPECT_FALSE(QDir(folder.path()).exists(QStringLiteral("Maps")) &&
               QDir(folder.path()).exists(QStringLiteral("maps")));
}

TEST_F(Login, ASecondStartReadsTheSettingsBackIntoTheControls) {
  // Settings written before the start must reach the controls.
  WriteIni("CONFIG", "NPCDamage", "0", kConfigFile);
  WriteIni("CONFIG", "PlayerDamage", "1", kConfigFile);
  WriteIni("CONFIG", "chica", "0", kConfigFile);
  WriteIni("CONFIG", "grande", "1", kConfigFile);
  WriteIni("CONFIG", "MapGrid", "1", kConfigFile);
  StartClient();
  frmSolvane& game = frmSolvane::get();
  EXPECT_EQ(game.chknpcdamage->value(), 0);
  EXPECT_EQ(game.chkplayerdamage->value(), 1);
  EXPECT_TRUE(frmSendGetData::get().grande->value());
  EXPECT_TRUE(frmMapEditor::get().mnuMapGrid->isChecked());
  // They must also still be in the file after the start, not replaced by the defaults.
  EXPECT_EQ(ReadIni("CONFIG", "NPCDamage", kConfigFile), QStringLiteral("0"));
  EXPECT_EQ(ReadIni("CONFIG", "PlayerDamage", kConfigFile), QStringLiteral("1"));
  EXPECT_EQ(ReadIni("CONFIG", "grande", kConfigFile), QStringLiteral("1"));
}

TEST_F(Login, NewCharacterShowsTheClassTheEntryStandsForAndSendsItsPosition) {
  // Class 0 is locked, so it is left out of the list: two entries for three classes.
  Classes.recreate(0, 2);
  Classes(0).Name = QStringLiteral("Secreta");
  Classes(0).Locked = 1;
  Classes(0).HP = 999;
  Classes(1).Name = QStringLiteral("Guerrero");
  Classes(1).HP = 30;
  Classes(2).Name = QStringLiteral("Mago");
  Classes(2).HP = 12;
  Classes(2).Luck = 7;
  ShowCharacters(1);
  frmNewChar& form = frmNewChar::get();
  form.FillClassList();
  EXPECT_EQ(form.cmbClass->listCount(), 2);
  // List entry 1 stands for class 2, Mago, whose HP and luck are shown.
  form.cmbClass->setListIndex(1);
  EXPECT_EQ(form.lblHP->caption(), QStringLiteral("12"));
  EXPECT_EQ(form.lblSuerte->caption(), QStringLiteral("7"));

  form.txtName->setText(QStringLiteral("Lía"));
  emit form.picAddChar->click();
  // A name with a non-ASCII letter is refused, and the field is cleared.
  EXPECT_EQ(status(), QStringLiteral("No puedes utilizar signos en tu nombre"));
  EXPECT_EQ(form.txtName->text(), QString());

  // The name goes out trimmed, inner space kept, with the chosen sex, class entry and slot after
  // it.
  form.txtName->setText(QStringLiteral(" Luna Roja "));
  form.optFemale->setValue(true);
  emit form.picAddChar->click();
  ASSERT_TRUE(server.waitForMessages(1));
  EXPECT_EQ(server.fields(0), (QStringList{QStringLiteral("addachara"), QStringLiteral("Luna Roja"),
                                           QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"),
                                           QString()}));
}

TEST_F(Login, NewAccountChecksMatchBeforeLengthAndRefusesHighCharacters) {
  frmNewAccount& form = frmNewAccount::get();
  form.txtName->setText(QStringLiteral("ab"));
  form.txtPassword->setText(QStringLiteral("uno"));
  form.txtPassword2->setText(QStringLiteral("dos"));
  // Mismatched passwords are reported even though the name is also too short: the match check
  // comes first.
  emit form.picConnect->click();
  EXPECT_EQ(boxes.last(), QStringLiteral("Passwords dont match!"));

  form.txtPassword2->setText(QStringLiteral("uno"));
  emit form.picConnect->click();
  EXPECT_EQ(boxes.last(), QStringLiteral("Your name and password must be at least three characters in length"));

  form.txtName->setText(QStringLiteral("Ñandú"));
  emit form.picConnect->click();
  // A high character is refused, and the name field is cleared.
  EXPECT_EQ(boxes.last(), QStringLiteral("You cannot use high ascii chars in your name, please reenter."));
  EXPECT_EQ(form.txtName->text(), QString());

  form.txtName->setText(QStringLiteral("Viajero Uno"));
  emit form.picConnect->click();
  ASSERT_TRUE(server.waitForMessages(1));
  EXPECT_EQ(server.fields(0), (QStringList{QStringLiteral("newfaccountied"), QStringLiteral("Viajero Uno"),
                                           QStringLiteral("uno"), QString()}));
  // A request that is sent hides the form.
  EXPECT_FALSE(form.isVisible());
}

// With AMBERFALL_SCREENSHOTS naming a folder, saves what a new player sees.
TEST_F(Login, Screenshots) {
  // Runs only when the variable names a folder; otherwise the test is skipped.
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  StartClient();
  frmSendGetData& login = frmSendGetData::get();
  EXPECT_TRUE(login.grab().save(target + QStringLiteral("/login-menu.png")));
  // The filled-in login panel is taken by the end-to-end test, from the real program.

  Classes.recreate(0, 1);
  Classes(0).Name = QStringLiteral("Guerrero");
  Classes(0).HP = 30;
  Classes(0).Str = 8;
  Classes(1).Name = QStringLiteral("Mago");
  frmNewChar& form = frmNewChar::get();
  form.FillClassList();
  form.ShowClassValues(form.ChosenClass());
  form.txtName->setText(QStringLiteral("Luna"));
  EXPECT_TRUE(form.grab().save(target + QStringLiteral("/new-character.png")));
}

}  // namespace
