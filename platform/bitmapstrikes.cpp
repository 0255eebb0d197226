#include "platform/bitmapstrikes.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr std::uint32_t Tag(const char (&name)[5]) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

// Big-endian numbers out of a table; a read outside its bytes reads 0 and leaves the reader failed for good.
class Reader {
 public:
  explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  bool fits(qsizetype at, qsizetype size) {
    const bool inside = at >= 0 && size >= 0 && at <= bytes_.size() - size;
    ok_ = ok_ && inside;
    return inside;
  }
  std::uint32_t u8(qsizetype at) { return fits(at, 1) ? static_cast<std::uint8_t>(bytes_[at]) : 0; }
  int i8(qsizetype at) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(u8(at))); }
  std::uint32_t u16(qsizetype at) { return (u8(at) << 8) | u8(at + 1); }
  std::uint32_t u32(qsizetype at) { return (u16(at) << 16) | u16(at + 2); }
  QByteArray mid(qsizetype at, qsizetype size) { return fits(at, size) ? bytes_.mid(at, size) : QByteArray(); }

 private:
  const QByteArray& bytes_;
  bool ok_ = true;
};

void Put8(QByteArray& out, std::uint32_t value) { out.append(static_cast<char>(value & 0xFF)); }
void Put16(QByteArray& out, std::uint32_t value) {
  Put8(out, value >> 8);
  Put8(out, value);
}
void Put32(QByteArray& out, std::uint32_t value) {
  Put16(out, value >> 16);
  Put16(out, value);
}
void Set8(QByteArray& out, qsizetype at, std::uint32_t value) { out[at] = static_cast<char>(value & 0xFF); }
void Set16(QByteArray& out, qsizetype at, std::uint32_t value) {
  Set8(out, at, value >> 8);
  Set8(out, at + 1, value);
}
void Set32(QByteArray& out, qsizetype at, std::uint32_t value) {
  Set16(out, at, value >> 16);
  Set16(out, at + 2, value);
}

// A glyph of a strike: its metrics in pixels and its pixels, row after row.
struct Glyph {
  int height = 0;
  int width = 0;
  int bearingX = 0;
  int bearingY = 0;
  int advance = 0;
  std::vector<bool> pixels;
};

// The glyphs of one index subtable, first to last; a glyph without an image in the strike has none.
struct GlyphRange {
  std::uint32_t first = 0;
  std::vector<std::optional<Glyph>> glyphs;
};

// The metrics both the small glyph metrics and the first five bytes of the big ones give.
Glyph Metrics(Reader& r, qsizetype at) {
  Glyph g;
  g.height = static_cast<int>(r.u8(at));
  g.width = static_cast<int>(r.u8(at + 1));
  g.bearingX = r.i8(at + 2);
  g.bearingY = r.i8(at + 3);
  g.advance = static_cast<int>(r.u8(at + 4));
  return g;
}

// The pixels of a bit-aligned image (rows not padded to bytes) of `room` bytes at `at`.
bool ReadPixels(Reader& r, qsizetype at, qsizetype room, Glyph& g) {
  const qsizetype count = static_cast<qsizetype>(g.width) * g.height;
  if ((count + 7) / 8 > room || !r.fits(at, (count + 7) / 8)) {
    return false;
  }
  g.pixels.resize(static_cast<std::size_t>(count));
  for (qsizetype i = 0; i < count; ++i) {
    g.pixels[static_cast<std::size_t>(i)] = ((r.u8(at + i / 8) >> (7 - i % 8)) & 1) != 0;
  }
  return true;
}

// The glyphs of the strike whose size record starts at `record` in the location table. Wine's faces keep theirs
// in two layouts: offsets to images that carry small metrics (index format 1, image format 2), and images of one
// size whose metrics the index holds (index format 2, image format 5).
std::optional<std::vector<GlyphRange>> ReadStrike(const QByteArray& locations, const QByteArray& images,
                                                  qsizetype record) {
  Reader index(locations);
  Reader data(images);
  const qsizetype array = index.u32(record);
  const std::uint32_t subtables = index.u32(record + 8);
  std::vector<GlyphRange> ranges;
  for (std::uint32_t s = 0; s < subtables && index.ok(); ++s) {
    const qsizetype entry = array + 8 * static_cast<qsizetype>(s);
    GlyphRange range;
    range.first = index.u16(entry);
    const std::uint32_t last = index.u16(entry + 2);
    const qsizetype table = array + index.u32(entry + 4);
    if (last < range.first) {
      return std::nullopt;
    }
    const std::uint32_t indexFormat = index.u16(table);
    const std::uint32_t imageFormat = index.u16(table + 2);
    const qsizetype imageData = index.u32(table + 4);
    range.glyphs.resize(last - range.first + 1);
    for (std::uint32_t i = 0; i < range.glyphs.size() && index.ok() && data.ok(); ++i) {
      if (indexFormat == 1 && imageFormat == 2) {
        const qsizetype start = imageData + index.u32(table + 8 + 4 * static_cast<qsizetype>(i));
        const qsizetype end = imageData + index.u32(table + 12 + 4 * static_cast<qsizetype>(i));
        if (end == start) {
          continue;
        }
        Glyph g = Metrics(data, start);
        if (!ReadPixels(data, start + 5, end - start - 5, g)) {
          return std::nullopt;
        }
        range.glyphs[i] = std::move(g);
      } else if (indexFormat == 2 && imageFormat == 5) {
        const qsizetype size = index.u32(table + 8);
        Glyph g = Metrics(index, table + 12);
        if (!ReadPixels(data, imageData + size * i, size, g)) {
          return std::nullopt;
        }
        range.glyphs[i] = std::move(g);
      } else {
        return std::nullopt;
      }
    }
    ranges.push_back(std::move(range));
  }
  if (!index.ok() || !data.ok()) {
    return std::nullopt;
  }
  return ranges;
}

// Windows' emboldening of a raster face: the glyph drawn again one pixel to the right of itself.
bool Embolden(Glyph& g) {
  if (g.advance >= 255 || g.width >= 255) {
    return false;
  }
  ++g.advance;
  if (g.width == 0 || g.height == 0) {
    return true;
  }
  std::vector<bool> smeared(static_cast<std::size_t>(g.width + 1) * static_cast<std::size_t>(g.height));
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x <= g.width; ++x) {
      const auto at = [&](int column) {
        return column >= 0 && column < g.width && g.pixels[static_cast<std::size_t>(y * g.width + column)];
      };
      smeared[static_cast<std::size_t>(y * (g.width + 1) + x)] = at(x) || at(x - 1);
    }
  }
  ++g.width;
  g.pixels = std::move(smeared);
  return true;
}

// The glyph's pixels `scale` times as wide and as tall, and its bitmap's bearings with them, for a screen of that
// device pixel ratio: Qt draws a bitmap glyph as it is at its place times the ratio. Its advance stays the
// strike's: the logical advance, which Qt multiplies itself. False when the enlarged glyph no longer fits the
// metrics' bytes.
bool Enlarge(Glyph& g, int scale) {
  const auto fitsUnsigned = [](int value) { return value >= 0 && value <= 255; };
  const auto fitsSigned = [](int value) { return value >= -128 && value <= 127; };
  if (!fitsUnsigned(g.width * scale) || !fitsUnsigned(g.height * scale) || !fitsSigned(g.bearingX * scale) ||
      !fitsSigned(g.bearingY * scale)) {
    return false;
  }
  const int width = g.width * scale;
  std::vector<bool> enlarged(static_cast<std::size_t>(width) * static_cast<std::size_t>(g.height * scale));
  for (int y = 0; y < g.height * scale; ++y) {
    for (int x = 0; x < width; ++x) {
      enlarged[static_cast<std::size_t>(y * width + x)] =
          g.pixels[static_cast<std::size_t>((y / scale) * g.width + x / scale)];
    }
  }
  g.width = width;
  g.height *= scale;
  g.bearingX *= scale;
  g.bearingY *= scale;
  g.pixels = std::move(enlarged);
  return true;
}

// The strike again, one size record and one index subtable of offsets for each range, every image with its small
// metrics; the location table first, the image table second.
std::pair<QByteArray, QByteArray> WriteStrike(const QByteArray& sizeRecord, const std::vector<GlyphRange>& ranges) {
  QByteArray images;
  Put32(images, 0x00020000);
  QByteArray array;
  QByteArray subtables;
  const qsizetype arraySize = 8 * static_cast<qsizetype>(ranges.size());
  for (const GlyphRange& range : ranges) {
    Put16(array, range.first);
    Put16(array, range.first + static_cast<std::uint32_t>(range.glyphs.size()) - 1);
    Put32(array, static_cast<std::uint32_t>(arraySize + subtables.size()));
    const qsizetype imageData = images.size();
    Put16(subtables, 1);
    Put16(subtables, 2);
    Put32(subtables, static_cast<std::uint32_t>(imageData));
    for (const std::optional<Glyph>& glyph : range.glyphs) {
      Put32(subtables, static_cast<std::uint32_t>(images.size() - imageData));
      if (!glyph) {
        continue;
      }
      Put8(images, static_cast<std::uint32_t>(glyph->height));
      Put8(images, static_cast<std::uint32_t>(glyph->width));
      Put8(images, static_cast<std::uint32_t>(glyph->bearingX));
      Put8(images, static_cast<std::uint32_t>(glyph->bearingY));
      Put8(images, static_cast<std::uint32_t>(glyph->advance));
      QByteArray bits((static_cast<qsizetype>(glyph->pixels.size()) + 7) / 8, '\0');
      for (std::size_t i = 0; i < glyph->pixels.size(); ++i) {
        if (glyph->pixels[i]) {
          const auto at = static_cast<qsizetype>(i / 8);
          bits[at] = static_cast<char>(bits[at] | (0x80 >> (i % 8)));
        }
      }
      images += bits;
    }
    Put32(subtables, static_cast<std::uint32_t>(images.size() - imageData));
  }
  QByteArray locations;
  Put32(locations, 0x00020000);
  Put32(locations, 1);
  constexpr qsizetype kRecordSize = 48;
  QByteArray record = sizeRecord;
  Set32(record, 0, 8 + kRecordSize);
  Set32(record, 4, static_cast<std::uint32_t>(array.size() + subtables.size()));
  Set32(record, 8, static_cast<std::uint32_t>(ranges.size()));
  Set32(record, 12, 0);
  locations += record;
  locations += array;
  locations += subtables;
  return {locations, images};
}

// A name table of the family, its style and its full name, for Windows' platform in US English.
QByteArray Names(const QString& family, bool bold) {
  const QString style = bold ? QStringLiteral("Bold") : QStringLiteral("Regular");
  const QString names[] = {family, style, bold ? family + QStringLiteral(" Bold") : family};
  const std::uint32_t ids[] = {1, 2, 4};
  QByteArray strings;
  QByteArray records;
  for (int i = 0; i < 3; ++i) {
    QByteArray text;
    for (const QChar c : names[i]) {
      Put16(text, c.unicode());
    }
    Put16(records, 3);      // Windows
    Put16(records, 1);      // Unicode BMP
    Put16(records, 0x409);  // US English
    Put16(records, ids[i]);
    Put16(records, static_cast<std::uint32_t>(text.size()));
    Put16(records, static_cast<std::uint32_t>(strings.size()));
    strings += text;
  }
  QByteArray table;
  Put16(table, 0);
  Put16(table, 3);
  Put16(table, static_cast<std::uint32_t>(6 + records.size()));
  return table + records + strings;
}

std::uint32_t CheckSum(const QByteArray& bytes) {
  QByteArray padded = bytes;
  padded.append((4 - padded.size() % 4) % 4, '\0');
  Reader r(padded);
  std::uint32_t sum = 0;
  for (qsizetype at = 0; at < padded.size(); at += 4) {
    sum += r.u32(at);
  }
  return sum;
}

QByteArray WriteFont(std::map<std::uint32_t, QByteArray> tables) {
  const auto count = static_cast<std::uint32_t>(tables.size());
  std::uint32_t selector = 0;
  while ((2u << selector) <= count) {
    ++selector;
  }
  const std::uint32_t searchRange = 16u << selector;
  QByteArray font;
  Put32(font, 0x00010000);
  Put16(font, count);
  Put16(font, searchRange);
  Put16(font, selector);
  Put16(font, count * 16 - searchRange);
  QByteArray body;
  qsizetype headAt = -1;
  const qsizetype bodyAt = 12 + 16 * static_cast<qsizetype>(count);
  for (auto& [tag, table] : tables) {
    if (tag == Tag("head")) {
      Set32(table, 8, 0);  // the adjustment is summed as 0, then set for the whole file
      headAt = bodyAt + body.size();
    }
    Put32(font, tag);
    Put32(font, CheckSum(table));
    Put32(font, static_cast<std::uint32_t>(bodyAt + body.size()));
    Put32(font, static_cast<std::uint32_t>(table.size()));
    body += table;
    body.append((4 - body.size() % 4) % 4, '\0');
  }
  font += body;
  Set32(font, headAt + 8, 0xB1B0AFBA - CheckSum(font));
  return font;
}

}  // namespace

std::optional<QByteArray> StrikeFont(const QByteArray& file, int cell, int height, const QString& family, bool bold,
                                     int scale) {
  Reader r(file);
  const std::uint32_t version = r.u32(0);
  if (version != 0x00010000 && version != Tag("true")) {
    return std::nullopt;
  }
  std::map<std::uint32_t, QByteArray> tables;
  const std::uint32_t count = r.u16(4);
  for (std::uint32_t i = 0; i < count && r.ok(); ++i) {
    const qsizetype entry = 12 + 16 * static_cast<qsizetype>(i);
    tables[r.u32(entry)] = r.mid(r.u32(entry + 8), r.u32(entry + 12));
  }
  const auto locations = tables.find(Tag("EBLC"));
  const auto images = tables.find(Tag("EBDT"));
  if (!r.ok() || locations == tables.end() || images == tables.end() || !tables.contains(Tag("head")) ||
      tables[Tag("head")].size() < 54) {
    return std::nullopt;
  }
  // The strike whose cells, ascent and descent together, are as tall as asked; one bit a pixel.
  Reader index(locations->second);
  constexpr qsizetype kRecordSize = 48;
  qsizetype record = -1;
  for (std::uint32_t i = 0, sizes = index.u32(4); i < sizes && index.ok() && record < 0; ++i) {
    const qsizetype at = 8 + kRecordSize * static_cast<qsizetype>(i);
    if (index.i8(at + 16) - index.i8(at + 17) == cell && index.u8(at + 46) == 1) {
      record = at;
    }
  }
  if (record < 0 || !index.ok() || height < 1 || height > 255 || scale < 1) {
    return std::nullopt;
  }
  std::optional<std::vector<GlyphRange>> ranges = ReadStrike(locations->second, images->second, record);
  if (!ranges) {
    return std::nullopt;
  }
  QByteArray sizeRecord = index.mid(record, kRecordSize);
  if (bold) {
    for (GlyphRange& range : *ranges) {
      for (std::optional<Glyph>& glyph : range.glyphs) {
        if (glyph && !Embolden(*glyph)) {
          return std::nullopt;
        }
      }
    }
    const std::uint32_t widest = index.u8(record + 18);
    if (widest >= 255 || !tables.contains(Tag("OS/2")) || tables[Tag("OS/2")].size() < 64) {
      return std::nullopt;
    }
    Set8(sizeRecord, 18, widest + 1);
    QByteArray& os2 = tables[Tag("OS/2")];
    Set16(os2, 4, 700);  // the weight class
    Reader style(os2);
    Set16(os2, 62, (style.u16(62) | 0x20) & ~0x40u);  // bold, not regular
    QByteArray& head = tables[Tag("head")];
    Reader macStyle(head);
    Set16(head, 44, macStyle.u16(44) | 1);
  }
  if (scale > 1) {
    for (GlyphRange& range : *ranges) {
      for (std::optional<Glyph>& glyph : range.glyphs) {
        if (glyph && !Enlarge(*glyph, scale)) {
          return std::nullopt;
        }
      }
    }
  }
  // The em is the character height a font asks for.
  Set8(sizeRecord, 44, static_cast<std::uint32_t>(height));
  Set8(sizeRecord, 45, static_cast<std::uint32_t>(height));
  std::tie(tables[Tag("EBLC")], tables[Tag("EBDT")]) = WriteStrike(sizeRecord, *ranges);
  // The scaling table names strikes this font no longer has.
  tables.erase(Tag("EBSC"));
  tables[Tag("name")] = Names(family, bold);
  return WriteFont(std::move(tables));
}

}  // namespace platform
