#pragma once

// The local cache of maps on disk: one file per map number N, "maps\map<N>.dat" under the program folder (the
// folder is found whatever its case on disk, "Maps" or "maps"). A file holds one Map record, little-endian, no
// gaps, texts single-byte Windows-1252:
//
//   Name 40 bytes (blank-padded) | Revision i32 | Moral u8 | Up, Down, Left, Right i32 |
//   MusicFile u16 length n + n bytes | BootMap i32 | BootX u8 | BootY u8 | Spare i32 | Indoors u8 |
//   grid header: dimension count i16 (2), then columns: count i32 (MaxMapX + 1), lower bound i32 (0),
//                then rows: count i32 (MaxMapY + 1), lower bound i32 (0) |
//   tiles, the column index varying fastest (all columns of row 0, then row 1, ...), each:
//     Ground Mask Anim Mask2 M2Anim Fringe FAnim Fringe2 F2Anim i32 | Type u8 | Param1..3 i32 |
//     Text1..3 each u16 length n + n bytes | Light i32 | GroundSet..F2AnimSet u8 x 9   (68 bytes + texts) |
//   NpcNums(1..15) i32 x 15
//
// How the cache treats what the file format leaves open:
// - The grid header stores the columns' dimension first, then the rows'.
// - A file that does not hold one whole, well-formed record for the current limits (truncated anywhere, a
//   dimension count other than 2, grid bounds other than 0..MaxMapX x 0..MaxMapY, a text running past the end,
//   larger than MaxCacheFileBytes()) is damaged: it is treated as absent and deleted, so that "checkformap"
//   answers "yes" and the server sends the map again. The record in memory is left untouched.
// - Bytes after a good record (the tail of an older, longer copy) are ignored.
// - Field values themselves (a tile type or tileset number out of range, say) are not damage: the server can send
//   the same values in "mapdata", and every reader of the record checks what it indexes with.
// - The file is replaced atomically (written to a temporary file, then renamed), so a crash never leaves half a
//   record, and a shorter save leaves no tail of the older copy.
// - A text longer than 65535 bytes (the 16-bit length) is cut to 65535 bytes when written.

#include <cstdint>

#include <QByteArray>
#include <QString>

struct Map;

// Writes map `mapNum` of MapRecords to its cache file, creating the folder "Maps" when it is missing. Does
// nothing for a map number outside 1..MaxMaps. A record that would make a file larger than MaxCacheFileBytes()
// is not written (and a cached copy of that map is removed), since it could not be read back.
void SaveMapToCache(std::int32_t mapNum);

// When the cache file of map `mapNum` exists and holds a good record, replaces the map's record of MapRecords by
// it. Without a file nothing changes; a damaged file is deleted and nothing changes. Does nothing for a map
// number outside 1..MaxMaps.
void LoadMapFromCache(std::int32_t mapNum);

// LoadMapFromCache for every map 1..MaxMaps, as the "maxinfo" handler does, with the same result; it looks the
// cache folder up once instead of once per map (a name missing on disk costs a listing of the whole folder when
// names are matched without regard to case, so a per-map loop grows with maps x cached files).
void LoadAllMapsFromCache();

// The Revision of map `mapNum` in MapRecords (the cached copy after "maxinfo"); 0 outside 1..MaxMaps.
std::int32_t GetCachedMapRevision(std::int32_t mapNum);

// --- Lower-level pieces, for the handlers and tests ---------------------------------------------------------------

// The cache file's path relative to the program folder, "maps\map<N>.dat".
QString MapCacheFileName(std::int32_t mapNum);

// The size of a record whose MusicFile and tile texts are all empty, for the current limits.
std::int64_t MinimalCacheRecordBytes();

// The largest cache file the reader accepts for the current limits: the minimal record plus room for texts
// (at most 32 MiB of them, less when the record cannot hold that much).
std::int64_t MaxCacheFileBytes();

// The bytes of a record for the current limits.
QByteArray EncodeMapRecord(const Map& map);

// Parses one record for the current limits from the start of `bytes` into `out` (a fresh record of the current
// size); false, with `out` unspecified, when the bytes are damaged. Bytes after the record are ignored.
bool DecodeMapRecord(QByteArrayView bytes, Map& out);
