// The effect messages: what each records for the view to show, the sounds, and the messages refused whole.
#include "core/effectstate.h"
#include "core/framing.h"
#include "core/limitcaps.h"
#include "core/settings.h"
#include "core/tables.h"
#include "dispatch/dispatcher.h"
#include "platform/audio.h"
#include "platform/tickcount.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStringList>

namespace {

// Lets tests write messages with "|" in place of the field separator. The argument is copied, so
// the caller's text is left as it was.
QString M(const QString& text) { return QString(text).replace(u'|', FieldSeparator); }
QString M(const char* text) { return M(QString::fromUtf8(text)); }

// Keeps only the file name of each sound played, so expectations do not depend on where the test
// folder lies.
class FakeSound : public platform::SoundPlayer {
 public:
  void playSound(const QString& path) override { played << QFileInfo(path).fileName(); }
  void stopSound() override {}
  QStringList played;
};

class Effects : public ::testing::Test {
 protected:
  // The sound files the tests expect are written under SFX, and sound is switched on with the fake
  // device installed before any message. Limits are stored before the tables are recreated from
  // them. Four players make 5 an out-of-table index, and six spells make 7 one too.
  void SetUp() override {
    for (const char* f : {"sword.wav", "magic12.wav", "magic3.wav", "level.wav", "rain.wav", "warp.wav"}) {
      folder.write(QStringLiteral("SFX/") + QString::fromUtf8(f), "RIFF");
    }
    SetConfigSwitch(QStringLiteral("Sound"), true);
    platform::SetSoundDevice(&sound);
    GameLimits l;
    l.MaxPlayers = 4;
    l.MaxItems = l.MaxNpcs = 5;
    l.MaxShops = l.MaxQuests = l.MaxSkills = l.MaxMapItems = 1;
    l.MaxSpells = 6;
    l.MaxMaps = 2;
    l.MaxMapX = 9;
    l.MaxMapY = 9;
    StoreLimits(l);
    RecreateTables();
    for (int i = 1; i <= MaxPlayers; ++i) {
      ClearPlayer(i);
    }
    LocalPlayerIndex = 1;
    WeatherKind = WeatherIntensity = WeatherDropCount = 0;
    // Weather starts off with both drop lists recreated, so the weather test's first message
    // builds them.
    RainDrops.recreate(1, 0);
    SnowDrops.recreate(1, 0);
  }
  // Unsets the device before the fixture's FakeSound is destroyed.
  void TearDown() override { platform::SetSoundDevice(nullptr); }

  TestFolder folder;
  FakeSound sound;
  // A manual clock held at 5000, which is why every recorded tick in these tests is 5000.
  platform::ManualTickSource ticks{5000};
};

TEST_F(Effects, BubblesAndDamageNumbersStartAtNow) {
  // The bubble keeps the text exactly, spaces included.
  HandleServerMessage(M("mapmsg2|  hola  amigo |3|"));
  EXPECT_EQ(PlayerSpeechBubbles(3).Text, QStringLiteral("  hola  amigo "));
  EXPECT_EQ(PlayerSpeechBubbles(3).Tick, 5000u);
  // The rise counters are set to 9 so the test shows each message resets its counter to 0.
  DamageDealtRise = DamageTakenRise = 9;
  HandleServerMessage(M("blitplayerdmg|27|4|"));
  HandleServerMessage(M("blitnpcdmg|8|"));
  EXPECT_EQ(DamageDealt, 27);
  EXPECT_EQ(DamageDealtNpc, 4);
  EXPECT_EQ(DamageDealtRise, 0);
  EXPECT_EQ(DamageDealtTick, 5000u);
  EXPECT_EQ(DamageTaken, 8);
  EXPECT_EQ(DamageTakenRise, 0);
  // A slot of 0 is kept (and never drawn); one above 15 refuses the message.
  HandleServerMessage(M("blitplayerdmg|5|0|"));
  EXPECT_EQ(DamageDealtNpc, 0);
  // Slot 16 is refused whole: DamageDealt keeps the 5 from the message before.
  HandleServerMessage(M("blitplayerdmg|6|16|"));
  EXPECT_EQ(DamageDealt, 5);
}

TEST_F(Effects, ScreenTextMovesOlderLinesUpAndReusesTheHighest) {
  // Six busy lines written one after another.
  for (int i = 1; i <= 6; ++i) {
    ScreenTextLeft(i).Active = 1;
    ScreenTextLeft(i).YOffset = -15 * (i - 1);
  }
  HandleServerMessage(M("damagedisplay|0|golpe|12|"));
  const int expected[] = {-15, -30, -45, -60, -75, 0};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(ScreenTextLeft(i).YOffset, expected[i - 1]) << i;
  }
  EXPECT_EQ(ScreenTextLeft(6).Text, QStringLiteral("golpe"));
  EXPECT_EQ(ScreenTextLeft(6).Color, 12);
  EXPECT_EQ(ScreenTextLeft(6).Shown, 1);
  EXPECT_EQ(ScreenTextLeft(6).Tick, 5000u);

  // Lists made anew by the line-count option: the first message takes line 1, the second moves it up and takes
  // line 2; any selector but 0 is the right list.
  ScreenTextRight.recreate(1, ScreenTextLineCount);
  HandleServerMessage(M("damagedisplay|7|uno|3|"));
  // The -1 selector would pick the right list, yet a colour of 300 refuses the message before any
  // line moves.
  HandleServerMessage(M("damagedisplay|-1|dos|300|"));  // a colour beyond a byte refuses it
  HandleServerMessage(M("damagedisplay|7|dos|200|"));
  EXPECT_EQ(ScreenTextRight(1).Text, QStringLiteral("uno"));
  EXPECT_EQ(ScreenTextRight(1).YOffset, -15);
  EXPECT_EQ(ScreenTextRight(2).Text, QStringLiteral("dos"));
  EXPECT_EQ(ScreenTextRight(2).Color, 200);
  // Only two messages were taken, so the third line stays unused.
  EXPECT_EQ(ScreenTextRight(3).Active, 0);
}

TEST_F(Effects, ArrowsByDirection) {
  // Player 2 stands at (4, 5). Each shot starts one tile in its direction: up y 4, down y 6, left
  // x 3, right x 5. The stored direction is the PROJECTILE_ constant rather than the number sent.
  Arrows(2).Pic = 7;
  SetPlayerX(2, 4);
  SetPlayerY(2, 5);
  const struct {
    int dir;
    int startX, startY, stored;
  } cases[] = {{0, 4, 4, PROJECTILE_UP}, {1, 4, 6, PROJECTILE_DOWN}, {2, 3, 5, PROJECTILE_LEFT},
               {3, 5, 5, PROJECTILE_RIGHT}};
  int slot = 0;
  for (const auto& c : cases) {
    HandleServerMessage(M(QStringLiteral("checkarrows|2|2|%1|").arg(c.dir)));
    // Each accepted shot takes the next free projectile slot, hence ++slot.
    const Projectile& a = Players(2).Projectiles(++slot);
    EXPECT_EQ(a.Active, 1) << c.dir;
    EXPECT_EQ(a.StartX, c.startX) << c.dir;
    EXPECT_EQ(a.StartY, c.startY) << c.dir;
    EXPECT_EQ(a.Dir, c.stored) << c.dir;
    EXPECT_EQ(a.Pic, 7) << c.dir;
    EXPECT_EQ(a.ArrowNum, 2) << c.dir;
    EXPECT_EQ(a.MoveTick, 5000u) << c.dir;
  }
  // Refused: no such player, arrow or direction.
  for (const char* m : {"checkarrows|5|2|0|", "checkarrows|0|2|0|", "checkarrows|2|0|0|", "checkarrows|2|101|0|",
                        "checkarrows|2|2|4|", "checkarrows|2|2|-1|"}) {
    HandleServerMessage(M(m));
    EXPECT_EQ(Players(2).Projectiles(5).Active, 0) << m;
  }
}

TEST_F(Effects, AnArrowShotOffTheMapOrWithEveryArrowInFlightDoesNothing) {
  // At x 0 a shot to the left (direction 2) would start at x -1, off the map.
  SetPlayerX(3, 0);
  SetPlayerY(3, 2);
  HandleServerMessage(M("checkarrows|3|1|2|"));
  EXPECT_EQ(Players(3).Projectiles(1).Active, 0);
  for (int k = 1; k <= 100; ++k) {
    Players(3).Projectiles(k).Active = 1;
  }
  // A copy taken before the message, to show that with all 100 slots busy no slot is rewritten.
  const Player before = Players(3);
  HandleServerMessage(M("checkarrows|3|1|3|"));
  for (int k = 1; k <= 100; ++k) {
    EXPECT_EQ(Players(3).Projectiles(k).StartX, before.Projectiles(k).StartX);
  }
}

TEST_F(Effects, SpellAnimationTakesTheFirstFreeSlotAndAlwaysUpdatesTheSpell) {
  // The spell record takes animation, time and done from the message even when no slot is free, as
  // the second message shows.
  HandleServerMessage(M("spellanim|2|4|100|3|1|1|7|"));
  EXPECT_EQ(Spells(2).SpellAnim, 4);
  EXPECT_EQ(Spells(2).SpellTime, 100);
  EXPECT_EQ(Spells(2).SpellDone, 3);
  EXPECT_EQ(Players(1).AnimSpell, 2);
  const SpellAnimSlot& s = Players(1).SpellAnimSlots(1);
  EXPECT_EQ(s.Active, 1);
  EXPECT_EQ(s.TargetIsNpc, 1);
  EXPECT_EQ(s.TargetIndex, 7);
  EXPECT_EQ(s.FrameTick, 5000u);

  // With every slot busy the second message still updates spell 3 and AnimSpell, but no slot's
  // target changes.
  for (auto& slot : Players(1).SpellAnimSlots) {
    slot.Active = 1;
    slot.TargetIndex = 99;
  }
  HandleServerMessage(M("spellanim|3|5|60|1|1|0|2|"));
  EXPECT_EQ(Spells(3).SpellAnim, 5);
  EXPECT_EQ(Players(1).AnimSpell, 3);
  for (const auto& slot : Players(1).SpellAnimSlots) {
    EXPECT_EQ(slot.TargetIndex, 99);
  }

  // Refused: spell, caster, an NPC target above 15, a player target above MaxPlayers. A target of 0 is kept.
  for (const char* m : {"spellanim|7|9|1|1|2|0|1|", "spellanim|0|9|1|1|2|0|1|", "spellanim|1|9|1|1|5|0|1|",
                        "spellanim|1|9|1|1|2|1|16|", "spellanim|1|9|1|1|2|0|5|"}) {
    HandleServerMessage(M(m));
    EXPECT_EQ(Players(2).SpellAnimSlots(1).Active, 0) << m;
    EXPECT_NE(Spells(1).SpellAnim, 9) << m;
  }
  HandleServerMessage(M("spellanim|1|9|1|1|2|0|0|"));
  EXPECT_EQ(Players(2).SpellAnimSlots(1).Active, 1);
  EXPECT_EQ(Players(2).SpellAnimSlots(1).TargetIndex, 0);
}

TEST_F(Effects, EmoticonsAndLevelUps) {
  // The frame restarts at 0 with the new emoticon.
  HandleServerMessage(M("checkemoticons|2|5|"));
  EXPECT_EQ(Players(2).EmoticonNum, 5);
  EXPECT_EQ(Players(2).EmoticonTick, 5000u);
  EXPECT_EQ(Players(2).EmoticonFrame, 0);
  HandleServerMessage(M("levelup|4|"));  // not the own player: the fanfare still sounds
  EXPECT_EQ(Players(4).LevelUpTick, 5000u);
  EXPECT_EQ(Players(4).LevelUpOffset, 1);
  EXPECT_EQ(sound.played, QStringList{QStringLiteral("level.wav")});
  // Player 5 and player 0 are refused, so no further sound plays.
  HandleServerMessage(M("levelup|5|"));
  HandleServerMessage(M("checkemoticons|0|5|"));
  EXPECT_EQ(sound.played.size(), 1);
}

TEST_F(Effects, WeatherKeepsOrRestartsTheDropsAndZeroStopsIt) {
  const struct {
    const char* message;
    int kind, intensity, drops;
    bool keptFirst;
  } cases[] = {
      {"weather|1|5|", 1, 5, 5, false},
      {"weather|3|5|", 3, 5, 5, true},      // same intensity: the drops in flight go on
      {"weather|1|8|", 1, 8, 8, false},     // a new intensity starts every drop over
      {"weather|1|0|", 1, 0, 0, false},     // 0 empties both lists
      {"weather|2|-1|", 1, 0, 0, false},    // refused
      {"weather|2|10001|", 1, 0, 0, false}, // above the cap: refused
  };
  for (const auto& c : cases) {
    // Marking the first drop shows whether a message kept the drops in flight or made them anew.
    if (RainDrops.contains(1)) {
      RainDrops(1).X = 77;
    }
    HandleServerMessage(M(c.message));
    EXPECT_EQ(WeatherKind, c.kind) << c.message;
    EXPECT_EQ(WeatherIntensity, c.intensity) << c.message;
    EXPECT_EQ(WeatherDropCount, c.drops) << c.message;
    EXPECT_EQ(static_cast<int>(RainDrops.size()), c.drops) << c.message;
    EXPECT_EQ(static_cast<int>(SnowDrops.size()), c.drops) << c.message;
    if (c.drops > 0) {
      EXPECT_EQ(RainDrops(1).X == 77, c.keptFirst) << c.message;
    }
  }
  // Exactly the cap is accepted, with one drop per unit of intensity.
  HandleServerMessage(M(QStringLiteral("weather|1|%1|").arg(limitcaps::kMaxWeatherIntensity)));
  EXPECT_EQ(WeatherDropCount, limitcaps::kMaxWeatherIntensity);
}

TEST_F(Effects, TimeSetsDayOrNight) {
  const struct {
    const char* message;
    int dayNight;
  } cases[] = {{"time|1|", 1}, {"time|0|", 0}, {"time|2|", 2}};
  for (const auto& c : cases) {
    HandleServerMessage(M(c.message));
    EXPECT_EQ(DayNight, c.dayNight) << c.message;
  }
}

TEST_F(Effects, SoundsByKind) {
  const struct {
    const char* message;
    const char* played;
  } cases[] = {
      {"sound|attack|", "sword.wav"},
      {"sound|MAGIC |12|", "magic12.wav"},
      {"sound|magic|3|", "magic3.wav"},
      {"sound|soundattribute| rain.wav |", "rain.wav"},
      {"sound|Warp|", "warp.wav"},
      {"sound|thunder|", ""},
      {"sound|magic|", ""},  // the number is missing: refused
  };
  for (const auto& c : cases) {
    // Cleared before each message so a case that plays nothing shows an empty list.
    sound.played.clear();
    HandleServerMessage(M(c.message));
    const QString want = QString::fromUtf8(c.played);
    EXPECT_EQ(sound.played, want.isEmpty() ? QStringList{} : QStringList{want}) << c.message;
  }
}

TEST_F(Effects, MessagesForPlayersOutsideTheTableChangeNothing) {
  // 5 lies above MaxPlayers 4 and 0 is below the table, so no bubble is set.
  HandleServerMessage(M("mapmsg2|hola|5|"));
  HandleServerMessage(M("mapmsg2|hola|0|"));
  for (int i = 1; i <= MaxPlayers; ++i) {
    EXPECT_TRUE(PlayerSpeechBubbles(i).Text.isEmpty());
  }
  HandleServerMessage(M("itembreak|1|2|3|"));
}

}  // namespace
