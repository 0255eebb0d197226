// Spell animations, emoticons, arrows and the minimap in the back buffer on a driven clock; the arrows' hits
// against a connected server.
#include "worldfixture.h"
#include "screenshots.h"
#include "sheetprobe.h"

#include "core/connection.h"
#include "core/framing.h"
#include "core/outgoingmessage.h"
#include "dispatch/dispatcher.h"
#include "platform/tickcount.h"
#include "scriptedserver.h"
#include "world/effects.h"
#include "world/minimap.h"

#include <QApplication>

#include <optional>
#include <random>
#include <ostream>
#include <string>
#include <vector>

namespace {

using probe::SourceAt;

constexpr std::uint32_t kStart = 700000;
constexpr std::uint32_t kFrame = 35;
constexpr int kSpell = 1;
constexpr int kOther = 2;

// Map NPC slot `slot` holding NPC `num` on tile (x, y).
void PutMapNpc(int slot, std::int32_t num, Byte x, Byte y) {
  MapNpcs(slot).Num = num;
  MapNpcs(slot).X = x;
  MapNpcs(slot).Y = y;
}

// A world of 31 x 31 tiles seen from its corner without scrolling, with the usual margin: a map pixel (mx, my)
// lands at (mx + 32, my + 32). The own player 1 stands at (5, 5), player 2 at (9, 6).
class Effects : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    clock.emplace(kStart);
    probe::UseCornerView();
    OwnScreenX = 5 * 32;
    OwnScreenY = 5 * 32;
    SpellSurface = probe::Sheet(32 * 12, 32 * 4);
    EmoticonSurface = probe::Sheet(32 * 12, 32 * 4);
    ArrowSurface = probe::Sheet(32 * 4, 32 * 4);
    SetPlayerX(1, 5);
    SetPlayerY(1, 5);
    SetPlayerName(kOther, QStringLiteral("Beto"));
    SetPlayerMap(kOther, 1);
    SetPlayerX(kOther, 9);
    SetPlayerY(kOther, 6);
    HighPlayerIndex = kOther;
  }

  void TearDown() override {
    for (NpcInstance& n : MapNpcs) {  // the map NPC table outlives the limits
      n = NpcInstance{};
    }
    ViewMargin = OwnScreenX = OwnScreenY = 0;
    clock.reset();
    WorldTest::TearDown();
  }

  static void Clear() { BackBuffer.fill(probe::kBlank); }

  std::optional<platform::ManualTickSource> clock;
};

// --- Spell animations ----------------------------------------------------------------------------------------------

class SpellAnims : public Effects {
 protected:
  void SetUp() override {
    Effects::SetUp();
    Spells(kSpell).SpellAnim = 2;
    Spells(kSpell).SpellTime = 100;
    Spells(kSpell).SpellDone = 2;
    Players(1).AnimSpell = kSpell;
  }

  // Casts at the target as "spellanim" does, into slot 1.
  static SpellAnimSlot& Cast(std::int32_t target, std::int32_t isNpc) {
    SpellAnimSlot& slot = Players(1).SpellAnimSlots(1);
    slot = SpellAnimSlot{1, platform::TickCount(), 0, 0, target, isNpc};
    return slot;
  }

  // The column drawn at (x, y) in one call, -1 for none; the row must be the spell's.
  static int Frame(int x, int y) {
    Clear();
    DrawPlayerSpellAnims(1);
    const std::optional<QPoint> at = SourceAt(x + 5, y + 5);
    if (!at) {
      EXPECT_TRUE(probe::DrawnArea().isEmpty());
      return -1;
    }
    EXPECT_EQ(at->y(), 32 * 2 + 5);
    EXPECT_EQ(probe::DrawnArea(), QRect(x, y, 32, 32));
    return (at->x() - 5) / 32;
  }
};

// The columns shown frame by frame, written as runs: {column, frames}.
std::vector<int> Runs(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> columns;
  for (const auto& [column, frames] : runs) {
    columns.insert(columns.end(), static_cast<std::size_t>(frames), column);
  }
  return columns;
}

TEST_F(SpellAnims, EachColumnShowsForItsTimeTheLastForOneFrameTwiceOverThenColumnZeroOnceAndTheSlotIsFree) {
  // 100 ms a column on 35 ms frames: a column steps in the frame 105 ms after the last step. The first cycle
  // starts at the cast, the second a frame after its column 11 was shown.
  std::vector<int> expected = Runs({{0, 3}});
  for (int column = 1; column <= 10; ++column) {
    expected.insert(expected.end(), 3, column);
  }
  expected.push_back(11);
  expected.insert(expected.end(), 2, 0);
  for (int column = 1; column <= 10; ++column) {
    expected.insert(expected.end(), 3, column);
  }
  expected.push_back(11);
  expected.push_back(0);  // the call that counts the last cycle
  expected.push_back(-1);  // the next frees the slot

  SpellAnimSlot& slot = Cast(kOther, 0);
  std::vector<int> shown;
  for (std::size_t f = 0; f < expected.size(); ++f) {
    shown.push_back(Frame(32 * 9 + 32, 32 * 6 + 32));
    clock->advance(kFrame);
  }
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(slot.Active, 0);
  EXPECT_EQ(slot.CyclesDone, 2);
}

TEST_F(SpellAnims, TheTargetPointOfTheOwnPlayerAnotherPlayerAndAMapNpc) {
  PutMapNpc(4, 1, 12, 3);
  MapNpcs(4).XOffset = -8;
  Players(kOther).YOffset = 20;
  OwnScreenX = 100;  // where the camera put the own player, step included
  OwnScreenY = 90;
  const struct {
    const char* what;
    std::int32_t target, isNpc;
    int x, y;
  } cases[] = {
      {"the own player, where the camera put it", 1, 0, 32 + 100, 32 + 90},
      {"another player, at its map pixel", kOther, 0, 32 + 9 * 32, 32 + 6 * 32 + 20},
      {"a map NPC, any kind number but 0", 4, 7, 32 + 12 * 32 - 8, 32 + 3 * 32},
  };
  for (const auto& c : cases) {
    Cast(c.target, c.isNpc);
    EXPECT_EQ(Frame(c.x, c.y), 0) << c.what;
  }
}

TEST_F(SpellAnims, NoCycleToPlayFreesTheSlotAtOnceAndATargetOfZeroCountsItsCyclesUnseen) {
  Spells(kSpell).SpellDone = 0;
  SpellAnimSlot& slot = Cast(kOther, 0);
  DrawPlayerSpellAnims(1);
  EXPECT_EQ(slot.Active, 0);
  EXPECT_TRUE(probe::DrawnArea().isEmpty());

  // Counted frame by frame as a seen one: 12 columns of which the first 11 take 3 frames, then freed.
  Spells(kSpell).SpellDone = 1;
  for (const std::int32_t target : {0, -3}) {
    Cast(target, 0);
    int frames = 0;
    while (slot.Active == 1 && frames < 100) {
      DrawPlayerSpellAnims(1);
      clock->advance(kFrame);
      ++frames;
    }
    EXPECT_EQ(frames, 3 * 11 + 1 + 1 + 1) << target;
    EXPECT_TRUE(probe::DrawnArea().isEmpty()) << target;
  }
}

TEST_F(SpellAnims, ASpellWithoutAnimationOrOutOfTheTableLeavesItsSlotsRunning) {
  SpellAnimSlot& slot = Cast(kOther, 0);
  Spells(kSpell).SpellAnim = 0;
  DrawPlayerSpellAnims(1);
  Players(1).AnimSpell = MaxSpells + 1;
  DrawPlayerSpellAnims(1);
  Players(1).AnimSpell = 0;
  DrawPlayerSpellAnims(1);
  EXPECT_EQ(slot.Active, 1);
  EXPECT_EQ(slot.Frame, 0);
  EXPECT_TRUE(probe::DrawnArea().isEmpty());

  // A row beyond the sheet draws nothing but runs on.
  Players(1).AnimSpell = kSpell;
  Spells(kSpell).SpellAnim = 1 << 30;
  clock->advance(101);
  DrawPlayerSpellAnims(1);
  EXPECT_EQ(slot.Frame, 1);
  EXPECT_TRUE(probe::DrawnArea().isEmpty());
}

// --- Emoticons -----------------------------------------------------------------------------------------------------

TEST_F(Effects, AnEmoticonStepsThroughTwelveColumnsInThirteenHundredMillisecondsThenHides) {
  Players(kOther).EmoticonNum = 3;
  Players(kOther).EmoticonTick = kStart;
  const struct {
    std::uint32_t ms;
    int column;  // -1: nothing drawn
  } cases[] = {{0, 0},     {107, 0},    {108, 1},    {216, 2},    {324, 2},    {325, 3},   {540, 4},
               {541, 5},   {649, 5},    {650, 6},    {974, 8},    {975, 9},    {1190, 10}, {1191, 11},
               {1299, 11}, {1300, -1},  {5000, -1}};
  // Player 2's map pixel (288, 192) moved by (16, -32), in the margin's frame.
  const int x = 32 + 288 + 16;
  const int y = 32 + 192 - 32;
  for (const auto& c : cases) {
    clock->set(kStart + c.ms);
    Clear();
    DrawPlayerEmoticon(kOther);
    if (c.column < 0) {
      EXPECT_TRUE(probe::DrawnArea().isEmpty()) << c.ms;
      continue;
    }
    EXPECT_EQ(probe::DrawnArea(), QRect(x, y, 32, 32)) << c.ms;
    EXPECT_EQ(SourceAt(x + 1, y + 1), QPoint(32 * c.column + 1, 32 * 3 + 1)) << c.ms;
    EXPECT_EQ(Players(kOther).EmoticonFrame, c.column) << c.ms;
  }
  EXPECT_EQ(Players(kOther).EmoticonNum, 3);  // still recorded
}

TEST_F(Effects, TheOwnEmoticonSitsOverTheOwnPlayerAndNoneIsDrawnAboveTheBuffer) {
  Players(1).EmoticonNum = 1;
  Players(1).EmoticonTick = kStart;
  DrawPlayerEmoticon(1);
  EXPECT_EQ(probe::DrawnArea(), QRect(32 + 160 + 16, 32 + 160 - 32, 32, 32));

  // The top row of a map one view wide has no margin: the emoticon would start 32 pixels above the buffer.
  ViewMargin = 0;
  OwnScreenY = 0;
  Clear();
  DrawPlayerEmoticon(1);
  EXPECT_TRUE(probe::DrawnArea().isEmpty());

  Players(1).EmoticonNum = -1;
  OwnScreenY = 160;
  DrawPlayerEmoticon(1);
  EXPECT_TRUE(probe::DrawnArea().isEmpty());
}

// --- Arrows --------------------------------------------------------------------------------------------------------

// One frame of an arrow: how far it flew, where its copy's top lies (-1 for none), and whether it flies on.
struct ArrowFrame {
  std::int32_t progress;
  int y;
  bool active;
  friend bool operator==(const ArrowFrame&, const ArrowFrame&) = default;
  friend std::ostream& operator<<(std::ostream& os, const ArrowFrame& f) {
    return os << f.progress << " px, at " << f.y << (f.active ? ", flying" : ", dropped");
  }
};

// Frames the own arrows against a connected server, which records what the client sends.
class Arrows_ : public Effects {
 protected:
  void SetUp() override {
    Effects::SetUp();
    server.writeClientSettings();
    InitConnectionSettings();
    ASSERT_TRUE(ConnectToServer());
    ASSERT_TRUE(server.waitForClient());
    for (int a = 1; a <= 4; ++a) {
      Arrows(a).Pic = a - 1;
      Arrows(a).Range = static_cast<Byte>(a == 1 ? 5 : a == 2 ? 0 : a == 3 ? 1 : 20);
    }
  }
  void TearDown() override {
    CloseSocket();
    Effects::TearDown();
  }

  // An arrow of player p in slot k, as "checkarrows" starts it on its first tile.
  static Projectile& Shoot(std::int32_t p, std::int32_t k, std::int32_t arrow, Byte dir, std::int32_t startX,
                           std::int32_t startY) {
    Projectile& a = Players(p).Projectiles(k);
    a = Projectile{1, arrow, Arrows(arrow).Pic, platform::TickCount(), 0, 0, startX, startY, dir};
    return a;
  }

  // The bytes the client sent since the last call: a marker sent last tells when all of it is in.
  QByteArray Sent() {
    OutgoingMessage(u"marker").send();
    const QByteArray marker = ScriptedServer::Frame(QStringLiteral("marker"));
    EXPECT_TRUE(platform::WaitUntil([&] { return server.received().endsWith(marker); }, 3000));
    const QByteArray all = server.received();
    const QByteArray fresh = all.mid(seen, all.size() - seen - marker.size());
    seen = all.size();
    return fresh;
  }

  static QByteArray ArrowHit(const QStringList& fields) { return ScriptedServer::Frame(QStringLiteral("arrowhit"), fields); }

  ScriptedServer server;
  qsizetype seen = 0;
};

TEST_F(Arrows_, AnArrowFliesTenPixelsEveryThirtyMillisecondsAndDropsAtTheEndOfItsRange) {
  // Range 5 shot down by a player at row 3: first tile row 4, dropped on reaching row 8 (4 + 5 - 1), drawn there.
  SetPlayerY(kOther, 3);
  Projectile& a = Shoot(kOther, 1, 1, PROJECTILE_DOWN, 9, 4);
  std::vector<ArrowFrame> frames;
  while (a.Active != 0 && frames.size() < 40) {
    clock->advance(kFrame);
    Clear();
    DrawPlayerArrows(kOther);
    const QRect r = probe::DrawnArea();
    frames.push_back({a.ProgressY, r.isEmpty() ? -1 : r.top(), a.Active != 0});
    EXPECT_TRUE(r.isEmpty() || r == QRect(32 + 9 * 32, r.top(), 32, 32));
    EXPECT_TRUE(r.isEmpty() || SourceAt(r.left() + 1, r.top() + 1) == QPoint(1, 1));  // column Dir 0, row Pic 0
  }
  ASSERT_EQ(frames.size(), 13u);  // one step a frame: 130 pixels reach row 8
  for (std::size_t f = 0; f < frames.size(); ++f) {
    const std::int32_t progress = 10 * static_cast<std::int32_t>(f + 1);
    EXPECT_EQ(frames[f], (ArrowFrame{progress, 32 + 4 * 32 + progress, f + 1 < frames.size()})) << f;
  }
  // At most one step a frame, and none within 30 ms.
  Projectile& b = Shoot(kOther, 2, 4, PROJECTILE_RIGHT, 10, 6);
  clock->advance(30);
  DrawPlayerArrows(kOther);
  EXPECT_EQ(b.ProgressX, 0);
  clock->advance(500);
  DrawPlayerArrows(kOther);
  EXPECT_EQ(b.ProgressX, 10);
}

TEST_F(Arrows_, EachDirectionHasItsTileItsRangeTestAndItsPlaceAndShortRangesEndInTheFirstFrame) {
  const struct {
    const char* what;
    std::int32_t arrow;
    Byte dir;
    std::int32_t startX, startY, progress;
    bool active;
    int x, y;  // the copy in the back buffer; -1 for none
  } cases[] = {
      {"down", 4, PROJECTILE_DOWN, 3, 3, 40, true, 32 + 96, 32 + 96 + 50},
      {"up", 4, PROJECTILE_UP, 3, 20, 40, true, 32 + 96, 32 + 640 - 50},
      {"right", 4, PROJECTILE_RIGHT, 3, 3, 40, true, 32 + 96 + 50, 32 + 96},
      {"left", 4, PROJECTILE_LEFT, 20, 3, 40, true, 32 + 640 - 50, 32 + 96},
      {"range 0, on its first tile", 2, PROJECTILE_DOWN, 3, 3, -10, false, 32 + 96, 32 + 96},
      {"range 1, on its first tile", 3, PROJECTILE_LEFT, 20, 3, -10, false, 32 + 640, 32 + 96},
      {"range 5 up, reaching its fifth tile", 1, PROJECTILE_UP, 3, 20, 118, false, 32 + 96, 32 + 640 - 128},
      {"range 5 up, on its fourth", 1, PROJECTILE_UP, 3, 20, 117, true, 32 + 96, 32 + 640 - 127},
      {"past the map's bottom: not drawn", 4, PROJECTILE_DOWN, 3, 30, 22, true, -1, -1},
      {"past the map's left: not drawn", 4, PROJECTILE_LEFT, 0, 3, 22, true, -1, -1},
  };
  for (const auto& c : cases) {
    Projectile& a = Shoot(kOther, 1, c.arrow, c.dir, c.startX, c.startY);
    a.ProgressX = a.ProgressY = c.progress;
    clock->advance(kFrame);
    Clear();
    DrawPlayerArrows(kOther);
    EXPECT_EQ(a.Active != 0, c.active) << c.what;
    const QRect r = probe::DrawnArea();
    if (c.x < 0) {
      EXPECT_TRUE(r.isEmpty()) << c.what;
      continue;
    }
    EXPECT_EQ(r.topLeft(), QPoint(c.x, c.y)) << c.what;
    EXPECT_EQ(SourceAt(c.x + 1, c.y + 1), QPoint(32 * c.dir + 1, 32 * Arrows(c.arrow).Pic + 1)) << c.what;
  }
  EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(Arrows_, EachKindOfTargetIsReportedInItsOwnLayoutForTheOwnArrowsOnly) {
  PutMapNpc(6, 1, 14, 5);
  MapRecords(1).Tiles(12, 7).Type = TILE_TYPE_NPC_SPAWN;
  MapRecords(1).Tiles(12, 7).Param2 = 5;
  AttributeNpcs(3, 12, 7).Num = 2;
  AttributeNpcs(3, 12, 7).X = 16;
  AttributeNpcs(3, 12, 7).Y = 5;
  SetPlayerX(kOther, 18);
  SetPlayerY(kOther, 5);
  const struct {
    const char* what;
    std::int32_t startX;
    QByteArray bytes;
  } cases[] = {
      {"a map NPC", 14, ArrowHit({"1", "6", "14", "5"})},
      {"an NPC of the spawn tile at (12, 7)", 16, ArrowHit({"2", "3", "16", "5", "12", "7"})},
      {"a player", 18, ArrowHit({"0", "2", "18", "5"})},
  };
  // Player 3 shoots from afar.
  SetPlayerName(3, QStringLiteral("Caro"));
  SetPlayerMap(3, 1);
  SetPlayerX(3, 25);
  SetPlayerY(3, 25);
  for (const auto& c : cases) {
    Projectile& mine = Shoot(1, 1, 4, PROJECTILE_RIGHT, c.startX, 5);
    DrawPlayerArrows(1);
    EXPECT_EQ(mine.Active, 0) << c.what;
    EXPECT_EQ(Sent(), c.bytes) << c.what;

    // Another player's arrow there disappears without a word.
    Projectile& theirs = Shoot(3, 1, 4, PROJECTILE_RIGHT, c.startX, 5);
    DrawPlayerArrows(3);
    EXPECT_EQ(theirs.Active, 0) << c.what;
    EXPECT_TRUE(Sent().isEmpty()) << c.what;
  }
  // Byte for byte: every field followed by the separator, then the terminator.
  EXPECT_EQ(ArrowHit({"2", "3", "16", "5", "12", "7"}),
            QByteArray("arrowhit\0" "2\0" "3\0" "16\0" "5\0" "12\0" "7\0" "\xED", 24));
}

TEST_F(Arrows_, HitsAreTestedPlayersFirstThenMapNpcsThenSpawnTilesOnlyOnTheArrowsTileAndWallsStillHit) {
  MapRecords(1).Tiles(2, 2).Type = TILE_TYPE_NPC_SPAWN;
  MapRecords(1).Tiles(1, 9).Type = TILE_TYPE_NPC_SPAWN;
  const auto spawn = [](int slot, int sx, int sy, Byte x, Byte y) {
    AttributeNpcs(slot, sx, sy).Num = 1;
    AttributeNpcs(slot, sx, sy).X = x;
    AttributeNpcs(slot, sx, sy).Y = y;
  };
  spawn(9, 1, 9, 20, 12);  // the tile (1, 9) comes before (2, 2): columns first
  spawn(4, 2, 2, 20, 12);
  spawn(7, 2, 2, 20, 12);
  PutMapNpc(3, 1, 20, 13);
  PutMapNpc(8, 1, 20, 13);
  PutMapNpc(9, 0, 20, 15);  // an empty slot left where its NPC stood
  AttributeNpcs(5, 2, 2) = NpcInstance{};  // a dead spawn NPC: number 0 on tile (0, 0)
  SetPlayerX(kOther, 20);
  SetPlayerY(kOther, 14);
  SetPlayerName(4, QStringLiteral("Caro"));  // on the map at (20, 14) too, after player 2
  SetPlayerMap(4, 1);
  SetPlayerX(4, 20);
  SetPlayerY(4, 14);
  SetPlayerMap(5, 1);  // offline, on the map's tile (20, 16)
  SetPlayerX(5, 20);
  SetPlayerY(5, 16);
  MapRecords(1).Tiles(20, 17).Type = TILE_TYPE_BLOCKED;
  PutMapNpc(10, 2, 20, 17);
  const struct {
    const char* what;
    std::int32_t startX, startY;
    QByteArray bytes;
  } cases[] = {
      {"the first spawn tile by columns, its first slot", 20, 12, ArrowHit({"2", "9", "20", "12", "1", "9"})},
      {"the first map NPC slot", 20, 13, ArrowHit({"1", "3", "20", "13"})},
      {"the first player", 20, 14, ArrowHit({"0", "2", "20", "14"})},
      {"an empty map NPC slot: nothing", 20, 15, {}},
      {"an offline player: nothing", 20, 16, {}},
      {"a wall ends the flight but its NPC is hit", 20, 17, ArrowHit({"1", "10", "20", "17"})},
      {"a dead spawn NPC on (0, 0): nothing", 0, 0, {}},
  };
  for (const auto& c : cases) {
    Projectile& a = Shoot(1, 1, 4, PROJECTILE_DOWN, c.startX, c.startY);
    DrawPlayerArrows(1);
    EXPECT_EQ(Sent(), c.bytes) << c.what;
    EXPECT_EQ(a.Active != 0, c.bytes.isEmpty()) << c.what;
  }
}

TEST_F(Arrows_, TheFirstHitEndsThePassAndTheNextArrowFliesInTheNextFrame) {
  PutMapNpc(1, 1, 7, 10);
  Projectile& first = Shoot(1, 1, 4, PROJECTILE_DOWN, 7, 10);
  Projectile& second = Shoot(1, 2, 4, PROJECTILE_DOWN, 7, 10);
  Projectile& third = Shoot(1, 3, 4, PROJECTILE_RIGHT, 15, 15);
  clock->advance(kFrame);
  DrawPlayerArrows(1);
  EXPECT_EQ(first.Active, 0);
  EXPECT_EQ(second.Active, 1);
  EXPECT_EQ(second.ProgressY, 0);  // neither moved
  EXPECT_EQ(third.ProgressX, 0);
  EXPECT_EQ(Sent(), ArrowHit({"1", "1", "7", "10"}));

  Clear();
  DrawPlayerArrows(1);
  EXPECT_EQ(second.Active, 0);
  EXPECT_EQ(second.ProgressY, 10);  // moved, drawn and tested in this frame
  EXPECT_EQ(probe::DrawnArea().topLeft(), QPoint(32 + 7 * 32, 32 + 10 * 32 + 10));
  EXPECT_EQ(third.ProgressX, 0);
  EXPECT_EQ(Sent(), ArrowHit({"1", "1", "7", "10"}));
}

TEST_F(Arrows_, TheShooterIsNoTargetOfItsOwnArrowThoseAfterItOnTheTileAre) {
  // The own player walked into its arrow's tile (5, 6).
  Projectile& a = Shoot(1, 1, 4, PROJECTILE_DOWN, 5, 6);
  Projectile& b = Shoot(1, 2, 4, PROJECTILE_RIGHT, 20, 20);
  SetPlayerY(1, 6);
  clock->advance(kFrame);
  DrawPlayerArrows(1);
  EXPECT_EQ(a.Active, 1);
  EXPECT_EQ(b.ProgressX, 10);  // the pass went on
  EXPECT_TRUE(Sent().isEmpty());

  a = Projectile{1, 4, 3, platform::TickCount(), 0, 0, 5, 6, PROJECTILE_DOWN};
  SetPlayerX(kOther, 5);
  SetPlayerY(kOther, 6);
  DrawPlayerArrows(1);
  EXPECT_EQ(a.Active, 0);
  EXPECT_EQ(Sent(), ArrowHit({"0", "2", "5", "6"}));
}

TEST_F(Arrows_, EventsHandledDuringTheSendMayRecreateTheTablesOrStartANewArrowAndTheyStand) {
  PutMapNpc(2, 1, 8, 8);
  Shoot(1, 1, 4, PROJECTILE_DOWN, 8, 8);
  Shoot(1, 2, 4, PROJECTILE_DOWN, 8, 8);
  // A new arrow of the own player arrives while the hit is sent: it takes the slot the hit just freed.
  QMetaObject::invokeMethod(
      qApp,
      [] {
        HandleServerMessage(QStringLiteral("checkarrows") + FieldSeparator + u'1' + FieldSeparator + u'4' +
                            FieldSeparator + u'3' + FieldSeparator);
      },
      Qt::QueuedConnection);
  DrawPlayerArrows(1);
  EXPECT_EQ(Sent(), ArrowHit({"1", "2", "8", "8"}));
  EXPECT_EQ(Players(1).Projectiles(1).Active, 1);
  EXPECT_EQ(Players(1).Projectiles(1).Dir, PROJECTILE_RIGHT);
  EXPECT_EQ(Players(1).Projectiles(2).Active, 1);  // the pass ended with the send

  // "maxinfo" re-creates every table while the next hit is sent.
  const QStringList limits = {"Tierras", "5", "10", "5", "1", "1", "3", "3", "30", "30", "1", "1", "1", "web"};
  QMetaObject::invokeMethod(
      qApp,
      [&limits] {
        HandleServerMessage(QStringLiteral("maxinfo") + FieldSeparator + limits.join(FieldSeparator) +
                            FieldSeparator);
      },
      Qt::QueuedConnection);
  DrawPlayerArrows(1);
  EXPECT_EQ(Sent(), ArrowHit({"1", "2", "8", "8"}));
  EXPECT_EQ(Players(1).Projectiles(2).Active, 0);
  EXPECT_EQ(GameTitle, QStringLiteral("Tierras"));
}

TEST_F(Arrows_, TheListedHitIsTheFirstThatAPlainScanOfEveryCharacterFinds) {
  // Crowded corners of the map, so that characters share tiles; some players offline or on another map, some
  // NPC slots empty, spawn NPCs of three tiles, and arrows on and past the map's edge.
  std::mt19937 random(23);
  const auto pick = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
  const int spawnTiles[][2] = {{29, 1}, {2, 28}, {2, 3}};
  for (const auto& t : spawnTiles) {
    MapRecords(1).Tiles(t[0], t[1]).Type = TILE_TYPE_NPC_SPAWN;
  }
  const auto near = [&pick]() { return static_cast<Byte>(pick(2) == 0 ? 28 + pick(5) : pick(4)); };
  for (int round = 0; round < 150; ++round) {
    for (int j = 2; j <= 5; ++j) {
      SetPlayerName(j, pick(4) == 0 ? QString() : QStringLiteral("P%1").arg(j));
      SetPlayerMap(j, pick(5) == 0 ? 2 : 1);
      Players(j).X = near();
      Players(j).Y = near();
    }
    Players(1).X = near();
    Players(1).Y = near();
    for (int n = 1; n <= kMapNpcSlots; ++n) {
      PutMapNpc(n, pick(3) == 0 ? 1 : 0, near(), near());
    }
    for (const auto& t : spawnTiles) {
      for (int k = 1; k <= kSpawnTileNpcs; ++k) {
        NpcInstance& npc = AttributeNpcs(k, t[0], t[1]);
        npc.Num = pick(4) == 0 ? 1 : 0;
        npc.X = near();
        npc.Y = near();
      }
    }
    const int c = near();
    const int d = near();

    QStringList expected;
    for (int j = 1; j <= MaxPlayers && expected.isEmpty(); ++j) {
      if (j != 1 && IsPlayerOnline(j) && GetPlayerMap(j) == 1 && GetPlayerX(j) == c && GetPlayerY(j) == d) {
        expected = {"0", QString::number(j)};
      }
    }
    for (int n = 1; n <= kMapNpcSlots && expected.isEmpty(); ++n) {
      if (MapNpcs(n).Num > 0 && MapNpcs(n).X == c && MapNpcs(n).Y == d) {
        expected = {"1", QString::number(n)};
      }
    }
    for (int x = 0; x <= MaxMapX && expected.isEmpty(); ++x) {
      for (int y = 0; y <= MaxMapY && expected.isEmpty(); ++y) {
        const bool spawnTile = MapRecords(1).Tiles(x, y).Type == TILE_TYPE_NPC_SPAWN;
        for (int k = 1; spawnTile && k <= kSpawnTileNpcs && expected.isEmpty(); ++k) {
          const NpcInstance& npc = AttributeNpcs(k, x, y);
          if (npc.Num > 0 && npc.X == c && npc.Y == d) {
            expected = {"2", QString::number(k), QString::number(c), QString::number(d), QString::number(x),
                        QString::number(y)};
          }
        }
      }
    }
    if (expected.size() == 2) {
      expected << QString::number(c) << QString::number(d);
    }
    Shoot(1, 1, 4, PROJECTILE_DOWN, c, d);
    DrawPlayerArrows(1);
    ASSERT_EQ(Sent(), expected.isEmpty() ? QByteArray() : ArrowHit(expected)) << "round " << round;
  }
}

// --- Minimap -------------------------------------------------------------------------------------------------------

// The dot sheet: 8 x 8 cells at x 0 of rows 16, 24, 32, 40.
class MiniMap : public Effects {
 protected:
  void SetUp() override {
    Effects::SetUp();
    MiniMapSurface = probe::Sheet(8, 48);
    MiniMapFrameSurface = probe::Sheet(250, 261);
  }
  // The dot row drawn at the centre of tile (x, y)'s dot, -1 for none.
  static int DotAt(int x, int y) {
    const std::optional<QPoint> at = SourceAt(415 + 6 * x + 4, 80 + 6 * y + 4);
    return at ? at->y() - 4 : -1;
  }
};

TEST_F(MiniMap, TheFrameSitsAtItsFixedPlaceWhateverTheCamera) {
  ViewTileX = 4;
  ViewScrollY = 12;
  DrawMiniMapFrame();
  EXPECT_EQ(probe::DrawnArea(), QRect(383, 37, 250, 261));
  EXPECT_EQ(SourceAt(383 + 249, 37 + 260), QPoint(249, 260));
}

TEST_F(MiniMap, DotsCoverOneAnotherInTheirOrderOverTheWholeMap) {
  SetPlayerX(1, 3);
  SetPlayerY(1, 4);
  SetPlayerX(kOther, 3);  // under the own player's dot
  SetPlayerY(kOther, 4);
  SetPlayerMap(3, 1);  // a slot on the map, not online: still a dot
  SetPlayerX(3, 30);
  SetPlayerY(3, 30);
  SetPlayerMap(4, 2);  // another map: none
  SetPlayerX(4, 10);
  SetPlayerY(4, 10);
  MapRecords(1).NpcNums(1) = 2;
  MapNpcs(1).HP = 10;
  MapNpcs(1).X = 12;
  MapNpcs(1).Y = 4;
  MapRecords(1).NpcNums(2) = 2;  // died: kept at (0, 0)
  MapNpcs(2).X = 0;
  MapNpcs(2).Y = 0;
  MapNpcs(3).HP = -5;  // no number listed, but health: a dot
  MapNpcs(3).X = 20;
  MapNpcs(3).Y = 2;
  MapNpcs(4).X = 21;  // neither: none
  MapNpcs(4).Y = 2;
  MapRecords(1).Tiles(12, 4).Type = TILE_TYPE_BLOCKED;  // over the NPC
  MapRecords(1).Tiles(30, 0).Type = TILE_TYPE_BLOCKED;
  MapRecords(1).Tiles(29, 0).Type = TILE_TYPE_BLOCKED;
  DrawMiniMap();
  const struct {
    int x, y, dot;
  } cases[] = {{3, 4, 32},  {30, 30, 16}, {10, 10, -1}, {12, 4, 40}, {0, 0, 24},
               {20, 2, 24}, {21, 2, -1},  {30, 0, 40},  {29, 0, 40}, {15, 15, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(DotAt(c.x, c.y), c.dot) << c.x << ", " << c.y;
  }
  // Dots from (415, 80) to (595, 260) and 8 wide: the neighbour on the right covers two columns.
  EXPECT_EQ(SourceAt(415, 80), QPoint(0, 24));
  EXPECT_EQ(SourceAt(415 + 6 * 30 + 7, 80 + 6 * 30 + 7), QPoint(7, 16 + 7));
  EXPECT_EQ(SourceAt(415 + 6 * 29 + 7, 80 + 1), QPoint(1, 40 + 1));
  EXPECT_EQ(probe::DrawnArea(), QRect(415, 80, 6 * 30 + 8, 6 * 30 + 8));
}

}  // namespace

namespace {

// The game view with a spell on a player, arrows in flight, an emoticon, the minimap with its dots and the NPCs
// of two spawn tiles, through the frame loop on the generated game files.
TEST_F(WorldTest, EffectsScreenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  platform::ManualTickSource clock(80000);
  InitDirectDraw();
  const int places[][2] = {{6, 8}, {3, 6}, {2, 11}};
  for (int i = 1; i <= 3; ++i) {
    SetPlayerName(i, QStringLiteral("Jugador%1").arg(i));
    SetPlayerMap(i, 1);
    SetPlayerX(i, places[i - 1][0]);
    SetPlayerY(i, places[i - 1][1]);
    SetPlayerHP(i, 80);
    Players(i).MaxHP = 100;
    Players(i).Sprite = i;
  }
  HighPlayerIndex = 3;
  // A spell on player 2, cast by the own player, in its fifth column.
  Spells(1).SpellAnim = 2;
  Spells(1).SpellTime = 100;
  Spells(1).SpellDone = 3;
  Players(1).AnimSpell = 1;
  Players(1).SpellAnimSlots(1) = SpellAnimSlot{1, 80000, 4, 0, 2, 0};
  // Player 3 shoots right and down; the own player shows an emoticon.
  Arrows(1).Pic = 1;
  Arrows(1).Range = 12;
  Players(3).Projectiles(1) = Projectile{1, 1, 1, 80000, 52, 52, 3, 11, PROJECTILE_RIGHT};
  Players(3).Projectiles(2) = Projectile{1, 1, 1, 80000, 40, 40, 2, 12, PROJECTILE_DOWN};
  Players(1).EmoticonNum = 2;
  Players(1).EmoticonTick = 80000 - 600;
  // Two spawn tiles: wolves around (8, 12), a big one by (9, 4); a map NPC for the minimap's red dot.
  Npcs(2).Name = QStringLiteral("Lobo");
  Npcs(2).Sprite = 4;
  Npcs(3).Name = QStringLiteral("Ogro");
  Npcs(3).Sprite = 1;
  Npcs(3).Big = 1;
  Map& map = MapRecords(1);
  map.Name = QStringLiteral("Bosque de Ambar");
  map.Moral = 1;
  const auto spawnTile = [&map](int x, int y, int count) {
    map.Tiles(x, y).Type = TILE_TYPE_NPC_SPAWN;
    map.Tiles(x, y).Param2 = count;
  };
  spawnTile(8, 12, 3);
  spawnTile(9, 4, 1);
  const auto spawn = [](int slot, int sx, int sy, int num, Byte x, Byte y, Byte dir, std::int16_t xOffset) {
    NpcInstance& npc = AttributeNpcs(slot, sx, sy);
    npc = NpcInstance{};
    npc.Num = num;
    npc.X = x;
    npc.Y = y;
    npc.Dir = dir;
    npc.XOffset = xOffset;
    npc.Moving = xOffset != 0 ? MOVING_WALKING : MOVING_STANDING;
    npc.HP = 20 + 10 * slot;
    npc.MaxHP = 60;
  };
  spawn(1, 8, 12, 2, 9, 12, DIR_LEFT, 12);
  spawn(2, 8, 12, 2, 7, 14, DIR_DOWN, 0);
  spawn(3, 8, 12, 2, 10, 11, DIR_RIGHT, 0);
  spawn(1, 9, 4, 3, 9, 5, DIR_DOWN, 0);
  map.NpcNums(1) = 2;
  MapNpcs(1) = NpcInstance{};
  MapNpcs(1).Num = 2;
  MapNpcs(1).X = 4;
  MapNpcs(1).Y = 13;
  MapNpcs(1).HP = MapNpcs(1).MaxHP = 40;
  for (int x = 2; x <= 25; ++x) {
    map.Tiles(x, 2).Type = TILE_TYPE_BLOCKED;  // a wall along the top for the minimap
  }
  MiniMapShown = MiniMapDotsShown = true;
  FrameLoop loop;
  loop.waitFor = [&clock](std::uint32_t ms) { clock.advance(ms); };
  BeginGameLoop(loop);
  RunFrame(loop);
  EXPECT_TRUE(frmSolvane::get().picScreen->drawn().save(target + QStringLiteral("/effects-spawn-npcs.png")));
  MapNpcs(1) = NpcInstance{};  // the map NPC table outlives the limits
}

}  // namespace
