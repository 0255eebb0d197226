#include "sheets.h"

#include <QColor>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace assets {
namespace {

constexpr QRgb kBlack = 0x101010;
constexpr QRgb kWhite = 0xF0F0F0;
constexpr QRgb kNight = 0x3F3F5F;  // the AND mask of a dark tile: keeps a dim, bluish picture

// 3 x 5 glyphs, five rows of three bits with the top row in the high bits: enough for cell numbers and the few
// words the sheets carry.
struct Glyph {
  char c;
  std::uint16_t bits;
};
constexpr Glyph kFont[] = {
    {'0', 0b111'101'101'101'111}, {'1', 0b010'110'010'010'111}, {'2', 0b111'001'111'100'111},
    {'3', 0b111'001'111'001'111}, {'4', 0b101'101'111'001'001}, {'5', 0b111'100'111'001'111},
    {'6', 0b111'100'111'101'111}, {'7', 0b111'001'001'010'010}, {'8', 0b111'101'111'101'111},
    {'9', 0b111'101'111'001'111}, {'A', 0b010'101'111'101'101}, {'C', 0b111'100'100'100'111},
    {'D', 0b110'101'101'101'110}, {'E', 0b111'100'110'100'111}, {'H', 0b101'101'111'101'101},
    {'I', 0b111'010'010'010'111}, {'L', 0b100'100'100'100'111}, {'P', 0b111'101'111'100'100},
    {'T', 0b111'010'010'010'010}, {'U', 0b101'101'101'101'111}, {'V', 0b101'101'101'101'010},
};

// Hues near the magenta key are moved away, so content never looks transparent.
QRgb Colour(int hue, int saturation, int value) {
  hue %= 360;
  return QColor::fromHsv(hue > 275 && hue < 335 ? hue - 60 : hue, saturation, value).rgb();
}

// A distinct colour for each index; neighbouring indices get far-apart hues.
QRgb Tint(int index, int saturation = 170, int value = 230) { return Colour(index * 47, saturation, value); }

QRgb Darker(QRgb c) { return QColor(c).darker(170).rgb(); }

// Drawing in sheet pixels, clipped to the image. A colour equal to the key is nudged one step, so drawn content
// never turns transparent by accident.
class Canvas {
 public:
  explicit Canvas(QImage& image) : image_(image) {}

  void plot(int x, int y, QRgb c) {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
    c &= 0xFFFFFF;
    if (c == kColourKey) c ^= 0x010000;
    image_.setPixel(x, y, 0xFF000000 | c);
  }
  void clear(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) image_.setPixel(i, j, 0xFF000000 | kColourKey);
  }
  void fill(int x, int y, int w, int h, QRgb c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) plot(i, j, c);
  }
  void frame(int x, int y, int w, int h, QRgb c) {
    fill(x, y, w, 1, c);
    fill(x, y + h - 1, w, 1, c);
    fill(x, y, 1, h, c);
    fill(x + w - 1, y, 1, h, c);
  }
  void ellipse(int cx, int cy, int rx, int ry, QRgb c) {
    for (int j = -ry; j <= ry; ++j)
      for (int i = -rx; i <= rx; ++i)
        if (i * i * ry * ry + j * j * rx * rx <= rx * rx * ry * ry) plot(cx + i, cy + j, c);
  }
  void text(int x, int y, std::string_view s, QRgb c, int scale = 1) {
    for (char ch : s) {
      const auto* g = std::find_if(std::begin(kFont), std::end(kFont), [ch](const Glyph& f) { return f.c == ch; });
      if (g != std::end(kFont))
        for (int bit = 0; bit < 15; ++bit)
          if (g->bits & (1 << (14 - bit))) fill(x + bit % 3 * scale, y + bit / 3 * scale, scale, scale, c);
      x += 4 * scale;
    }
  }
  // A number in white on a black plate, readable on any cell.
  void label(int x, int y, int number) {
    const std::string digits = std::to_string(number);
    fill(x, y, 4 * static_cast<int>(digits.size()) + 1, 7, kBlack);
    text(x + 1, y + 1, digits, kWhite);
  }
  void labelRight(int right, int y, int number) {
    label(right - 4 * static_cast<int>(std::to_string(number).size()) - 1, y, number);
  }

 private:
  QImage& image_;
};

// Columns of the near and the far leg of a figure seen from the side: together when standing, apart and
// swapped in the two steps.
std::pair<int, int> SideLegs(int frame) {
  return frame == 0 ? std::pair{14, 15} : frame == 1 ? std::pair{11, 18} : std::pair{18, 11};
}

// A little figure in a 32-wide (or, stretched sideways, 64-wide) by 64-high frame, feet at the bottom, head in
// the upper half. Direction order: up, down, left, right; frame 0 stands, 1 and 2 lift one leg each.
void DrawFigure(Canvas& c, int x0, int y0, int widthScale, int sprite, int dir, int frame) {
  auto box = [&](int x, int y, int w, int h, QRgb col) { c.fill(x0 + x * widthScale, y0 + y, w * widthScale, h, col); };
  auto head = [&](int cx, int cy, int r, QRgb col) {
    c.ellipse(x0 + cx * widthScale, y0 + cy, r * widthScale, r, col);
  };
  const QRgb body = Tint(sprite * 3 + 1);
  const QRgb limbs = Darker(body);
  const QRgb hair = Tint(sprite * 5 + 2, 200, 110);
  const QRgb skin = 0xF0C8A0;
  const int swing = frame == 1 ? 1 : frame == 2 ? -1 : 0;
  const bool side = dir >= 2;

  box(9, 62, 14, 1, 0x383838);
  if (side) {
    const auto [nearLeg, farLeg] = SideLegs(frame);
    box(farLeg, 51, 3, 11, Darker(limbs));
    box(nearLeg, 51, 3, 11, limbs);
  } else {
    box(11, 51, 4, swing > 0 ? 9 : 11, limbs);
    box(17, 51, 4, swing < 0 ? 9 : 11, limbs);
  }
  box(10, 37, 12, 14, body);
  box(10, 47, 12, 1, limbs);
  if (side) {
    box(15 + 2 * swing, 39, 3, 9, limbs);
  } else {
    box(7, 38 + swing, 3, 10, limbs);
    box(22, 38 - swing, 3, 10, limbs);
  }
  head(16, 30, 6, hair);
  if (dir == 1) head(16, 32, 5, skin);
  if (dir == 2) head(14, 31, 5, skin);
  if (dir == 3) head(18, 31, 5, skin);
  if (dir == 1) {
    box(13, 31, 1, 1, kBlack);
    box(18, 31, 1, 1, kBlack);
    box(15, 34, 2, 1, 0xA06050);
  }
  if (dir == 2) box(11, 31, 1, 1, kBlack);
  if (dir == 3) box(20, 31, 1, 1, kBlack);
  c.label(x0 + 1, y0 + 1, sprite);
}

void DrawFigures(Canvas& c, const SheetLayout& s) {
  for (int row = 0; row < s.rows; ++row)
    for (int col = 0; col < s.columns; ++col)
      DrawFigure(c, col * s.cellWidth, row * s.cellHeight, s.cellWidth / 32, row, col / 3, col % 3);
}

void DrawItems(Canvas& c, const SheetLayout& s) {
  for (int row = 0; row < s.rows; ++row)
    for (int col = 0; col < 6; ++col) {
      const int p = row * 6 + col, x = col * 32, y = row * 32;
      const QRgb colour = Tint(p);
      switch (p % 4) {
        case 0:
          c.ellipse(x + 16, y + 17, 10, 10, Darker(colour));
          c.ellipse(x + 16, y + 17, 9, 9, colour);
          break;
        case 1:
          for (int r = 11; r >= 10; --r)
            for (int j = -r; j <= r; ++j)
              c.fill(x + 16 - (r - std::abs(j)), y + 17 + j, 2 * (r - std::abs(j)) + 1, 1,
                     r == 11 ? Darker(colour) : colour);
          break;
        case 2:
          c.fill(x + 7, y + 8, 18, 18, colour);
          c.frame(x + 7, y + 8, 18, 18, Darker(colour));
          break;
        default:
          c.fill(x + 13, y + 7, 6, 6, Darker(colour));
          c.ellipse(x + 16, y + 20, 8, 8, colour);
          break;
      }
      c.label(x + 1, y + 1, p);
    }
  // Worn layer of item p over the left- and right-facing frames: a hat with a feather on the back of the head
  // that bobs with the step, a tabard buckled on the facing side, and boots on the figure's legs.
  for (int p = 0; p < s.rows / 2; ++p)
    for (int col = 6; col < 12; ++col) {
      const int x = col * 32, y = p * 64, frame = col % 3;
      const bool facingLeft = col < 9;
      c.fill(x + 10, y + 23, 12, 3, Tint(p));
      c.fill(x + (facingLeft ? 20 : 11), y + 19 - frame, 1, 4 + frame, Darker(Tint(p)));
      c.fill(x + 11, y + 38, 10, 9, Tint(p));
      c.frame(x + 11, y + 38, 10, 9, Darker(Tint(p)));
      c.fill(x + (facingLeft ? 12 : 18), y + 43, 2, 2, 0xE0C040);
      const auto [nearLeg, farLeg] = SideLegs(frame);
      c.fill(x + farLeg, y + 58, 3, 4, Darker(Tint(p)));
      c.fill(x + nearLeg, y + 58, 3, 4, Tint(p));
      c.labelRight(x + 32, y + 1, p);
    }
}

void DrawEmoticons(Canvas& c, const SheetLayout& s) {
  for (int e = 0; e < s.rows; ++e)
    for (int k = 0; k < s.columns; ++k) {
      const int x = k * 32, y = e * 32 + (k % 4 == 1 ? -1 : k % 4 == 3 ? 1 : 0);
      c.ellipse(x + 16, y + 15, 11, 11, kBlack);
      c.ellipse(x + 16, y + 15, 10, 10, Colour(40 + e * 23, 200, 250));
      c.fill(x + 12, y + 11, 2, 2, kBlack);
      c.fill(x + 19, y + 11, 2, 2, kBlack);
      switch (e % 4) {
        case 0:
          c.fill(x + 12, y + 20, 9, 1, kBlack);
          c.fill(x + 11, y + 19, 1, 1, kBlack);
          c.fill(x + 21, y + 19, 1, 1, kBlack);
          break;
        case 1:
          c.fill(x + 12, y + 19, 9, 1, kBlack);
          c.fill(x + 11, y + 20, 1, 1, kBlack);
          c.fill(x + 21, y + 20, 1, 1, kBlack);
          break;
        case 2:
          c.ellipse(x + 16, y + 20, 3, 2, kBlack);
          break;
        default:
          c.fill(x + 12, y + 20, 9, 1, kBlack);
          break;
      }
      c.fill(x + 4, e * 32 + 29, 2 * (k + 1), 2, kWhite);
      c.label(x + 1, e * 32 + 1, e);
    }
}

void DrawSpells(Canvas& c, const SheetLayout& s) {
  for (int row = 0; row < s.rows; ++row)
    for (int k = 0; k < s.columns; ++k) {
      const int x = k * 32, y = row * 32;
      const double r = 2 + k * 1.2;
      for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
          const double d = std::hypot(i - 15.5, j - 15.5);
          if (std::abs(d - r) <= 1.2)
            c.plot(x + i, y + j, Tint(row));
          else if (d < 6 - k * 0.5)
            c.plot(x + i, y + j, 0xFFF8C0);
        }
      c.label(x + 1, y + 1, row);
    }
}

void DrawArrows(Canvas& c, const SheetLayout& s) {
  for (int row = 0; row < s.rows; ++row)
    for (int dir = 0; dir < s.columns; ++dir) {
      const int x = dir * 32, y = row * 32;
      const int sign = dir == 0 || dir == 2 ? 1 : -1;  // down, up, right, left
      auto at = [&](int along, int across, QRgb col) {
        if (dir < 2)
          c.plot(x + 16 + across, y + 16 + sign * along, col);
        else
          c.plot(x + 16 + sign * along, y + 16 + across, col);
      };
      for (int a = -10; a <= 8; ++a) {
        at(a, 0, Tint(row * 2, 120, 170));
        at(a, 1, Tint(row * 2, 120, 140));
      }
      for (int t = 0; t <= 4; ++t)
        for (int w = -(4 - t); w <= 5 - t; ++w) at(8 + t, w, 0xC8C8D8);
      for (int a = -10; a <= -7; ++a) {
        at(a, -2, Tint(row));
        at(a, 3, Tint(row));
      }
      c.label(x + 1, y + 1, row);
    }
}

void DrawMiniMapDots(Canvas& c) {
  // Rows 2 to 5: other players, map NPCs, the own player, blocked tiles. A 6-pixel dot tiles the minimap grid.
  constexpr QRgb kDots[] = {0x3070FF, 0xFF3030, 0x30FF40, 0x707070};
  for (int i = 0; i < 4; ++i) {
    c.fill(1, 16 + 8 * i + 1, 6, 6, Darker(kDots[i]));
    c.fill(2, 16 + 8 * i + 2, 4, 4, kDots[i]);
  }
}

void DrawMiniMapFrame(Canvas& c, const SheetLayout& s) {
  const int w = s.width(), h = s.height();
  c.fill(1, 0, w - 2, h, 0x6A4A2A);
  c.fill(0, 1, w, h - 2, 0x6A4A2A);
  c.fill(4, 4, w - 8, h - 8, 0xD8C08A);
  // The dots of a 31 x 31 map land at x 32..218, y 43..229.
  c.fill(30, 41, 190, 190, 0xB89C6A);
  c.frame(29, 40, 192, 192, 0x6A4A2A);
}

void DrawTileCell(Canvas& c, int tileset, int cell) {
  const int x = cell % 14 * 32, y = cell / 14 * 32;
  const QRgb colour = Colour(cell * 47 + tileset * 29, 90 + 12 * (tileset % 6), 200 - 6 * (cell % 5));
  if (cell / 14 < 4) {  // ground-like: opaque
    c.fill(x, y, 32, 32, colour);
    for (int j = 0; j < 32; ++j)
      for (int i = 0; i < 32; ++i)
        if ((tileset % 3 == 1 && j % 4 == 3) || (tileset % 3 == 2 && i % 4 == 1 && j % 4 == 1))
          c.plot(x + i, y + j, Darker(colour));
    c.frame(x, y, 32, 32, Darker(colour));
  } else {  // object-like: on the transparent colour, for the masked and fringe layers
    c.ellipse(x + 16, y + 17, 11, 10, Darker(colour));
    c.ellipse(x + 16, y + 17, 10, 9, colour);
  }
  c.label(x + 2, y + 2, cell);
  c.labelRight(x + 30, y + 23, tileset);
  // The sheet's colour key is its top-left pixel; a blank map's ground is this cell, so only one pixel gives way.
  if (cell == 0) c.clear(0, 0, 1, 1);
}

void DrawOverlayCells(Canvas& c) {
  auto origin = [](int cell) { return std::pair{cell % 14 * 32, cell / 14 * 32}; };
  auto [gx, gy] = origin(overlay::kGrid);
  c.clear(gx, gy, 32, 32);
  c.fill(gx, gy, 32, 1, 0x909090);
  c.fill(gx, gy, 1, 32, 0x909090);
  c.clear(gx, gy, 1, 1);

  // Speech bubble: the rows overlap when drawn, so every frame cell is filled and carries only its own edges.
  struct Bubble {
    int cell;
    bool top, bottom, left, right;
  };
  constexpr Bubble kBubble[] = {
      {1, true, false, true, false},   {16, true, false, false, false}, {2, true, false, false, true},
      {19, false, false, true, false}, {5, false, false, false, false}, {17, false, false, false, true},
      {3, false, true, true, false},   {15, false, true, false, false}, {4, false, true, false, true}};
  for (const Bubble& b : kBubble) {
    auto [x, y] = origin(b.cell);
    c.fill(x, y, 32, 32, 0x283048);
    if (b.top) c.fill(x, y, 32, 1, 0xE8E8F0);
    if (b.bottom) c.fill(x, y + 31, 32, 1, 0xE8E8F0);
    if (b.left) c.fill(x, y, 1, 32, 0xE8E8F0);
    if (b.right) c.fill(x + 31, y, 1, 32, 0xE8E8F0);
    if ((b.top || b.bottom) && (b.left || b.right)) c.clear(x + (b.right ? 31 : 0), y + (b.bottom ? 31 : 0), 1, 1);
  }

  auto [sx, sy] = origin(overlay::kSnowFlake);
  c.clear(sx, sy, 32, 32);
  for (int a = -3; a <= 3; ++a) {
    c.plot(sx + 16 + a, sy + 16, 0xF8F8FF);
    c.plot(sx + 16, sy + 16 + a, 0xF8F8FF);
    if (std::abs(a) <= 2) {
      c.plot(sx + 16 + a, sy + 16 + a, 0xF8F8FF);
      c.plot(sx + 16 + a, sy + 16 - a, 0xF8F8FF);
    }
  }

  // Night cells are AND masks, copied without the key: no labels, no transparent pixels.
  auto [nx, ny] = origin(overlay::kNight);
  c.fill(nx, ny, 32, 32, kNight);
  for (int cell = overlay::kLightFirst; cell <= overlay::kLightLast; ++cell) {
    auto [x, y] = origin(cell);
    const double radius = 10 + 2 * (cell - overlay::kLightFirst);
    for (int j = 0; j < 32; ++j)
      for (int i = 0; i < 32; ++i) {
        const double t = std::pow(std::min(1.0, std::hypot(i - 15.5, j - 15.5) / radius), 2);
        auto mix = [t](int lit, int dark) { return static_cast<QRgb>(std::lround(lit + (dark - lit) * t)); };
        c.plot(x + i, y + j, mix(0xFF, 0x3F) << 16 | mix(0xFF, 0x3F) << 8 | mix(0xFF, 0x5F));
      }
  }

  auto [bx, by] = origin(overlay::kLevelUpFirst);
  c.clear(bx, by, 96, 32);
  c.fill(bx + 2, by + 6, 92, 20, 0x7A1E1E);
  c.frame(bx + 2, by + 6, 92, 20, 0xFFD040);
  c.frame(bx + 3, by + 7, 90, 18, 0xB08020);
  c.text(bx + 19, by + 13, "LEVEL UP", kBlack, 2);
  c.text(bx + 17, by + 11, "LEVEL UP", 0xFFE060, 2);
}

void DrawSlotPicture(Canvas& c, std::string_view file) {
  // Empty equipment slot: its initial (manoiz and manode by their side, I and D).
  const char letter =
      static_cast<char>(std::toupper(static_cast<unsigned char>(file.substr(0, 4) == "mano" ? file[4] : file[0])));
  c.fill(0, 0, 32, 32, 0x2A2A2A);
  c.frame(0, 0, 32, 32, 0x7A7A7A);
  c.text(12, 9, std::string_view(&letter, 1), 0xC8C8C8, 3);
}

int TilesetNumber(std::string_view file) { return std::stoi(std::string(file.substr(5))); }

}  // namespace

QImage DrawSheet(const SheetLayout& sheet) {
  QImage image(sheet.width(), sheet.height(), QImage::Format_RGB32);
  image.fill(0xFF000000 | kColourKey);
  Canvas c(image);
  switch (sheet.kind) {
    case SheetKind::Figures:
      DrawFigures(c, sheet);
      break;
    case SheetKind::Items:
      DrawItems(c, sheet);
      break;
    case SheetKind::Emoticons:
      DrawEmoticons(c, sheet);
      break;
    case SheetKind::Spells:
      DrawSpells(c, sheet);
      break;
    case SheetKind::Arrows:
      DrawArrows(c, sheet);
      break;
    case SheetKind::MiniMapDots:
      DrawMiniMapDots(c);
      break;
    case SheetKind::MiniMapFrame:
      DrawMiniMapFrame(c, sheet);
      break;
    case SheetKind::Tileset:
    case SheetKind::Overlay:
      for (int cell = 0; cell < sheet.columns * sheet.rows; ++cell) DrawTileCell(c, TilesetNumber(sheet.file), cell);
      if (sheet.kind == SheetKind::Overlay) DrawOverlayCells(c);
      break;
    case SheetKind::SlotPicture:
      DrawSlotPicture(c, sheet.file);
      break;
  }
  return image;
}

void WriteSheets(const QString& folder) {
  for (const SheetLayout& sheet : kSheets) {
    const QString path =
        folder + u'/' + QString::fromLatin1(sheet.file.data(), static_cast<qsizetype>(sheet.file.size()));
    if (!DrawSheet(sheet).save(path, "BMP")) throw std::runtime_error("cannot write " + path.toStdString());
  }
}

}  // namespace assets
