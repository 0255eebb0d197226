#pragma once

// Tall sheets in small files: an 8-bit BMP packed in runs (RLE8), each row one palette index across its width.
// Rows are stored bottom up; only the bottom `storedRows` are written, and the file ends there (its end-of-picture
// code), so the rows above keep index 0, the palette's first colour.

#include <QByteArray>
#include <QRgb>

#include <cstdint>
#include <functional>
#include <vector>

namespace rlesheet {

inline QByteArray File(int width, int height, const std::vector<QRgb>& palette, int storedRows,
                       const std::function<int(int y)>& rowIndex) {
  const auto put16 = [](QByteArray& out, std::uint32_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
  };
  const auto put32 = [&put16](QByteArray& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
  };
  QByteArray runs;
  for (int row = 0; row < storedRows && row < height; ++row) {
    const char index = static_cast<char>(rowIndex(height - 1 - row));
    for (int left = width; left > 0; left -= 255) {
      runs.append(static_cast<char>(left < 255 ? left : 255));
      runs.append(index);
    }
    runs.append('\0');
    runs.append('\0');  // end of the row
  }
  runs.append('\0');
  runs.append('\1');  // end of the picture
  const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(palette.size());
  QByteArray out("BM");
  put32(out, offset + static_cast<std::uint32_t>(runs.size()));
  put32(out, 0);
  put32(out, offset);
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(width));
  put32(out, static_cast<std::uint32_t>(height));
  put16(out, 1);
  put16(out, 8);
  put32(out, 1);  // BI_RLE8
  put32(out, static_cast<std::uint32_t>(runs.size()));
  put32(out, 2835);
  put32(out, 2835);
  put32(out, static_cast<std::uint32_t>(palette.size()));
  put32(out, 0);
  for (const QRgb colour : palette) {
    put32(out, colour & 0xFFFFFF);  // blue, green, red, a zero byte
  }
  return out + runs;
}

// An uncompressed 24-bit BMP of `width` x `height` pixels cut short after its first stored row (the bottom one, black):
// the reader loads it with every row black. What a bound or the budget decides is decided before the rows are read.
inline QByteArray Header24(int width, int height) {
  QByteArray out = File(width, height, {}, 0, [](int) { return 0; }).left(54);
  const auto put = [&out](int at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
  };
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
  put(2, 54 + stride * static_cast<std::uint32_t>(height), 4);  // the size the file would have
  put(28, 24, 2);
  put(30, 0, 4);  // no compression
  put(34, stride * static_cast<std::uint32_t>(height), 4);
  return out + QByteArray(static_cast<qsizetype>(stride), '\0');
}

// An uncompressed 24-bit BMP of `width` x `height` pixels stored top down and cut short after its first `storedRows`
// rows, each one colour across: the reader loads the rows below them black. A sheet of 32-bit pixels far taller than
// its file.
inline QByteArray TopDown24(int width, int height, int storedRows, const std::function<QRgb(int y)>& rowColour) {
  QByteArray out = Header24(width, height).left(54);
  const std::uint32_t up = static_cast<std::uint32_t>(-static_cast<std::int64_t>(height));
  for (int i = 0; i < 4; ++i) {
    out[22 + i] = static_cast<char>((up >> (8 * i)) & 0xFF);
  }
  const qsizetype stride = (static_cast<qsizetype>(width) * 3 + 3) / 4 * 4;
  for (int y = 0; y < storedRows && y < height; ++y) {
    QByteArray row(stride, '\0');
    const QRgb colour = rowColour(y);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<char>(qBlue(colour));
      row[3 * x + 1] = static_cast<char>(qGreen(colour));
      row[3 * x + 2] = static_cast<char>(qRed(colour));
    }
    out += row;
  }
  return out;
}

// A palette whose entry i (1 to 255) is a colour of its own, and entry 0 black.
inline std::vector<QRgb> Palette() {
  std::vector<QRgb> palette(256);
  for (int i = 0; i < 256; ++i) {
    palette[static_cast<std::size_t>(i)] = i == 0 ? qRgb(0, 0, 0) : qRgb(i, 255 - i, 77);
  }
  return palette;
}

}  // namespace rlesheet
