// The game window against the test server: once in the world the status area shows the character's numbers, and
// the spells and players-online tabs bring the server's answers into their panels.
#include "core/connection.h"
#include "core/tables.h"
#include "dispatch/handlerservices.h"
#include "frontend/frmnewchar.h"
#include "frontend/frmsendgetdata.h"
#include "gameclient.h"
#include "gamewindow/frmsolvane.h"
#include "platform/eventpump.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "testfolder.h"
#include "tools/testserver/gameserver.h"

#include <gtest/gtest.h>

namespace {

// Logs into a local test server through the login form, creates a character of class 1 and enters
// the game, then checks the game window against that class's numbers. It also checks the spells
// and players-online lists. The fixture is itself the HandlerServices the client's handlers call,
// so runFrameLoop only raises inGame rather than running a loop. Each step waits with
// platform::WaitUntil, which processes events until its condition holds or kWaitMs passes.
constexpr std::uint32_t kWaitMs = 5000;

// Registered as the handler services in SetUp and unregistered in TearDown, so no handler calls
// into a fixture that is gone.
class OwnPlayerRoad : public ::testing::Test, public HandlerServices {
 protected:
  void SetUp() override {
    folder.addGameData();
    SetHandlerServices(this);
    server.setNpcStepInterval(0);
    // Port 0 lets the system pick a free port, which is then written to config.ini for the client
    // to find.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const QString config = platform::ResolvePath(QStringLiteral("\\config.ini"));
    platform::ini::WriteString(config, "IPCONFIG", "IP", "127.0.0.1");
    platform::ini::WriteString(config, "IPCONFIG", "PORT", QString::number(server.port()));
    // Runs after both ini writes, so the settings it loads point at this server.
    InitConnectionSettings();
  }

  // Resets the globals the login sets, so the next test starts outside the game.
  void TearDown() override {
    SetHandlerServices(nullptr);
    GameTitle.clear();
    IsInGame = false;
    LocalPlayerIndex = 0;
  }

  // The frame loop is not run: the test lets events run itself.
  void runFrameLoop() override { inGame = true; }
  void showNotice(const QString&) override {}

  TestFolder folder;
  GameClient client;
  testserver::GameServer server;
  bool inGame = false;
};

TEST_F(OwnPlayerRoad, TheStatusAreaSpellsAndPlayersOnlineComeFromTheServer) {
  frmSendGetData& login = frmSendGetData::get();
  login.txtName->setText("Viajero");
  login.txtPassword->setText("secreto");
  emit login.picConnect->click();
  // The login's answer is seen as the character list filling to three rows.
  ASSERT_TRUE(platform::WaitUntil([&] { return login.lstChars->listCount() == 3; }, kWaitMs));
  emit login.picNewChar->click();
  frmNewChar& form = frmNewChar::get();
  ASSERT_TRUE(platform::WaitUntil([&] { return form.cmbClass->listCount() == 3; }, kWaitMs));
  form.txtName->setText("Anita");
  // Index 1 is the class whose numbers are read from the server's world below.
  form.cmbClass->setListIndex(1);
  emit form.picAddChar->click();
  ASSERT_TRUE(platform::WaitUntil([&] { return login.lstChars->list(0).startsWith(u"Anita"); }, kWaitMs));
  emit login.picUseChar->click();

  frmSolvane& w = frmSolvane::get();
  const CharacterClass& mage = server.world().classes()(1);
  const QString hp = QStringLiteral("%1 / %1").arg(mage.HP);
  // inGame shows runFrameLoop was reached, and lblPoints reading "0" shows the status area has
  // been filled.
  ASSERT_TRUE(platform::WaitUntil([&] { return inGame && w.lblPoints->caption() == u"0"; }, kWaitMs));
  EXPECT_EQ(w.lblHP->caption(), hp);
  EXPECT_EQ(w.lblMP->caption(), QStringLiteral("%1 / %1").arg(mage.MP));
  EXPECT_EQ(w.lblSP->caption(), QStringLiteral("%1 / %1").arg(mage.SP));
  EXPECT_EQ(w.Picture11->width(), 126);
  EXPECT_EQ(w.Lbrann->caption(), mage.Name.trimmed());
  EXPECT_EQ(w.lblMAGI->caption(), QString::number(mage.Magi));
  EXPECT_EQ(w.lblEXP->caption(), QStringLiteral("0 / %1").arg(testserver::kFirstLevelExperience));
  EXPECT_EQ(w.Picture16->width(), 0);
  EXPECT_EQ(w.lblLevel->caption(), QStringLiteral("1"));

  // Opens the spells panel: 20 rows, the first holding the starting spell and empty slots reading
  // "<vacio>".
  emit w.Label8->click();
  ASSERT_TRUE(platform::WaitUntil([&] { return !w.picPlayerSpells->isHidden(); }, kWaitMs));
  EXPECT_EQ(w.lstSpells->listCount(), 20);
  EXPECT_EQ(w.lstSpells->list(0), QStringLiteral("1: Curar"));
  EXPECT_EQ(w.lstSpells->list(1), QStringLiteral("<vacio>"));

  // Only the new character is online, so the list has one row.
  emit w.lblWhosOnline->click();
  ASSERT_TRUE(platform::WaitUntil([&] { return w.lstOnline->listCount() == 1; }, kWaitMs));
  EXPECT_EQ(w.lstOnline->list(0), QStringLiteral("Anita"));
}

}  // namespace
