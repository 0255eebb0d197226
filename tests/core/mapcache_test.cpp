/*
 * Checks the binary map cache: the byte layout that SaveMapToCache writes for a map record, that
 * LoadMapFromCache and LoadAllMapsFromCache restore it, and that damaged or mismatched files are
 * dropped and deleted. Before each test the MapCache fixture installs a 3 by 2 grid of 5 maps
 * through Apply, because the record size and grid header follow the stored limits. Tests that
 * change limits call Apply, or StoreLimits and RecreateTables, themselves. ReadI32 and PutI32 read
 * and patch little-endian 32-bit numbers at byte offsets, so tests can check or damage single
 * fields.
 */
#include "core/mapcache.h"

#include "core/helpers.h"
#include "core/tables.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// 3 columns x 2 rows, 5 maps.
GameLimits SmallGrid() {
  // MaxMapX and MaxMapY are last indexes, so 2 and 1 give 3 columns and 2 rows; every other table
  // is kept small but nonempty.
  GameLimits l;
  l.GameTitle = QStringLiteral("Mundo");
  l.MaxPlayers = 4;
  l.MaxItems = 4;
  l.MaxNpcs = 4;
  l.MaxShops = 1;
  l.MaxSpells = 1;
  l.MaxMaps = 5;
  l.MaxMapItems = 4;
  l.MaxMapX = 2;
  l.MaxMapY = 1;
  l.MaxEmoticons = 0;
  l.MaxQuests = 1;
  l.MaxSkills = 1;
  return l;
}

// Where the first tile starts: name 40, revision 4, moral 1, the four neighbours 16, MusicFile
// length 2 with no characters, BootMap 4, BootX 1, BootY 1, spare 4, Indoors 1, then the 18-byte
// grid header, which gives byte 92.
constexpr qsizetype kTileStart = 40 + 4 + 1 + 16 + 2 + 4 + 1 + 1 + 4 + 1 + 18;  // with an empty MusicFile
// The grid header starts at byte 74. It holds a 2-byte dimension count, then a 4-byte count and a
// 4-byte lower bound for each of the two dimensions.
constexpr qsizetype kGridHeaderStart = kTileStart - 18;

// Assembles the four bytes from the lowest address up, so the file is read as little-endian; the
// caller must keep at + 3 inside the array.
std::int32_t ReadI32(const QByteArray& b, qsizetype at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    v |= std::uint32_t{static_cast<unsigned char>(b[at + i])} << (8 * i);
  }
  return static_cast<std::int32_t>(v);
}

// Writes the four bytes of value lowest first, mirroring ReadI32, so a test can change one number
// in place.
void PutI32(QByteArray& b, qsizetype at, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) {
    b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
  }
}

class MapCache : public ::testing::Test {
 protected:
  // Each test gets its own TestFolder and the small limits, and the recreated tables start every
  // record empty.
  void SetUp() override {
    folder_ = std::make_unique<TestFolder>();
    Apply(SmallGrid());
  }
  void TearDown() override { folder_.reset(); }

  // Stores the limits and resizes every table to them; the cache's record size and grid header
  // follow whatever was applied last.
  static void Apply(const GameLimits& l) {
    ASSERT_TRUE(LimitsAreUsable(l));
    StoreLimits(l);
    RecreateTables();
  }

  // A map as "maxinfo" leaves it: every field default, an empty grid of the current size.
  static Map FreshMap() {
    Map m;
    // The bounds are inclusive, 0 to MaxMapX by 0 to MaxMapY, matching the 3 by 2 grid that the
    // file describes.
    m.Tiles.recreate(0, MaxMapX, 0, MaxMapY);
    return m;
  }

  // A map with every field set to a value of its own, texts with characters beyond ASCII.
  static Map FullMap() {
    Map m = FreshMap();
    m.Name = QStringLiteral("Mañana en el €uro");
    m.Revision = -123456789;
    m.Moral = MAP_MORAL_SAFE;
    m.Up = 2;
    m.Down = 3;
    m.Left = -4;
    m.Right = 0x7FFFFFFF;
    m.MusicFile = QStringLiteral("Canción.mid");
    m.BootMap = 4;
    m.BootX = 200;
    m.BootY = 255;
    m.Indoors = 1;
    // k numbers the tiles 1 to 6 row by row, with the column varying fastest, so each tile's
    // fields differ from every other tile's; tile (2, 1) gets k = 6 and Text1 "Señal 6 €".
    int k = 1;
    for (std::int32_t y = 0; y <= MaxMapY; ++y) {
      for (std::int32_t x = 0; x <= MaxMapX; ++x) {
        Tile& t = m.Tiles(x, y);
        t.Ground = k * 100 + 1;
        t.Mask = k * 100 + 2;
        t.Anim = k * 100 + 3;
        t.Mask2 = k * 100 + 4;
        t.M2Anim = k * 100 + 5;
        t.Fringe = k * 100 + 6;
        t.FAnim = k * 100 + 7;
        t.Fringe2 = k * 100 + 8;
        t.F2Anim = -(k * 100 + 9);
        t.Type = static_cast<Byte>(k + 10);
        t.Param1 = k;
        t.Param2 = -k;
        t.Param3 = k * 1000000;
        t.Text1 = QStringLiteral("Señal %1 €").arg(k);
        // Even tiles leave Text2 empty, so both empty and nonempty texts pass through the cache.
        t.Text2 = k % 2 == 0 ? QString() : QStringLiteral("línea dos");
        t.Text3 = QStringLiteral("sonido%1.wav").arg(k);
        t.Light = k * 7;
        t.GroundSet = static_cast<Byte>(k % 11);
        t.MaskSet = 1;
        t.AnimSet = 2;
        t.Mask2Set = 3;
        t.M2AnimSet = 4;
        t.FringeSet = 5;
        t.FAnimSet = 6;
        t.Fringe2Set = 7;
        t.F2AnimSet = 10;
        ++k;
      }
    }
    // i * 3 - 20 runs from -17 to 25, so the NPC numbers include both negative and positive
    // values.
    for (int i = 1; i <= kMapNpcSlots; ++i) {
      m.NpcNums(i) = i * 3 - 20;
    }
    return m;
  }

  // These helpers spell the folder "Maps"; tests that need another spelling go through folder_
  // directly.
  QString CacheFile(int n) const { return folder_->file(QStringLiteral("Maps/map%1.dat").arg(n)); }
  bool CacheFileExists(int n) const { return QFileInfo(CacheFile(n)).isFile(); }
  QByteArray ReadCache(int n) const { return folder_->read(QStringLiteral("Maps/map%1.dat").arg(n)); }
  void WriteCache(int n, const QByteArray& bytes) const {
    folder_->write(QStringLiteral("Maps/map%1.dat").arg(n), bytes);
  }

  std::unique_ptr<TestFolder> folder_;
};

TEST_F(MapCache, AMapWithEmptyTextsTakesTheDocumentedNumberOfBytes) {
  // For the 3 by 2 grid: 92 bytes before the tiles, 6 tiles of 68 bytes with empty texts, and 15
  // NPC numbers of 4 bytes, so 92 + 408 + 60 = 560.
  EXPECT_EQ(MinimalCacheRecordBytes(), 40 + 4 + 1 + 16 + 2 + 4 + 1 + 1 + 4 + 1 + 18 + 68 * 3 * 2 + 60);
  SaveMapToCache(1);
  const QByteArray bytes = ReadCache(1);
  EXPECT_EQ(bytes.size(), 40 + 4 + 1 + 16 + 2 + 4 + 1 + 1 + 4 + 1 + 18 + 68 * (2 + 1) * (1 + 1) + 60);
  EXPECT_EQ(bytes.size(), 560);
  EXPECT_EQ(bytes.left(40), QByteArray(40, ' '));  // the name, 40 blanks
}

TEST_F(MapCache, TheFileHoldsEveryFieldAtItsPlace) {
  Map& m = MapRecords(2);
  m.Name = QStringLiteral("ñ");
  m.Revision = 0x01020304;
  m.Moral = 2;
  m.Up = 5;
  m.Down = 6;
  m.Left = 7;
  m.Right = -1;
  m.BootMap = 9;
  m.BootX = 10;
  m.BootY = 11;
  m.Indoors = 1;
  m.Tiles(1, 0).Ground = 0x11223344;
  m.Tiles(0, 1).Type = TILE_TYPE_SIGN;
  m.Tiles(2, 1).F2AnimSet = 10;
  m.NpcNums(1) = 42;
  m.NpcNums(15) = -42;
  SaveMapToCache(2);
  const QByteArray b = ReadCache(2);
  ASSERT_EQ(b.size(), 560);

  EXPECT_EQ(static_cast<unsigned char>(b[0]), 0xF1);  // Windows-1252
  // The rest of the 40-byte name is blank padding.
  EXPECT_EQ(b.mid(1, 39), QByteArray(39, ' '));
  // Revision 0x01020304 is stored lowest byte first.
  EXPECT_EQ(b.mid(40, 4), QByteArray("\x04\x03\x02\x01", 4));
  EXPECT_EQ(b[44], 2);                                 // Moral
  EXPECT_EQ(ReadI32(b, 45), 5);
  EXPECT_EQ(ReadI32(b, 49), 6);
  EXPECT_EQ(ReadI32(b, 53), 7);
  // Right = -1 appears in two's complement as four 0xFF bytes.
  EXPECT_EQ(b.mid(57, 4), QByteArray("\xFF\xFF\xFF\xFF", 4));
  EXPECT_EQ(b.mid(61, 2), QByteArray("\x00\x00", 2));  // MusicFile, empty
  EXPECT_EQ(ReadI32(b, 63), 9);                        // BootMap
  EXPECT_EQ(b[67], 10);
  EXPECT_EQ(b[68], 11);
  EXPECT_EQ(ReadI32(b, 69), 0);  // Spare
  EXPECT_EQ(b[73], 1);           // Indoors
  // Grid header: 2 dimensions, columns (3, from 0), then rows (2, from 0).
  ASSERT_EQ(kGridHeaderStart, 74);
  EXPECT_EQ(b.mid(74, 18), QByteArray("\x02\x00"
                                      "\x03\x00\x00\x00\x00\x00\x00\x00"
                                      "\x02\x00\x00\x00\x00\x00\x00\x00",
                                      18));
  // Tiles, the column varying fastest: (1, 0) is the second tile, (0, 1) the fourth.
  EXPECT_EQ(ReadI32(b, kTileStart + 68 * 1), 0x11223344);
  // Tile (0, 1) has index 3, and Type comes right after the nine 4-byte graphics numbers, at byte
  // 36 of its tile.
  EXPECT_EQ(b[kTileStart + 68 * 3 + 36], TILE_TYPE_SIGN);
  // Tile (2, 1) is the sixth and last tile; F2AnimSet is its final byte, 67.
  EXPECT_EQ(b[kTileStart + 68 * 5 + 67], 10);
  // The NPC numbers fill the last 60 bytes, 4 bytes each, with NpcNums(1) first and NpcNums(15) in
  // the final four.
  EXPECT_EQ(ReadI32(b, 560 - 60), 42);
  EXPECT_EQ(ReadI32(b, 560 - 4), -42);
}

// Every field of a tile with a value of its own, each found at its offset in the tile's 68 bytes (texts empty):
// encoding and decoding share one description, so only the file's bytes show a field out of its place.
TEST_F(MapCache, EveryFieldOfATileHasItsPlace) {
  Tile& t = MapRecords(2).Tiles(0, 0);
  std::int32_t* const numbers[] = {&t.Ground, &t.Mask,   &t.Anim,   &t.Mask2, &t.M2Anim, &t.Fringe, &t.FAnim,
                                   &t.Fringe2, &t.F2Anim, &t.Param1, &t.Param2, &t.Param3, &t.Light};
  // The offsets follow the tile layout: nine graphics numbers at 0 to 32, Type at 36, Param1 to
  // Param3 at 37, 41 and 45, three 2-byte text lengths at 49, 51 and 53, Light at 55, and nine set
  // bytes at 59 to 67, 68 bytes in all.
  const qsizetype numberAt[] = {0, 4, 8, 12, 16, 20, 24, 28, 32, 37, 41, 45, 55};
  Byte* const bytes[] = {&t.Type,     &t.GroundSet, &t.MaskSet,    &t.AnimSet,   &t.Mask2Set,
                         &t.M2AnimSet, &t.FringeSet, &t.FAnimSet, &t.Fringe2Set, &t.F2AnimSet};
  const qsizetype byteAt[] = {36, 59, 60, 61, 62, 63, 64, 65, 66, 67};
  // Each number gets a distinct value with all four bytes alike, so reading at a wrong offset
  // mixes bytes of two fields and fails.
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    *numbers[i] = 0x01010101 * static_cast<std::int32_t>(i + 1);
  }
  for (std::size_t i = 0; i < std::size(bytes); ++i) {
    *bytes[i] = static_cast<Byte>(0x40 + i);
  }
  SaveMapToCache(2);
  const QByteArray b = ReadCache(2);
  ASSERT_EQ(b.size(), 560);
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    EXPECT_EQ(ReadI32(b, kTileStart + numberAt[i]), 0x01010101 * static_cast<std::int32_t>(i + 1)) << i;
  }
  for (std::size_t i = 0; i < std::size(bytes); ++i) {
    EXPECT_EQ(static_cast<unsigned char>(b[kTileStart + byteAt[i]]), 0x40 + i) << i;
  }
  for (const qsizetype text : {49, 51, 53}) {  // Text1..3, each an empty length
    EXPECT_EQ(b.mid(kTileStart + text, 2), QByteArray("\x00\x00", 2)) << text;
  }
}

TEST_F(MapCache, SavingAndLoadingGivesTheSameRecordWithTextsBeyondAscii) {
  const Map full = FullMap();
  MapRecords(3) = full;
  SaveMapToCache(3);

  const QByteArray bytes = ReadCache(3);
  EXPECT_TRUE(bytes.contains(QByteArray("Se\xF1" "al 1 \x80")));  // ñ and € as single Windows-1252 bytes
  // The music file name is written as a 2-byte length, 11, followed by its Windows-1252 bytes.
  EXPECT_TRUE(bytes.contains(QByteArray("\x0B\x00" "Canci\xF3n.mid", 13)));

  // Recreating the tables empties map 3 in memory, so the load below must bring back every field
  // from the file.
  RecreateTables();
  EXPECT_EQ(MapRecords(3), FreshMap());
  LoadMapFromCache(3);
  EXPECT_EQ(MapRecords(3), full);
  EXPECT_EQ(MapRecords(3).Name.trimmed(), QStringLiteral("Mañana en el €uro"));
  EXPECT_EQ(MapRecords(3).Tiles(2, 1).Text1, QStringLiteral("Señal 6 €"));
  EXPECT_EQ(GetCachedMapRevision(3), -123456789);
  EXPECT_EQ(MapRecords(2), FreshMap());  // other maps untouched
}

// A load overwrites every field, including those the file holds at their defaults.
TEST_F(MapCache, LoadingReplacesTheWholeRecord) {
  SaveMapToCache(1);  // an empty map on disk
  MapRecords(1) = FullMap();
  LoadMapFromCache(1);
  EXPECT_EQ(MapRecords(1), FreshMap());
}

// With no file, the record in memory is kept and no file is created.
TEST_F(MapCache, WithoutAFileLoadingChangesNothing) {
  MapRecords(1).Revision = 8;
  MapRecords(1).Tiles(1, 1).Ground = 3;
  LoadMapFromCache(1);
  EXPECT_EQ(MapRecords(1).Revision, 8);
  EXPECT_EQ(MapRecords(1).Tiles(1, 1).Ground, 3);
  EXPECT_FALSE(CacheFileExists(1));
}

TEST_F(MapCache, ASaveWithShorterTextsReadsBackAsTheNewRecord) {
  Map longer = FullMap();
  // Long texts make the first save larger than the second, so any leftover tail would show as a
  // larger size.
  longer.MusicFile = QString(300, u'm');
  longer.Tiles(0, 0).Text2 = QString(500, u'x');
  MapRecords(1) = longer;
  SaveMapToCache(1);
  const qsizetype longSize = ReadCache(1).size();

  const Map shorter = FullMap();
  MapRecords(1) = shorter;
  SaveMapToCache(1);
  EXPECT_LT(ReadCache(1).size(), longSize);  // replaced whole: no tail of the longer copy stays behind
  RecreateTables();
  LoadMapFromCache(1);
  EXPECT_EQ(MapRecords(1), shorter);
}

TEST_F(MapCache, TheTailOfAnOlderLongerCopyIsIgnored) {
  // What an older writer left behind: the new record over the start of a longer old copy.
  Map longer = FullMap();
  longer.Revision = 1;
  longer.Tiles(1, 1).Text3 = QString(400, u'z');
  QByteArray file = EncodeMapRecord(longer);
  const Map shorter = FullMap();
  const QByteArray record = EncodeMapRecord(shorter);
  ASSERT_LT(record.size(), file.size());
  // Overwrites the start of the longer encoding with the shorter record and leaves the old tail
  // after it.
  file.replace(0, record.size(), record);
  WriteCache(4, file);

  LoadMapFromCache(4);
  // Decoding stops at the end of the record and the file is kept, so trailing bytes are not
  // counted as damage.
  EXPECT_EQ(MapRecords(4), shorter);
  EXPECT_TRUE(CacheFileExists(4));
}

// Text lengths take 2 bytes, so a 70000-character text is cut to 0xFFFF characters, and the file
// grows by 65535 bytes over the empty map's 560.
TEST_F(MapCache, ATextLongerThanTheLengthCanCountIsCut) {
  MapRecords(1).Tiles(0, 0).Text1 = QString(70000, u'a');
  SaveMapToCache(1);
  EXPECT_EQ(ReadCache(1).size(), 560 + 0xFFFF);
  RecreateTables();
  LoadMapFromCache(1);
  EXPECT_EQ(MapRecords(1).Tiles(0, 0).Text1, QString(0xFFFF, u'a'));
}

TEST_F(MapCache, DamagedFilesAreTreatedAsAbsentAndDeleted) {
  Map withTexts = FullMap();  // texts in every tile, so truncations past the minimal size are caught too
  const QByteArray good = EncodeMapRecord(withTexts);
  ASSERT_GT(good.size(), 700);
  // These are offsets into FullMap's encoding: the MusicFile length follows the name, revision,
  // moral and the four neighbours, at 61; with its 11 characters the grid header starts at 85.
  const qsizetype musicLength = 40 + 4 + 1 + 16;
  const qsizetype header = musicLength + 2 + 11 + 4 + 1 + 1 + 4 + 1;  // after "Canción.mid"
  ASSERT_EQ(good.mid(header, 2), QByteArray("\x02\x00", 2));

  // Returns a copy of the good bytes with one change applied, so every case starts from the same
  // file.
  const auto changed = [&](const std::function<void(QByteArray&)>& change) {
    QByteArray b = good;
    change(b);
    return b;
  };
  // Each case either cuts the file short inside some field or alters one length or grid-header
  // field. Relative to header, the dimension count is at 0, the column count and lower bound at 2
  // and 6, and the row count and lower bound at 10 and 14. Setting the high byte of the count to 1
  // gives 0x0102, which is the 258 case.
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty file", QByteArray()},
      {"one byte", good.left(1)},
      {"inside the name", good.left(20)},
      {"inside the music file name", good.left(musicLength + 5)},
      {"inside the grid header", good.left(header + 9)},
      {"right after the grid header", good.left(header + 18)},
      {"inside the first tile's texts", good.left(header + 18 + 60)},
      {"inside the last tile", good.left(good.size() - 70)},
      {"inside the NPC numbers", good.left(good.size() - 30)},
      {"one byte short", good.left(good.size() - 1)},
      {"dimension count 1", changed([&](QByteArray& b) { b[header] = 1; })},
      {"dimension count 3", changed([&](QByteArray& b) { b[header] = 3; })},
      {"dimension count 258", changed([&](QByteArray& b) { b[header + 1] = 1; })},
      {"columns 2", changed([&](QByteArray& b) { PutI32(b, header + 2, 2); })},
      {"columns 4", changed([&](QByteArray& b) { PutI32(b, header + 2, 4); })},
      {"columns from 1", changed([&](QByteArray& b) { PutI32(b, header + 6, 1); })},
      {"rows 1", changed([&](QByteArray& b) { PutI32(b, header + 10, 1); })},
      {"rows 3", changed([&](QByteArray& b) { PutI32(b, header + 10, 3); })},
      {"rows from -1", changed([&](QByteArray& b) { PutI32(b, header + 14, -1); })},
      {"rows and columns swapped",
       changed([&](QByteArray& b) {
         PutI32(b, header + 2, 2);
         PutI32(b, header + 10, 3);
       })},
      {"negative count", changed([&](QByteArray& b) { PutI32(b, header + 2, -3); })},
      {"music file length past the end",
       changed([&](QByteArray& b) {
         // A length of 0xFFFF reaches past the end of the file.
         b[musicLength] = '\xFF';
         b[musicLength + 1] = '\xFF';
       })},
      {"last tile's text length past the end", [&] {
         // The empty map's last tile: its Text3 length is at the end - 60 - 9 - 4 - 2.
         Map empty = FreshMap();
         QByteArray b = EncodeMapRecord(empty);
         // The length says 80 characters, but only 4 + 9 + 60 = 73 bytes follow, so the text would
         // run past the end.
         b[b.size() - 60 - 9 - 4 - 2] = 80;
         return b;
       }()},
      {"larger than any record of these limits", good + QByteArray(MaxCacheFileBytes(), '\0')},
  };
  // Every case starts from empty tables and must leave map 1 at its defaults with its file
  // deleted.
  for (const auto& c : cases) {
    RecreateTables();
    WriteCache(1, c.bytes);
    LoadMapFromCache(1);
    EXPECT_EQ(MapRecords(1), FreshMap()) << c.what;
    EXPECT_FALSE(CacheFileExists(1)) << c.what;
  }
  // The untouched file is good.
  RecreateTables();
  WriteCache(1, good);
  LoadMapFromCache(1);
  // The same steps with the intact bytes do load the map, so each failure above comes from its
  // damage alone.
  EXPECT_EQ(MapRecords(1), withTexts);
}

// The record was not fresh this time: a rejected file leaves it as it was, and the file is still
// deleted.
TEST_F(MapCache, ADamagedFileLeavesARecordInMemoryAlone) {
  MapRecords(2) = FullMap();
  WriteCache(2, QByteArray(100, 'x'));
  LoadMapFromCache(2);
  EXPECT_EQ(MapRecords(2), FullMap());
  EXPECT_FALSE(CacheFileExists(2));
}

// The file was written for 3 columns. With MaxMapX 3 its grid header no longer matches, so it
// counts as damaged, while the tables already have 4 columns.
TEST_F(MapCache, AFileForOtherGridLimitsIsDamaged) {
  MapRecords(1) = FullMap();
  SaveMapToCache(1);
  GameLimits wider = SmallGrid();
  wider.MaxMapX = 3;
  Apply(wider);
  LoadMapFromCache(1);
  EXPECT_EQ(MapRecords(1), FreshMap());
  EXPECT_EQ(MapRecords(1).Tiles.lastX(), 3);
  EXPECT_FALSE(CacheFileExists(1));
}

// Numbers below 1 or above MaxMaps, here 5, touch no file and report revision 0, even when a file
// of that name exists.
TEST_F(MapCache, MapNumbersOutsideTheTableDoNothing) {
  WriteCache(0, QByteArray(10, 'x'));
  WriteCache(6, QByteArray(10, 'x'));
  for (const std::int32_t n : {0, -1, 6, 1000}) {
    LoadMapFromCache(n);
    SaveMapToCache(n);
    EXPECT_EQ(GetCachedMapRevision(n), 0) << n;
  }
  EXPECT_EQ(ReadCache(0), QByteArray(10, 'x'));  // neither read, deleted nor overwritten
  EXPECT_EQ(ReadCache(6), QByteArray(10, 'x'));
  EXPECT_FALSE(QFileInfo::exists(folder_->file("Maps/map-1.dat")));
  EXPECT_FALSE(QFileInfo::exists(folder_->file("Maps/map1000.dat")));
}

// Default GameLimits mean no limits are stored yet, so neither call does anything and no Maps
// folder appears.
TEST_F(MapCache, BeforeTheFirstMaxinfoNothingHappens) {
  GameLimits none;
  StoreLimits(none);
  RecreateTables();
  SaveMapToCache(1);
  LoadMapFromCache(1);
  EXPECT_EQ(GetCachedMapRevision(1), 0);
  EXPECT_FALSE(QFileInfo::exists(folder_->file("Maps")));
}

// The revision comes from the record in memory; no file is read or created.
TEST_F(MapCache, TheRevisionIsTheOneInMemory) {
  MapRecords(5).Revision = 12;
  EXPECT_EQ(GetCachedMapRevision(5), 12);
  EXPECT_FALSE(CacheFileExists(5));
}

TEST_F(MapCache, TheFolderIsFoundWhateverItsCase) {
  // No folder at all: saving makes "Maps", as the start-up would.
  SaveMapToCache(1);
  EXPECT_TRUE(QFileInfo(folder_->file("Maps/map1.dat")).isFile());
  // The name uses small letters and backslashes while the folder on disk is "Maps"; FileExists
  // still finds it because it ignores case.
  EXPECT_EQ(MapCacheFileName(1), QStringLiteral("maps\\map1.dat"));
  EXPECT_TRUE(FileExists(MapCacheFileName(1)));
}

// An existing "maps" folder is reused, and no second "Maps" folder is made.
TEST_F(MapCache, AFolderSpelledInSmallLettersIsUsedToo) {
  ASSERT_TRUE(QDir(folder_->path()).mkdir("maps"));
  MapRecords(2) = FullMap();
  SaveMapToCache(2);
  EXPECT_TRUE(QFileInfo(folder_->file("maps/map2.dat")).isFile());
  EXPECT_FALSE(QFileInfo::exists(folder_->file("Maps")));
  RecreateTables();
  LoadMapFromCache(2);
  EXPECT_EQ(MapRecords(2), FullMap());
}

// A folder and file both named in capitals are still found when loading.
TEST_F(MapCache, AFileNamedInCapitalsIsRead) {
  MapRecords(3) = FullMap();
  const QByteArray bytes = EncodeMapRecord(MapRecords(3));
  folder_->write("MAPS/MAP3.DAT", bytes);
  RecreateTables();
  LoadMapFromCache(3);
  EXPECT_EQ(MapRecords(3), FullMap());
}

TEST_F(MapCache, LoadingEveryMapAtOnceGivesWhatLoadingEachGives) {
  // map1: good, exact spelling; map2: good, in capitals; map3: damaged; map4: a folder; map5: both spellings.
  Map first = FullMap();
  first.Revision = 1;
  Map second = FullMap();
  second.Revision = 2;
  Map fifth = FullMap();
  fifth.Revision = 5;
  Map fifthUpper = FullMap();
  fifthUpper.Revision = 55;
  folder_->write("maps/map1.dat", EncodeMapRecord(first));
  folder_->write("maps/MAP2.DAT", EncodeMapRecord(second));
  folder_->write("maps/map3.dat", QByteArray(600, '\x01'));
  ASSERT_TRUE(QDir(folder_->path()).mkpath("maps/map4.dat"));
  folder_->write("maps/map5.dat", EncodeMapRecord(fifth));
  folder_->write("maps/Map5.dat", EncodeMapRecord(fifthUpper));
  folder_->write("maps/map9.dat", EncodeMapRecord(first));  // beyond MaxMaps: not read

  LoadAllMapsFromCache();
  EXPECT_EQ(MapRecords(1), first);
  EXPECT_EQ(MapRecords(2), second);
  EXPECT_EQ(MapRecords(3), FreshMap());
  EXPECT_FALSE(QFileInfo::exists(folder_->file("maps/map3.dat")));
  // A folder named like a cache file is skipped and left in place.
  EXPECT_EQ(MapRecords(4), FreshMap());
  EXPECT_TRUE(QFileInfo(folder_->file("maps/map4.dat")).isDir());
  // Of the two spellings, the exact one, map5.dat, is the one read.
  EXPECT_EQ(MapRecords(5), fifth);
  EXPECT_TRUE(QFileInfo::exists(folder_->file("maps/map9.dat")));

  // Keeps the batch result, rewrites the damaged file that the batch deleted, then loads each map
  // alone and compares.
  const Table<Map> batch = MapRecords;
  folder_->write("maps/map3.dat", QByteArray(600, '\x01'));
  RecreateTables();
  for (std::int32_t n = 1; n <= MaxMaps; ++n) {
    LoadMapFromCache(n);
  }
  EXPECT_EQ(MapRecords, batch);
  EXPECT_FALSE(QFileInfo::exists(folder_->file("maps/map3.dat")));
}

// With no maps folder at all, the batch load leaves the records untouched.
TEST_F(MapCache, LoadingEveryMapWithoutAFolderDoesNothing) {
  MapRecords(1).Revision = 3;
  LoadAllMapsFromCache();
  EXPECT_EQ(MapRecords(1).Revision, 3);
}

TEST_F(MapCache, RandomDamageNeverBreaksTheReader) {
  const QByteArray good = EncodeMapRecord(FullMap());
  // A fixed seed makes the damage the same on every run; next() is a linear congruential step
  // shifted right by 8 to drop its low bits.
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    QByteArray b = good;
    // Replaces one to four bytes at random places, and in about a third of the rounds also cuts
    // the record at a random length.
    const int flips = 1 + static_cast<int>(next() % 4);
    for (int i = 0; i < flips; ++i) {
      b[next() % b.size()] = static_cast<char>(next() & 0xFF);
    }
    if (next() % 3 == 0) {
      b.truncate(static_cast<qsizetype>(next() % b.size()));
    }
    Map out;
    // Any record that is accepted must have the grid of the current limits and all 15 NPC slots.
    if (DecodeMapRecord(b, out)) {
      ++accepted;
      EXPECT_EQ(out.Tiles.lastX(), MaxMapX);
      EXPECT_EQ(out.Tiles.lastY(), MaxMapY);
      EXPECT_EQ(out.NpcNums.size(), 15u);
    }
  }
  EXPECT_GT(accepted, 0);  // a changed number is still a well-formed record
}

// An encoded record decodes to an equal one, and empty input is rejected.
TEST_F(MapCache, EncodeAndDecodeAgree) {
  const Map full = FullMap();
  Map out;
  ASSERT_TRUE(DecodeMapRecord(EncodeMapRecord(full), out));
  EXPECT_EQ(out, full);
  EXPECT_FALSE(DecodeMapRecord(QByteArray(), out));
}

}  // namespace
