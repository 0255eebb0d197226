/*
 * Exercises the client's map transfer against a scripted server. A "checkformap" is answered with
 * "needmap" "yes" or "no" from the cached map file's revision, and "mapdata" stores and caches the
 * map record. The item, NPC and spawn lists are staged and only reach the live tables on
 * "mapdone", and a malformed message is refused whole. The fixture connects to the server before
 * each test and sizes the tables small (five maps of 3 x 2 tiles, two map items), so out-of-range
 * values are easy to write. Message, Repeat, MapFields and SpawnTile build the field lists that
 * HandleServerMessage or the server's frames carry.
 */
#include "core/connection.h"
#include "core/framing.h"
#include "core/helpers.h"
#include "core/mapcache.h"
#include "core/sound.h"
#include "core/tables.h"
#include "dispatch/dispatcher.h"
#include "gamewindow/frmsolvane.h"
#include "mapeditor/frmmapeditor.h"
#include "mapeditor/frmspritechange.h"
#include "platform/audio.h"
#include "platform/eventpump.h"
#include "platform/paths.h"
#include "gameclient.h"
#include "scriptedserver.h"
#include "testfolder.h"
#include "world/display.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Ends the name and every field with FieldSeparator, so Message("checkformap", {"3", "5"}) gives
// "checkformap", "3" and "5", each followed by a separator; an empty list gives the name and one
// separator.
QString Message(const QString& name, const QStringList& fields) {
  QString text = name + FieldSeparator;
  for (const QString& f : fields) {
    text += f + FieldSeparator;
  }
  return text;
}

// Concatenates `times` copies of `block`; a count of zero or less gives an empty list.
QStringList Repeat(const QStringList& block, int times) {
  QStringList all;
  for (int i = 0; i < times; ++i) {
    all += block;
  }
  return all;
}

// A map of 3 x 2 tiles: every tile's 26 fields, the given one changed for the tile at (x, y).
QStringList MapFields(int mapNum, const QString& music, int revision = 1, const QStringList& special = {},
                      int sx = -1, int sy = -1) {
  // Thirteen header fields come first: map number, name and revision, with the music name at index
  // 8. The tiles start at index 13, which is why a tile field is addressed as 13 plus its index
  // within the tile.
  QStringList f = {QString::number(mapNum), "Pradera", QString::number(revision), "1", "0", "0", "0", "0", music,
                   "0", "0", "0", "0"};
  // Index 17 of this block is the field the bad-message test overwrites as the first tile's ground
  // tileset.
  const QStringList plain = {"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "", "", "",
                             "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
  // Row by row with x fastest, giving six tiles for the fixture's MaxMapX 2 and MaxMapY 1. The
  // default sx and sy of -1 match no tile, so every tile is plain. The total with the 15 trailing
  // fields is 13 + 6 * 26 + 15 = 184.
  for (int y = 0; y <= 1; ++y) {
    for (int x = 0; x <= 2; ++x) {
      f += (x == sx && y == sy) ? special : plain;
    }
  }
  f += Repeat({"0"}, 15);
  return f;
}

// A spawn tile (type 20) with its slot count in Param2.
QStringList SpawnTile(int count) {
  // Field 9 is the type 20 and field 11 the slot count. The spawn-list tests expect slots up to
  // this count to be filled and slots above it to be left alone.
  return {"1", "0", "0", "0", "0", "0", "0", "0", "0", "20", "4", QString::number(count), "0", "", "", "",
          "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
}

// Stands in for the music device: it records every path opened, always reports success, and
// reports stopped exactly when `playing` is false. The tests can then read what was played and
// whether it still plays.
class FakeMusic : public platform::MusicPlayer {
 public:
  void closeAll() override { playing = false; }
  bool openSequence(const QString& path) override {
    opened << path;
    return true;
  }
  void playMusic() override { playing = true; }
  bool musicStopped() override { return !playing; }
  void playMusicFromStart() override { playing = true; }
  QStringList opened;
  bool playing = false;
};

class MapTransfer : public ::testing::Test {
 protected:
  // Settings are written before ConnectToServer so the client finds the scripted server. The
  // limits are stored before RecreateTables so the tables get these sizes: MaxMaps 5 makes map 6
  // out of range, MaxMapX 2 and MaxMapY 1 match MapFields' 3 x 2 tiles, and MaxMapItems 2 matches
  // the ten-field item lists. Player 1 is the own player, on map 3.
  void SetUp() override {
    folder.addGameData();
    platform::SetMusicDevice(&music);
    CurrentMusic.clear();  // an earlier test's tune would count as already playing
    server.writeClientSettings();
    InitConnectionSettings();
    ASSERT_TRUE(ConnectToServer());
    ASSERT_TRUE(server.waitForClient());
    GameLimits l;
    l.MaxPlayers = 4;
    l.MaxItems = 10;
    l.MaxNpcs = 5;
    l.MaxShops = l.MaxSpells = l.MaxQuests = l.MaxSkills = 1;
    l.MaxMaps = 5;
    l.MaxMapItems = 2;
    l.MaxMapX = 2;
    l.MaxMapY = 1;
    StoreLimits(l);
    RecreateTables();
    LocalPlayerIndex = 1;
    HighPlayerIndex = 3;
    SetPlayerMap(1, 3);
  }

  // `music` is a fixture member that dies with the fixture, so the device pointer is cleared
  // first.
  void TearDown() override { platform::SetMusicDevice(nullptr); }

  // The fields of the server's last message, once it has one more than `before`.
  QStringList AnswerAfter(qsizetype before) {
    // The wait fails the test on a timeout but does not stop it, so the last message already held
    // is still read.
    EXPECT_TRUE(server.waitForMessages(before + 1));
    return server.fields(server.messages().size() - 1);
  }

  TestFolder folder;
  GameClient client;
  ScriptedServer server;
  FakeMusic music;
};

// Players 2 and 3 are also put on map 3 to see that the check moves every player but the own one
// to map 0 and clears the door states. The answers trace the cached revision: nothing cached gives
// "yes", and with revision 5 cached, 5 gives "no" and 6 gives "yes".
TEST_F(MapTransfer, CheckForMapAnswersFromTheCacheFileAndTheRevisionInMemory) {
  SetPlayerMap(2, 3);
  SetPlayerMap(3, 3);
  DoorStates(1, 1) = 1;
  HandleServerMessage(Message("checkformap", {"3", "5"}));
  EXPECT_EQ(AnswerAfter(0), (QStringList{"needmap", "yes", ""}));  // nothing cached
  EXPECT_EQ(GetPlayerMap(1), 3);
  EXPECT_EQ(GetPlayerMap(2), 0);
  EXPECT_EQ(GetPlayerMap(3), 0);
  EXPECT_EQ(DoorStates(1, 1), 0);

  HandleServerMessage(Message("mapdata", MapFields(3, "Town.mid", 5)));
  // "mapdata" alone writes the cache file; no "mapdone" is needed before the next check answers
  // "no".
  EXPECT_TRUE(FileExists(MapCacheFileName(3)));
  EXPECT_EQ(MapRecords(3).Name.trimmed(), QStringLiteral("Pradera"));
  HandleServerMessage(Message("checkformap", {"3", "5"}));
  EXPECT_EQ(AnswerAfter(1), (QStringList{"needmap", "no", ""}));
  HandleServerMessage(Message("checkformap", {"3", "6"}));
  EXPECT_EQ(AnswerAfter(2), (QStringList{"needmap", "yes", ""}));

  // The file deleted while the program runs: the record in memory alone does not count.
  QFile::remove(platform::ResolvePath(MapCacheFileName(3)));
  // Memory still holds revision 5, yet the answer is "yes" because the file is gone.
  HandleServerMessage(Message("checkformap", {"3", "5"}));
  EXPECT_EQ(AnswerAfter(3), (QStringList{"needmap", "yes", ""}));
}

TEST_F(MapTransfer, TheWholeRoadAgainstTheServer) {
  // The server answers "needmap yes" with the whole transfer in one send, so the client must split
  // several frames from one read. The frames are a map whose tile (2, 0) is a spawn tile of 3
  // slots, two items of five fields, and fifteen NPCs of four fields with NPC 1 being number 2
  // facing 3. They end with the spawn list for tile (2, 0), every slot number 5, and then
  // "mapdone".
  server.setScript([this](const QStringList& f) {
    if (f[0] == u"needmap" && f[1] == u"yes") {
      QStringList items = {"4", "1", "0", "2", "1", "0", "0", "0", "0", "0"};
      QStringList npcs = Repeat({"0", "0", "0", "0"}, 15);
      npcs[0] = "2";
      npcs[1] = "1";
      npcs[3] = "3";
      QStringList spawn = {"2", "0"};
      for (int s = 1; s <= 25; ++s) {
        spawn += QStringList{"5", "1", "0", "1"};
      }
      server.send(ScriptedServer::Frame("mapdata", MapFields(3, " Town.mid ", 2, SpawnTile(3), 2, 0)) +
                  ScriptedServer::Frame("mapitemdata", items) + ScriptedServer::Frame("mapnpcdata", npcs) +
                  ScriptedServer::Frame("mapattributenpcdata", spawn) + ScriptedServer::Frame("mapdone"));
    }
  });
  // Both flags are set so the test can see "mapdone" clear them; the wait below ends on
  // IsMapLoading, for up to 3000 ms.
  IsMapLoading = true;
  MovementLocked = true;
  AttributeNpcs(4, 2, 0).Num = 9;  // above the tile's count: kept
  server.sendMessage("checkformap", {"3", "2"});
  ASSERT_TRUE(platform::WaitUntil([] { return !IsMapLoading; }, 3000));
  EXPECT_EQ(server.fields(0), (QStringList{"needmap", "yes", ""}));
  EXPECT_FALSE(MovementLocked);
  EXPECT_EQ(MapItems(1).Num, 4);
  EXPECT_EQ(MapItems(1).X, 2);
  EXPECT_EQ(MapNpcs(1).Num, 2);
  EXPECT_EQ(MapNpcs(1).Dir, 3);
  EXPECT_EQ(MapNpcs(1).HP, 0);
  // Slots 1 to 3 are within the tile's count of 3 and get 5, while slot 4 keeps its 9.
  EXPECT_EQ(AttributeNpcs(3, 2, 0).Num, 5);
  EXPECT_EQ(AttributeNpcs(4, 2, 0).Num, 9);
  EXPECT_TRUE(FileExists(MapCacheFileName(3)));
  ASSERT_FALSE(music.opened.isEmpty());
  EXPECT_TRUE(music.opened.last().endsWith(QStringLiteral("Town.mid")));  // trimmed, then played

  // The same revision cached: "no", and nothing else is sent.
  server.setScript({});
  HandleServerMessage(Message("checkformap", {"3", "2"}));
  EXPECT_EQ(AnswerAfter(1), (QStringList{"needmap", "no", ""}));
  // Gives a stray reply time to arrive before counting; the two messages are the earlier "yes" and
  // this "no".
  platform::WaitFor(50);
  EXPECT_EQ(server.messages().size(), 2);
}

// The first "mapdone" plays Town.mid, and a record naming "None" stops it at the next "mapdone".
// The staged item list is set by hand, committed, and the live copy zeroed. A second "mapdone" is
// expected to commit 7 again, so committing does not empty the staged list.
TEST_F(MapTransfer, NoneStopsTheMusicAndTwoMapDonesCommitTheSameLists) {
  HandleServerMessage(Message("mapdata", MapFields(3, "Town.mid")));
  HandleServerMessage(Message("mapdone", {}));
  EXPECT_TRUE(music.playing);
  HandleServerMessage(Message("mapdata", MapFields(3, "None")));
  IncomingMapItems(2).Num = 7;
  HandleServerMessage(Message("mapdone", {}));
  EXPECT_FALSE(music.playing);
  MapItems(2).Num = 0;
  HandleServerMessage(Message("mapdone", {}));
  EXPECT_EQ(MapItems(2).Num, 7);
}

TEST_F(MapTransfer, AnNpcKeepsAnyFacingByteItArrivesWith) {
  // Tile (1, 1) becomes a spawn tile of two slots, and every slot in the list is number 3 facing
  // 7.
  HandleServerMessage(Message("mapdata", MapFields(3, "None", 1, SpawnTile(2), 1, 1)));
  QStringList npcs = Repeat({"0", "0", "0", "0"}, 15);
  npcs.replace(0, "1");
  npcs.replace(3, "4");
  npcs.replace(4, "2");
  // NPC 2 faces 255, the top of a byte, and keeps it; 256 is refused in the bad-message test.
  npcs.replace(7, "255");
  QStringList spawn = QStringList{"1", "1"} + Repeat({"3", "2", "1", "7"}, 25);
  HandleServerMessage(Message("mapnpcdata", npcs));
  HandleServerMessage(Message("mapattributenpcdata", spawn));
  HandleServerMessage(Message("mapdone", {}));
  EXPECT_EQ(MapNpcs(1).Num, 1);
  EXPECT_EQ(MapNpcs(1).Dir, 4);
  EXPECT_EQ(MapNpcs(2).Num, 2);
  EXPECT_EQ(MapNpcs(2).Dir, 255);
  EXPECT_EQ(AttributeNpcs(2, 1, 1).Num, 3);
  EXPECT_EQ(AttributeNpcs(2, 1, 1).Dir, 7);
}

// A list that the client refuses leaves the new map without items or NPCs, not with those of the map before.
TEST_F(MapTransfer, ARefusedListLeavesTheNewMapEmptyRatherThanWithTheLastMapsList) {
  // Each item is five fields with X fourth, so the first item is number 4 at X 2 and the second is
  // number 5. itemOffTheMap puts X at 3, past MaxMapX 2; items.mid(1) is nine fields; NPC number 6
  // is past MaxNpcs 5; npcsShort has 59 of the 60 fields.
  const QStringList items = {"4", "1", "0", "2", "1", "5", "1", "0", "0", "0"};
  const QStringList npcs = QStringList{"2", "1", "0", "3"} + Repeat({"0", "0", "0", "0"}, 14);
  QStringList itemOffTheMap = items;
  itemOffTheMap.replace(3, "3");
  QStringList npcOfNoNpc = npcs;
  npcOfNoNpc.replace(0, "6");
  QStringList npcsShort = npcs;
  npcsShort.removeLast();
  const struct {
    const char* what;
    QString items;
    QString npcs;
    bool itemsKept;
    bool npcsKept;
  } cases[] = {
      {"both lists good", Message("mapitemdata", items), Message("mapnpcdata", npcs), true, true},
      {"an item off the map", Message("mapitemdata", itemOffTheMap), Message("mapnpcdata", npcs), false, true},
      {"items a field short", Message("mapitemdata", items.mid(1)), Message("mapnpcdata", npcs), false, true},
      {"an npc of no npc", Message("mapitemdata", items), Message("mapnpcdata", npcOfNoNpc), true, false},
      {"npcs a field short", Message("mapitemdata", items), Message("mapnpcdata", npcsShort), true, false},
  };
  HandleServerMessage(Message("mapdata", MapFields(3, "None")));
  for (const auto& c : cases) {
    // The map before: its lists received and committed.
    HandleServerMessage(Message("mapitemdata", items));
    HandleServerMessage(Message("mapnpcdata", npcs));
    HandleServerMessage(Message("mapdone", {}));
    ASSERT_EQ(MapItems(1).Num, 4);
    ASSERT_EQ(MapNpcs(1).Num, 2);
    // The new map's transfer.
    HandleServerMessage(Message("checkformap", {"3", "1"}));
    HandleServerMessage(c.items);
    HandleServerMessage(c.npcs);
    HandleServerMessage(Message("mapdone", {}));
    EXPECT_EQ(MapItems(1).Num, c.itemsKept ? 4 : 0) << c.what;
    EXPECT_EQ(MapItems(2).Num, c.itemsKept ? 5 : 0) << c.what;
    EXPECT_EQ(MapNpcs(1).Num, c.npcsKept ? 2 : 0) << c.what;
    EXPECT_EQ(MapNpcs(1).Dir, c.npcsKept ? 3 : 0) << c.what;
  }
}

// Map 4 is not the own player's map 3, yet the record still ends editing and brings the game
// window back.
TEST_F(MapTransfer, AMapRecordClosesTheOpenEditor) {
  EditingMap = true;
  frmMapEditor::get().show();
  HandleServerMessage(Message("mapdata", MapFields(4, "None")));
  EXPECT_FALSE(EditingMap);
  EXPECT_FALSE(frmMapEditor::get().isVisible());
  EXPECT_TRUE(frmSolvane::get().isVisible());
}

// A good record of revision 4 is cached first, and marker values are set in the live items and
// door states. Every bad case must leave these values, the cache and the staged lists as they
// were.
TEST_F(MapTransfer, BadMessagesAreRefusedWholeAndNothingIsStoredOrCached) {
  HandleServerMessage(Message("mapdata", MapFields(3, "Town.mid", 4)));
  MapItems(1).Num = 3;
  DoorStates(2, 1) = 0;
  QStringList wideTileset = MapFields(3, "X", 9);
  // 13 header fields plus index 17 of the first tile; 11 is one past the highest tileset this case
  // allows.
  wideTileset[13 + 17] = "11";  // the first tile's ground tileset
  QStringList shortMap = MapFields(3, "X", 9);
  shortMap.removeLast();
  const struct {
    const char* what;
    QString message;
  } cases[] = {
      {"map number 0", Message("mapdata", MapFields(0, "X", 9))},
      {"map number above MaxMaps", Message("mapdata", MapFields(6, "X", 9))},
      {"a field short", Message("mapdata", shortMap)},
      {"a field too many", Message("mapdata", MapFields(3, "X", 9) << "0")},
      {"tileset above 10", Message("mapdata", wideTileset)},
      {"spawn item slot 0", Message("spawnitem", {"0", "1", "1", "0", "1", "1"})},
      {"spawn item of no item", Message("spawnitem", {"1", "11", "1", "0", "1", "1"})},
      {"spawn item off the map", Message("spawnitem", {"1", "1", "1", "0", "3", "0"})},
      {"map items short", Message("mapitemdata", {"1", "1", "1", "0", "0"})},
      {"map npc of no npc", Message("mapnpcdata", Repeat({"6", "0", "0", "0"}, 15))},
      {"map npc facing no byte", Message("mapnpcdata", Repeat({"1", "0", "0", "256"}, 15))},
      {"spawn tile off the map", Message("mapattributenpcdata", QStringList{"3", "0"} + Repeat({"1", "0", "0", "0"}, 25))},
      {"door off the map", Message("mapkey", {"3", "1", "1"})},
      {"door state no byte", Message("mapkey", {"2", "1", "256"})},
      {"check for map 0", Message("checkformap", {"0", "1"})},
  };
  for (const auto& c : cases) {
    HandleServerMessage(c.message);
    EXPECT_EQ(MapRecords(3).Revision, 4) << c.what;
    EXPECT_EQ(GetCachedMapRevision(3), 4) << c.what;
    EXPECT_EQ(MapItems(1).Num, 3) << c.what;
    EXPECT_EQ(IncomingMapItems(1).Num, 0) << c.what;
    EXPECT_EQ(IncomingMapNpcs(1).Num, 0) << c.what;
    EXPECT_EQ(DoorStates(2, 1), 0) << c.what;
  }
  // Clearing the revision in memory and reloading from the file shows that no refused "mapdata"
  // reached the cache.
  MapRecords(3).Revision = 0;
  LoadMapFromCache(3);
  EXPECT_EQ(MapRecords(3).Revision, 4);  // the file holds the last good record
  // Gives a reply time to arrive; the "checkformap" for map 0 must be refused before any "needmap"
  // is sent.
  platform::WaitFor(30);
  EXPECT_TRUE(server.messages().isEmpty());  // not even a "needmap" for map 0
}

}  // namespace
