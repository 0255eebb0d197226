#include "movies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "bytes.h"

namespace assets {
namespace {

constexpr int kTwips = 20;  // a movie's lengths are in twentieths of a pixel
constexpr int kWidth = 550;
constexpr int kHeight = 400;
constexpr int kFrameRate = 12;
constexpr int kFrames = 24;

// The movie's bit fields: most significant bit first, each record starting on a byte.
class Bits {
 public:
  void put(std::uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      current_ = static_cast<std::uint8_t>(current_ << 1 | (value >> i & 1));
      if (++used_ == 8) flush();
    }
  }
  void putSigned(std::int32_t value, int bits) { put(static_cast<std::uint32_t>(value) & ((1u << bits) - 1), bits); }
  QByteArray take() {
    if (used_ > 0) {
      current_ = static_cast<std::uint8_t>(current_ << (8 - used_));
      flush();
    }
    return std::exchange(out_, {});
  }

 private:
  void flush() {
    out_.append(static_cast<char>(current_));
    current_ = 0;
    used_ = 0;
  }
  QByteArray out_;
  std::uint8_t current_ = 0;
  int used_ = 0;
};

// The bits a signed field needs for every one of `values`.
int SignedBits(std::initializer_list<std::int32_t> values) {
  int bits = 1;
  for (const std::int32_t v : values) {
    while (v < -(1 << (bits - 1)) || v >= (1 << (bits - 1))) ++bits;
  }
  return bits;
}

QByteArray Rect(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
  Bits b;
  const int n = SignedBits({x0, x1, y0, y1});
  b.put(static_cast<std::uint32_t>(n), 5);
  for (const std::int32_t v : {x0, x1, y0, y1}) b.putSigned(v, n);
  return b.take();
}

// A translation alone (no scale, no rotation), in pixels.
QByteArray Translate(int x, int y) {
  Bits b;
  b.put(0, 1);  // no scale
  b.put(0, 1);  // no rotation
  const int n = SignedBits({x * kTwips, y * kTwips});
  b.put(static_cast<std::uint32_t>(n), 5);
  b.putSigned(x * kTwips, n);
  b.putSigned(y * kTwips, n);
  return b.take();
}

QByteArray Tag(int code, const QByteArray& body) {
  QByteArray tag;
  if (body.size() < 0x3F) {
    AppendLE(tag, static_cast<std::uint32_t>(code << 6 | body.size()), 2);
  } else {
    AppendLE(tag, static_cast<std::uint32_t>(code << 6 | 0x3F), 2);
    AppendLE(tag, static_cast<std::uint32_t>(body.size()), 4);
  }
  return tag + body;
}

enum TagCode : int {
  kEnd = 0,
  kShowFrame = 1,
  kDefineShape = 2,
  kSetBackgroundColor = 9,
  kDefineSound = 14,
  kStartSound = 15,
  kPlaceObject2 = 26,
  kDefineButton2 = 34,
};

struct Colour {
  std::uint8_t r, g, b;
};

QByteArray Rgb(Colour c) {
  QByteArray rgb;
  rgb.append(static_cast<char>(c.r)).append(static_cast<char>(c.g)).append(static_cast<char>(c.b));
  return rgb;
}

// A filled polygon of one solid colour, its corners in pixels from its origin, drawn with straight edges.
QByteArray Shape(int id, const std::vector<std::pair<int, int>>& corners, Colour colour) {
  std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const auto& [x, y] : corners) {
    minX = std::min(minX, x * kTwips);
    maxX = std::max(maxX, x * kTwips);
    minY = std::min(minY, y * kTwips);
    maxY = std::max(maxY, y * kTwips);
  }
  QByteArray body;
  AppendLE(body, static_cast<std::uint32_t>(id), 2);
  body += Rect(minX, maxX, minY, maxY);
  body.append('\x01');  // one fill style:
  body.append('\x00');  // solid
  body.append(Rgb(colour));
  body.append('\x00');  // no line styles
  Bits b;
  b.put(1, 4);  // fill index bits
  b.put(0, 4);  // line index bits
  // Style change: fill style 0 is the fill, the pen moves to the first corner.
  b.put(0, 1);
  b.put(0b00101, 5);  // no new styles, no line, no fill 1, fill 0, move to
  const auto [firstX, firstY] = corners.front();
  const int moveBits = SignedBits({firstX * kTwips, firstY * kTwips});
  b.put(static_cast<std::uint32_t>(moveBits), 5);
  b.putSigned(firstX * kTwips, moveBits);
  b.putSigned(firstY * kTwips, moveBits);
  b.put(1, 1);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto [x0, y0] = corners[i];
    const auto [x1, y1] = corners[(i + 1) % corners.size()];
    const std::int32_t dx = (x1 - x0) * kTwips;
    const std::int32_t dy = (y1 - y0) * kTwips;
    const int n = std::max(2, SignedBits({dx, dy}));
    b.put(1, 1);  // edge
    b.put(1, 1);  // straight
    b.put(static_cast<std::uint32_t>(n - 2), 4);
    if (dx != 0 && dy != 0) {
      b.put(1, 1);  // general line
      b.putSigned(dx, n);
      b.putSigned(dy, n);
    } else {
      b.put(0, 1);
      b.put(dx == 0 ? 1 : 0, 1);  // vertical or horizontal
      b.putSigned(dx == 0 ? dy : dx, n);
    }
  }
  b.put(0, 6);  // end of shape
  return Tag(kDefineShape, body + b.take());
}

QByteArray Box(int id, int width, int height, Colour colour) {
  return Shape(id, {{0, 0}, {width, 0}, {width, height}, {0, height}}, colour);
}

// Places a character (or, with `character` 0, moves the one at `depth`) at x, y.
QByteArray Place(int depth, int character, int x, int y) {
  QByteArray body;
  body.append(static_cast<char>(character != 0 ? 0x06 : 0x05));  // matrix, and a character or a move
  AppendLE(body, static_cast<std::uint32_t>(depth), 2);
  if (character != 0) AppendLE(body, static_cast<std::uint32_t>(character), 2);
  return Tag(kPlaceObject2, body + Translate(x, y));
}

// A button without actions: one look up (which is also where the pointer hits it), one with the pointer over it,
// one pressed.
QByteArray Button(int id, int up, int over, int down) {
  QByteArray body;
  AppendLE(body, static_cast<std::uint32_t>(id), 2);
  body.append('\x00');  // a push button
  AppendLE(body, 0, 2);  // no actions
  const std::pair<int, int> looks[] = {{0x09, up}, {0x02, over}, {0x04, down}};
  for (const auto& [states, character] : looks) {
    body.append(static_cast<char>(states));
    AppendLE(body, static_cast<std::uint32_t>(character), 2);
    AppendLE(body, 1, 2);  // depth in the button
    body += Translate(0, 0);
    body.append('\x00');  // a colour transform without terms
  }
  body.append('\x00');  // end of the looks
  return Tag(kDefineButton2, body);
}

// A short tone: 16-bit mono samples, little-endian, at 11025 a second.
QByteArray Sound(int id) {
  constexpr int kRate = 11025;
  constexpr int kSamples = kRate / 4;
  QByteArray body;
  AppendLE(body, static_cast<std::uint32_t>(id), 2);
  body.append(static_cast<char>(3 << 4 | 1 << 2 | 1 << 1 | 0));  // uncompressed little-endian, 11 kHz, 16 bits, mono
  AppendLE(body, kSamples, 4);
  for (int i = 0; i < kSamples; ++i) {
    const double envelope = 1.0 - static_cast<double>(i) / kSamples;
    const double v = 0.5 * envelope * std::sin(2 * std::numbers::pi * 660 * i / kRate);
    AppendLE(body, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))), 2);
  }
  return Tag(kDefineSound, body);
}

QByteArray StartSound(int id) {
  QByteArray body;
  AppendLE(body, static_cast<std::uint32_t>(id), 2);
  body.append('\x00');  // played once, whole
  return Tag(kStartSound, body);
}

}  // namespace

QByteArray IntroMovie() {
  enum : int { kSquare = 1, kTriangle = 2, kButtonUp = 3, kButtonOver = 4, kButtonDown = 5, kButton = 6, kTone = 7 };
  QByteArray tags = Tag(kSetBackgroundColor, Rgb({40, 60, 120}));
  tags += Box(kSquare, 100, 100, {250, 220, 40});
  tags += Shape(kTriangle, {{0, 120}, {70, 0}, {140, 120}}, {230, 60, 50});
  tags += Box(kButtonUp, 160, 50, {60, 170, 80});
  tags += Box(kButtonOver, 160, 50, {120, 220, 130});
  tags += Box(kButtonDown, 160, 50, {20, 90, 40});
  tags += Button(kButton, kButtonUp, kButtonOver, kButtonDown);
  tags += Sound(kTone);
  for (int frame = 0; frame < kFrames; ++frame) {
    const int x = 20 + frame * 18;
    if (frame == 0) {
      tags += Place(1, kSquare, x, 60);
      tags += Place(3, kButton, 370, 320);
      tags += StartSound(kTone);
    } else {
      tags += Place(1, 0, x, 60);
    }
    if (frame == kFrames / 2) tags += Place(2, kTriangle, 80, 190);
    tags += Tag(kShowFrame, {});
  }
  tags += Tag(kEnd, {});
  QByteArray body = Rect(0, kWidth * kTwips, 0, kHeight * kTwips);
  AppendLE(body, kFrameRate << 8, 2);  // 8.8 fixed point
  AppendLE(body, kFrames, 2);
  QByteArray movie("FWS");
  movie.append('\x08');  // version
  AppendLE(movie, static_cast<std::uint32_t>(8 + body.size() + tags.size()), 4);
  return movie + body + tags;
}

void WriteMovies(const QString& folder) { SaveBytes(folder + QStringLiteral("/Intro.swf"), IntroMovie()); }

}  // namespace assets
