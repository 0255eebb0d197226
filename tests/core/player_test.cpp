/*
 * Tests the player table's accessors against very small limits. SetUp stores the limits, rebuilds
 * the tables from them and clears every record, so each test starts from empty records. The tests
 * show that indexes outside the table read as neutral values and write nothing, that byte fields
 * refuse values outside 0..255, that points are clamped to their maxima, that names are cut and
 * trimmed, and which fields and shared view state ClearPlayer resets or keeps.
 */
#include "core/player.h"
#include "core/tables.h"

#include <gtest/gtest.h>

namespace {

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameLimits l;
    // With four players, index 5 in the first test is the first one past the end.
    l.MaxPlayers = 4;
    l.MaxItems = l.MaxNpcs = l.MaxShops = l.MaxSpells = l.MaxMaps = l.MaxMapItems = 2;
    l.MaxMapX = l.MaxMapY = 3;
    l.MaxQuests = l.MaxSkills = 1;
    StoreLimits(l);
    RecreateTables();
    for (int i = 1; i <= MaxPlayers; ++i) {
      ClearPlayer(i);
    }
  }
};

TEST_F(PlayerTest, OutOfRangeIndexesGiveNeutralValuesAndChangeNothing) {
  // 0 and -1 fall below the first index, 5 is one past MaxPlayers, and 1 << 40 lies far beyond any
  // 32-bit index.
  for (const std::int64_t bad : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{5}, std::int64_t{1} << 40}) {
    SetPlayerName(bad, QStringLiteral("Intruso"));
    SetPlayerSprite(bad, 3);
    SetPlayerMap(bad, 2);
    SetPlayerInvItemNum(bad, 1, 5);
    SetPlayerBankItemNum(bad, 1, 5);
    EXPECT_EQ(GetPlayerName(bad), QString());
    EXPECT_FALSE(IsPlayerOnline(bad));
    EXPECT_EQ(GetPlayerSprite(bad), 0);
    EXPECT_EQ(GetPlayerMap(bad), 0);
    EXPECT_EQ(GetPlayerInvItemNum(bad, 1), 0);
    EXPECT_EQ(GetPlayerBankItemNum(bad, 1), 0);
  }
  // Slots 0 and -3 fall below the first slot and 25 lies past the last inventory slot.
  for (const std::int64_t slot : {0, 25, -3}) {
    SetPlayerInvItemNum(1, slot, 7);
    SetPlayerInvItemValue(1, slot, 7);
    SetPlayerInvItemDur(1, slot, 7);
    EXPECT_EQ(GetPlayerInvItemNum(1, slot), 0);
  }
  for (const std::int64_t slot : {0, 51}) {
    SetPlayerBankItemNum(1, slot, 7);
    EXPECT_EQ(GetPlayerBankItemNum(1, slot), 0);
  }
  // Every real record still being empty shows that none of the refused writes landed elsewhere.
  for (int i = 1; i <= MaxPlayers; ++i) {
    EXPECT_EQ(GetPlayerName(i), QString());
    EXPECT_EQ(GetPlayerSprite(i), 0);
    for (int s = 1; s <= kInventorySlots; ++s) {
      EXPECT_EQ(GetPlayerInvItemNum(i, s), 0);
    }
  }
}

TEST_F(PlayerTest, ByteSettersIgnoreValuesOutsideAByte) {
  SetPlayerX(1, 200);
  // 256 and -1 are dropped rather than wrapped, which would otherwise have given 0 and 255.
  SetPlayerX(1, 256);
  SetPlayerX(1, -1);
  EXPECT_EQ(GetPlayerX(1), 200);
  SetPlayerAccess(1, 5);
  SetPlayerAccess(1, 300);
  EXPECT_EQ(GetPlayerAccess(1), 5);
}

TEST_F(PlayerTest, PointsNeverExceedTheirMaximum) {
  // Before "playerhp" the maximum is 0: every positive value becomes 0.
  SetPlayerHP(1, 50);
  EXPECT_EQ(GetPlayerHP(1), 0);
  Players(1).MaxHP = 40;
  Players(1).MaxMP = 10;
  Players(1).MaxSP = 5;
  // Each case pairs a setter with its getter; the -3 case shows that only the upper bound is
  // clamped.
  const struct {
    void (*set)(std::int64_t, std::int32_t);
    std::int32_t (*get)(std::int64_t);
    std::int32_t in, out;
  } cases[] = {
      {SetPlayerHP, GetPlayerHP, 50, 40}, {SetPlayerHP, GetPlayerHP, 39, 39}, {SetPlayerHP, GetPlayerHP, -3, -3},
      {SetPlayerMP, GetPlayerMP, 11, 10}, {SetPlayerMP, GetPlayerMP, 10, 10}, {SetPlayerSP, GetPlayerSP, 6, 5},
      {SetPlayerSP, GetPlayerSP, 0, 0},
  };
  for (const auto& c : cases) {
    c.set(1, c.in);
    EXPECT_EQ(c.get(1), c.out) << c.in;
  }
}

TEST_F(PlayerTest, NamesAreCutToTwentyAndReadTrimmed) {
  SetPlayerName(2, QStringLiteral("UnNombreMuyLargoDeMasDeVeinte"));
  // A 29-character name keeps its first 20 characters.
  EXPECT_EQ(GetPlayerName(2), QStringLiteral("UnNombreMuyLargoDeMa"));
  SetPlayerName(2, QStringLiteral("   Ana  "));
  EXPECT_EQ(GetPlayerName(2), QStringLiteral("Ana"));
  // A player counts as online when the trimmed name is not empty, so a name of blanks reads as
  // offline.
  EXPECT_TRUE(IsPlayerOnline(2));
  SetPlayerName(2, QStringLiteral("    "));
  EXPECT_FALSE(IsPlayerOnline(2));
}

TEST_F(PlayerTest, ClearPlayerResetsTheRecordAndTheSharedViewState) {
  Player& p = Players(3);
  SetPlayerName(3, QStringLiteral("Ana"));
  p.Guild = QStringLiteral("Lobos");
  p.Inv(24).Num = 5;
  p.Bank(50).Dur = 2;
  p.ArmorSlot = p.FairySlot = 3;
  p.MaxHP = 9;
  p.XOffset = 32;
  p.JustCast = 1;
  p.EmoticonNum = 4;
  p.SpellAnimSlots(9).Active = 1;
  p.AnimSpell = 3;
  p.KnownSpells(1) = 8;
  p.Points = 6;
  p.WornItems(2) = 11;
  p.LevelUpTick = 77;
  p.Projectiles(100).Active = 1;
  // Disturbing one line on each side shows that ClearPlayer rebuilds every screen-text line,
  // setting line k to Active 1 and Tick k.
  ScreenTextLeft(2).Active = 0;
  ScreenTextRight(6).Tick = 123456;
  SelectedInvSlot = 7;

  ClearPlayer(3);

  // The raw name is kept padded to 20 blanks; GetPlayerName trims it when read.
  EXPECT_EQ(p.Name.raw(), QString(20, u' '));
  EXPECT_EQ(p.Guild, QString());
  EXPECT_EQ(p.Inv(24), ItemSlot{});
  EXPECT_EQ(p.Bank(50), ItemSlot{});
  EXPECT_EQ(p.ArmorSlot, 0);
  EXPECT_EQ(p.FairySlot, 0);
  EXPECT_EQ(p.MaxHP, 0);
  EXPECT_EQ(p.XOffset, 0);
  EXPECT_EQ(p.JustCast, 0);
  EXPECT_EQ(p.EmoticonNum, -1);
  EXPECT_EQ(p.SpellAnimSlots(9).Active, 0);
  EXPECT_EQ(p.AnimSpell, 0);
  // What the reset keeps.
  EXPECT_EQ(p.KnownSpells(1), 8);
  EXPECT_EQ(p.Points, 6);
  EXPECT_EQ(p.WornItems(2), 11);
  EXPECT_EQ(p.LevelUpTick, 77u);
  EXPECT_EQ(p.Projectiles(100).Active, 1);

  for (int k = 1; k <= ScreenTextLineCount; ++k) {
    EXPECT_EQ(ScreenTextLeft(k).Active, 1);
    EXPECT_EQ(ScreenTextLeft(k).Tick, static_cast<Tick>(k));
    EXPECT_EQ(ScreenTextRight(k).Active, 1);
    EXPECT_EQ(ScreenTextRight(k).Tick, static_cast<Tick>(k));
  }
  EXPECT_EQ(SelectedInvSlot, 1);

  // An index outside the table still resets the view state and touches no record.
  SelectedInvSlot = 4;
  // Index 0 holds no record, yet SelectedInvSlot still goes back to 1.
  ClearPlayer(0);
  EXPECT_EQ(SelectedInvSlot, 1);
}

}  // namespace
