// The own character's messages on the wired client: what they store, what the status area and the panels of the
// game window show, and the messages they refuse whole.
#include "core/fieldreader.h"
#include "core/framing.h"
#include "core/player.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "dispatch/dispatcher.h"
#include "dispatch/handlerservices.h"
#include "gameclient.h"
#include "gamewindow/frmsolvane.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// A message as the dispatcher receives it, written with "|" for the separator.
QString M(const QString& text) { return QString(text).replace(u'|', FieldSeparator); }

// "name|f|f|...|" with `count` copies of `field` after the given start.
QString Repeated(const char* start, int count, const char* field) {
  // Appends `count` copies of `field`, each followed by "|", to `start`, which should itself end
  // with "|". Repeated("spells|1|0|3|", 17, "0") gives twenty spell fields, and
  // Repeated("playerinv|1|", 72, "1") gives 24 slots of three fields.
  QString text = QString::fromUtf8(start);
  for (int i = 0; i < count; ++i) {
    text += QString::fromUtf8(field) + u'|';
  }
  return text;
}

// Everything these messages may store, to see that a refused one stored nothing.
auto Stored(std::int64_t p) {
  // Reads through a const view. The tuple compares with ==, so one check covers inventory, known
  // spells, worn slots, points and all six vitals.
  const Player& r = std::as_const(Players)(p);
  return std::make_tuple(r.Inv, r.KnownSpells, r.ArmorSlot, r.WeaponSlot, r.HelmetSlot, r.ShieldSlot, r.BootsSlot,
                         r.AmuletSlot, r.FairySlot, r.Points, r.HP, r.MP, r.SP, r.MaxHP, r.MaxMP, r.MaxSP);
}

// Two players, four items, three spells and two skills make 3, 5, 4 and 3 easy out-of-range
// values. Class 1's name and spell 3's name carry spaces that the window is expected to trim.
class OwnPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    GameLimits l;
    l.MaxPlayers = 2;
    l.MaxItems = 4;
    l.MaxSpells = 3;
    l.MaxSkills = 2;
    l.MaxNpcs = l.MaxShops = l.MaxQuests = l.MaxMaps = l.MaxMapItems = 1;
    l.MaxMapX = l.MaxMapY = 5;
    StoreLimits(l);
    RecreateTables();
    LocalPlayerIndex = 1;
    Classes.recreate(0, 2);
    Classes(1).Name = QStringLiteral(" Guerrero");
    SetPlayerClass(1, 1);
    Spells(1).Name = QStringLiteral("Curar");
    Spells(3).Name = QStringLiteral(" Rayo ");
  }

  void TearDown() override {
    // RecordingWindow objects live on a test's stack, so the service pointer is cleared before
    // they go; LocalPlayerIndex returns to 0.
    SetOwnPlayerWindowService(nullptr);
    LocalPlayerIndex = 0;
  }

  // Runs the message's handler; false when it refused the message.
  bool Run(const QString& message) {
    // M turns "|" into FieldSeparator, and FieldReader yields the name used to look up the
    // handler. The handler's own result says whether it took the message; an unknown name fails
    // the test and counts as refused.
    FieldReader fields(M(message));
    const MessageHandler handler = dispatcher.find(fields.name());
    EXPECT_NE(handler, nullptr) << fields.name().toStdString();
    return handler != nullptr && handler(fields);
  }
  bool Run(const char* message) { return Run(QString::fromUtf8(message)); }

  // Puts item `item` into inventory slot `slot` of the own player and wears it through `wear`.
  void Wear(std::int32_t slot, std::int32_t item, void (*wear)(std::int64_t, std::int32_t)) {
    // The inventory slot is filled first because the wear setter takes a slot, not an item number.
    SetPlayerInvItemNum(1, slot, item);
    wear(1, slot);
  }

  frmSolvane& w() { return frmSolvane::get(); }

  GameClient client;
  // Built from the routes the client uses, so Run reaches the real handlers without going through
  // the network.
  const MessageDispatcher dispatcher{ServerMessageRoutes()};
};

// Records what the handlers ask of the window.
class RecordingWindow final : public OwnPlayerWindowService {
 public:
  // Each call is appended as a line of text, so a test can compare the calls and their order with
  // one QStringList; enum values are written as numbers.
  void setCaption(Caption label, const QString& text) override {
    calls << QStringLiteral("caption %1 %2").arg(static_cast<int>(label)).arg(text);
  }
  void setBarWidth(Bar bar, int width) override {
    calls << QStringLiteral("width %1 %2").arg(static_cast<int>(bar)).arg(width);
  }
  // Only the bar is recorded, not the colour.
  void setBarFillColor(Bar bar, std::uint32_t) override { calls << QStringLiteral("fill %1").arg(static_cast<int>(bar)); }
  void showWornItems() override { calls << QStringLiteral("showWornItems"); }
  void showSpells(const QStringList& rows) override { calls << QStringLiteral("spells ") + rows.join(u','); }
  void FillSkillsListView() override { calls << QStringLiteral("FillSkillsListView"); }
  void UpdateSkillRow(std::int32_t skill) override { calls << QStringLiteral("UpdateSkillRow %1").arg(skill); }
  // Set by the test; when it is true, the handlers are expected to follow UpdateSkillRow with
  // lblSkillInfo_Click.
  bool skillInfoVisible() override { return skillInfoShown; }
  void lblSkillInfo_Click() override { calls << QStringLiteral("lblSkillInfo_Click"); }
  void setProfileVisible(ProfilePart part, bool visible) override {
    calls << QStringLiteral("profile %1 %2").arg(static_cast<int>(part)).arg(visible);
  }
  void setProfile(const QString& name, const QString& text) override { calls << QStringLiteral("profile ") + name + text; }
  void showOnlineList(const QStringList& names) override { calls << QStringLiteral("online ") + names.join(u','); }

  QStringList calls;
  bool skillInfoShown = false;
};

// A full bar is 126 pixels, and the share is current over maximum. So 45 / 120 gives 47.25, drawn
// 47; 1 / 84 gives 1.5, drawn 2; and 1 / 252 gives 0.5, drawn 0, with halves going to the even
// neighbour. The current value is stored as at most the maximum: 150 becomes 100, and 50 becomes 0
// or -4. A negative value draws 0 wide, and a maximum of 0 or below leaves bar and caption
// untouched.
TEST_F(OwnPlayer, VitalsStoreTheirMaximumAndValueAndShowTheShareWhileThereIsAMaximum) {
  const QColor red(208, 11, 0);
  const QColor spColour = w().Picture15->palette().color(QPalette::Window);
  const struct {
    const char* message;
    std::int32_t (*maximum)(std::int64_t);
    std::int32_t (*current)(std::int64_t);
    platform::PictureBox* frmSolvane::*bar;
    platform::Label* frmSolvane::*label;
    int maximumStored, currentStored, width;  // width -1: as it was
    const char* caption;                       // null: as it was
  } cases[] = {
      {"playerhp|100|150|", &GetPlayerMaxHP, &GetPlayerHP, &frmSolvane::Picture11, &frmSolvane::lblHP, 100, 100, 126,
       "100 / 100"},
      {"playerhp|100|-20|", &GetPlayerMaxHP, &GetPlayerHP, &frmSolvane::Picture11, &frmSolvane::lblHP, 100, -20, 0,
       "-20 / 100"},
      {"playermp|0|50|", &GetPlayerMaxMP, &GetPlayerMP, &frmSolvane::Picture13, &frmSolvane::lblMP, 0, 0, -1, nullptr},
      {"playermp|-4|50|", &GetPlayerMaxMP, &GetPlayerMP, &frmSolvane::Picture13, &frmSolvane::lblMP, -4, -4, -1,
       nullptr},
      {"playermp|120|45|", &GetPlayerMaxMP, &GetPlayerMP, &frmSolvane::Picture13, &frmSolvane::lblMP, 120, 45, 47,
       "45 / 120"},
      {"playersp|84|1|", &GetPlayerMaxSP, &GetPlayerSP, &frmSolvane::Picture15, &frmSolvane::lblSP, 84, 1, 2,
       "1 / 84"},  // 1.5 pixels, to the even neighbour
      {"playersp|252|1|", &GetPlayerMaxSP, &GetPlayerSP, &frmSolvane::Picture15, &frmSolvane::lblSP, 252, 1, 0,
       "1 / 252"},
  };
  for (const auto& c : cases) {
    platform::PictureBox& bar = *(w().*c.bar);
    platform::Label& label = *(w().*c.label);
    const int widthBefore = bar.width();
    const QString captionBefore = label.caption();
    EXPECT_TRUE(Run(c.message)) << c.message;
    EXPECT_EQ(c.maximum(1), c.maximumStored) << c.message;
    EXPECT_EQ(c.current(1), c.currentStored) << c.message;
    EXPECT_EQ(bar.width(), c.width < 0 ? widthBefore : c.width) << c.message;
    EXPECT_EQ(bar.height(), 11) << c.message;
    EXPECT_EQ(label.caption(), c.caption != nullptr ? QString::fromUtf8(c.caption) : captionBefore) << c.message;
  }
  // The first "playerhp" already filled the class caption, trimmed of the name's leading space.
  EXPECT_EQ(w().Lbrann->caption(), QStringLiteral("Guerrero"));
  EXPECT_EQ(w().Picture11->palette().color(QPalette::Window), red);
  EXPECT_EQ(w().Picture13->palette().color(QPalette::Window), red);
  EXPECT_EQ(w().Picture15->palette().color(QPalette::Window), spColour);  // the stamina bar keeps its colour

  // The class name follows the hit points while there is a maximum and the class is in the table.
  SetPlayerClass(1, 9);
  EXPECT_TRUE(Run("playerhp|50|50|"));
  EXPECT_EQ(w().Lbrann->caption(), QStringLiteral("Guerrero"));
  Classes(1).Name = QStringLiteral("Mago");
  SetPlayerClass(1, 1);
  // A maximum of 0 leaves the caption alone. The renamed class only shows with "playerhp|10|5|",
  // whose bar is 5 / 10 of 126, that is 63.
  EXPECT_TRUE(Run("playerhp|0|50|"));
  EXPECT_EQ(w().Lbrann->caption(), QStringLiteral("Guerrero"));
  EXPECT_TRUE(Run("playerhp|10|5|"));
  EXPECT_EQ(w().Lbrann->caption(), QStringLiteral("Mago"));
  EXPECT_EQ(w().Picture11->width(), 63);
}

// The message's strength and defence include the worn bonus: 12 with a +5 weapon shows "7 (+5)",
// and 15 with a +3 shield shows "12 (+3)". The experience bar is 127 pixels when full, so 350 /
// 1000 gives 44.45, drawn 44. A needed total of 0 or below leaves the bar as it was, experience at
// or past the total fills it, and experience below 0 empties it.
TEST_F(OwnPlayer, StatsShowTheWornItemsBonusAndExperienceItsShareOfTheLevel) {
  Items(2).AddStr = 5;
  Items(2).AddSpeed = -3;  // no bonus below 1
  Items(3).AddDef = 3;
  const struct {
    const char* message;
    bool worn;
    const char* str;
    const char* def;
    const char* speed;
    const char* magi;
    const char* exp;
    int width;  // -1: as it was
  } cases[] = {
      {"playerstatspacket|12|15|7|4|9|1000|350|5|", true, "7 (+5)", "12 (+3)", "7", "4", "350 / 1000", 44},
      {"playerstatspacket|12|15|7|4|9|1000|350|5|", false, "12", "15", "7", "4", "350 / 1000", 44},
      {"playerstatspacket|12|15|7|4|9|0|350|5|", true, "7 (+5)", "12 (+3)", "7", "4", "350 / 0", -1},
      {"playerstatspacket|12|15|7|4|9|-8|350|5|", true, "7 (+5)", "12 (+3)", "7", "4", "350 / -8", -1},
      // A level's total reached fills the bar; experience beyond it keeps the bar full, inside its frame.
      {"playerstatspacket|12|15|7|4|9|1000|1000|5|", true, "7 (+5)", "12 (+3)", "7", "4", "1000 / 1000", 127},
      {"playerstatspacket|12|15|7|4|9|1000|1004|5|", true, "7 (+5)", "12 (+3)", "7", "4", "1004 / 1000", 127},
      {"playerstatspacket|12|15|7|4|9|1000|2000|5|", true, "7 (+5)", "12 (+3)", "7", "4", "2000 / 1000", 127},
      {"playerstatspacket|12|15|7|4|9|1|2147483647|5|", true, "7 (+5)", "12 (+3)", "7", "4", "2147483647 / 1", 127},
      {"playerstatspacket|12|15|7|4|9|10|-5|5|", true, "7 (+5)", "12 (+3)", "7", "4", "-5 / 10", 0},
  };
  for (const auto& c : cases) {
    // All 24 slots and both worn slots are cleared, so each case starts with exactly the two items
    // or none.
    for (int slot = 1; slot <= 24; ++slot) {
      SetPlayerInvItemNum(1, slot, 0);
    }
    SetPlayerWeaponSlot(1, 0);
    SetPlayerShieldSlot(1, 0);
    if (c.worn) {
      Wear(3, 2, &SetPlayerWeaponSlot);
      Wear(4, 3, &SetPlayerShieldSlot);
    }
    const int widthBefore = w().Picture16->width();
    EXPECT_TRUE(Run(c.message)) << c.message;
    EXPECT_EQ(w().lblSTR->caption(), QString::fromUtf8(c.str)) << c.message;
    EXPECT_EQ(w().lblDEF->caption(), QString::fromUtf8(c.def)) << c.message;
    EXPECT_EQ(w().lblSPEED->caption(), QString::fromUtf8(c.speed)) << c.message;
    EXPECT_EQ(w().lblMAGI->caption(), QString::fromUtf8(c.magi)) << c.message;
    EXPECT_EQ(w().lblSuerte->caption(), QStringLiteral("9")) << c.message;
    EXPECT_EQ(w().lblEXP->caption(), QString::fromUtf8(c.exp)) << c.message;
    EXPECT_EQ(w().Picture16->width(), c.width < 0 ? widthBefore : c.width) << c.message;
    EXPECT_EQ(w().lblLevel->caption(), QStringLiteral("5")) << c.message;
  }

  // Bonuses beyond 32 bits, and worn slots whose item the table does not hold.
  Items(1).AddStr = 2147483647;
  Items(4).AddStr = 2147483647;
  Wear(1, 1, &SetPlayerArmorSlot);
  Wear(2, 4, &SetPlayerWeaponSlot);
  Wear(5, 99, &SetPlayerHelmetSlot);
  Wear(6, -1, &SetPlayerFairySlot);
  SetPlayerShieldSlot(1, 0);
  EXPECT_TRUE(Run("playerstatspacket|-2147483648|0|0|0|0|1|0|1|"));
  EXPECT_EQ(w().lblSTR->caption(), QStringLiteral("-6442450942 (+4294967294)"));
  EXPECT_EQ(w().lblDEF->caption(), QStringLiteral("0"));
}

TEST_F(OwnPlayer, PointsSpellsAndThePlayersOnline) {
  EXPECT_TRUE(Run("playerpoints|3|"));
  EXPECT_EQ(GetPlayerPoints(1), 3);
  EXPECT_EQ(w().lblPoints->caption(), QStringLiteral("3"));

  // "spells" carries 20 known-spell fields; 1 and 3 name table spells, and 0 is an empty row.
  EXPECT_TRUE(Run(Repeated("spells|1|0|3|", 17, "0")));
  EXPECT_FALSE(w().picPlayerSpells->isHidden());
  ASSERT_EQ(w().lstSpells->listCount(), 20);
  // A known spell shows as its number and trimmed name, an empty one as "<vacio>", and the first
  // row is selected.
  EXPECT_EQ(w().lstSpells->list(0), QStringLiteral("1: Curar"));
  EXPECT_EQ(w().lstSpells->list(1), QStringLiteral("<vacio>"));
  EXPECT_EQ(w().lstSpells->list(2), QStringLiteral("3: Rayo"));
  EXPECT_EQ(w().lstSpells->list(19), QStringLiteral("<vacio>"));
  EXPECT_EQ(w().lstSpells->listIndex(), 0);
  EXPECT_EQ(Players(1).KnownSpells(1), 1);
  EXPECT_EQ(Players(1).KnownSpells(2), 0);
  EXPECT_EQ(Players(1).KnownSpells(3), 3);

  // Each entry after the count takes two fields, the name first. Names are trimmed, and a count of
  // 0 or below empties the list.
  const struct {
    const char* message;
    QStringList names;
  } lists[] = {
      {"onlinelist|2| Ana |7|Luis  |9|", {QStringLiteral("Ana"), QStringLiteral("Luis")}},
      {"onlinelist|0|", {}},
      {"onlinelist|1|Bruno|", {QStringLiteral("Bruno")}},
      {"onlinelist|-3|", {}},
  };
  for (const auto& c : lists) {
    EXPECT_TRUE(Run(c.message)) << c.message;
    QStringList shown;
    for (int i = 0; i < w().lstOnline->listCount(); ++i) {
      shown << w().lstOnline->list(i);
    }
    EXPECT_EQ(shown, c.names) << c.message;
  }
}

// Picture17 is hidden before each case, so its showing again is the handler's doing. Flag 0 shows
// Label16 and the editable box, and flag 1 shows only the read-only box. Flag 7 acts like 0, and
// flag 2 leaves Label16 hidden with both boxes shown. Both boxes get the text in every case.
TEST_F(OwnPlayer, TheProfileFlagDecidesWhichBoxShows) {
  const struct {
    const char* message;
    bool saveLabel, readOnlyBox, editableBox;
  } cases[] = {
      {"profile|Ana|Hola a todos|0|", true, false, true},
      {"profile|Luis|Soy Luis|1|", false, true, false},
      {"profile|Bruno|Otro|2|", false, true, true},  // the other two stay as they were
      {"profile|Ana|Hola|0|", true, false, true},
      {"profile|Eva|Eva|7|", true, false, true},
  };
  for (const auto& c : cases) {
    w().Picture17->hide();
    EXPECT_TRUE(Run(c.message)) << c.message;
    const QStringList fields = QString::fromUtf8(c.message).split(u'|');
    EXPECT_FALSE(w().Picture17->isHidden()) << c.message;
    EXPECT_EQ(w().playername1->caption(), fields[1]) << c.message;
    EXPECT_EQ(w().txtProfile->text(), fields[2]) << c.message;
    EXPECT_EQ(w().ProfileText->text(), fields[2]) << c.message;
    EXPECT_EQ(!w().Label16->isHidden(), c.saveLabel) << c.message;
    EXPECT_EQ(!w().ProfileText->isHidden(), c.readOnlyBox) << c.message;
    EXPECT_EQ(!w().txtProfile->isHidden(), c.editableBox) << c.message;
  }
  // Longer than either box holds: each keeps what it holds.
  const QString longText(400, u'x');
  // The editable box is expected to hold 200 characters and the read-only one 344.
  EXPECT_TRUE(Run(QStringLiteral("profile|Ana|") + longText + QStringLiteral("|1|")));
  EXPECT_EQ(w().txtProfile->text(), longText.left(200));
  EXPECT_EQ(w().ProfileText->text(), longText.left(344));
}

TEST_F(OwnPlayer, InventoryAndWornSlotsRedrawTheEquipmentOnlyForTheOwnPlayer) {
  // Slot k carries item k, value 10k and durability 100 + k, so slot 24 reads 24, 240 and 124.
  // Player 2 is not the own player, so no window call is expected and player 1's slots stay empty.
  RecordingWindow window;
  SetOwnPlayerWindowService(&window);
  QString inventory = QStringLiteral("playerinv|2|");
  for (int k = 1; k <= 24; ++k) {
    inventory += QStringLiteral("%1|%2|%3|").arg(k).arg(10 * k).arg(100 + k);
  }
  EXPECT_TRUE(Run(inventory));
  EXPECT_EQ(window.calls, QStringList{});
  EXPECT_EQ(GetPlayerInvItemNum(2, 24), 24);
  EXPECT_EQ(GetPlayerInvItemValue(2, 24), 240);
  EXPECT_EQ(std::as_const(Players)(2).Inv(24).Dur, 124);
  EXPECT_EQ(GetPlayerInvItemNum(1, 24), 0);

  // replace rewrites `inventory` itself into player 1's message. "playerinvupdate" is slot, then
  // player, then the item's fields; "playerworneq" is player, then the armor, weapon, helmet,
  // shield, boots, amulet and fairy slots. Only player 1's messages redraw the worn items.
  const struct {
    QString message;
    QStringList calls;
  } cases[] = {
      {inventory.replace(QStringLiteral("playerinv|2|"), QStringLiteral("playerinv|1|")),
       {QStringLiteral("showWornItems")}},
      {QStringLiteral("playerinvupdate|5|2|3|1|0|"), {}},
      {QStringLiteral("playerinvupdate|5|1|3|1|0|"), {QStringLiteral("showWornItems")}},
      {QStringLiteral("playerworneq|2|1|2|3|4|5|6|7|"), {}},
      {QStringLiteral("playerworneq|1|24|0|3|4|5|6|7|"), {QStringLiteral("showWornItems")}},
  };
  for (const auto& c : cases) {
    window.calls.clear();
    EXPECT_TRUE(Run(c.message)) << c.message.toStdString();
    EXPECT_EQ(window.calls, c.calls) << c.message.toStdString();
  }
  EXPECT_EQ(GetPlayerInvItemNum(1, 5), 3);
  EXPECT_EQ(GetPlayerInvItemNum(2, 5), 3);
  EXPECT_EQ(GetPlayerInvItemNum(1, 24), 24);
  const std::int32_t worn[] = {GetPlayerArmorSlot(2), GetPlayerWeaponSlot(2), GetPlayerHelmetSlot(2),
                               GetPlayerShieldSlot(2), GetPlayerBootsSlot(2), GetPlayerAmuletSlot(2),
                               GetPlayerFairySlot(2)};
  EXPECT_EQ(std::vector<std::int32_t>(std::begin(worn), std::end(worn)), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(GetPlayerArmorSlot(1), 24);
  EXPECT_EQ(GetPlayerWeaponSlot(1), 0);
}

TEST_F(OwnPlayer, SkillsAreStoredAndTheSkillsListAndItsInfoBoxFollow) {
  RecordingWindow window;
  SetOwnPlayerWindowService(&window);
  const QString name = QStringLiteral("Herreria de los maestros del norte");  // 34 characters
  EXPECT_TRUE(Run(QStringLiteral("updateskill|2|") + name + QStringLiteral("|Forja armas[][]y escudos|50|10|")));
  // The 34-character name is cut to its first 25, while the description is padded to 100
  // characters with "[]" kept as sent.
  EXPECT_EQ(std::as_const(Skills)(2).Name.raw(), name.left(25));
  EXPECT_EQ(std::as_const(Skills)(2).Desc.trimmed(), QStringLiteral("Forja armas[][]y escudos"));
  EXPECT_EQ(std::as_const(Skills)(2).Desc.raw().size(), 100);
  EXPECT_EQ(std::as_const(Skills)(2).ExpRange, 50);
  EXPECT_EQ(std::as_const(Skills)(2).MaxLevel, 10);
  EXPECT_EQ(window.calls, QStringList{QStringLiteral("FillSkillsListView")});

  window.calls.clear();
  // "updateplayerskill" is a skill index and then the two fields stored as its PlayerSkill. It
  // redraws only that skill's row, and while the info box is visible it clicks the box's label
  // after the row.
  EXPECT_TRUE(Run("updateplayerskill|2|3|40|"));
  EXPECT_EQ(std::as_const(PlayerSkills)(2), (PlayerSkill{3, 40}));
  EXPECT_EQ(window.calls, QStringList{QStringLiteral("UpdateSkillRow 2")});
  window.calls.clear();
  window.skillInfoShown = true;
  EXPECT_TRUE(Run("updateplayerskill|1|4|0|"));
  EXPECT_EQ(window.calls, (QStringList{QStringLiteral("UpdateSkillRow 1"), QStringLiteral("lblSkillInfo_Click")}));
}

TEST_F(OwnPlayer, MessagesOutsideTheirTablesOrWidthsOrWithoutAnOwnPlayerChangeNothing) {
  RecordingWindow window;
  SetOwnPlayerWindowService(&window);
  // Real values are stored first, so a refused message that wrote anything would differ from the
  // snapshot.
  EXPECT_TRUE(Run("playerhp|10|7|"));
  EXPECT_TRUE(Run("playerpoints|2|"));
  EXPECT_TRUE(Run("updateskill|1|Pesca|Pescar|10|5|"));
  EXPECT_TRUE(Run("updateplayerskill|1|2|3|"));
  // Snapshots of both players and both skill tables are taken, and the window log is cleared, so
  // any call a bad message makes shows.
  const auto own = Stored(1);
  const auto other = Stored(2);
  const Table<Skill> skills = Skills;
  const Table<PlayerSkill> progress = PlayerSkills;
  window.calls.clear();

  // Players 3 and 0 are outside MaxPlayers 2, 2147483648 is one past the 32-bit maximum,
  // "playerinv" needs 72 fields, slot 25 is past 24, spell 4 is past MaxSpells 3, skill 3 is past
  // MaxSkills 2, and a profile flag must fit a byte.
  const QString bad[] = {
      Repeated("playerinv|3|", 72, "1"),  // no such player
      Repeated("playerinv|0|", 72, "1"),
      Repeated("playerinv|1|", 71, "1"),  // a field short
      Repeated("playerinv|1|", 71, "1") + QStringLiteral("2147483648|"),  // beyond 32 bits
      QStringLiteral("playerinvupdate|25|1|1|1|1|"),  // no such slot
      QStringLiteral("playerinvupdate|0|1|1|1|1|"),
      QStringLiteral("playerinvupdate|3|3|1|1|1|"),
      QStringLiteral("playerinvupdate|3|1|1|1|"),
      QStringLiteral("playerworneq|0|1|1|1|1|1|1|1|"),
      QStringLiteral("playerworneq|3|1|1|1|1|1|1|1|"),
      QStringLiteral("playerworneq|1|25|0|0|0|0|0|0|"),  // no such worn slot
      QStringLiteral("playerworneq|1|0|0|0|0|0|0|-1|"),
      QStringLiteral("playerworneq|1|0|0|0|0|0|0|"),
      QStringLiteral("playerpoints|"),
      QStringLiteral("playerpoints|2147483648|"),
      QStringLiteral("playerhp|2147483648|1|"),
      QStringLiteral("playermp|100|"),
      QStringLiteral("playersp|1|-2147483649|"),
      QStringLiteral("playerstatspacket|1|2|3|4|5|6|7|"),
      Repeated("spells|4|", 19, "0"),  // no such spell
      Repeated("spells|-1|", 19, "0"),
      Repeated("spells|", 19, "0"),
      QStringLiteral("updateskill|3|a|b|1|1|"),  // no such skill
      QStringLiteral("updateskill|0|a|b|1|1|"),
      QStringLiteral("updateskill|1|a|b|1|"),
      QStringLiteral("updateplayerskill|3|1|1|"),
      QStringLiteral("updateplayerskill|1|1|"),
      QStringLiteral("profile|Ana|Hola|256|"),  // a flag beyond a byte
      QStringLiteral("profile|Ana|Hola|-1|"),
      QStringLiteral("profile|Ana|Hola|"),
      QStringLiteral("onlinelist|2|Ana|7|"),  // the second name missing
      QStringLiteral("onlinelist|"),
      QStringLiteral("onlinelist|2147483648|"),
  };
  for (const QString& message : bad) {
    EXPECT_FALSE(Run(message)) << message.toStdString();
  }
  LocalPlayerIndex = 3;  // no such player: there is no own record to fill
  // Own-player messages are expected to be refused once LocalPlayerIndex names no player, even
  // when they are well formed.
  for (const QString& message :
       {QStringLiteral("playerhp|100|50|"), QStringLiteral("playermp|100|50|"), QStringLiteral("playersp|100|50|"),
        QStringLiteral("playerpoints|3|"), QStringLiteral("playerstatspacket|1|2|3|4|5|6|7|8|"),
        Repeated("spells|", 20, "0")}) {
    EXPECT_FALSE(Run(message)) << message.toStdString();
  }
  // None of the refused messages reached the window or the stored state.
  EXPECT_EQ(window.calls, QStringList{});
  EXPECT_TRUE(Stored(1) == own);
  EXPECT_TRUE(Stored(2) == other);
  EXPECT_TRUE(Skills == skills);
  EXPECT_TRUE(PlayerSkills == progress);
}

}  // namespace
