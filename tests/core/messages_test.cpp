/*
 * Checks the outgoing message builders: each Send function runs through the connection fixture,
 * and its bytes are compared with a frame built by Wire. Before each test the Builders fixture
 * sets up small tables with a 2 by 1 grid, makes player 2 the local player and connects, so
 * builders that read the player or the player's map find them. Other tests check trimming and text
 * cleaning, range checks that drop a message, the login's identification texts, and the field
 * layouts of the record-saving messages.
 */
#include "core/messages.h"

#include "connectionfixture.h"
#include "core/clientidentity.h"
#include "core/helpers.h"
#include "core/tables.h"

#include <gtest/gtest.h>

#include <utility>

#include <QRegularExpression>

namespace {

// The bytes of a framed message: the name, a separator after it and after each field, the terminator.
QByteArray Wire(std::initializer_list<QByteArray> parts) {
  QByteArray bytes;
  for (const QByteArray& part : parts) {
    bytes += part;
    bytes += '\0';
  }
  return bytes + '\xED';
}

// The form of "writeprofile" and "bugsuggest": no separator after the last field.
QByteArray WireWithoutFinalSeparator(std::initializer_list<QByteArray> parts) {
  QByteArray bytes = Wire(parts);
  // size - 2 is the separator just before the terminator.
  return bytes.remove(bytes.size() - 2, 1);
}

// MaxMapX 1 and MaxMapY 0 give a grid of two tiles in one row, which keeps the MAPDATA message
// short.
void SetUpTables(double maxMapX, double maxMapY) {
  GameLimits l;
  l.MaxPlayers = 4;
  l.MaxItems = 5;
  l.MaxNpcs = 5;
  l.MaxShops = 2;
  l.MaxSpells = 3;
  l.MaxMaps = 3;
  l.MaxMapItems = 4;
  l.MaxMapX = maxMapX;
  l.MaxMapY = maxMapY;
  l.MaxEmoticons = 2;
  l.MaxQuests = 2;
  l.MaxSkills = 2;
  ASSERT_TRUE(LimitsAreUsable(l));
  StoreLimits(l);
  RecreateTables();
}

class Builders : public ConnectionFixture {
 protected:
  void SetUp() override {
    ConnectionFixture::SetUp();
    SetUpTables(1, 0);
    // Player 2 is the local player, whose direction, movement and map the world builders send.
    LocalPlayerIndex = 2;
    Connect();
  }
};

TEST_F(Builders, SendTheirNamesAndFieldsInWireOrder) {
  // The direction and running state set here are what playermove, playerdir and requestnewmap
  // carry.
  SetPlayerDir(2, DIR_RIGHT);
  Players(2).Moving = MOVING_RUNNING;
  // Names and passwords for accounts and characters are sent trimmed, while chat texts keep their
  // spaces; playermsg sends the receiver before the text.
  const struct {
    std::function<void()> send;
    QByteArray wire;
  } cases[] = {
      {[] { SendNewAccount(" ana ", " pw "); }, Wire({"newfaccountied", "ana", "pw"})},
      {[] { SendDeleteAccount("ana", "pw"); }, Wire({"delimaccounted", "ana", "pw"})},
      {[] { SendAddCharacter(" Rolo ", 1, 2, 3); }, Wire({"addachara", "Rolo", "1", "2", "3"})},
      {[] { SendDeleteCharacter(2); }, Wire({"delimbocharu", "2"})},
      {[] { SendGetClasses(); }, Wire({"gatglasses"})},
      {[] { SendUseCharacter(1); }, Wire({"usagakarim", "1"})},
      {[] { SendSayMsg(" hola "); }, Wire({"saymsg", " hola "})},
      {[] { SendGlobalMsg("g"); }, Wire({"globalmsg", "g"})},
      {[] { SendBroadcastMsg("b"); }, Wire({"broadcastmsg", "b"})},
      {[] { SendGuildMsg("c"); }, Wire({"guildmsg", "c"})},
      {[] { SendEmoteMsg("e"); }, Wire({"emotemsg", "e"})},
      {[] { SendPlayerMsg("que tal", "Bob"); }, Wire({"playermsg", "Bob", "que tal"})},
      {[] { SendAdminMsg("a"); }, Wire({"adminmsg", "a"})},
      {[] { SendPlayerMove(); }, Wire({"playermove", "3", "2"})},
      {[] { SendPlayerDir(); }, Wire({"playerdir", "3"})},
      {[] { SendRequestNewMap(); }, Wire({"requestnewmap", "3"})},
      {[] { SendUseItem(7); }, Wire({"USEITEM", "7"})},
      {[] { SendMapDropItem(4, -1); }, Wire({"MAPDROPITEM", "4", "-1"})},
      {[] { SendWhosOnline(); }, Wire({"WHOSONLINE"})},
      {[] { SendOnlineList(); }, Wire({"ONLINELIST"})},
      {[] { SendTradeRequest("Bob"); }, Wire({"PPTRADE", "Bob"})},
      {[] { SendAcceptTrade(); }, Wire({"ATRADE"})},
      {[] { SendDeclineTrade(); }, Wire({"DTRADE"})},
      {[] { SendWarpMeTo("Bob"); }, Wire({"WARPMETO", "Bob"})},
      {[] { SendWarpToMe("Bob"); }, Wire({"WARPTOME", "Bob"})},
      {[] { SendWarpTo(12); }, Wire({"WARPTO", "12"})},
      {[] { SendSetAccess("Bob", 4); }, Wire({"SETACCESS", "Bob", "4"})},
      {[] { SendSetSprite(300); }, Wire({"SETSPRITE", "300"})},
      {[] { SendSetPlayerSprite("Bob", 255); }, Wire({"SETPLAYERSPRITE", "Bob", "255"})},
      {[] { SendKickPlayer("Bob"); }, Wire({"KICKPLAYER", "Bob"})},
      {[] { SendBanPlayer("Bob"); }, Wire({"BANPLAYER", "Bob"})},
      {[] { SendBanList(); }, Wire({"BANLIST"})},
      {[] { SendBanDestroy(); }, Wire({"BANDESTROY"})},
      {[] { SendSetMotd("Bienvenidos"); }, Wire({"SETMOTD", "Bienvenidos"})},
      {[] { SendRequestLocation(); }, Wire({"REQUESTLOCATION"})},
      {[] { SendMapRespawn(); }, Wire({"MAPRESPAWN"})},
      {[] { SendRequestEditMap(); }, Wire({"REQUESTEDITMAP"})},
      {[] { SendRequestEditItem(); }, Wire({"REQUESTEDITITEM"})},
      {[] { SendRequestEditNpc(); }, Wire({"REQUESTEDITNPC"})},
      {[] { SendRequestEditShop(); }, Wire({"REQUESTEDITSHOP"})},
      {[] { SendRequestEditSpell(); }, Wire({"REQUESTEDITSPELL"})},
      {[] { SendRequestEditEmoticon(); }, Wire({"REQUESTEDITEMOTICON"})},
      {[] { SendRequestEditArrow(); }, Wire({"REQUESTEDITARROW"})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sent(c.send), c.wire);
  }
}

// The requests that the windows, the chat line, the walking and the dispatcher send.
TEST_F(Builders, RequestsOfTheWindowsAndTheWorldSendTheirFieldsInWireOrder) {
  // GmTime carries DayNight, so it is set to 1 here and restored at the end, leaving other tests
  // unaffected.
  const std::int32_t dayNight = std::exchange(DayNight, 1);
  // bugsuggest and writeprofile end without a final separator. arrowhit sends its last two
  // arguments only for a spawned NPC. Bank amounts and guild access texts go out untrimmed, even
  // when empty.
  const struct {
    std::function<void()> send;
    QByteArray wire;
  } cases[] = {
      {[] { SendGetUpdaterServer(); }, Wire({"getupdaterserver"})},
      {[] { SendNeedMap(true); }, Wire({"needmap", "yes"})},
      {[] { SendNeedMap(false); }, Wire({"needmap", "no"})},
      {[] { SendCheckCommands(" /hola "); }, Wire({"checkcommands", " /hola "})},
      {[] { SendCheckEmoticons(2); }, Wire({"checkemoticons", "2"})},
      {[] { SendBugSuggest("BUG", "Titulo", "uno[[nl]]dos"); },
       WireWithoutFinalSeparator({"bugsuggest", "BUG", "Titulo", "uno[[nl]]dos"})},
      {[] { SendPlayerChat("Bob"); }, Wire({"playerchat", "Bob"})},
      {[] { SendChat(" hola "); }, Wire({"sendchat", " hola "})},
      {[] { SendQuitChat(); }, Wire({"qchat"})},
      {[] { SendAcceptChat(); }, Wire({"achat"})},
      {[] { SendDeclineChat(); }, Wire({"dchat"})},
      {[] { SendAttack(); }, Wire({"attack"})},
      {[] { SendMapGetItem(); }, Wire({"mapgetitem"})},
      {[] { SendSearch(2, 0); }, Wire({"search", "2", "0"})},
      {[] { SendCast(20); }, Wire({"cast", "20"})},
      {[] { SendUseStatPoint(4); }, Wire({"usestatpoint", "4"})},
      {[] { SendRefresh(); }, Wire({"refresh"})},
      {[] { SendSpells(); }, Wire({"spells"})},
      {[] { SendGetStats(); }, Wire({"getstats"})},
      {[] { SendWriteProfile("uno\r\ndos "); }, WireWithoutFinalSeparator({"writeprofile", "uno\r\ndos "})},
      {[] { SendArrowHit(kHitPlayer, 3, 5, 6, 7, 8); }, Wire({"arrowhit", "0", "3", "5", "6"})},
      {[] { SendArrowHit(kHitMapNpc, 4, 5, 6, 7, 8); }, Wire({"arrowhit", "1", "4", "5", "6"})},
      {[] { SendArrowHit(kHitSpawnNpc, 9, 5, 6, 7, 8); }, Wire({"arrowhit", "2", "9", "5", "6", "7", "8"})},
      {[] { SendRequestEditSkill(); }, Wire({"REQUESTEDITSKILL"})},
      {[] { SendEditItem(4); }, Wire({"EDITITEM", "4"})},
      {[] { SendEditNpc(5); }, Wire({"EDITNPC", "5"})},
      {[] { SendEditShop(6); }, Wire({"EDITSHOP", "6"})},
      {[] { SendEditSpell(7); }, Wire({"EDITSPELL", "7"})},
      {[] { SendEditEmoticon(8); }, Wire({"EDITEMOTICON", "8"})},
      {[] { SendEditArrow(9); }, Wire({"EDITARROW", "9"})},
      {[] { SendMapReport(); }, Wire({"mapreport"})},
      {[] { SendSilenciar("Bob"); }, Wire({"SILENCIAR", "Bob"})},
      {[] { SendHabilitar("Bob"); }, Wire({"HABILITAR", "Bob"})},
      {[] { SendPlayerInfoRequest(" Bob"); }, Wire({"playerinforequest", " Bob"})},
      {[] { SendWeather("3"); }, Wire({"weather", "3"})},
      {[] { SendDayNightToggle(); }, Wire({"GmTime", "1"})},
      {[] { SendBankDeposit(3, " 10 "); }, Wire({"bankdeposit", "3", " 10 "})},
      {[] { SendBankWithdraw(50, "0"); }, Wire({"bankwithdraw", "50", "0"})},
      {[] { SendShopTradeRequest(6, 66); }, Wire({"traderequest", "6", "66"})},
      {[] { SendFixItem(24); }, Wire({"fixitem", "24"})},
      {[] { SendMakeGuild("Ana", "Lobos"); }, Wire({"MAKEGUILD", "Ana", "Lobos"})},
      {[] { SendGuildTrainee("Bob"); }, Wire({"GUILDTRAINEE", "Bob"})},
      {[] { SendGuildMember("Bob"); }, Wire({"GUILDMEMBER", "Bob"})},
      {[] { SendGuildDisown("Bob"); }, Wire({"GUILDDISOWN", "Bob"})},
      {[] { SendGuildChangeAccess("Bob", "3"); }, Wire({"GUILDCHANGEACCESS", "Bob", "3"})},
      {[] { SendGuildChangeAccess("Bob", ""); }, Wire({"GUILDCHANGEACCESS", "Bob", ""})},
      {[] { SendGuildLeave(); }, Wire({"GUILDLEAVE"})},
      {[] { SendMineria1(2); }, Wire({"mineria1", "2"})},
      {[] { SendMineria2(-5); }, Wire({"mineria2", "-5"})},
      {[] { SendCasino1(1000); }, Wire({"casino1", "1000"})},
      {[] { SendPesca1(); }, Wire({"pesca1"})},
      {[] { SendComienzaPesca(3); }, Wire({"comienzapesca", "3"})},
      {[] { SendPescar(77); }, Wire({"pesca_acciones_generales", "pescar", "77"})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sent(c.send), c.wire);
  }
  DayNight = dayNight;
}

// A typed NUL is dropped and letters beyond ASCII go out as their plain letters, so typed text
// cannot produce a separator; the server receives just the two messages.
TEST_F(Builders, TypedTextCannotEndAFieldOrTheMessage) {
  const QString typed = QStringLiteral("aquí") + QChar(0) + QStringLiteral("kickear");
  EXPECT_EQ(Sent([&] { SendSayMsg(typed); }), Wire({"saymsg", "aquikickear"}));
  EXPECT_EQ(Sent([] { SendPlayerMsg(QStringLiteral("sí"), QStringLiteral("Martín")); }),
            Wire({"playermsg", "Martin", "si"}));
  EXPECT_EQ(server.messages().size(), 2);
}

// 256 and -1 do not fit in a byte, so neither call sends anything; only the BANLIST sent
// afterwards reaches the server.
TEST_F(Builders, ByteArgumentsOutsideTheirRangeSendNothing) {
  SendSetAccess("Bob", 256);
  SendSetPlayerSprite("Bob", -1);
  EXPECT_EQ(Sent([] { SendBanList(); }), Wire({"BANLIST"}));
  EXPECT_EQ(server.messages(), QStringList{QStringLiteral("BANLIST") + QChar(0)});
}

TEST_F(Builders, LoginCarriesTheVersionAndTheIdentificationTexts) {
  const QByteArray wire = Sent([] { SendLogin(" ana ", " secreto "); });
  // chopped(2) removes the last separator and the terminator. That leaves ten fields: the name,
  // the trimmed login and password, three numbers and four identification texts.
  const QList<QByteArray> fields = wire.chopped(2).split('\0');
  ASSERT_EQ(fields.size(), 10);
  EXPECT_EQ(fields.mid(0, 6), QList<QByteArray>({"logination", "ana", "secreto", "3", "1", "141"}));
  const auto defaults = DefaultClientIdentificationTexts();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(fields.at(6 + i), defaults[static_cast<std::size_t>(i)].toLatin1());
  }
  // Each default text has a fixed length and holds only small letters, or only digits for the
  // fourth.
  const struct {
    int length;
    const char* pattern;
  } forms[] = {{123, "^[a-z]+$"}, {125, "^[a-z]+$"}, {119, "^[a-z]+$"}, {107, "^[0-9]+$"}};
  for (int i = 0; i < 4; ++i) {
    const QString& text = defaults[static_cast<std::size_t>(i)];
    EXPECT_EQ(text.size(), forms[i].length);
    EXPECT_TRUE(QRegularExpression(QString::fromLatin1(forms[i].pattern)).match(text).hasMatch()) << i;
  }

  // A Text2 key under CLIENTID in config.ini replaces only the second text; the first stays the
  // default.
  WriteIni("CLIENTID", "Text2", "otro", "\\config.ini");
  const QList<QByteArray> again = Sent([] { SendLogin("ana", "pw"); }).chopped(2).split('\0');
  ASSERT_EQ(again.size(), 10);
  EXPECT_EQ(again.at(6), defaults[0].toLatin1());
  EXPECT_EQ(again.at(7), QByteArray("otro"));
}

TEST_F(Builders, SaveItemSendsTheDescriptionWithItsFullWidth) {
  Item& item = Items(3);
  item.Name = QStringLiteral("Espada");
  item.Pic = 12;
  item.Type = ITEM_TYPE_WEAPON;
  item.Param1 = 5;
  item.ClassReq = -1;
  item.AccessReq = 2;
  item.AddEXP = 9;
  item.AttackSpeed = 1000;
  item.ShopPrice = 50;
  item.Extra1 = -7;
  item.Extra3 = 32767;
  // The weapon type goes out as 1, the empty description as 150 blanks, and every untouched field
  // as 0.
  EXPECT_EQ(Sent([] { SendSaveItem(3); }),
            Wire({"SAVEITEM", "3", "Espada", "12", "1", "5", "0", "0", "0", "0", "0", "-1", "2", "0", "0", "0", "0",
                  "0", "0", "0", "9", QByteArray(150, ' '), "1000", "50", "-7", "0", "32767"}));
}

TEST_F(Builders, SaveNpcSendsEachDropChanceFirst) {
  Npc& npc = Npcs(1);
  npc.Name = QStringLiteral("Lobo");
  npc.AttackSay = QStringLiteral("Grr");
  npc.Sprite = 4;
  npc.Behavior = NPC_BEHAVIOR_GUARD;
  npc.Range = 5;
  npc.SpawnTime = NPC_SPAWN_NIGHT;
  npc.Drops(1) = NpcDrop{.ItemNum = 8, .ItemValue = 2, .Chance = 50};
  npc.Drops(10) = NpcDrop{.ItemNum = 9, .ItemValue = 1, .Chance = 3};
  npc.SkillNum = 2;
  npc.SkillExp = 15;
  // 48 fields: the name and 15 NPC fields, then ten drops of three fields each with the chance
  // first, then the skill number and experience. Drop 10 therefore starts at 16 + 9 * 3 = 43.
  const QList<QByteArray> fields = Sent([] { SendSaveNpc(1); }).chopped(2).split('\0');
  ASSERT_EQ(fields.size(), 48);
  EXPECT_EQ(fields.mid(0, 16), QList<QByteArray>({"SAVENPC", "1", "Lobo", "Grr", "4", "0", "4", "5", "0", "0", "0",
                                                  "0", "0", "0", "0", "2"}));
  EXPECT_EQ(fields.mid(16, 3), QList<QByteArray>({"50", "8", "2"}));
  EXPECT_EQ(fields.mid(43, 3), QList<QByteArray>({"3", "9", "1"}));
  EXPECT_EQ(fields.mid(46, 2), QList<QByteArray>({"2", "15"}));
}

TEST_F(Builders, MapDataCarriesTheOwnMapTileByTileRowByRow) {
  SetPlayerMap(2, 2);
  Map& map = MapRecords(2);
  map.Name = QStringLiteral("Pueblo");
  map.Revision = 7;
  map.Moral = MAP_MORAL_SAFE;
  map.Up = 1;
  map.Right = 3;
  map.MusicFile = QStringLiteral("Title.mid ");
  map.BootMap = 1;
  map.BootX = 4;
  map.BootY = 5;
  map.Indoors = 1;
  map.Spare = 99;
  Tile& first = map.Tiles(0, 0);
  first.Ground = 15;
  first.Type = TILE_TYPE_SIGN;
  first.Text1 = QStringLiteral("Bienvenido");
  first.F2AnimSet = 10;
  Tile& second = map.Tiles(1, 0);
  second.Ground = 16;
  second.Light = 3;
  map.NpcNums(1) = 4;
  map.NpcNums(15) = 5;
  const QList<QByteArray> fields = Sent([] { SendMapData(); }).chopped(2).split('\0');
  // 1 message name, 13 map fields, 26 fields for each of the two tiles and 15 NPC numbers make 81
  // fields.
  ASSERT_EQ(fields.size(), 1 + 13 + 52 + 15);
  // Spare is not among the map fields, and the music file name keeps its trailing blank.
  EXPECT_EQ(fields.mid(0, 14), QList<QByteArray>({"MAPDATA", "2", "Pueblo", "7", "1", "1", "0", "0", "3",
                                                  "Title.mid ", "1", "4", "5", "1"}));
  // A tile's 26 fields are nine graphics numbers, Type, Param1 to Param3, three texts, Light and
  // nine set numbers.
  EXPECT_EQ(fields.mid(14, 26), QList<QByteArray>({"15", "0", "0", "0", "0", "0", "0", "0", "0", "14", "0", "0", "0",
                                                   "Bienvenido", "", "", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                                                   "10"}));
  // The second tile starts at 14 + 26 = 40, and its Light is 16 fields in.
  EXPECT_EQ(fields.at(40), QByteArray("16"));
  EXPECT_EQ(fields.at(40 + 16), QByteArray("3"));
  // The NPC numbers follow the tiles at 14 + 52 = 66, with the fifteenth at 80.
  EXPECT_EQ(fields.at(66), QByteArray("4"));
  EXPECT_EQ(fields.at(80), QByteArray("5"));
}

TEST_F(Builders, RecordsOutsideTheirTablesAreNotSent) {
  // Each record below is out of range: map 0 for player 2, item 6 above MaxItems 5, NPC 0, shop 3
  // above MaxShops 2, spell -1, emoticon 3 and arrow 101. None of them sends anything; emoticon 0
  // is in range and is the only message the server gets.
  SetPlayerMap(2, 0);
  SendMapData();
  SendSaveItem(6);
  SendSaveNpc(0);
  SendSaveShop(3);
  SendSaveSpell(-1);
  SendSaveEmoticon(3);
  SendSaveArrow(101);
  EXPECT_EQ(Sent([] { SendSaveEmoticon(0); }), Wire({"SAVEEMOTICON", "0", "", "0"}));
  EXPECT_EQ(server.messages().size(), 1);
}

TEST_F(Builders, SaveShopSpellEmoticonAndArrowFollowTheirLayouts) {
  Shops(2).Name = QStringLiteral("Tienda");
  Shops(2).JoinSay = QStringLiteral("Hola");
  Shops(2).FixesItems = 1;
  Shops(2).Trades(1, 1) = ShopTrade{1, 2, 3, 4};
  Shops(2).Trades(6, 66) = ShopTrade{5, 6, 7, 8};
  const QList<QByteArray> shop = Sent([] { SendSaveShop(2); }).chopped(2).split('\0');
  // Five shop fields come first, then 6 by 66 trades of four numbers each (1584 fields), with
  // Trades(1, 1) first and Trades(6, 66) last.
  ASSERT_EQ(shop.size(), 1 + 5 + 1584);
  EXPECT_EQ(shop.mid(0, 10), QList<QByteArray>({"SAVESHOP", "2", "Tienda", "Hola", "", "1", "1", "2", "3", "4"}));
  EXPECT_EQ(shop.mid(shop.size() - 4), QList<QByteArray>({"5", "6", "7", "8"}));

  Spell& spell = Spells(1);
  spell = Spell{.Name = QStringLiteral("Fuego"), .ClassReq = 1, .LevelReq = 2, .SoundNum = 3, .Cost = 4, .Type = 5,
                .Param1 = 6, .Param2 = 7, .Param3 = 8, .Range = 9, .SpellAnim = 10, .SpellTime = 11,
                .SpellDone = 12, .Area = 13};
  // The spell fields follow the wire's order rather than the struct's: Type and the Params come
  // before Cost and SoundNum.
  EXPECT_EQ(Sent([] { SendSaveSpell(1); }), Wire({"SAVESPELL", "1", "Fuego", "1", "2", "5", "6", "7", "8", "4", "3",
                                                  "9", "10", "11", "12", "13"}));

  Emoticons(2) = Emoticon{.Pic = 6, .Command = QStringLiteral(" /risa ")};
  // Emoticon commands and arrow names are trimmed before sending.
  EXPECT_EQ(Sent([] { SendSaveEmoticon(2); }), Wire({"SAVEEMOTICON", "2", "/risa", "6"}));
  Arrows(100) = Arrow{.Name = QStringLiteral("Flecha "), .Pic = 2, .Range = 8};
  EXPECT_EQ(Sent([] { SendSaveArrow(100); }), Wire({"SAVEARROW", "100", "Flecha", "2", "8"}));
}

}  // namespace
