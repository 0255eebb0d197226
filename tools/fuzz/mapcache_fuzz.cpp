// The map-cache reader: any file as "maps\map1.dat" for limits taken from the input's first two bytes. A file
// the reader takes is a whole record: written back and read again it gives the same bytes; a file it refuses
// is deleted and leaves the record in memory as it was.

#include "core/mapcache.h"
#include "core/records.h"
#include "core/tables.h"
#include "platform/paths.h"
#include "tools/fuzz/fuzzsupport.h"

#include <QFile>

namespace {

// Small grids keep each input quick; the reader's rules do not depend on the size.
void UseLimits(std::uint8_t columns, std::uint8_t rows) {
  GameLimits l;
  l.GameTitle = QStringLiteral("Mundo");
  l.MaxPlayers = 2;
  l.MaxItems = 2;
  l.MaxNpcs = 2;
  l.MaxShops = 1;
  l.MaxSpells = 1;
  l.MaxMaps = 2;
  l.MaxMapItems = 2;
  l.MaxMapX = columns % 32;
  l.MaxMapY = rows % 32;
  l.MaxEmoticons = 0;
  l.MaxQuests = 1;
  l.MaxSkills = 1;
  if (!LimitsAreUsable(l)) {
    fuzz::Fail("the fuzz target's limits are refused");
  }
  StoreLimits(l);
  RecreateTables();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder;
  fuzz::InputReader input(data, size);
  const std::uint8_t columns = input.byte();
  const std::uint8_t rows = input.byte();
  const QByteArray file = input.rest();
  // A record of the current size, as the tables hold it after "maxinfo".
  static Map blank;
  if (MaxMapX != columns % 32 || MaxMapY != rows % 32 || blank.Tiles.empty()) {
    UseLimits(columns, rows);
    blank = MapRecords(1);
  }
  folder.clear();
  folder.write(QStringLiteral("maps/map1.dat"), file);

  Map decoded = blank;
  const bool good = DecodeMapRecord(file, decoded);
  MapRecords(1) = blank;
  const QByteArray untouched = EncodeMapRecord(MapRecords(1));
  LoadMapFromCache(1);
  const QString path = platform::ResolvePath(MapCacheFileName(1));
  if (!good) {
    if (QFile::exists(path)) {
      fuzz::Fail("a refused file was kept");
    }
    if (EncodeMapRecord(MapRecords(1)) != untouched) {
      fuzz::Fail("a refused file changed the record");
    }
    return 0;
  }
  const QByteArray record = EncodeMapRecord(MapRecords(1));
  if (record != EncodeMapRecord(decoded) || !file.startsWith(record)) {
    fuzz::Fail("the record read is not the file's record");
  }
  (void)GetCachedMapRevision(1);
  SaveMapToCache(1);
  MapRecords(1) = blank;
  LoadMapFromCache(1);
  if (EncodeMapRecord(MapRecords(1)) != record) {
    fuzz::Fail("a record written back reads differently");
  }
  return 0;
}
