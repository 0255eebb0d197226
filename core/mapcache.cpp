#include "core/mapcache.h"

#include "core/helpers.h"
#include "core/records.h"
#include "core/tables.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr int kNameBytes = 40;
constexpr std::int64_t kMaxTextBytes = 0xFFFF;                   // the 16-bit length prefix
constexpr std::int64_t kTextAllowance = std::int64_t{32} << 20;  // all texts of one file together
constexpr std::int64_t kFixedBytes = 40 + 4 + 1 + 16 + 2 + 4 + 1 + 1 + 4 + 1 + 18 + kMapNpcSlots * 4;
constexpr std::int64_t kTileBytes = 9 * 4 + 1 + 3 * 4 + 3 * 2 + 4 + 9;
static_assert(kTileBytes == 68);
constexpr std::int16_t kGridDimensions = 2;

bool InRange(std::int32_t mapNum) { return mapNum >= 1 && mapNum <= MaxMaps && MapRecords.contains(mapNum); }

bool LimitsSane() { return MaxMapX >= 0 && MaxMapY >= 0; }

std::int64_t TileCount() {
  return LimitsSane() ? (std::int64_t{MaxMapX} + 1) * (std::int64_t{MaxMapY} + 1) : 0;
}

// Appends little-endian fields to a byte array.
class ByteWriter {
 public:
  explicit ByteWriter(std::int64_t reserve) { grow(reserve); }

  void u8(Byte v) { put(v, 1); }
  void i16(std::int16_t v) { put(static_cast<std::uint16_t>(v), 2); }
  void u16(std::uint16_t v) { put(v, 2); }
  void i32(std::int32_t v) { put(static_cast<std::uint32_t>(v), 4); }
  void bytes(const QByteArray& b) {
    grow(b.size());
    std::memcpy(out_.data() + size_, b.constData(), static_cast<std::size_t>(b.size()));
    size_ += b.size();
  }

  // The name: its bytes in the file's code page, cut or padded with blanks to their width.
  void name(const FixedText<kNameBytes>& t) {
    QByteArray b = platform::ToWindows1252(t.raw()).left(kNameBytes);
    b.append(kNameBytes - b.size(), ' ');
    bytes(b);
  }

  // A 16-bit length, then the text's bytes (cut to what the length can count).
  void text(const QString& t) {
    if (t.isEmpty()) {
      u16(0);  // most of a map's texts are empty
      return;
    }
    const QByteArray b = platform::ToWindows1252(t).left(kMaxTextBytes);
    u16(static_cast<std::uint16_t>(b.size()));
    bytes(b);
  }

  QByteArray take() {
    out_.truncate(size_);
    size_ = 0;
    return std::move(out_);
  }

 private:
  // Room for `n` more bytes; the array's own size runs ahead of what is written, so that each field is a store.
  void grow(std::int64_t n) {
    if (size_ + n > out_.size()) {
      out_.resize(static_cast<qsizetype>(std::max<std::int64_t>(size_ + n, 2 * std::int64_t{out_.size()})));
    }
  }

  void put(std::uint32_t v, int width) {
    grow(width);
    char* at = out_.data() + size_;
    for (int i = 0; i < width; ++i) {
      at[i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
    }
    size_ += width;
  }

  QByteArray out_;
  qsizetype size_ = 0;
};

// Reads little-endian fields from the front of a byte view. Every read checks the bytes left; after the first
// read that would run past the end, ok() is false and every further read yields 0 or "".
class ByteReader {
 public:
  explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }

  Byte u8() { return static_cast<Byte>(get(1)); }
  std::int16_t i16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(get(2))); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(get(2)); }
  std::int32_t i32() { return static_cast<std::int32_t>(get(4)); }

  QByteArrayView bytes(qsizetype n) {
    if (!take(n)) {
      return {};
    }
    return bytes_.sliced(pos_ - n, n);
  }

  QString text() {
    const std::uint16_t n = u16();
    return platform::FromWindows1252(bytes(n));
  }

  // The same reads into a field, so that one description of the record (RecordFields) serves both directions.
  void u8(Byte& v) { v = u8(); }
  void i32(std::int32_t& v) { v = i32(); }
  void text(QString& t) { t = text(); }
  void name(FixedText<kNameBytes>& t) { t = platform::FromWindows1252(bytes(kNameBytes)); }

 private:
  bool take(qsizetype n) {
    if (!ok_ || n < 0 || bytes_.size() - pos_ < n) {
      ok_ = false;
      return false;
    }
    pos_ += n;
    return true;
  }

  std::uint32_t get(int width) {
    if (!take(width)) {
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i) {
      v |= std::uint32_t{static_cast<unsigned char>(bytes_[pos_ - width + i])} << (8 * i);
    }
    return v;
  }

  QByteArrayView bytes_;
  qsizetype pos_ = 0;
  bool ok_ = true;
};

// The resolved path of the cache file; the folder is found whatever its case.
QString CachePath(std::int32_t mapNum) { return platform::ResolvePath(MapCacheFileName(mapNum)); }

void RemoveCacheFile(std::int32_t mapNum) {
  const QString path = CachePath(mapNum);
  if (QFileInfo(path).isFile()) {
    QFile::remove(path);
  }
}

// Makes sure the cache folder exists, under the start-up's spelling "Maps" when there is none in any case.
bool EnsureCacheFolder() {
  if (QFileInfo(platform::ResolvePath(QStringLiteral("maps"))).isDir()) {
    return true;
  }
  return QDir(platform::ProgramFolder()).mkpath(QStringLiteral("Maps"));
}

// The record's fields in file order, written by a ByteWriter or read by a ByteReader: `io` is one of them and `M`
// a Map or a const Map. The grid's own header, between the fixed fields and the tiles, is not in here: it is
// written from the limits and checked against them when read.
template <class Io, class M>
void HeaderFields(Io& io, M& map) {
  io.name(map.Name);
  io.i32(map.Revision);
  io.u8(map.Moral);
  io.i32(map.Up);
  io.i32(map.Down);
  io.i32(map.Left);
  io.i32(map.Right);
  io.text(map.MusicFile);
  io.i32(map.BootMap);
  io.u8(map.BootX);
  io.u8(map.BootY);
  io.i32(map.Spare);
  io.u8(map.Indoors);
}

template <class Io, class T>
void TileFields(Io& io, T& t) {
  io.i32(t.Ground);
  io.i32(t.Mask);
  io.i32(t.Anim);
  io.i32(t.Mask2);
  io.i32(t.M2Anim);
  io.i32(t.Fringe);
  io.i32(t.FAnim);
  io.i32(t.Fringe2);
  io.i32(t.F2Anim);
  io.u8(t.Type);
  io.i32(t.Param1);
  io.i32(t.Param2);
  io.i32(t.Param3);
  io.text(t.Text1);
  io.text(t.Text2);
  io.text(t.Text3);
  io.i32(t.Light);
  io.u8(t.GroundSet);
  io.u8(t.MaskSet);
  io.u8(t.AnimSet);
  io.u8(t.Mask2Set);
  io.u8(t.M2AnimSet);
  io.u8(t.FringeSet);
  io.u8(t.FAnimSet);
  io.u8(t.Fringe2Set);
  io.u8(t.F2AnimSet);
}

template <class Io, class M>
void NpcFields(Io& io, M& map) {
  for (int i = 1; i <= kMapNpcSlots; ++i) {
    io.i32(map.NpcNums(i));
  }
}

}  // namespace

QString MapCacheFileName(std::int32_t mapNum) {
  return QStringLiteral("maps\\map") + QString::number(mapNum) + QStringLiteral(".dat");
}

std::int64_t MinimalCacheRecordBytes() { return kFixedBytes + kTileBytes * TileCount(); }

std::int64_t MaxCacheFileBytes() {
  const std::int64_t textSlots = 3 * TileCount() + 1;  // the tiles' three texts and MusicFile
  return MinimalCacheRecordBytes() + std::min(kTextAllowance, textSlots * kMaxTextBytes);
}

QByteArray EncodeMapRecord(const Map& map) {
  ByteWriter w(MinimalCacheRecordBytes());

  HeaderFields(w, map);

  const std::int32_t maxX = LimitsSane() ? MaxMapX : -1;
  const std::int32_t maxY = LimitsSane() ? MaxMapY : -1;
  w.i16(kGridDimensions);
  w.i32(maxX + 1);  // columns
  w.i32(0);
  w.i32(maxY + 1);  // rows
  w.i32(0);

  for (std::int32_t y = 0; y <= maxY; ++y) {
    for (std::int32_t x = 0; x <= maxX; ++x) {
      TileFields(w, map.Tiles(x, y));
    }
  }

  NpcFields(w, map);
  return w.take();
}

bool DecodeMapRecord(QByteArrayView bytes, Map& out) {
  if (!LimitsSane() || bytes.size() < MinimalCacheRecordBytes()) {
    return false;  // cannot hold a whole record: refused before anything is allocated
  }
  ByteReader r(bytes);
  Grid<Tile> tiles = std::move(out.Tiles);  // its storage is reused when the size fits
  out = Map{};
  out.Tiles = std::move(tiles);

  HeaderFields(r, out);

  const std::int16_t dimensions = r.i16();
  const std::int32_t columns = r.i32();
  const std::int32_t columnsLow = r.i32();
  const std::int32_t rows = r.i32();
  const std::int32_t rowsLow = r.i32();
  if (!r.ok() || dimensions != kGridDimensions || columns != MaxMapX + 1 || columnsLow != 0 ||
      rows != MaxMapY + 1 || rowsLow != 0) {
    return false;
  }

  out.Tiles.recreate(0, MaxMapX, 0, MaxMapY);
  for (std::int32_t y = 0; y <= MaxMapY; ++y) {
    for (std::int32_t x = 0; x <= MaxMapX; ++x) {
      TileFields(r, out.Tiles(x, y));
      if (!r.ok()) {
        return false;
      }
    }
  }

  NpcFields(r, out);
  return r.ok();
}

void SaveMapToCache(std::int32_t mapNum) {
  if (!InRange(mapNum)) {
    return;
  }
  const QByteArray bytes = EncodeMapRecord(MapRecords(mapNum));
  if (bytes.size() > MaxCacheFileBytes() || !EnsureCacheFolder()) {
    RemoveCacheFile(mapNum);  // no copy on disk that differs from the record in memory
    return;
  }
  QSaveFile file(CachePath(mapNum));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    RemoveCacheFile(mapNum);
  }
}

namespace {

// Loads map `mapNum` from the cache file at `path` (resolved) when it is a regular, visible file. The record is
// parsed into `scratch` and swapped in when whole; the record it replaces becomes the next call's scratch, so a
// loop over many maps does not allocate (and first touch) a fresh grid for each.
void LoadFromPath(std::int32_t mapNum, const QString& path, Map& scratch) {
  const QFileInfo info(path);
  if (!info.isFile() || info.isHidden()) {
    return;  // FileExists would say no
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return;  // unreadable, not damaged: left alone
  }
  // At most the size checked against the limit is read, even if the file grows meanwhile.
  const std::int64_t size = file.size();
  const bool tooLarge = size > MaxCacheFileBytes();
  const QByteArray bytes = tooLarge ? QByteArray() : file.read(size);
  file.close();

  if (tooLarge || !DecodeMapRecord(bytes, scratch)) {
    QFile::remove(path);  // damaged: treated as absent, so the server sends the map again
    return;
  }
  std::swap(MapRecords(mapNum), scratch);
}

}  // namespace

void LoadMapFromCache(std::int32_t mapNum) {
  if (!InRange(mapNum) || !FileExists(MapCacheFileName(mapNum))) {
    return;
  }
  Map scratch;
  LoadFromPath(mapNum, CachePath(mapNum), scratch);
}

void LoadAllMapsFromCache() {
  if (MaxMaps < 1) {
    return;
  }
  const QString folder = platform::ResolvePath(QStringLiteral("maps"));
  if (!QFileInfo(folder).isDir()) {
    return;
  }
  // The entry each name resolves to, as ResolvePath matches it: the exact spelling, else the first entry in name
  // order that equals it without regard to case.
  const QStringList entries =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  const QSet<QString> exact(entries.cbegin(), entries.cend());
  QHash<QString, QString> folded;
  for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
    folded.insert(it->toCaseFolded(), *it);  // walking backwards, the first in name order is kept
  }
  Map scratch;
  for (std::int32_t n = 1; n <= MaxMaps; ++n) {
    const QString name = QStringLiteral("map") + QString::number(n) + QStringLiteral(".dat");
    const QString entry = exact.contains(name) ? name : folded.value(name.toCaseFolded());
    if (!entry.isEmpty()) {
      LoadFromPath(n, folder + u'/' + entry, scratch);
    }
  }
}

std::int32_t GetCachedMapRevision(std::int32_t mapNum) { return InRange(mapNum) ? MapRecords(mapNum).Revision : 0; }
