// The NPCs of spawn tiles in the back buffer: the slot count, frames, edge cuts, names, bars and their walk.
#include "worldfixture.h"
#include "sheetprobe.h"

#include "core/textoutput.h"
#include "platform/tickcount.h"
#include "world/spawnnpcs.h"
#include "world/textoverlays.h"

#include <optional>

namespace {

using probe::DrawnArea;
using probe::DrawnSource;

constexpr std::uint32_t kNow = 300000;
constexpr int kWolf = 2;    // a normal-size NPC of sprite 5
constexpr int kDragon = 4;  // a big one of sprite 1
constexpr int kSpawnX = 6;  // the spawn tile
constexpr int kSpawnY = 6;

// A map of 31 x 31 tiles with a spawn tile at (6, 6) for three NPCs, seen from its corner with the usual margin;
// sprite sheets of codes.
class SpawnNpcs : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    clock.emplace(kNow);
    probe::UseCornerView();
    SpriteSurface = probe::Sheet(384, 64 * 6);
    BigSpriteSurface = probe::Sheet(768, 64 * 4);
    SetFont(QStringLiteral("Fixedsys"), 18);
    Npcs(kWolf).Sprite = 5;
    Npcs(kWolf).Name = QStringLiteral(" Lobo ");
    Npcs(kDragon).Sprite = 1;
    Npcs(kDragon).Big = 1;
    Npcs(kDragon).Name = QStringLiteral("Dragon");
    Tile& spawn = MapRecords(1).Tiles(kSpawnX, kSpawnY);
    spawn.Type = TILE_TYPE_NPC_SPAWN;
    spawn.Param2 = 3;
    SetPlayerX(1, 20);
    SetPlayerY(1, 20);
  }
  void TearDown() override {
    TextDC = nullptr;
    ViewMargin = 0;
    clock.reset();
    WorldTest::TearDown();
  }

  // Slot k of the spawn tile: NPC `num` standing at (x, y), facing down.
  static NpcInstance& Place(int k, int num, Byte x, Byte y) {
    NpcInstance& npc = AttributeNpcs(k, kSpawnX, kSpawnY);
    npc = NpcInstance{};
    npc.Num = num;
    npc.X = x;
    npc.Y = y;
    npc.Dir = DIR_DOWN;
    npc.HP = npc.MaxHP = 10;
    return npc;
  }

  // What one routine draws of slot k: the area and the sheet place at its top-left corner.
  struct Drawn {
    QRect area;
    std::optional<QPoint> source;
  };
  static Drawn Draw(void (*routine)(std::int32_t, std::int32_t, std::int32_t), int k) {
    BackBuffer.fill(probe::kBlank);
    routine(k, kSpawnX, kSpawnY);
    return {DrawnArea(), DrawnSource()};
  }

  // Whether slot k's name alone is drawn, as the outlined dark text at (x, y).
  static bool NameDrawnAt(int k, int x, int y, const QString& name) {
    BackBuffer.fill(probe::kBlank);
    BackBuffer.getDC();
    TextDC = &BackBuffer;
    DrawAttributeNpcName(k, kSpawnX, kSpawnY);
    platform::Surface want(BackBuffer.width(), BackBuffer.height());
    want.fill(probe::kBlank);
    if (!name.isEmpty()) {
      DrawOutlinedTextDark(want, x, y, name, ConsoleColor(15));
    }
    BackBuffer.releaseDC();
    return BackBuffer.image() == want.image();
  }

  std::optional<platform::ManualTickSource> clock;
};

TEST_F(SpawnNpcs, OnlyTheTilesCountOfSlotsIsDrawnAndBlocksWhileEveryLivingSlotHasItsBar) {
  SetPlayerX(1, 10);
  SetPlayerY(1, 10);
  for (int k = 1; k <= 4; ++k) {
    Place(k, kWolf, static_cast<Byte>(11), static_cast<Byte>(7 + k));  // slot 3 at (11, 10), slot 4 at (11, 11)
  }
  for (int k = 1; k <= 4; ++k) {
    const bool counted = k <= 3;
    EXPECT_EQ(!Draw(DrawAttributeNpc, k).area.isEmpty(), counted) << k;
    EXPECT_EQ(!Draw(DrawAttributeNpcTop, k).area.isEmpty(), counted) << k;
    EXPECT_EQ(NameDrawnAt(k, 32 + 352 + 16 - 16, 32 + 32 * (7 + k) - 36, counted ? QStringLiteral("Lobo") : QString()),
              true)
        << k;
    Draw(DrawAttributeNpcHPBar, k);
    EXPECT_EQ(BackBuffer.pixel(32 + 352 + 5, 32 + 32 * (7 + k) + 33), 0xff00ff00u) << k;
  }
  EXPECT_FALSE(NoAttributeNpcAhead(DIR_RIGHT));  // slot 3 at (11, 10)
  SetPlayerY(1, 11);
  EXPECT_TRUE(NoAttributeNpcAhead(DIR_RIGHT));  // slot 4 is beyond the count
  // A dead NPC (number 0, put on tile (0, 0)) blocks nothing, even next to it.
  AttributeNpcs(1, kSpawnX, kSpawnY) = NpcInstance{};
  SetPlayerX(1, 1);
  SetPlayerY(1, 0);
  EXPECT_TRUE(NoAttributeNpcAhead(DIR_LEFT));
}

TEST_F(SpawnNpcs, ANormalNpcShowsItsFramesByFacingAndAttack) {
  NpcInstance& npc = Place(1, kWolf, 10, 4);
  // Standing, sprite 5 facing left: frame 1 of its row, the body on its tile and the top on the one above.
  npc.Dir = DIR_LEFT;
  Drawn body = Draw(DrawAttributeNpc, 1);
  EXPECT_EQ(body.area, QRect(32 + 320, 32 + 128, 32, 32));
  EXPECT_EQ(body.source, QPoint(192 + 32, 352));
  Drawn top = Draw(DrawAttributeNpcTop, 1);
  EXPECT_EQ(top.area, QRect(32 + 320, 32 + 96, 32, 32));
  EXPECT_EQ(top.source, QPoint(224, 320));

  const struct {
    const char* what;
    Byte dir;
    std::int16_t xOffset, yOffset;
    bool attacking;
    std::uint32_t msAgo;
    int frame;
    bool stillAttacking;
  } cases[] = {
      {"standing, facing up", DIR_UP, 0, 0, false, 0, 1, false},
      {"standing, facing down", DIR_DOWN, 0, 0, false, 0, 0, false},
      {"standing, facing right", DIR_RIGHT, 0, 0, false, 0, 0, false},
      {"walking down, first half", DIR_DOWN, 0, -20, false, 0, 1, false},
      {"walking right, at the middle", DIR_RIGHT, -16, 0, false, 0, 0, false},
      {"walking up, first half", DIR_UP, 0, 20, false, 0, 0, false},
      {"attacked 499 ms ago", DIR_UP, 0, 0, true, 499, 2, true},
      {"attacked 500 ms ago", DIR_UP, 0, 0, true, 500, 0, true},
      {"attacked 1000 ms ago", DIR_LEFT, 0, 0, true, 1000, 0, true},
      {"attacked 1001 ms ago: ended", DIR_DOWN, 0, 0, true, 1001, 0, false},
  };
  for (const auto& c : cases) {
    for (auto* routine : {DrawAttributeNpc, DrawAttributeNpcTop}) {
      npc.Dir = c.dir;
      npc.XOffset = c.xOffset;
      npc.YOffset = c.yOffset;
      npc.Attacking = c.attacking ? 1 : 0;
      npc.AttackTick = kNow - c.msAgo;
      const Drawn d = Draw(routine, 1);
      ASSERT_TRUE(d.source) << c.what;
      EXPECT_EQ(d.source->x(), 96 * c.dir + 32 * c.frame) << c.what;
      EXPECT_EQ(npc.Attacking != 0, c.stillAttacking) << c.what;
    }
  }
  // The first drawing after the attack ended walks: facing up, the walking frame.
  npc.Dir = DIR_UP;
  npc.Attacking = 1;
  npc.AttackTick = kNow - 1001;
  EXPECT_EQ(Draw(DrawAttributeNpc, 1).source->x(), 0);
  EXPECT_EQ(Draw(DrawAttributeNpcTop, 1).source->x(), 32);
}

TEST_F(SpawnNpcs, FiguresAreCutAtTheMapsEdgesAndTheTopOfTheBuffer) {
  // A map one view wide: no margin.
  ViewMargin = 0;
  NpcInstance& dragon = Place(1, kDragon, 0, 5);
  dragon.Dir = DIR_RIGHT;
  Drawn d = Draw(DrawAttributeNpc, 1);
  EXPECT_EQ(d.area, QRect(0, 160, 48, 32));
  EXPECT_EQ(d.source, QPoint(192 * 3 + 16, 64 + 32));
  dragon.X = 10;
  d = Draw(DrawAttributeNpcTop, 1);
  EXPECT_EQ(d.area, QRect(320 - 16, 128, 64, 32));
  EXPECT_EQ(d.source, QPoint(192 * 3, 64));
  dragon.Y = 0;  // its top would stand above the buffer
  EXPECT_TRUE(Draw(DrawAttributeNpcTop, 1).area.isEmpty());

  NpcInstance& wolf = Place(2, kWolf, 4, 0);
  wolf.YOffset = 12;
  d = Draw(DrawAttributeNpcTop, 2);
  EXPECT_EQ(d.area, QRect(128, 0, 32, 12));  // the lower 12 rows of its upper half
  EXPECT_EQ(d.source, QPoint(96, 320 + 20));  // facing down
  wolf.YOffset = 0;
  EXPECT_TRUE(Draw(DrawAttributeNpcTop, 2).area.isEmpty());
}

TEST_F(SpawnNpcs, NumbersTheTablesAndSheetsDoNotHoldDrawNothing) {
  const struct {
    const char* what;
    int num;
    int sprite;
  } cases[] = {
      {"an NPC number beyond the table", MaxNpcs + 1, 5},
      {"a sprite row far beyond the sheet", kWolf, 1 << 27},
      {"a sprite whose rows wrap 32 bits", kWolf, 0x7fffffff},
      {"a negative sprite", kWolf, -1},
  };
  for (const auto& c : cases) {
    Npcs(kWolf).Sprite = c.sprite;
    Place(1, c.num, 8, 8);
    EXPECT_TRUE(Draw(DrawAttributeNpc, 1).area.isEmpty()) << c.what;
    EXPECT_TRUE(Draw(DrawAttributeNpcTop, 1).area.isEmpty()) << c.what;
  }
  Place(1, MaxNpcs + 1, 8, 8);
  EXPECT_TRUE(NameDrawnAt(1, 0, 0, QString()));
  Draw(DrawAttributeNpcHPBar, 1);
  EXPECT_EQ(BackBuffer.pixel(32 + 256 + 5, 32 + 256 + 33), probe::kBlank);
}

TEST_F(SpawnNpcs, NamesAndBarsSitWhereAMapNpcsDo) {
  NpcInstance& wolf = Place(1, kWolf, 8, 9);
  wolf.XOffset = 4;
  // "Lobo" trimmed is four characters: its name starts at the screen place of (px, py - 36).
  EXPECT_TRUE(NameDrawnAt(1, 32 + 256 + 4, 32 + 288 - 36, QStringLiteral("Lobo")));
  Place(2, kDragon, 12, 9);
  EXPECT_TRUE(NameDrawnAt(2, 32 + 384 + 16 - 24, 32 + 288 - 48, QStringLiteral("Dragon")));

  // Bars: 32 wide at the NPC's left edge, 50 wide from 9 pixels left of a big one; red under the green health.
  constexpr QRgb kRed = 0xffff0000u;
  constexpr QRgb kGreen = 0xff00ff00u;
  const struct {
    const char* what;
    int num;
    std::int32_t hp, maxHp;
    int left, width;  // width 0: no bar
    QRgb nearEnd, farEnd;  // two pixels in from each end of the bar
  } cases[] = {
      {"half health", kWolf, 5, 10, 32 + 256 + 4, 32, kGreen, kRed},
      {"a big NPC", kDragon, 10, 10, 32 + 256 + 4 - 9, 50, kGreen, kGreen},
      {"a maximum of 0: the background alone", kWolf, 3, 0, 32 + 256 + 4, 32, kRed, kRed},
      {"no health left: no bar", kWolf, 0, 10, 0, 0, 0, 0},
      {"negative health: no bar", kWolf, -3, 10, 0, 0, 0, 0},
  };
  const int row = 32 + 288 + 34;
  for (const auto& c : cases) {
    wolf.Num = c.num;
    wolf.HP = c.hp;
    wolf.MaxHP = c.maxHp;
    BackBuffer.fill(probe::kBlank);
    DrawAttributeNpcHPBar(1, kSpawnX, kSpawnY);
    if (c.width == 0) {
      EXPECT_EQ(BackBuffer.image(), platform::Surface(BackBuffer.width(), BackBuffer.height()).image()) << c.what;
      continue;
    }
    EXPECT_EQ(BackBuffer.pixel(c.left + 2, row), c.nearEnd) << c.what;
    EXPECT_EQ(BackBuffer.pixel(c.left + c.width - 3, row), c.farEnd) << c.what;
    EXPECT_EQ(BackBuffer.pixel(c.left - 1, row), probe::kBlank) << c.what;
    EXPECT_EQ(BackBuffer.pixel(c.left + c.width, row), probe::kBlank) << c.what;
    EXPECT_EQ(BackBuffer.pixel(c.left + 2, row + 3), probe::kBlank) << c.what;  // 4 rows high
  }
}

TEST_F(SpawnNpcs, AWalkingNpcReachesItsTileInEightFramesARunningOneInFour) {
  const struct {
    const char* what;
    Byte moving;
    std::int16_t xOffset, yOffset;
    int frames;  // until it stands on its tile
  } cases[] = {
      {"walking left", MOVING_WALKING, 32, 0, 8},
      {"walking down", MOVING_WALKING, 0, -32, 8},
      {"running right", MOVING_RUNNING, -32, 0, 4},
      {"running up", MOVING_RUNNING, 0, 32, 4},
      {"an odd offset from the server", MOVING_WALKING, 0, 30, 8},
  };
  for (const auto& c : cases) {
    NpcInstance& npc = Place(1, kWolf, 8, 8);
    npc.Moving = c.moving;
    npc.XOffset = c.xOffset;
    npc.YOffset = c.yOffset;
    int frames = 0;
    while (npc.Moving != MOVING_STANDING && frames < 20) {
      MoveAttributeNpc(1, kSpawnX, kSpawnY);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.what;
    EXPECT_EQ(npc.XOffset, 0) << c.what;
    EXPECT_EQ(npc.YOffset, 0) << c.what;
  }
  NpcInstance& standing = Place(1, kWolf, 8, 8);
  standing.XOffset = 12;  // standing: the offset stays
  MoveAttributeNpc(1, kSpawnX, kSpawnY);
  EXPECT_EQ(standing.XOffset, 12);
}

}  // namespace
