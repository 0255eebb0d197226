// The skill read helpers the skills panel and the skill editor share.
#include "core/tables.h"
#include "gamewindow/skillreads.h"

#include <gtest/gtest.h>

namespace {

// Sizes both tables to skills 1 to 3 before each test and to none afterwards, so no values carry
// over from one test to the next.
class SkillReads : public ::testing::Test {
 protected:
  void SetUp() override {
    Skills.recreate(1, 3);
    PlayerSkills.recreate(1, 3);
  }
  void TearDown() override {
    Skills.recreate(1, 0);
    PlayerSkills.recreate(1, 0);
  }
};

TEST_F(SkillReads, ReadTheStoredValuesAndNothingOutsideTheTables) {
  Skills(2).Name = QStringLiteral("Pesca");
  Skills(2).ExpRange = 50;
  Skills(2).MaxLevel = 9;
  PlayerSkills(2).Level = 3;
  PlayerSkills(2).Exp = 75;
  // The name comes back padded with blanks to 25 characters.
  EXPECT_EQ(GetSkillName(2), QStringLiteral("Pesca").leftJustified(25, u' '));
  EXPECT_EQ(GetSkillExpRange(2), 50);
  EXPECT_EQ(GetSkillMaxLevel(2), 9);
  EXPECT_EQ(GetPlayerSkillLevel(2), 3);
  EXPECT_EQ(GetPlayerSkillExp(2), 75);
  // Needed is level times range, 3 × 50 = 150, and the percent is 75 / 150 = 50.
  EXPECT_EQ(GetSkillExpNeeded(2), 150);
  EXPECT_DOUBLE_EQ(GetSkillExpPercent(2), 50.0);
  // 0, 4 and -1 all lie outside 1 to 3, and each read then gives 0 or a null string.
  for (std::int32_t outside : {0, 4, -1}) {
    EXPECT_EQ(GetSkillName(outside), QString()) << outside;
    EXPECT_EQ(GetSkillExpRange(outside), 0) << outside;
    EXPECT_EQ(GetSkillMaxLevel(outside), 0) << outside;
    EXPECT_EQ(GetPlayerSkillLevel(outside), 0) << outside;
    EXPECT_EQ(GetSkillExpNeeded(outside), 0) << outside;
    EXPECT_EQ(GetSkillExpPercent(outside), 0.0) << outside;
  }
}

TEST_F(SkillReads, NeededAndPercentPastThirtyTwoBitsAndAtZero) {
  Skills(1).ExpRange = 2'000'000'000;
  PlayerSkills(1).Level = 4;
  PlayerSkills(1).Exp = 2'000'000'000;
  // 4 × 2,000,000,000 = 8,000,000,000 does not fit in 32 bits, so the product must be computed in
  // 64; the percent is 2e9 / 8e9 = 25.
  EXPECT_EQ(GetSkillExpNeeded(1), 8'000'000'000LL);
  EXPECT_DOUBLE_EQ(GetSkillExpPercent(1), 25.0);
  PlayerSkills(1).Level = 0;  // nothing needed at level 0
  // At level 0 nothing is needed, and the percent is 0 rather than a division by zero.
  EXPECT_EQ(GetSkillExpPercent(1), 0.0);
}

}  // namespace
