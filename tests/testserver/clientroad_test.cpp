// The client itself against the test server: its login window, its connection and its own message handlers,
// from the first login to the start of the frame loop.
#include "core/connection.h"
#include "core/fieldreader.h"
#include "core/helpers.h"
#include "core/mapcache.h"
#include "core/player.h"
#include "core/tables.h"
#include "dispatch/dispatcher.h"
#include "dispatch/handlerservices.h"
#include "frontend/frmnewchar.h"
#include "frontend/frmsendgetdata.h"
#include "frontend/loginmenu.h"
#include "gameclient.h"
#include "platform/dialogs.h"
#include "platform/eventpump.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "testfolder.h"
#include "tools/testserver/gameserver.h"

#include <gtest/gtest.h>

namespace {

// The longest wait for each step of the login road.
constexpr std::uint32_t kWaitMs = 5000;

// The fixture itself serves as the client's HandlerServices, so starting the frame loop and
// showing notices land here instead of in real windows.
class ClientRoad : public ::testing::Test, public HandlerServices {
 protected:
  void SetUp() override {
    folder.addGameData();
    SetHandlerServices(this);
    // Every message box answers OK and leaves its prompt in boxes, so the test can require that
    // none appeared.
    platform::SetMsgBoxResponder([this](const platform::MsgBoxRequest& r) {
      boxes << r.prompt;
      return int{platform::vbOK};
    });
    // Interval 0 keeps NPC steps out of the exchange; the server's own tests set it to 1 to
    // receive npcmove messages.
    server.setNpcStepInterval(0);
    server.setLog([this](const QString& line) { log << line; });
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    // The address is written to config.ini before InitConnectionSettings runs, so the client's
    // connection points at this server's free port.
    const QString config = platform::ResolvePath(QStringLiteral("\\config.ini"));
    platform::ini::WriteString(config, "IPCONFIG", "IP", "127.0.0.1");
    platform::ini::WriteString(config, "IPCONFIG", "PORT", QString::number(server.port()));
    InitConnectionSettings();
    // The client's own handlers, run as its dispatcher runs them, noting every message one of them refuses.
    SetServerMessageHandler([this](const QString& message) {
      FieldReader fields(message);
      const QString name = fields.name();
      // A name with no route goes to ignored, and a handler that returns false goes to refused;
      // the test expects both lists to stay empty.
      const MessageHandler handler = dispatcher.find(name);
      if (handler == nullptr) {
        ignored << name;
      } else if (!handler(fields)) {
        refused << name;
      }
    });
  }

  void TearDown() override {
    // Clears the handler services, the responder and the globals a login sets, so the next test
    // starts out of the game.
    SetHandlerServices(nullptr);
    platform::SetMsgBoxResponder({});
    GameTitle.clear();
    IsInGame = false;
  }

  // Counts starts instead of running the loop, so the test can wait until loopsStarted reaches 1.
  void runFrameLoop() override { ++loopsStarted; }
  void showNotice(const QString& text) override { boxes << text; }

  TestFolder folder;
  GameClient client;
  testserver::GameServer server;
  // Built from the client's own routes, the same table its dispatcher uses.
  const MessageDispatcher dispatcher{ServerMessageRoutes()};
  QStringList refused;
  QStringList ignored;
  QStringList boxes;
  QStringList log;
  int loopsStarted = 0;
};

TEST_F(ClientRoad, ANewPlayerMakesACharacterAndEntersTheVillageWithEveryMessageTaken) {
  frmSendGetData& login = frmSendGetData::get();
  login.txtName->setText("Viajero");
  login.txtPassword->setText("secreto");
  emit login.picConnect->click();
  // The account offers three slots, and the first one is still empty before a character is made.
  ASSERT_TRUE(platform::WaitUntil([&] { return login.lstChars->listCount() == 3; }, kWaitMs));
  EXPECT_EQ(login.lstChars->list(0), kEmptySlot);

  emit login.picNewChar->click();
  frmNewChar& form = frmNewChar::get();
  ASSERT_TRUE(platform::WaitUntil([&] { return form.cmbClass->listCount() == 3; }, kWaitMs));
  form.txtName->setText("Anita");
  form.optFemale->setValue(true);
  // Class index 2 is the archer, which gives the listing "Anita nivel 1 Arquero".
  form.cmbClass->setListIndex(2);
  emit form.picAddChar->click();
  ASSERT_TRUE(platform::WaitUntil([&] { return login.lstChars->list(0) == u"Anita nivel 1 Arquero"; }, kWaitMs));

  emit login.picUseChar->click();
  ASSERT_TRUE(platform::WaitUntil([&] { return loopsStarted == 1; }, kWaitMs));
  EXPECT_EQ(refused, QStringList{});
  EXPECT_EQ(ignored, QStringList{});
  EXPECT_EQ(boxes, QStringList{});

  const testserver::TestWorld& world = server.world();
  const CharacterClass& archer = world.classes()(2);
  EXPECT_TRUE(IsInGame);
  EXPECT_EQ(GameTitle, world.limits().GameTitle);
  EXPECT_EQ(MaxMapX, world.limits().MaxMapX);
  EXPECT_EQ(MaxMapY, world.limits().MaxMapY);
  EXPECT_TRUE(Classes(2) == archer);
  // Anita is the only player, so the highest index is her own.
  EXPECT_EQ(HighPlayerIndex, LocalPlayerIndex);
  EXPECT_EQ(GetPlayerName(LocalPlayerIndex), QStringLiteral("Anita"));
  EXPECT_EQ(GetPlayerSprite(LocalPlayerIndex), archer.FemaleSprite);
  EXPECT_EQ(GetPlayerMap(LocalPlayerIndex), archer.StartMap);
  EXPECT_EQ(GetPlayerX(LocalPlayerIndex), archer.StartX);
  EXPECT_EQ(GetPlayerY(LocalPlayerIndex), archer.StartY);

  // The client asked for the map it did not hold, and keeps it as the server has it.
  EXPECT_EQ(log.filter("<- needmap").size(), 1);
  const testserver::WorldMap& village = world.map(archer.StartMap);
  EXPECT_TRUE(MapRecords(archer.StartMap) == village.Record);
  EXPECT_TRUE(FileExists(MapCacheFileName(archer.StartMap)));
  ASSERT_EQ(village.Npcs.size(), 2u);
  // Map NPC slots count from 1 while the server's list counts from 0, so slot 2 is Npcs[1].
  EXPECT_EQ(MapNpcs(2).Num, village.Npcs[1].Num);
  EXPECT_EQ(MapNpcs(2).X, village.Npcs[1].X);
  EXPECT_EQ(MapNpcs(2).Y, village.Npcs[1].Y);
  ASSERT_EQ(village.Items.size(), 1u);
  // Item slot 1 likewise matches Items[0].
  EXPECT_TRUE(MapItems(1) == village.Items[0]);
  EXPECT_FALSE(IsMapLoading);

  // The definitions came with the road: the NPCs walk the village under their own names, and the items are
  // there to be drawn.
  for (std::int64_t i = world.npcs().first(); i <= world.npcs().last(); ++i) {
    EXPECT_EQ(Npcs(i).Name.trimmed(), world.npcs()(i).Name) << i;
    EXPECT_EQ(Npcs(i).Sprite, world.npcs()(i).Sprite) << i;
  }
  // The first village NPC also carries a name on the client.
  EXPECT_FALSE(Npcs(village.Npcs[0].Num).Name.trimmed().isEmpty());
  for (std::int64_t i = world.items().first(); i <= world.items().last(); ++i) {
    EXPECT_TRUE(Items(i) == world.items()(i)) << i;
  }
}

}  // namespace
