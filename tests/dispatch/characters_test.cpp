/*
 * Drives HandleServerMessage with player and NPC messages and checks the global tables they
 * change. SetUp stores small limits, rebuilds the tables, clears every player, makes player 1 the
 * local one and replaces MapNpcs, so each test starts from empty characters. The ManualTickSource
 * holds the clock at 5000, which the attack test reads back as a timestamp.
 */
#include "core/framing.h"
#include "core/tables.h"
#include "dispatch/dispatcher.h"
#include "platform/tickcount.h"

#include <gtest/gtest.h>

namespace {

// A message as the dispatcher receives it, written with "|" for the separator.
QString M(const char* text) { return QString::fromUtf8(text).replace(u'|', FieldSeparator); }

class Characters : public ::testing::Test {
 protected:
  void SetUp() override {
    GameLimits l;
    l.MaxPlayers = 4;
    l.MaxItems = 80;
    l.MaxNpcs = 9;
    l.MaxShops = l.MaxSpells = l.MaxQuests = l.MaxSkills = l.MaxMapItems = 1;
    l.MaxMaps = 3;
    l.MaxMapX = 9;
    l.MaxMapY = 9;
    StoreLimits(l);
    RecreateTables();
    for (int i = 1; i <= MaxPlayers; ++i) {
      ClearPlayer(i);
    }
    LocalPlayerIndex = 1;
    // MapNpcs is replaced here, because RecreateTables keeps it, as the tables test shows.
    MapNpcs = Table<NpcInstance>(1, kMapNpcSlots);
  }

  // npcattack stamps AttackTick from this source, hence the expected 5000.
  platform::ManualTickSource ticks{5000};
};

TEST_F(Characters, MovesPlaceTheCharacterAndPointTheOffsetBack) {
  const struct {
    const char* message;
    // Fields after the name are player, x, y, direction and moving state. The expected offset
    // points back to the tile left: direction 0 gives YOffset 32, 1 gives -32, 2 gives XOffset 32
    // and 3 gives -32.
    int x, y, dir, moving, xOffset, yOffset;
  } cases[] = {
      {"playermove|2|4|5|0|1|", 4, 5, 0, 1, 0, 32},
      {"playermove|2|4|6|1|2|", 4, 6, 1, 2, 0, -32},
      {"playermove|2|3|6|2|1|", 3, 6, 2, 1, 32, 0},
      {"playermove|2|4|6|3|1|", 4, 6, 3, 1, -32, 0},
  };
  // The cases run in sequence on player 2, each from where the last one left it.
  for (const auto& c : cases) {
    HandleServerMessage(M(c.message));
    const Player& p = Players(2);
    EXPECT_EQ(p.X, c.x) << c.message;
    EXPECT_EQ(p.Y, c.y) << c.message;
    EXPECT_EQ(p.Dir, c.dir) << c.message;
    EXPECT_EQ(p.Moving, c.moving) << c.message;
    EXPECT_EQ(p.XOffset, c.xOffset) << c.message;
    EXPECT_EQ(p.YOffset, c.yOffset) << c.message;
  }
}

TEST_F(Characters, MessagesOutsideTheirTablesOrTheMapChangeNothing) {
  HandleServerMessage(M("playermove|2|4|5|0|1|"));
  // Copied after a good move, so every bad message is compared against a known state.
  const Player before = Players(2);
  // Players run 1..4, maps 1..3, tiles 0..9 and items up to 80, so map 4, y 12, player 9 and item
  // 81 each fall outside.
  for (const char* bad : {
           "playermove|2|7|7|4|1|",       // no such direction: nothing at all
           "playerdir|2|4|",              //
           "playermove|5|1|1|0|1|",       // no such player
           "playermove|0|1|1|0|1|",       //
           "playermove|2|10|1|0|1|",      // off the map
           "playermove|2|1|256|0|1|",     // no byte
           "playermove|2|1|1|0|3|",       // a moving state the walk cannot finish
           "playerdata|2|X|1|4|1|1|0|0|0||0|0|",  // no such map
           "playerdata|2|X|1|1|12|1|0|0|0||0|0|", // off the map
           "checksprite|9|3|",
           "itemworn|2|1|2|3|4|5|6|81|",  // no such item
           "playermove|2|1|1|",           // too short
       }) {
    HandleServerMessage(M(bad));
    const Player& p = Players(2);
    EXPECT_EQ(p.X, before.X) << bad;
    EXPECT_EQ(p.Y, before.Y) << bad;
    EXPECT_EQ(p.Dir, before.Dir) << bad;
    EXPECT_EQ(p.YOffset, before.YOffset) << bad;
    EXPECT_EQ(p.Moving, before.Moving) << bad;
    // The last worn slot stays 0, so a refused itemworn wrote none of its slots.
    EXPECT_EQ(p.WornItems(6), 0) << bad;
    EXPECT_EQ(GetPlayerName(2), QString()) << bad;
  }
  // NPC slots 0 and 16, moving state 3, tile x 10, spawn-tile index 26 and a negative coordinate
  // each fall outside their tables.
  for (const char* bad : {"npcmove|16|1|1|0|1|", "npcmove|0|1|1|0|1|", "npcmove|1|1|1|0|3|", "npcdir|16|1|",
                          "spawnnpc|1|10|1|1|0|0|", "spawnnpc|1|2|1|1|0|256|", "npchp|16|5|5|",
                          "attributenpcmove|26|1|1|0|1|2|2|", "attributenpcmove|1|1|1|0|1|10|2|",
                          "attributenpcdead|1|2|-1|"}) {
    HandleServerMessage(M(bad));
    EXPECT_EQ(MapNpcs(1), NpcInstance{}) << bad;
    EXPECT_EQ(AttributeNpcs(1, 2, 2), NpcInstance{}) << bad;
  }
}

TEST_F(Characters, TurnsEndAStepButAChangeOfFacingDoesNot) {
  HandleServerMessage(M("playermove|2|4|5|0|1|"));
  // changedir carries the direction first and the player second. It leaves the step's offset and
  // moving state as they were.
  HandleServerMessage(M("changedir|3|2|"));
  EXPECT_EQ(Players(2).Dir, 3);
  EXPECT_EQ(Players(2).YOffset, 32);
  EXPECT_EQ(Players(2).Moving, 1);
  HandleServerMessage(M("playerdir|2|1|"));
  EXPECT_EQ(Players(2).Dir, 1);
  EXPECT_EQ(Players(2).YOffset, 0);
  EXPECT_EQ(Players(2).Moving, 0);
}

TEST_F(Characters, NpcsMoveTurnSpawnAndDie) {
  HandleServerMessage(M("npcmove|3|2|2|5|1|"));  // an NPC direction is stored as it is, offsets 0
  EXPECT_EQ(MapNpcs(3).Dir, 5);
  EXPECT_EQ(MapNpcs(3).X, 2);
  EXPECT_EQ(MapNpcs(3).XOffset, 0);
  EXPECT_EQ(MapNpcs(3).YOffset, 0);
  // npcdead clears the number only, so HP and MaxHP from npchp remain.
  HandleServerMessage(M("npchp|3|7|10|"));
  HandleServerMessage(M("npcdead|3|"));
  EXPECT_EQ(MapNpcs(3).Num, 0);
  EXPECT_EQ(MapNpcs(3).HP, 7);
  HandleServerMessage(M("spawnnpc|3|4|6|6|2|1|"));
  EXPECT_EQ(MapNpcs(3).Num, 4);
  EXPECT_EQ(MapNpcs(3).Y, 6);
  EXPECT_EQ(MapNpcs(3).MaxHP, 10);  // the previous occupant's health stays
  HandleServerMessage(M("npcattack|3|"));
  EXPECT_EQ(MapNpcs(3).Attacking, 1);
  EXPECT_EQ(MapNpcs(3).AttackTick, 5000u);

  // A spawn-tile NPC is addressed by its spawn tile, wherever it stands.
  HandleServerMessage(M("attributenpcmove|3|1|1|1|1|7|9|"));
  // The NPC moves to x 1 but stays at index (3, 7, 9), and direction 1 gives it a YOffset of -32,
  // as a player gets.
  EXPECT_EQ(AttributeNpcs(3, 7, 9).X, 1);
  EXPECT_EQ(AttributeNpcs(3, 7, 9).YOffset, -32);
  HandleServerMessage(M("attributenpchp|3|4|8|7|9|"));
  EXPECT_EQ(AttributeNpcs(3, 7, 9).HP, 4);
  HandleServerMessage(M("attributenpcdir|3|2|7|9|"));
  EXPECT_EQ(AttributeNpcs(3, 7, 9).Moving, 0);
}

TEST_F(Characters, PlayerDataLetsGoOfTheOwnDirectionKeys) {
  KeyUpHeld = KeyRightHeld = true;
  ShiftHeld = CtrlHeld = true;
  // Player 1 is the local player, so its data releases the held direction keys but not Shift or
  // Ctrl.
  HandleServerMessage(M("playerdata|1|Ana|3|2|4|5|1|2|0|Lobos|1|0|"));
  EXPECT_EQ(GetPlayerName(1), QStringLiteral("Ana"));
  EXPECT_EQ(GetPlayerMap(1), 2);
  EXPECT_EQ(GetPlayerAccess(1), 2);
  EXPECT_EQ(GetPlayerGuild(1), QStringLiteral("Lobos"));
  EXPECT_FALSE(KeyUpHeld);
  EXPECT_FALSE(KeyRightHeld);
  EXPECT_TRUE(ShiftHeld);
  EXPECT_TRUE(CtrlHeld);
  // The key states are globals, so the test resets the ones it left set.
  ShiftHeld = CtrlHeld = false;
}

TEST_F(Characters, WornItemsAreStoredInTheirOwnOrder) {
  HandleServerMessage(M("itemworn|2|10|20|30|40|50|60|70|"));
  // Message fields 2, 3 and 4 are stored in slots 3, 1 and 2. The others keep their order.
  const int expected[] = {10, 30, 40, 20, 50, 60, 70};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(Players(2).WornItems(i), expected[i]) << i;
  }
  HandleServerMessage(M("checksprite|2|12|"));
  EXPECT_EQ(GetPlayerSprite(2), 12);
  // playerxy carries no player index and sets the local player's position.
  HandleServerMessage(M("playerxy|3|4|"));
  EXPECT_EQ(GetPlayerX(1), 3);
  HandleServerMessage(M("attack|2|"));
  EXPECT_EQ(Players(2).Attacking, 1);
}

}  // namespace
