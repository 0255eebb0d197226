/*
 * Checks the global game tables against the limits that size them. Each test builds limits from
 * SmallLimits and passes them through Apply, which requires LimitsAreUsable before calling
 * StoreLimits and then RecreateTables, and then reads the resized tables. The tables are
 * process-wide globals, so each test applies its own limits and puts back any fixed table it wrote
 * to. Other tests drive LimitsAreUsable and LimitsProblem with one changed field per case. The
 * rest check that Table, Grid and FixedText keep out-of-range indexes and over-long text inside
 * their bounds.
 */
#include "core/tables.h"

#include <gtest/gtest.h>

namespace {

// Small, distinct limits, so each table's last index shows which limit sized it. MaxMapX 9 and
// MaxMapY 7 differ, so a swapped axis would fail.
GameLimits SmallLimits() {
  GameLimits l;
  l.GameTitle = QStringLiteral("Mundo");
  l.MaxPlayers = 10;
  l.MaxItems = 20;
  l.MaxNpcs = 5;
  l.MaxShops = 3;
  l.MaxSpells = 4;
  l.MaxMaps = 6;
  l.MaxMapItems = 8;
  l.MaxMapX = 9;
  l.MaxMapY = 7;
  l.MaxEmoticons = 2;
  l.MaxQuests = 3;
  l.MaxSkills = 2;
  l.WebSiteText = QStringLiteral("web");
  return l;
}

// ASSERT_TRUE returns only from Apply itself, so a refused set of limits fails the test while the
// caller goes on reading the old tables.
void Apply(const GameLimits& l) {
  ASSERT_TRUE(LimitsAreUsable(l));
  StoreLimits(l);
  RecreateTables();
}

TEST(RecreateTables, SizesEveryLimitSizedTableFromTheLimits) {
  Apply(SmallLimits());
  // Player-indexed tables start at 1, while Emoticons starts at 0.
  EXPECT_EQ(Players.first(), 1);
  EXPECT_EQ(Players.last(), 10);
  EXPECT_EQ(PlayerSpeechBubbles.last(), 10);
  EXPECT_EQ(Items.last(), 20);
  EXPECT_EQ(Npcs.last(), 5);
  EXPECT_EQ(Shops.last(), 3);
  EXPECT_EQ(Spells.last(), 4);
  EXPECT_EQ(MapRecords.last(), 6);
  EXPECT_EQ(MapItems.last(), 8);
  EXPECT_EQ(IncomingMapItems.last(), 8);
  EXPECT_EQ(Emoticons.first(), 0);
  EXPECT_EQ(Emoticons.last(), 2);
  EXPECT_EQ(Quests.last(), 3);
  EXPECT_EQ(PlayerQuestStates.last(), 3);
  EXPECT_EQ(Skills.last(), 2);
  EXPECT_EQ(PlayerSkills.last(), 2);
  for (const Map& map : MapRecords) {
    EXPECT_EQ(map.Tiles.firstX(), 0);
    EXPECT_EQ(map.Tiles.lastX(), 9);
    EXPECT_EQ(map.Tiles.lastY(), 7);
  }
  EXPECT_EQ(DoorStates.lastX(), 9);
  EXPECT_EQ(DoorStates.lastY(), 7);
  // The first index of AttributeNpcs ends at 25 with these limits, and its tile coordinates end at
  // MaxMapX and MaxMapY.
  EXPECT_TRUE(AttributeNpcs.contains(25, 9, 7));
  EXPECT_FALSE(AttributeNpcs.contains(26, 0, 0));
  EXPECT_FALSE(AttributeNpcs.contains(1, 10, 0));
  EXPECT_TRUE(IncomingAttributeNpcs.contains(1, 0, 0));
  // Spell slots count MaxMapX x MaxMapY, not the tiles.
  EXPECT_EQ(SpellAnimSlotCount, 63);
  // Each player's slot table takes the same count as its last index.
  EXPECT_EQ(Players(10).SpellAnimSlots.last(), 63);
  // The screen text tables follow ScreenTextLineCount, which RecreateTables puts back to 6, as the
  // next test shows after it was set to 9.
  EXPECT_EQ(ScreenTextLineCount, 6);
  EXPECT_EQ(ScreenTextLeft.last(), 6);
  EXPECT_EQ(ScreenTextRight.last(), 6);
}

TEST(RecreateTables, ASecondTimeEmptiesEveryLimitSizedTableAndKeepsTheFixedOnes) {
  Apply(SmallLimits());
  // Writes one entry in each kind of table: the limit-sized ones must come back empty, the fixed
  // ones must keep their values.
  Items(3).Name = QStringLiteral("Espada");
  MapRecords(2).Tiles(1, 1).Ground = 5;
  SetPlayerName(1, QStringLiteral("Ana"));
  Emoticons(1).Command = QStringLiteral("/feliz");
  DoorStates(2, 2) = 1;
  Arrows(7).Name = QStringLiteral("Flecha");
  TradePages(2).Selected = 1;
  MapNpcs(4).Num = 9;
  // Classes is not sized by the limits, so the test sizes it here and clears it at the end.
  Classes.recreate(0, 2);
  Classes(1).Name = QStringLiteral("Guerrero");
  ScreenTextLineCount = 9;  // as if the options scroll bar had chosen more lines

  GameLimits other = SmallLimits();
  other.MaxItems = 30;
  other.MaxMapX = 4;
  Apply(other);

  EXPECT_EQ(Items.last(), 30);
  // Compared trimmed, so an empty name read back with padding still counts as empty.
  EXPECT_EQ(Items(3).Name.trimmed(), QString());
  EXPECT_EQ(MapRecords(2).Tiles.lastX(), 4);
  EXPECT_EQ(MapRecords(2).Tiles(1, 1).Ground, 0);
  EXPECT_EQ(GetPlayerName(1), QString());
  EXPECT_EQ(Emoticons(1).Command, QString());
  EXPECT_EQ(DoorStates(2, 2), 0);
  EXPECT_EQ(ScreenTextLineCount, 6);
  // With 4 columns by 7 rows the count becomes 4 x 7 = 28.
  EXPECT_EQ(SpellAnimSlotCount, 28);

  EXPECT_EQ(Arrows(7).Name, QStringLiteral("Flecha"));
  EXPECT_EQ(TradePages(2).Selected, 1);
  EXPECT_EQ(MapNpcs(4).Num, 9);
  EXPECT_EQ(Classes(1).Name.trimmed(), QStringLiteral("Guerrero"));
  // These tables outlive RecreateTables, so the test resets what it wrote before later tests see
  // it.
  MapNpcs(4) = NpcInstance{};
  Arrows(7) = Arrow{};
  TradePages(2) = TradePage{};
  Classes.clear();
}

TEST(ClearDoorStates, ClosesEveryDoor) {
  Apply(SmallLimits());
  DoorStates(0, 0) = 1;
  DoorStates(9, 7) = 1;
  ClearDoorStates();
  // Walks every tile up to and including the limits, so both corners set above are checked.
  for (std::int64_t y = 0; y <= MaxMapY; ++y) {
    for (std::int64_t x = 0; x <= MaxMapX; ++x) {
      EXPECT_EQ(DoorStates(x, y), 0);
    }
  }
}

TEST(LimitsAreUsable, RefusesWhatCannotSizeTheTables) {
  const struct {
    const char* what;
    // A pointer to member lets one loop set any limit on a fresh copy of SmallLimits.
    double GameLimits::*field;
    double value;
    bool usable;
  } cases[] = {
      {"players 1", &GameLimits::MaxPlayers, 1, true},
      {"players 0", &GameLimits::MaxPlayers, 0, false},
      {"players negative", &GameLimits::MaxPlayers, -5, false},
      {"players fractional", &GameLimits::MaxPlayers, 2.5, false},
      {"players huge", &GameLimits::MaxPlayers, 1e9, false},
      {"players infinite", &GameLimits::MaxPlayers, HUGE_VAL, false},
      {"items at cap", &GameLimits::MaxItems, limitcaps::kMaxItems, true},
      {"items above cap", &GameLimits::MaxItems, limitcaps::kMaxItems + 1, false},
      {"map x 0 (one column)", &GameLimits::MaxMapX, 0, true},
      {"map x 255", &GameLimits::MaxMapX, 255, true},
      {"map x 256", &GameLimits::MaxMapX, 256, false},
      {"map y negative", &GameLimits::MaxMapY, -1, false},
      {"map y fractional", &GameLimits::MaxMapY, 10.5, false},
      {"emoticons 0", &GameLimits::MaxEmoticons, 0, true},
      {"emoticons -1", &GameLimits::MaxEmoticons, -1, false},
      {"maps NaN", &GameLimits::MaxMaps, NAN, false},
      // A world may have no shops, spells, items on its maps, quests or skills: their tables are empty.
      {"shops 0", &GameLimits::MaxShops, 0, true},
      {"map items 0", &GameLimits::MaxMapItems, 0, true},
      {"quests 0", &GameLimits::MaxQuests, 0, true},
      {"skills 0", &GameLimits::MaxSkills, 0, true},
      {"spells 0", &GameLimits::MaxSpells, 0, true},
      {"shops negative", &GameLimits::MaxShops, -1, false},
      {"skills negative", &GameLimits::MaxSkills, -1, false},
      {"quests above cap", &GameLimits::MaxQuests, limitcaps::kMaxQuests + 1, false},
      {"npcs 0", &GameLimits::MaxNpcs, 0, false},
      {"items 0", &GameLimits::MaxItems, 0, false},
      {"maps 0", &GameLimits::MaxMaps, 0, false},
  };
  // Each case changes one field of an otherwise usable set, so the result rests on that field
  // alone.
  for (const auto& c : cases) {
    GameLimits l = SmallLimits();
    l.*(c.field) = c.value;
    EXPECT_EQ(LimitsAreUsable(l), c.usable) << c.what;
  }
}

// A zero optional limit must give tables with no slots at all, not one slot at 0 or 1.
TEST(LimitsAreUsable, EmptyTablesAreMadeEmpty) {
  GameLimits l = SmallLimits();
  l.MaxShops = l.MaxSpells = l.MaxMapItems = l.MaxQuests = l.MaxSkills = 0;
  Apply(l);
  for (const std::size_t size : {Shops.size(), Spells.size(), MapItems.size(), IncomingMapItems.size(), Quests.size(),
                                 PlayerQuestStates.size(), Skills.size(), PlayerSkills.size()}) {
    EXPECT_EQ(size, 0u);
  }
  EXPECT_FALSE(Skills.contains(1));
  EXPECT_FALSE(Quests.contains(0));
  EXPECT_EQ(Players.last(), 10);
}

// The message names the limit, its value as given and the whole-number range. An empty string
// means the limits are usable, as the quests case shows.
TEST(LimitsProblem, NamesTheFirstLimitThatCannotSizeItsTable) {
  const struct {
    double GameLimits::*field;
    double value;
    const char* says;
  } cases[] = {
      {&GameLimits::MaxPlayers, 0, "MaxPlayers 0 is not a whole number from 1 to 5000"},
      {&GameLimits::MaxMaps, 0, "MaxMaps 0 is not a whole number from 1 to 20000"},
      {&GameLimits::MaxSkills, -1, "MaxSkills -1 is not a whole number from 0 to 10000"},
      {&GameLimits::MaxMapX, 10.5, "MaxMapX 10.5 is not a whole number from 0 to 255"},
      {&GameLimits::MaxQuests, 0, ""},
  };
  for (const auto& c : cases) {
    GameLimits l = SmallLimits();
    l.*(c.field) = c.value;
    EXPECT_EQ(LimitsProblem(l), QString::fromUtf8(c.says)) << c.says;
  }
  // Every field is within its cap, but the total is too large, so the message reports the size
  // instead of a limit.
  GameLimits huge = SmallLimits();
  huge.MaxMaps = limitcaps::kMaxMaps;
  huge.MaxMapX = huge.MaxMapY = 255;
  EXPECT_TRUE(LimitsProblem(huge).startsWith(u"the tables would take ")) << LimitsProblem(huge).toStdString();
}

TEST(LimitsAreUsable, BoundsTheMemoryOfAllTablesTogether) {
  // Each limit within its cap, but together far beyond what a client should allocate.
  GameLimits l = SmallLimits();
  l.MaxMaps = limitcaps::kMaxMaps;
  l.MaxMapX = 255;
  l.MaxMapY = 255;
  EXPECT_GT(EstimatedTableBytes(l), limitcaps::kMaxTableBytes);
  EXPECT_FALSE(LimitsAreUsable(l));

  // Each player holds MaxMapX x MaxMapY spell slots, 255 x 255 = 65025 here, so with the player
  // count at its cap the total exceeds the bound.
  GameLimits players = SmallLimits();
  players.MaxPlayers = limitcaps::kMaxPlayers;
  players.MaxMapX = 255;
  players.MaxMapY = 255;
  EXPECT_FALSE(LimitsAreUsable(players));

  // A large but real game fits.
  GameLimits real = SmallLimits();
  real.MaxPlayers = 500;
  real.MaxItems = 2000;
  real.MaxNpcs = 2000;
  real.MaxShops = 500;
  real.MaxSpells = 1000;
  real.MaxMaps = 2000;
  real.MaxMapX = 30;
  real.MaxMapY = 30;
  EXPECT_TRUE(LimitsAreUsable(real));
}

TEST(Table, OutOfRangeIndexesNeverReachOutsideTheTable) {
  // Indexes run from 1 to 3. The writes to 0 and 4 below must not land in any of these slots.
  Table<std::int32_t> t(1, 3);
  t(1) = 10;
  t(3) = 30;
  t(0) = 99;  // goes nowhere
  t(4) = 99;
  EXPECT_EQ(t(0), 0);
  EXPECT_EQ(t(-1000000000000), 0);
  EXPECT_EQ(t(1), 10);
  EXPECT_EQ(t(2), 0);
  EXPECT_EQ(t(3), 30);
  const Table<std::int32_t>& c = t;
  EXPECT_EQ(c(4), 0);
  // A default table is empty, and reading from it still gives 0.
  Table<std::int32_t> absent;
  EXPECT_TRUE(absent.empty());
  EXPECT_FALSE(absent.contains(1));
  EXPECT_EQ(absent(1), 0);

  // x runs 0..2 and y runs 0..1, so the writes at x 3 and at y 2 are dropped.
  Grid<Byte> g(0, 2, 0, 1);
  g(2, 1) = 7;
  g(3, 0) = 9;
  g(0, 2) = 9;
  EXPECT_EQ(g(2, 1), 7);
  EXPECT_EQ(g(3, 0), 0);
  EXPECT_EQ(g(0, 2), 0);
  EXPECT_EQ(g(-1, 0), 0);
}

TEST(FixedText, PadsCutsAndReadsTrimmed) {
  // A FixedText<5> always holds five characters: blank-padded when shorter and cut when longer.
  FixedText<5> t;
  EXPECT_EQ(t.raw(), QStringLiteral("     "));
  t = QStringLiteral("ab");
  EXPECT_EQ(t.raw(), QStringLiteral("ab   "));
  t = QStringLiteral("abcdefgh");
  EXPECT_EQ(t.raw(), QStringLiteral("abcde"));
  t = QStringLiteral("  x");
  EXPECT_EQ(t.trimmed(), QStringLiteral("x"));
}

}  // namespace
