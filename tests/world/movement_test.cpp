// The own player's keys, step check, steps, attacks and requests, and the walk of every character, against a
// connected server on a driven clock.
#include "worldfixture.h"

#include "core/connection.h"
#include "core/framing.h"
#include "core/outgoingmessage.h"
#include "dispatch/dispatcher.h"
#include "platform/keystate.h"
#include "platform/tickcount.h"
#include "scriptedserver.h"
#include "world/characters.h"
#include "world/movement.h"
#include "world/spawnnpcs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace {

using platform::VK_CONTROL;
using platform::VK_DOWN;
using platform::VK_LEFT;
using platform::VK_RETURN;
using platform::VK_RIGHT;
using platform::VK_SHIFT;
using platform::VK_UP;

// A message as the server sees it: the name and the fields joined by blanks.
QString Shown(const QStringList& fields) {
  // Works on a copy, so the caller's list is left as it was. For example, {"playerdir", "3", ""}
  // becomes "playerdir 3", the form the tests below expect.
  QStringList parts = fields;
  if (!parts.isEmpty() && parts.back().isEmpty()) {
    parts.removeLast();  // what follows the last separator
  }
  return parts.join(u' ');
}

// Writes only the type and the three parameters of a tile on map record 1. Every other field of
// the tile keeps its old value.
void SetTile(int x, int y, Byte type, std::int32_t p1, std::int32_t p2, std::int32_t p3) {
  Tile& t = MapRecords(1).Tiles(x, y);
  t.Type = type;
  t.Param1 = p1;
  t.Param2 = p2;
  t.Param3 = p3;
}

// Player i on map `map` at tile (11, 10), the one ahead in these tests; an empty name leaves the slot offline.
void PlayerAhead(std::int32_t i, const char* name, std::int32_t map, std::int32_t highIndex) {
  // Also sets HighPlayerIndex, so each case chooses how far the player scan reaches.
  // PlayerAhead(5, "Eva", 1, 1000) uses this to put the count past the table.
  SetPlayerName(i, QString::fromLatin1(name));
  SetPlayerMap(i, map);
  Players(i).X = 11;
  Players(i).Y = 10;
  HighPlayerIndex = highIndex;
}

// Only the number and the tile are set. A number of 0 serves below as an empty slot.
NpcInstance NpcAt(std::int32_t num, Byte x, Byte y) {
  NpcInstance npc;
  npc.Num = num;
  npc.X = x;
  npc.Y = y;
  return npc;
}

class MovementTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The server's settings are written before the client reads its connection settings and
    // connects. The test is stopped if the connection fails or the server never sees the client.
    server.writeClientSettings();
    InitConnectionSettings();
    ASSERT_TRUE(ConnectToServer());
    ASSERT_TRUE(server.waitForClient());
    // The driven clock starts at 100000, so the tick arithmetic in the tests does not start near
    // zero.
    clock.emplace(100000);
    Players(1).X = 10;
    Players(1).Y = 10;
    Players(1).Dir = DIR_DOWN;
  }

  void TearDown() override {
    // ChatLine and MovementLocked are globals that some tests set. They are cleared here so the
    // next test starts without them.
    clock.reset();
    CloseSocket();
    ChatLine.clear();
    MovementLocked = false;
    WorldTest::TearDown();
  }

  // Everything the client sent since the last call, in order: a marker sent last tells when all of it is in.
  QStringList Sent() {
    // Messages reach the server in the order they were sent, so once the marker has arrived,
    // everything sent before this call has arrived too. For example, with seen = 2 and "attack"
    // sent, messages 2 and 3 arrive and seen becomes 4. Only message 2 is shown, and the marker is
    // never reported again. If the server stops receiving, the wait fails and an empty list comes
    // back.
    OutgoingMessage(u"marker").send();
    const qsizetype before = seen;
    for (;;) {
      EXPECT_TRUE(server.waitForMessages(seen + 1));
      if (server.messages().size() <= seen) {
        return {};
      }
      const QStringList fields = server.fields(seen++);
      if (fields.value(0) == QStringLiteral("marker")) {
        break;
      }
    }
    QStringList shown;
    for (qsizetype i = before; i < seen - 1; ++i) {
      shown.append(Shown(server.fields(i)));
    }
    return shown;
  }

  // Pressed is 1 and released is 0. The key test below shows that any value other than 1 counts as
  // a release.
  static void Hold(int key) { HandleGameKey(1, key); }
  static void Release(int key) { HandleGameKey(0, key); }
  static Player& Own() { return Players(1); }
  static Tile& TileAt(int x, int y) { return MapRecords(1).Tiles(x, y); }

  // A frame's movement: the own step, the attack, and the walk of everyone.
  static void Frame() {
    // Step first, then attack, then the slide of player 1. In the same frame that a step starts,
    // its offset has already closed by one frame.
    StepOwnPlayer();
    TryAttack();
    StepPlayerWalk(1);
  }

  ScriptedServer server;
  std::optional<platform::ManualTickSource> clock;
  qsizetype seen = 0;
};

TEST_F(MovementTest, KeysSetOneDirectionAtATimeAndAreIgnoredWhileAMapLoads) {
  Hold(VK_UP);
  // Pressing Left while Up is held clears Up. Releasing Left then leaves no direction held, even
  // though Up was never released.
  Hold(VK_LEFT);
  EXPECT_FALSE(KeyUpHeld);
  EXPECT_TRUE(KeyLeftHeld);
  Release(VK_LEFT);
  EXPECT_FALSE(AnyDirectionHeld());

  Hold(VK_SHIFT);
  Hold(VK_CONTROL);
  EXPECT_TRUE(ShiftHeld && CtrlHeld);
  Release(VK_SHIFT);
  Release(VK_CONTROL);
  EXPECT_FALSE(ShiftHeld || CtrlHeld);

  Hold(VK_RIGHT);
  // While a map loads, the release of Right and the press of Up are both dropped.
  IsMapLoading = true;
  Release(VK_RIGHT);  // a release while loading is lost too
  Hold(VK_UP);
  EXPECT_TRUE(KeyRightHeld);
  EXPECT_FALSE(KeyUpHeld);
  HandleGameKey(2, VK_RIGHT);  // anything but 1 is a release
  EXPECT_TRUE(KeyRightHeld);
  IsMapLoading = false;
  HandleGameKey(2, VK_RIGHT);
  EXPECT_FALSE(KeyRightHeld);
}

TEST_F(MovementTest, TheStepCheckTestsTheTileAheadInOrder) {
  // The own player stands at (10, 10) facing down and steps right onto (11, 10).
  const struct Case {
    const char* what;
    std::function<void()> arrange;
    bool allowed;
  } cases[] = {
      {"open ground", [] {}, true},
      {"a wall", [] { TileAt(11, 10).Type = TILE_TYPE_BLOCKED; }, false},
      {"a sign", [] { TileAt(11, 10).Type = TILE_TYPE_SIGN; }, false},
      {"a warp", [] { TileAt(11, 10).Type = TILE_TYPE_WARP; }, true},
      {"a closed door", [] { TileAt(11, 10).Type = TILE_TYPE_DOOR; }, false},
      {"an open door",
       [] {
         TileAt(11, 10).Type = TILE_TYPE_DOOR;
         DoorStates(11, 10) = 1;
       },
       true},
      {"a locked key tile", [] { TileAt(11, 10).Type = TILE_TYPE_KEY; }, false},
      {"an opened key tile",
       [] {
         TileAt(11, 10).Type = TILE_TYPE_KEY;
         DoorStates(11, 10) = 1;
       },
       true},
      {"a class block for others",
       [] {
         // With the player's class set to 3, which is not among the tile's parameters, the step is
         // refused.
         SetTile(11, 10, TILE_TYPE_CBLOCK, 2, 5, 1);
         SetPlayerClass(1, 3);
       },
       false},
      {"a class block for this class, occupied",
       [] {
         // The step is allowed even though player 2 stands on the tile. The "another player" case
         // shows that a player there would be refused on its own.
         SetTile(11, 10, TILE_TYPE_CBLOCK, 2, 5, 1);
         SetPlayerClass(1, 5);
         PlayerAhead(2, "Beto", 1, 2);
       },
       true},
      {"a class block whose empty parameter names class 0",
       [] {
         SetTile(11, 10, TILE_TYPE_CBLOCK, 2, 5, 0);
         SetPlayerClass(1, 0);
       },
       true},
      {"another player", [] { PlayerAhead(2, "Beto", 1, 2); }, false},
      {"a player there on another map", [] { PlayerAhead(2, "Beto", 2, 2); }, true},
      {"an offline slot there", [] { PlayerAhead(2, "", 1, 2); }, true},
      {"a player count past the table", [] { PlayerAhead(5, "Eva", 1, 1000); }, false},
      {"a map NPC", [] { MapNpcs(15) = NpcAt(2, 11, 10); }, false},
      {"an empty map NPC slot", [] { MapNpcs(3) = NpcAt(0, 11, 10); }, true},
      {"a spawn-tile NPC",
       [] {
         // Param2 of the spawn tile at (3, 3) is 3, so its slot 3 is scanned and blocks the step.
         // Slot 4, in the next case, is past that count and is ignored.
         SetTile(3, 3, TILE_TYPE_NPC_SPAWN, 0, 3, 0);
         AttributeNpcs(3, 3, 3) = NpcAt(4, 11, 10);
       },
       false},
      {"a spawn-tile NPC in a slot past the tile's count",
       [] {
         SetTile(3, 3, TILE_TYPE_NPC_SPAWN, 0, 3, 0);
         AttributeNpcs(4, 3, 3) = NpcAt(4, 11, 10);
       },
       true},
  };
  // Each case starts from (10, 10) facing down, with every map NPC slot emptied, so an NPC from an
  // earlier case cannot block a later one.
  for (const Case& c : cases) {
    UseLimits(30, 30);
    for (std::int32_t n = 1; n <= kMapNpcSlots; ++n) {
      MapNpcs(n) = NpcInstance{};
    }
    Own().X = 10;
    Own().Y = 10;
    Own().Dir = DIR_DOWN;
    c.arrange();
    // Holding the key turns the player to the right whether or not the step is allowed.
    Hold(VK_RIGHT);
    EXPECT_EQ(MoveAllowed(), c.allowed) << c.what;
    EXPECT_EQ(Own().Dir, DIR_RIGHT) << c.what;
    // A refused step tells the server of the turn.
    EXPECT_EQ(Sent(), c.allowed ? QStringList{} : QStringList{QStringLiteral("playerdir 3")}) << c.what;
  }
}

TEST_F(MovementTest, AWallTurnsThePlayerOnceAndTellsTheServerOnlyOfTheTurn) {
  TileAt(10, 9).Type = TILE_TYPE_BLOCKED;
  Hold(VK_UP);
  // The second frame finds the player already facing up, so no second "playerdir" is sent.
  Frame();
  Frame();
  EXPECT_EQ(Own().Dir, DIR_UP);
  EXPECT_EQ(Own().Y, 10);
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("playerdir 0")});
}

TEST_F(MovementTest, TheMapEdgeAsksForTheNeighbourOnlyWhenThereIsOne) {
  Own().Y = 0;
  Hold(VK_UP);
  Frame();
  EXPECT_EQ(Own().Dir, DIR_UP);
  EXPECT_FALSE(IsMapLoading);
  EXPECT_EQ(Sent(), QStringList{});  // only a turn, and at the edge the server is not told

  // Once the map has a neighbour above, the same edge step asks for it with direction 0 and waits
  // for the load.
  MapRecords(1).Up = 7;
  Frame();
  EXPECT_TRUE(IsMapLoading);
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("requestnewmap 0")});
  Hold(VK_DOWN);  // ignored until the map is done
  EXPECT_TRUE(KeyUpHeld);
  Frame();
  EXPECT_EQ(Sent(), QStringList{});

  IsMapLoading = false;
  // Here (30, 30) is taken as the far corner. A step to the right asks for the neighbour with
  // direction 3, the same number that "playermove 3 1" uses for right.
  Own().Y = 30;
  Own().X = 30;
  MapRecords(1).Right = 2;
  Hold(VK_RIGHT);
  Frame();
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("requestnewmap 3")});
}

TEST_F(MovementTest, AStepIsSentThenPredictedAndSlidesBackInEightWalkingOrFourRunningFrames) {
  const struct {
    bool run;
    const char* message;
    std::vector<int> offsets;
  } cases[] = {
      {false, "playermove 1 1", {-32, -28, -24, -20, -16, -12, -8, -4, 0}},
      {true, "playermove 1 2", {-32, -24, -16, -8, 0}},
  };
  for (const auto& c : cases) {
    Own().Y = 10;
    Hold(VK_DOWN);
    if (c.run) {
      Hold(VK_SHIFT);
    }
    std::vector<int> offsets;
    // Walking starts at -32 and closes by 4 per slide, which takes 8 frames. Running closes by 8,
    // which takes 4 frames. The bound of 20 stops the loop if the player never stands.
    StepOwnPlayer();
    EXPECT_EQ(Own().Y, 11);
    offsets.push_back(Own().YOffset);
    Release(VK_DOWN);
    while (Own().Moving != MOVING_STANDING && offsets.size() < 20) {
      StepPlayerWalk(1);
      offsets.push_back(Own().YOffset);
    }
    EXPECT_EQ(offsets, c.offsets) << c.run;
    EXPECT_EQ(Sent(), QStringList{QString::fromLatin1(c.message)});
    Release(VK_SHIFT);
  }
}

TEST_F(MovementTest, AHeldArrowWalksTileAfterTileOneStepPerSlide) {
  Hold(VK_RIGHT);
  // In frame 1 the first step starts and slides to -28, and it reaches 0 in frame 8. Frame 9
  // starts the second step, which ends in frame 16. That makes exactly two moves, to X = 12.
  for (int frame = 0; frame < 16; ++frame) {
    Frame();
  }
  EXPECT_EQ(Own().X, 12);
  EXPECT_EQ(Own().Moving, MOVING_STANDING);
  EXPECT_EQ(Sent(), (QStringList{QStringLiteral("playermove 3 1"), QStringLiteral("playermove 3 1")}));
}

TEST_F(MovementTest, AWarpTileAwaitsTheNextMapAfterTheStepIsSent) {
  TileAt(10, 11).Type = TILE_TYPE_WARP;
  Hold(VK_DOWN);
  // The step onto the warp is sent and its tile taken before loading begins.
  StepOwnPlayer();
  EXPECT_TRUE(IsMapLoading);
  EXPECT_EQ(Own().Y, 11);
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("playermove 1 1")});
}

TEST_F(MovementTest, NothingStepsWhileLockedLoadingOrWithinASecondOfACast) {
  Hold(VK_DOWN);
  MovementLocked = true;
  StepOwnPlayer();
  MovementLocked = false;
  IsMapLoading = true;
  StepOwnPlayer();
  IsMapLoading = false;
  EXPECT_EQ(Own().Y, 10);

  // A cast without a weapon: neither a step nor a turn for a second.
  Own().JustCast = 1;
  // Holding Left for exactly 1000 ms after the cast gives neither a step nor a turn. At 1001 ms
  // the player steps left and JustCast is cleared, so the wait must be strictly longer than 1000
  // ms.
  Own().AttackTick = clock->now();
  Hold(VK_LEFT);
  clock->advance(1000);
  StepOwnPlayer();
  EXPECT_EQ(Own().Dir, DIR_DOWN);
  clock->advance(1);
  StepOwnPlayer();
  EXPECT_EQ(Own().X, 9);
  EXPECT_EQ(Own().JustCast, 0);
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("playermove 2 1")});
}

TEST_F(MovementTest, ACorrectionHandledWhileTheStepIsSentStands) {
  // The server puts the player on the map's left edge as the step to the left goes out; predicting from there
  // would lead off the map.
  Own().X = 5;
  Hold(VK_LEFT);
  // The message is queued, so its handler runs only when the event loop turns. The test expects
  // that to happen while StepOwnPlayer sends the step.
  QMetaObject::invokeMethod(
      qApp,
      [] {
        // A message is its name and fields, each followed by FieldSeparator, including the last
        // field.
        HandleServerMessage(QStringLiteral("playerxy") + FieldSeparator + u'0' + FieldSeparator + QStringLiteral("7") +
                            FieldSeparator);
      },
      Qt::QueuedConnection);
  StepOwnPlayer();
  EXPECT_EQ(Own().X, 0);
  EXPECT_EQ(Own().Y, 7);
  EXPECT_EQ(Own().XOffset, 0);
  EXPECT_EQ(Own().Moving, MOVING_STANDING);
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("playermove 2 1")});
}

TEST_F(MovementTest, AfterARefusedStepTheNextGoesOnFromTheCorrectedTileAsTheServerTakesIt) {
  // The server refuses the step to the right (someone it knows of stands on (11, 10)) and puts the player back
  // on (10, 10). Its correction arrives while the client sends the next step, which the server takes from
  // (10, 10): the client must end where the server has the player.
  const struct {
    int key;
    bool run;
    const char* sent;
    int x;
    int y;
    Byte dir;
    std::int16_t xOffset;
    std::int16_t yOffset;
  } cases[] = {
      {VK_DOWN, false, "playermove 1 1", 10, 11, DIR_DOWN, 0, -32},
      {VK_UP, true, "playermove 0 2", 10, 9, DIR_UP, 0, 32},
      {VK_RIGHT, false, "playermove 3 1", 11, 10, DIR_RIGHT, -32, 0},  // the tile is free by now
  };
  for (const auto& c : cases) {
    Own().X = 10;
    Own().Y = 10;
    Own().Dir = DIR_RIGHT;
    Hold(VK_RIGHT);
    // The first step right is taken and slid out in 8 frames, so the player stands on (11, 10)
    // before the correction arrives.
    StepOwnPlayer();
    ASSERT_EQ(Own().X, 11);
    for (int frame = 0; frame < 8; ++frame) {
      StepPlayerWalk(1);
    }
    ASSERT_EQ(Own().Moving, MOVING_STANDING);
    Release(VK_RIGHT);

    // The expected result is measured from (10, 10). Down ends on (10, 11) with a Y offset of -32.
    // Running up ends on (10, 9) with +32. Right ends on (11, 10) with an X offset of -32. Each
    // offset starts on the side the step came from.
    Hold(c.key);
    if (c.run) {
      Hold(VK_SHIFT);
    }
    QMetaObject::invokeMethod(
        qApp,
        [] {
          HandleServerMessage(QStringLiteral("playerxy") + FieldSeparator + QStringLiteral("10") + FieldSeparator +
                              QStringLiteral("10") + FieldSeparator);
        },
        Qt::QueuedConnection);
    StepOwnPlayer();
    Release(c.key);
    Release(VK_SHIFT);
    EXPECT_EQ(Sent(), (QStringList{QStringLiteral("playermove 3 1"), QString::fromLatin1(c.sent)})) << c.sent;
    EXPECT_EQ(Own().X, c.x) << c.sent;
    EXPECT_EQ(Own().Y, c.y) << c.sent;
    EXPECT_EQ(Own().Dir, c.dir) << c.sent;
    EXPECT_EQ(Own().XOffset, c.xOffset) << c.sent;
    EXPECT_EQ(Own().YOffset, c.yOffset) << c.sent;
    EXPECT_EQ(Own().Moving, c.run ? MOVING_RUNNING : MOVING_WALKING) << c.sent;
    while (Own().Moving != MOVING_STANDING) {  // and the step slides onto that tile
      StepPlayerWalk(1);
    }
    EXPECT_EQ(Own().XOffset, 0);
    EXPECT_EQ(Own().YOffset, 0);
  }
}

TEST_F(MovementTest, EveryStepEndsOnItsTileEvenAfterATurnOrAnOddOffset) {
  const struct {
    const char* what;
    Byte dir;
    Byte moving;
    std::int16_t xOffset;
    std::int16_t yOffset;
    int frames;
  } cases[] = {
      {"turned mid-step", DIR_UP, MOVING_WALKING, -32, 0, 8},
      {"an odd offset", DIR_LEFT, MOVING_WALKING, 30, 0, 8},
      {"an odd running offset", DIR_DOWN, MOVING_RUNNING, 0, -30, 4},
      {"both offsets", DIR_RIGHT, MOVING_WALKING, -32, 12, 8},
  };
  for (const auto& c : cases) {
    Players(2).Dir = c.dir;
    Players(2).Moving = c.moving;
    Players(2).XOffset = c.xOffset;
    // In "an odd offset", 30 closes by 4 per slide: 26, 22, 18, 14, 10, 6, 2. The eighth slide
    // must stop at 0 rather than -2. In "turned mid-step", the X offset is off the facing axis and
    // must still reach 0.
    Players(2).YOffset = c.yOffset;
    MapNpcs(1) = NpcAt(1, 0, 0);
    MapNpcs(1).Dir = c.dir;
    MapNpcs(1).XOffset = c.xOffset;
    MapNpcs(1).YOffset = c.yOffset;
    MapNpcs(1).Moving = c.moving;
    for (int f = 0; f < c.frames; ++f) {
      StepPlayerWalk(2);
      StepNpcWalk(1);
    }
    EXPECT_EQ(Players(2).XOffset, 0) << c.what;
    EXPECT_EQ(Players(2).YOffset, 0) << c.what;
    EXPECT_EQ(Players(2).Moving, MOVING_STANDING) << c.what;
    EXPECT_EQ(MapNpcs(1).XOffset, 0) << c.what;
    EXPECT_EQ(MapNpcs(1).YOffset, 0) << c.what;
    EXPECT_EQ(MapNpcs(1).Moving, MOVING_STANDING) << c.what;
  }
  // Nothing is checked after these two calls. The test needs only that they return.
  StepPlayerWalk(1000);  // outside the table: nothing
  StepNpcWalk(16);
}

TEST_F(MovementTest, CtrlAttacksOncePerWeaponIntervalAcrossTheTickWrap) {
  // 0xFFFFFF00 is 2^32 - 256, so 1000 ms later the tick wraps to 744. Unsigned subtraction still
  // gives an elapsed time of 1000, which is not past the interval. One more millisecond gives
  // 1001, and the attack goes out.
  clock->set(0xFFFFFF00u);
  Hold(VK_CONTROL);
  TryAttack();
  EXPECT_EQ(Own().Attacking, 1);
  EXPECT_EQ(Own().AttackTick, 0xFFFFFF00u);
  TryAttack();  // still attacking
  // The drawing ends the attack state once the interval has passed; the tick has wrapped meanwhile.
  Own().Attacking = 0;
  clock->advance(1000);
  TryAttack();
  EXPECT_EQ(Own().Attacking, 0);
  clock->advance(1);
  TryAttack();
  EXPECT_EQ(Own().Attacking, 1);
  EXPECT_EQ(Sent(), (QStringList{QStringLiteral("attack"), QStringLiteral("attack")}));

  // A weapon paces by its speed; a weapon slot holding nothing fights bare-handed.
  Items(3).AttackSpeed = 400;
  // Inventory slot 2 is made the weapon slot. An item number of 0 or 999 in that slot gives the
  // bare-handed interval of 1000.
  SetPlayerInvItemNum(1, 2, 3);
  SetPlayerWeaponSlot(1, 2);
  EXPECT_EQ(PlayerAttackInterval(1), 400);
  SetPlayerInvItemNum(1, 2, 0);
  EXPECT_EQ(PlayerAttackInterval(1), 1000);
  SetPlayerInvItemNum(1, 2, 999);
  EXPECT_EQ(PlayerAttackInterval(1), 1000);
}

TEST_F(MovementTest, EnterPicksUpAtMostEvery250MsAndNeverWhileALineIsTyped) {
  HandleGameKey(1, VK_RETURN);
  clock->advance(200);
  // At 200 ms after the first pickup the key is refused. At 251 ms it is taken.
  HandleGameKey(1, VK_RETURN);
  clock->advance(51);
  HandleGameKey(0, VK_RETURN);  // a release asks nothing
  ChatLine = QStringLiteral("hola");
  HandleGameKey(1, VK_RETURN);
  ChatLine = QStringLiteral("   ");
  HandleGameKey(1, VK_RETURN);
  EXPECT_EQ(Sent(), (QStringList{QStringLiteral("mapgetitem"), QStringLiteral("mapgetitem")}));
}

TEST_F(MovementTest, AClickSearchesTheTileUnderItOnlyInsideTheMap) {
  // The click at (64.5, 31.9) falls on tile (2, 0), since each tile is 32 units wide. The clicks
  // at x = -0.5, at x = 992 (tile 31) and at 1e300 are outside the map. The click at y = 991.9 is
  // still row 30.
  SearchTileAt(1, 0, 64.5, 31.9);
  SearchTileAt(1, 0, -0.5, 10);
  SearchTileAt(1, 0, 32.0 * 31, 10);
  SearchTileAt(1, 0, 10, 32.0 * 30 + 31.9);
  SearchTileAt(1, 0, 1e300, 1e300);
  EXPECT_EQ(Sent(), (QStringList{QStringLiteral("search 2 0"), QStringLiteral("search 0 30")}));
}

TEST_F(MovementTest, TheGameWindowRoutesHeldArrowsToSteps) {
  frmSolvane& window = frmSolvane::get();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(&window, &press);
  EXPECT_TRUE(KeyRightHeld);
  StepOwnPlayer();
  EXPECT_EQ(Own().X, 11);
  // An auto-repeated release is half of a repeat, not a release.
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(&window, &repeat);
  EXPECT_TRUE(KeyRightHeld);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(&window, &release);
  EXPECT_FALSE(KeyRightHeld);
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("playermove 3 1")});
}

TEST_F(MovementTest, NoSpawnNpcAheadLooksOnlyAtTheNeighbouringTile) {
  SetTile(0, 0, TILE_TYPE_NPC_SPAWN, 0, 1, 0);
  AttributeNpcs(1, 0, 0) = NpcAt(1, 11, 10);
  // Player 1 stands at (10, 10), so only looking right reaches (11, 10). Direction 7 names no
  // neighbour, and after the NPC moves to (10, 11) it is no longer ahead.
  EXPECT_FALSE(NoAttributeNpcAhead(DIR_RIGHT));
  EXPECT_TRUE(NoAttributeNpcAhead(DIR_LEFT));
  EXPECT_TRUE(NoAttributeNpcAhead(7));
  AttributeNpcs(1, 0, 0).Y = 11;
  EXPECT_TRUE(NoAttributeNpcAhead(DIR_RIGHT));
  // A removed NPC at (0, 0) blocks nothing.
  AttributeNpcs(1, 0, 0) = NpcInstance{};
  // From (1, 0), looking left reaches (0, 0), the tile the emptied slot points at.
  Own().X = 1;
  Own().Y = 0;
  EXPECT_TRUE(NoAttributeNpcAhead(DIR_LEFT));
}

}  // namespace
