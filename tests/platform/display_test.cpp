// The display's stand-in: copies, device-context drawing, the view that shows a surface, and the held keys.
#include "platform/font.h"
#include "platform/keystate.h"
#include "platform/picturebox.h"
#include "platform/picturefile.h"
#include "platform/surface.h"
#include "platform/surfaceview.h"
#include "qtmessages.h"
#include "rlesheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::Rect;
using platform::Surface;

constexpr QRgb kKey = 0xffff00ff;
constexpr QRgb kBack = 0xff101010;

// A sheet drawn from text: one character per pixel. '#' is the key colour; other characters are colours of their
// own, so a copy can be read back as text.
Surface Sheet(const std::vector<std::string>& rows) {
  Surface s(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      s.setPixel(x, y, c == '#' ? kKey : c == '.' ? kBack : qRgb(c, c, c));
    }
  }
  return s;
}

std::vector<std::string> Text(const Surface& s) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.height(); ++y) {
    std::string row;
    for (int x = 0; x < s.width(); ++x) {
      const QRgb p = s.pixel(x, y);
      row += p == kKey ? '#' : p == kBack ? '.' : static_cast<char>(qRed(p));
    }
    rows.push_back(row);
  }
  return rows;
}

Surface Blank(int w, int h) {
  Surface s(w, h);
  s.fill(kBack);
  return s;
}

TEST(SurfaceCopy, KeyedCopySkipsThePixelsOfTheSourcesKeyAndPlainCopyTakesThemAll) {
  Surface sheet = Sheet({"#ab", "c#d"});
  sheet.setColorKey(sheet.pixel(0, 0));
  Surface target = Blank(5, 3);
  EXPECT_TRUE(target.bltFast(1, 1, sheet, Rect{0, 0, 3, 2}, true));
  EXPECT_EQ(Text(target), (std::vector<std::string>{".....", "..ab.", ".c.d."}));

  EXPECT_TRUE(target.bltFast(1, 0, sheet, Rect{0, 0, 3, 2}, false));
  EXPECT_EQ(Text(target), (std::vector<std::string>{".#ab.", ".c#d.", ".c.d."}));

  // The key belongs to the source: a sheet keyed on 'a' lets the magenta through.
  sheet.setColorKey(qRgb('a', 'a', 'a'));
  Surface other = Blank(3, 1);
  EXPECT_TRUE(other.blt(Rect{0, 0, 3, 1}, sheet, Rect{0, 0, 3, 1}, true));
  EXPECT_EQ(Text(other), (std::vector<std::string>{"#.b"}));
}

TEST(SurfaceCopy, KeyedRowsOfEveryLengthMatchAPixelByPixelCopy) {
  // Long rows go through the vectorised path with a remainder; every length must give the same result.
  for (int w = 1; w <= 37; ++w) {
    Surface sheet(w, 2);
    for (int x = 0; x < w; ++x) {
      sheet.setPixel(x, 0, x % 3 == 0 ? kKey : qRgb(x, 1, 2));
      sheet.setPixel(x, 1, x % 5 == 1 ? kKey : qRgb(3, x, 4));
    }
    sheet.setColorKey(kKey);
    Surface target = Blank(w + 2, 4);
    ASSERT_TRUE(target.bltFast(1, 1, sheet, Rect{0, 0, w, 2}, true));
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < w; ++x) {
        const QRgb s = sheet.pixel(x, y);
        ASSERT_EQ(target.pixel(x + 1, y + 1), s == kKey ? kBack : s) << w << " " << x << "," << y;
      }
      ASSERT_EQ(target.pixel(0, y + 1), kBack);
      ASSERT_EQ(target.pixel(w + 1, y + 1), kBack);
    }
  }
}

TEST(SurfaceCopy, ACopyNotWhollyInsideTheTargetOrTheSheetDrawsNothing) {
  const Surface sheet = Sheet({"abcd", "efgh", "ijkl"});
  const struct {
    int x, y;
    Rect source;
    bool draws;
  } cases[] = {
      {0, 0, {0, 0, 2, 2}, true},    // top-left corner
      {4, 4, {0, 0, 2, 2}, true},    // bottom-right corner, touching both edges
      {-1, 0, {0, 0, 2, 2}, false},  // one column off the left edge
      {0, -1, {0, 0, 2, 2}, false},  // one row off the top
      {5, 0, {0, 0, 2, 2}, false},   // one column off the right edge
      {0, 5, {0, 0, 2, 2}, false},   // one row off the bottom
      {0, 0, {2, 1, 4, 3}, true},    // the sheet's bottom-right cell
      {0, 0, {-1, 0, 1, 2}, false},  // source starts left of the sheet
      {0, 0, {0, -1, 2, 1}, false},  // above it
      {0, 0, {3, 0, 5, 2}, false},   // past its right edge
      {0, 0, {0, 2, 2, 4}, false},   // past its bottom
      {0, 0, {1, 1, 1, 2}, false},   // empty
      {0, 0, {2, 2, 1, 1}, false},   // reversed
      {INT_MAX, 0, {0, 0, 2, 2}, false},
      {INT_MIN, INT_MIN, {0, 0, 2, 2}, false},
      {0, 0, {INT_MIN, 0, INT_MAX, 2}, false},
  };
  for (const auto& c : cases) {
    for (const bool keyed : {false, true}) {
      Surface target = Blank(6, 6);
      EXPECT_EQ(target.bltFast(c.x, c.y, sheet, c.source, keyed), c.draws) << c.x << "," << c.y;
      const bool changed = Text(target) != Text(Blank(6, 6));
      EXPECT_EQ(changed, c.draws) << c.x << "," << c.y << " keyed " << keyed;
      if (c.source.width() > 0 && c.source.width() < 100 && c.x > -100 && c.x < 100) {
        Surface byRect = Blank(6, 6);
        const Rect to{c.x, c.y, static_cast<std::int32_t>(c.x + c.source.width()),
                      static_cast<std::int32_t>(c.y + c.source.height())};
        EXPECT_EQ(byRect.blt(to, sheet, c.source, keyed), c.draws) << c.x << "," << c.y;
      }
    }
  }
  // The rectangle form never stretches.
  Surface target = Blank(6, 6);
  EXPECT_FALSE(target.blt(Rect{0, 0, 4, 4}, sheet, Rect{0, 0, 2, 2}, false));
  EXPECT_EQ(Text(target), Text(Blank(6, 6)));
  // Nothing is drawn from a null sheet or into a null surface.
  EXPECT_FALSE(target.bltFast(0, 0, Surface(), Rect{0, 0, 1, 1}, false));
  Surface none;
  EXPECT_FALSE(none.bltFast(0, 0, sheet, Rect{0, 0, 1, 1}, false));
}

TEST(SurfaceCopy, WhileADeviceContextIsHeldCopiesToOrFromTheSurfaceDrawNothing) {
  Surface sheet = Sheet({"ab"});
  Surface target = Blank(2, 1);
  target.getDC();
  EXPECT_FALSE(target.bltFast(0, 0, sheet, Rect{0, 0, 2, 1}, false));
  target.releaseDC();
  sheet.getDC();
  EXPECT_FALSE(target.bltFast(0, 0, sheet, Rect{0, 0, 2, 1}, false));
  EXPECT_EQ(Text(target), (std::vector<std::string>{".."}));
  sheet.releaseDC();
  EXPECT_TRUE(target.bltFast(0, 0, sheet, Rect{0, 0, 2, 1}, false));
  EXPECT_EQ(Text(target), (std::vector<std::string>{"ab"}));
}

TEST(SurfaceCopy, ACopyWithinOneSurfaceReadsTheSourceBeforeWritingIt) {
  Surface s = Sheet({"abcd."});
  EXPECT_TRUE(s.bltFast(1, 0, s, Rect{0, 0, 4, 1}, false));
  EXPECT_EQ(Text(s), (std::vector<std::string>{"aabcd"}));
}

// A sheet of two cells in colours of its own (`tint` apart from other sheets), every seventh pixel the key.
Surface Patterned(int tint) {
  Surface sheet(64, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      sheet.setPixel(x, y, (x + 2 * y) % 7 == 0 ? kKey : qRgb(4 * x, 8 * y, 40 * tint));
    }
  }
  sheet.setColorKey(kKey);
  return sheet;
}

// A copy filling a cell of the target that holds what the same copy left there is left out. Whatever drew on the
// cell or changed the sheet in between, the copy draws what it draws one pixel further right and down, where it
// fills no cell and is always made in full.
TEST(SurfaceCopy, ACopyFillingACellAgainDrawsWhatACopyInFullDraws) {
  const platform::Font font(QStringLiteral("Fixedsys"), 18);
  const Rect cell{0, 0, 32, 32};
  const struct {
    const char* between;
    std::function<void(Surface& target, const Surface& sheet, int shift)> onTarget;
    std::function<void(Surface& sheet)> onSheet;
    bool otherKind;  // the second copy keyed when the first is not, and the other way round
  } cases[] = {
      {"nothing", {}, {}, false},
      {"nothing, the other kind of copy", {}, {}, true},
      {"a pixel in the cell", [](Surface& t, const Surface&, int d) { t.setPixel(40 + d, 7 + d, qRgb(1, 2, 3)); }, {},
       false},
      {"a copy beside it reaching in",
       [](Surface& t, const Surface& s, int d) { t.bltFast(50 + d, 10 + d, s, Rect{32, 0, 64, 32}, false); }, {},
       false},
      {"another copy filling the cell",
       [](Surface& t, const Surface& s, int d) { t.bltFast(32 + d, d, s, Rect{32, 0, 64, 32}, true); }, {}, false},
      {"text",
       [&font](Surface& t, const Surface&, int d) {
         t.drawText(30 + d, 4 + d, QStringLiteral("Lobo"), font, qRgb(200, 9, 9));
       },
       {}, false},
      {"a box", [](Surface& t, const Surface&, int d) { t.drawBox(28 + d, 28 + d, 40 + d, 40 + d); }, {}, false},
      {"a line", [](Surface& t, const Surface&, int d) { t.drawLine(d, d, 60 + d, 20 + d); }, {}, false},
      {"an AND copy", [](Surface& t, const Surface& s, int d) { t.andCopy(40 + d, 8 + d, 8, 8, s, 0, 0); }, {}, false},
      {"a fill", [](Surface& t, const Surface&, int) { t.fill(qRgb(7, 7, 7)); }, {}, false},
      {"a pixel of the sheet", {}, [](Surface& s) { s.setPixel(5, 6, qRgb(9, 9, 9)); }, false},
      {"the sheet's key", {}, [](Surface& s) { s.setColorKey(s.pixel(1, 0)); }, false},
      {"another sheet in its place", {}, [](Surface& s) { s = Patterned(3); }, false},
  };
  for (const auto& c : cases) {
    for (const bool keyed : {false, true}) {
      Surface sheet = Patterned(1);
      Surface target = Blank(96, 64);
      Surface shifted = Blank(97, 65);
      const auto both = [&](const std::function<void(Surface&, int)>& draw) {
        draw(target, 0);
        draw(shifted, 1);
      };
      both([&](Surface& t, int d) { EXPECT_TRUE(t.bltFast(32 + d, d, sheet, cell, keyed)); });
      if (c.onTarget) {
        both([&](Surface& t, int d) { c.onTarget(t, sheet, d); });
      }
      if (c.onSheet) {
        c.onSheet(sheet);
      }
      both([&](Surface& t, int d) { EXPECT_TRUE(t.bltFast(32 + d, d, sheet, cell, keyed != c.otherKind)); });
      for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
          ASSERT_EQ(target.pixel(x, y), shifted.pixel(x + 1, y + 1))
              << c.between << (keyed ? ", keyed" : "") << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(SurfaceGdi, TheAndCopyCombinesPixelsAndClipsToBothSurfaces) {
  Surface night(3, 2);
  night.fill(0xff000000);  // darkens fully
  night.setPixel(1, 0, 0xffffffff);  // leaves the picture
  night.setPixel(2, 0, 0xff0f0f0f);
  Surface view(4, 3);
  view.fill(0xff336699);

  view.andCopy(-1, 1, 3, 2, night, 0, 0);  // column -1 and row 3 fall outside the view
  EXPECT_EQ(view.pixel(0, 1), 0xff336699u);  // night (1, 0): white
  EXPECT_EQ(view.pixel(1, 1), 0xff030609u);  // night (2, 0): 0x0f
  EXPECT_EQ(view.pixel(0, 2), 0xff000000u);
  EXPECT_EQ(view.pixel(1, 2), 0xff000000u);
  EXPECT_EQ(view.pixel(2, 2), 0xff336699u);  // beyond the area
  EXPECT_EQ(view.pixel(0, 0), 0xff336699u);

  // An area reaching past the source's edge changes only the pixels that have a source pixel.
  Surface second(4, 3);
  second.fill(0xff336699);
  second.andCopy(0, 0, 4, 3, night, 1, 1);  // only night (1..2, 1) exists
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool covered = y == 0 && x < 2;
      EXPECT_EQ(second.pixel(x, y), covered ? 0xff000000u : 0xff336699u) << x << "," << y;
    }
  }
  second.andCopy(INT_MIN, INT_MAX, INT_MAX, INT_MAX, night, INT_MIN, 0);  // far away: nothing, no overflow
}

TEST(SurfaceGdi, ABoxIsFilledAndOutlinedAndClippedPixelByPixel) {
  Surface s = Blank(6, 5);
  s.setFillColor(qRgb('f', 'f', 'f'));
  s.setLineColor(qRgb('l', 'l', 'l'));
  s.drawBox(1, 1, 5, 4);
  EXPECT_EQ(Text(s), (std::vector<std::string>{"......", ".llll.", ".lffl.", ".llll.", "......"}));

  Surface reversed = Blank(6, 5);
  reversed.setFillColor(qRgb('f', 'f', 'f'));
  reversed.setLineColor(qRgb('l', 'l', 'l'));
  reversed.drawBox(5, 4, 1, 1);
  EXPECT_EQ(Text(reversed), Text(s));

  Surface clipped = Blank(4, 3);
  clipped.setFillColor(qRgb('f', 'f', 'f'));
  clipped.setLineColor(qRgb('l', 'l', 'l'));
  clipped.drawBox(-2, 1, 3, 10);  // its left, bottom edges are off the surface
  EXPECT_EQ(Text(clipped), (std::vector<std::string>{"....", "lll.", "ffl."}));
  clipped.drawBox(2, 0, 2, 3);  // empty
  clipped.drawBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // the whole surface is its inside
  EXPECT_EQ(Text(clipped), (std::vector<std::string>{"ffff", "ffff", "ffff"}));
}

TEST(SurfaceGdi, ALineStopsBeforeItsEndPointAndIsClippedToTheSurface) {
  const auto line = [](int x1, int y1, int x2, int y2) {
    Surface s = Blank(5, 4);
    s.setLineColor(qRgb('l', 'l', 'l'));
    s.drawLine(x1, y1, x2, y2);
    return Text(s);
  };
  EXPECT_EQ(line(0, 1, 4, 1), (std::vector<std::string>{".....", "llll.", ".....", "....."}));
  EXPECT_EQ(line(1, 0, 4, 3), (std::vector<std::string>{".l...", "..l..", "...l.", "....."}));  // a rain drop
  EXPECT_EQ(line(4, 3, 0, 3), (std::vector<std::string>{".....", ".....", ".....", ".llll"}));
  EXPECT_EQ(line(0, 0, 3, 1), (std::vector<std::string>{"ll...", "..l..", ".....", "....."}));
  EXPECT_EQ(line(-3, -3, 8, 8), (std::vector<std::string>{"l....", ".l...", "..l..", "...l."}));
  EXPECT_EQ(line(2, 2, 2, 2), line(9, 9, 9, 9));  // empty either way
  // From one far corner of the coordinates to the other: only the pixels on the surface are visited.
  EXPECT_EQ(line(INT_MIN, INT_MIN, INT_MAX, INT_MAX), (std::vector<std::string>{"l....", ".l...", "..l..", "...l."}));
  EXPECT_EQ(line(INT_MAX, 0, INT_MIN, 3)[0], ".....");
}

TEST(SurfaceFile, SheetsLoadFromBitmapsOnly) {
  QTemporaryDir dir;
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(qRgb(1, 2, 3));
  picture.setPixel(0, 0, kKey);
  ASSERT_TRUE(picture.save(dir.filePath("sheet.bmp"), "BMP"));
  ASSERT_TRUE(picture.save(dir.filePath("png.bmp"), "PNG"));

  const std::optional<Surface> sheet = Surface::loadBitmap(dir.filePath("sheet.bmp"));
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->width(), 3);
  EXPECT_EQ(sheet->height(), 2);
  EXPECT_EQ(sheet->pixel(0, 0), kKey);
  EXPECT_EQ(sheet->pixel(2, 1), qRgb(1, 2, 3));
  EXPECT_FALSE(Surface::loadBitmap(dir.filePath("png.bmp")));
  EXPECT_FALSE(Surface::loadBitmap(dir.filePath("missing.bmp")));
}

TEST(SurfaceFile, ABitmapCutShortLoadsItsMissingRowsBlackEveryPixelOpaqueAndAHugeOneNotAtAll) {
  QTemporaryDir dir;
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(qRgb(10, 20, 30));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "BMP"));
  // Rows are stored bottom up, 12 bytes each: without the last two, the picture's top two rows are missing.
  bytes.chop(24);
  QFile file(dir.filePath("cut.bmp"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
  file.close();

  const std::optional<Surface> sheet = Surface::loadBitmap(dir.filePath("cut.bmp"));
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->image().size(), QSize(4, 4));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Read from the pixels themselves: pixel() would hide a fourth byte that is not 0xff.
      EXPECT_EQ(sheet->image().pixel(x, y), y < 2 ? qRgb(0, 0, 0) : qRgb(10, 20, 30)) << x << "," << y;
      EXPECT_EQ(reinterpret_cast<const QRgb*>(sheet->image().constScanLine(y))[x] >> 24, 0xffu) << x << "," << y;
    }
  }

  // A header that claims 3000 x 3000 pixels (width and height at bytes 18 and 22) is not read at all.
  for (const int at : {18, 22}) {
    bytes[at] = static_cast<char>(3000 & 0xFF);
    bytes[at + 1] = static_cast<char>(3000 >> 8);
  }
  QFile huge(dir.filePath("huge.bmp"));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.write(bytes) == bytes.size());
  huge.close();
  EXPECT_FALSE(Surface::loadBitmap(dir.filePath("huge.bmp")));
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << path.toStdString();
}
// A sheet is read up to its own bound, as many pixels as the game can address in it, and one row more is refused
// with its line before any pixel is read.
TEST(SurfaceFile, ASheetIsReadUpToItsBoundAndBeyondItRefusedWithItsLine) {
  QTemporaryDir dir;
  QtMessages messages;
  const std::vector<QRgb> palette = rlesheet::Palette();
  const QString sprites = dir.filePath("sprites.bmp");
  // Sprite 500 of twelve frames of 32 x 64: the rows from y = 32000, each of a colour of its own.
  WriteFile(sprites, rlesheet::File(384, 32064, palette, 64, [](int y) { return y >= 32000 ? 1 + y - 32000 : 0; }));
  {
    const std::optional<Surface> sheet = Surface::loadBitmap(sprites, std::int64_t{384} * 32064);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->image().size(), QSize(384, 32064));
    for (int y = 32000; y < 32064; ++y) {
      EXPECT_EQ(sheet->pixel(96, y), palette[static_cast<std::size_t>(1 + y - 32000)]) << y;
    }
    EXPECT_EQ(sheet->pixel(383, 31999), palette[0]);
  }

  const struct {
    int width, height;
    std::int64_t bound;
    bool read;
  } cases[] = {
      {384, 32064 + 64, std::int64_t{384} * 32064, false},  // sprite 501
      {768, 32064, std::int64_t{768} * 32064, true},
      {384, 180096, std::int64_t{384} * 180096, true},
      {384, 180096 + 64, std::int64_t{384} * 180096, false},
      {2048, 2048, Surface::kSheetPixels, true},
      {2048, 2049, Surface::kSheetPixels, false},
  };
  for (const auto& c : cases) {
    const QString path = dir.filePath(QStringLiteral("%1x%2.bmp").arg(c.width).arg(c.height));
    SCOPED_TRACE(path.toStdString());
    WriteFile(path, rlesheet::File(c.width, c.height, palette, 0, [](int) { return 0; }));
    const platform::SheetBytes bytes = Surface::bytesToRead(path, c.bound);
    // Kept as 32-bit pixels, and read beside them at the file's 8 bits.
    EXPECT_EQ(bytes.kept, c.read ? std::int64_t{4} * c.width * c.height : 0);
    EXPECT_EQ(bytes.whileReading, c.read ? std::int64_t{c.width} * c.height : 0);
    if (!c.read) {
      messages.lines.clear();
      EXPECT_FALSE(Surface::loadBitmap(path, c.bound));
      ASSERT_EQ(messages.lines.size(), 1);
      EXPECT_TRUE(messages.lines[0].contains(path)) << messages.lines[0].toStdString();
      EXPECT_TRUE(messages.lines[0].contains(
          QStringLiteral("claims %1 x %2 pixels, more than this sheet may have").arg(c.width).arg(c.height)))
          << messages.lines[0].toStdString();
    }
  }
}

// Every sheet read from a file counts against one budget while it is held; a file whose pixels would pass it is
// refused with its line, and files of the same content share one copy.
TEST(SurfaceFile, SheetsHeldTogetherStayWithinOneBudgetAndTheSameContentIsHeldOnce) {
  QTemporaryDir dir;
  QtMessages messages;
  const std::vector<QRgb> palette = rlesheet::Palette();
  const auto rows = [](int y) { return y % 7; };
  WriteFile(dir.filePath("a.bmp"), rlesheet::File(64, 64, palette, 64, rows));
  WriteFile(dir.filePath("same.bmp"), rlesheet::File(64, 64, palette, 64, rows));
  WriteFile(dir.filePath("other.bmp"), rlesheet::File(64, 64, palette, 63, rows));
  WriteFile(dir.filePath("small.bmp"), rlesheet::File(32, 32, palette, 32, rows));
  constexpr std::int64_t kSheet = 4 * 64 * 64;
  const std::int64_t before = Surface::SheetBytesHeld();
  {
    std::optional<Surface> a = Surface::loadBitmap(dir.filePath("a.bmp"));
    std::optional<Surface> same = Surface::loadBitmap(dir.filePath("same.bmp"));
    const std::optional<Surface> other = Surface::loadBitmap(dir.filePath("other.bmp"));
    ASSERT_TRUE(a && same && other);
    EXPECT_EQ(a->image().constBits(), same->image().constBits());
    EXPECT_NE(a->image().constBits(), other->image().constBits());
    EXPECT_EQ(Surface::SheetBytesHeld() - before, 2 * kSheet);
    a.reset();
    const Surface copy = *same;
    same.reset();
    EXPECT_EQ(Surface::SheetBytesHeld() - before, 2 * kSheet);  // the copy holds the pixels still
    EXPECT_EQ(copy.pixel(3, 60), palette[60 % 7]);

    // 32 x 32 at 8 bits: 4096 bytes kept and 1024 beside them while it is read.
    const std::int64_t room = Surface::kSheetBudget - Surface::SheetBytesHeld();
    EXPECT_FALSE(Surface::loadBitmap(dir.filePath("small.bmp"), Surface::kSheetPixels, room - 4096 - 1024 + 1));
    ASSERT_EQ(messages.lines.size(), 1);
    EXPECT_TRUE(messages.lines[0].contains(dir.filePath("small.bmp"))) << messages.lines[0].toStdString();
    EXPECT_TRUE(messages.lines[0].contains(
        QStringLiteral("its 32 x 32 pixels would take the sheets past the 512 MiB they may hold together")))
        << messages.lines[0].toStdString();
    EXPECT_TRUE(Surface::loadBitmap(dir.filePath("small.bmp"), Surface::kSheetPixels, room - 4096 - 1024));
  }
  EXPECT_EQ(Surface::SheetBytesHeld(), before);

  // A picture already of opaque 32-bit pixels becomes a surface without a copy of them.
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(qRgb(1, 2, 3));
  EXPECT_EQ(Surface(picture).image().constBits(), picture.constBits());
}

// A BMP file made byte by byte: the file header, a 40-byte info header, the palette and the rows, each padded
// to four bytes. A negative height stores the rows top down, as many tools write them. `at(x, y)` gives each
// pixel's palette index (1, 4 and 8 bits) or its colour (24 and 32 bits).
QByteArray BmpFile(int width, int height, int bits, bool topDown, const std::function<QRgb(int, int)>& at,
                   const std::vector<QRgb>& palette = {}) {
  const auto put16 = [](QByteArray& out, std::uint32_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
  };
  const auto put32 = [&put16](QByteArray& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
  };
  const int stride = (width * bits + 31) / 32 * 4;
  const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(palette.size());
  QByteArray out("BM");
  put32(out, offset + static_cast<std::uint32_t>(stride * height));
  put32(out, 0);
  put32(out, offset);
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(width));
  put32(out, static_cast<std::uint32_t>(topDown ? -height : height));
  put16(out, 1);
  put16(out, static_cast<std::uint32_t>(bits));
  put32(out, 0);  // no compression
  put32(out, static_cast<std::uint32_t>(stride * height));
  put32(out, 2835);
  put32(out, 2835);
  put32(out, static_cast<std::uint32_t>(palette.size()));
  put32(out, 0);
  for (const QRgb colour : palette) {
    put32(out, colour & 0xFFFFFF);  // blue, green, red, a zero byte
  }
  for (int row = 0; row < height; ++row) {
    const int y = topDown ? row : height - 1 - row;
    QByteArray line(stride, '\0');
    for (int x = 0; x < width; ++x) {
      const QRgb v = at(x, y);
      if (bits >= 24) {
        for (int b = 0; b < bits / 8; ++b) {
          line[x * bits / 8 + b] = static_cast<char>(b < 3 ? (v >> (8 * b)) & 0xFF : 0);
        }
      } else {
        const int bit = x * bits;
        line[bit / 8] = static_cast<char>(line[bit / 8] | (v << (8 - bits - bit % 8)));
      }
    }
    out.append(line);
  }
  return out;
}

// Top-down files load as Windows loads them, at every depth, by the sheet loader and by the picture boxes alike.
TEST(SurfaceFile, TopDownBitmapsLoadAsBottomUpOnesDo) {
  QTemporaryDir dir;
  const std::vector<QRgb> palette = {qRgb(0, 0, 0),     qRgb(200, 10, 10), qRgb(10, 200, 10), qRgb(10, 10, 200),
                                     qRgb(90, 90, 90),  qRgb(1, 2, 3),     qRgb(250, 250, 0), qRgb(0, 250, 250)};
  const auto index = [](int x, int y) { return static_cast<QRgb>((x + 3 * y) % 2); };
  const auto index8 = [](int x, int y) { return static_cast<QRgb>((x + 3 * y) % 8); };
  const auto direct = [](int x, int y) { return qRgb(10 * x, 20 * y, 7 * x + y); };
  const struct {
    int bits;
    std::function<QRgb(int, int)> at;
    std::vector<QRgb> palette;
  } depths[] = {
      {1, index, {palette[0], palette[1]}},
      {4, index8, std::vector<QRgb>(palette.begin(), palette.end())},
      {8, index8, std::vector<QRgb>(palette.begin(), palette.end())},
      {24, direct, {}},
      {32, direct, {}},
  };
  constexpr int kWidth = 5;
  constexpr int kHeight = 3;
  for (const auto& depth : depths) {
    for (const bool topDown : {false, true}) {
      const QString what = QStringLiteral("%1-bit %2").arg(depth.bits).arg(topDown ? "top down" : "bottom up");
      SCOPED_TRACE(what.toStdString());
      const QString path = dir.filePath(QStringLiteral("%1-%2.bmp").arg(depth.bits).arg(topDown));
      QFile file(path);
      const QByteArray bytes = BmpFile(kWidth, kHeight, depth.bits, topDown, depth.at, depth.palette);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
      file.close();
      const auto expected = [&](int x, int y) {
        return depth.palette.empty() ? depth.at(x, y) : depth.palette[depth.at(x, y)];
      };

      const std::optional<Surface> sheet = Surface::loadBitmap(path);
      ASSERT_TRUE(sheet);
      ASSERT_EQ(sheet->image().size(), QSize(kWidth, kHeight));
      platform::PictureBox box;
      ASSERT_TRUE(box.loadPicture(path));
      ASSERT_EQ(box.picture().size(), QSize(kWidth, kHeight));
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          EXPECT_EQ(sheet->pixel(x, y), expected(x, y)) << x << "," << y;
          EXPECT_EQ(box.picture().pixel(x, y), expected(x, y)) << x << "," << y;
        }
      }
    }
  }
}

// A picture that cannot be read says so in one line naming the file and the reason, whichever loader read it, and
// only once however often it is read again.
TEST(SurfaceFile, APictureThatCannotBeReadSaysWhichFileAndWhy) {
  QTemporaryDir dir;
  for (const char* name : {"junk.bmp", "junk2.bmp"}) {
    QFile junk(dir.filePath(name));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly) && junk.write("not a picture at all") > 0);
  }
  static QStringList* lines = nullptr;
  QStringList seen;
  lines = &seen;
  const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& l) {
    lines->append(l);
  });
  platform::PictureBox box;
  for (int round = 0; round < 3; ++round) {
    EXPECT_FALSE(Surface::loadBitmap(dir.filePath("junk.bmp")));
    EXPECT_FALSE(box.loadPicture(dir.filePath("junk2.bmp")));
    EXPECT_FALSE(Surface::loadBitmap(dir.filePath("missing.bmp")));
  }
  qInstallMessageHandler(before);
  lines = nullptr;
  ASSERT_EQ(seen.size(), 3) << seen.join(u'|').toStdString();
  for (const QString& line : seen) {
    EXPECT_FALSE(line.contains(u'\n')) << line.toStdString();
  }
  EXPECT_TRUE(seen[0].contains(dir.filePath("junk.bmp"))) << seen[0].toStdString();
  EXPECT_TRUE(seen[1].contains(dir.filePath("junk2.bmp"))) << seen[1].toStdString();
  EXPECT_TRUE(seen[2].contains(dir.filePath("missing.bmp"))) << seen[2].toStdString();
  // The reason follows the name.
  for (const QString& line : seen) {
    EXPECT_GT(line.section(QStringLiteral(".bmp"), -1).trimmed().size(), 3) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("Unknown error"))) << line.toStdString();
  }
}

TEST(SurfaceView, ShowsTheSourceFromItsOffsetAndKeepsWhatTheSourceDoesNotCover) {
  platform::SurfaceView view;
  view.resize(4, 3);
  Surface buffer = Sheet({"abcdef", "ghijkl", "mnopqr"});
  view.present(buffer, 1, 1);
  const QImage& shown = view.drawn();
  ASSERT_EQ(shown.size(), QSize(4, 3));
  EXPECT_EQ(shown.pixel(0, 0), buffer.pixel(1, 1));
  EXPECT_EQ(shown.pixel(3, 1), buffer.pixel(4, 2));
  EXPECT_EQ(qAlpha(shown.pixel(0, 2)), 0);  // below the source: nothing drawn yet

  Surface small = Sheet({"z"});
  view.present(small, 0, 0);
  EXPECT_EQ(view.drawn().pixel(0, 0), small.pixel(0, 0));
  EXPECT_EQ(view.drawn().pixel(1, 0), buffer.pixel(2, 1));  // kept from before

  // Setting or clearing the box's picture erases its drawing, as a Windows repaint erases it.
  view.clearPicture();
  EXPECT_EQ(qAlpha(view.drawn().pixel(0, 0)), 0);
}

// What reaches the screen: black where nothing was drawn on an opaque view, the drawing where it was; a view that
// one presentation covered whole shows it as it is, also after presentations that changed a row or nothing.
TEST(SurfaceView, ThePaintedViewIsWhatWasPresented) {
  platform::SurfaceView view;
  view.setAttribute(Qt::WA_OpaquePaintEvent);
  view.resize(4, 3);
  const auto painted = [&view] { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); };
  Surface small = Sheet({"ab", "cd"});
  view.present(small, 0, 0);
  QImage shown = painted();
  EXPECT_EQ(shown.pixel(1, 1), small.pixel(1, 1));
  EXPECT_EQ(shown.pixel(3, 2), qRgb(0, 0, 0));

  Surface buffer = Sheet({"abcdef", "ghijkl", "mnopqr", "stuvwx"});
  for (int round = 0; round < 3; ++round) {
    if (round == 2) {
      buffer.setPixel(3, 2, qRgb(200, 10, 10));
    }
    view.present(buffer, 1, 1);
    shown = painted();
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        ASSERT_EQ(shown.pixel(x, y), buffer.pixel(x + 1, y + 1)) << round << ": " << x << "," << y;
      }
    }
  }
}

// Random drawing and presentations of one surface at a few places, of a copy of it and of another surface, and the
// view's own drawing and erasing between them: after each presentation the view holds the presented part and,
// where the surface does not reach, what it held before.
TEST(SurfaceView, EachPresentationShowsTheSurfaceAsItIsThen) {
  const platform::Font font(QStringLiteral("Fixedsys"), 18);
  Surface sheet = Patterned(1);
  Surface surface = Blank(150, 110);
  Surface second = Blank(40, 50);
  QImage picture(12, 12, QImage::Format_RGB32);
  picture.fill(qRgb(90, 80, 70));
  platform::SurfaceView view;
  view.resize(100, 80);
  view.show();
  QImage expected(view.size(), QImage::Format_ARGB32_Premultiplied);
  expected.fill(Qt::transparent);
  const auto present = [&](const Surface& s, int left, int top) {
    view.present(s, left, top);
    for (int y = 0; y < expected.height(); ++y) {
      for (int x = 0; x < expected.width(); ++x) {
        if (s.contains(x + left, y + top)) {
          expected.setPixel(x, y, s.pixel(x + left, y + top));
        }
      }
    }
  };
  std::uint32_t seed = 11;
  const auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  present(surface, 20, 10);
  for (int step = 0; step < 1500; ++step) {
    const int x = next(170) - 10;
    const int y = next(130) - 10;
    const QRgb colour = qRgb(next(256), next(256), next(256));
    switch (next(17)) {
      case 0:
      case 1:
      case 2:
      case 3:  // the same few cells over and over, as a frame redraws its tiles
        surface.bltFast(32 * next(5), 32 * next(4), sheet, Rect{32 * next(2), 0, 32 * next(2) + 32, 32}, next(3) == 0);
        break;
      case 4:
        surface.bltFast(x, y, sheet, Rect{0, 0, 32, 32}, true);
        break;
      case 5:
        surface.drawOutlinedText(x, y, QStringLiteral("Ana"), font, colour, 0xff220000);
        break;
      case 6:
        surface.setFillColor(colour);
        surface.drawBox(x, y, x + 9, y + 5);
        break;
      case 7:
        surface.setLineColor(colour);
        surface.drawLine(x, y, x + 20, y + 3);
        break;
      case 8:
        surface.andCopy(x, y, 32, 32, sheet, 16, 0);
        break;
      case 9:
        next(2) == 0 ? sheet.setPixel(x % 64, y % 32, colour) : sheet.setColorKey(sheet.pixel(next(64), next(32)));
        break;
      case 10:
        second.setPixel(x % 40, y % 50, colour);
        present(second, next(3), 0);
        break;
      case 11: {
        Surface copy = surface;
        copy.setPixel(30, 20, colour);
        present(copy, 20, 10);
        break;
      }
      case 12:
        if (next(2) == 0) {
          view.clearPicture();
          expected.fill(Qt::transparent);
        } else {
          view.bitBlt(next(90), next(70), 12, 12, picture, 0, 0);
          expected = view.drawn();  // what the view's own drawing gives is another test's
        }
        break;
      case 13: {  // a resized view keeps what it held where it still reaches
        view.resize(next(2) == 0 ? QSize(100, 80) : QSize(90, 70));
        QImage resized(view.size(), QImage::Format_ARGB32_Premultiplied);
        resized.fill(Qt::transparent);
        for (int py = 0; py < std::min(resized.height(), expected.height()); ++py) {
          for (int px = 0; px < std::min(resized.width(), expected.width()); ++px) {
            resized.setPixel(px, py, expected.pixel(px, py));
          }
        }
        expected = resized;
        break;
      }
      default:
        present(surface, next(4) == 0 ? 21 : 20, 10);
        break;
    }
    ASSERT_EQ(view.drawn(), expected) << step;
  }
}

TEST(SurfaceView, APlainCopyFromAPictureIsClippedToBoth) {
  platform::SurfaceView slot;
  slot.resize(3, 3);
  QImage sheet(4, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      sheet.setPixel(x, y, qRgb(x, y, 7));
    }
  }
  slot.bitBlt(0, 0, 3, 3, sheet, 2, 2);  // only 2 x 2 of the source exists there
  EXPECT_EQ(slot.drawn().pixel(0, 0), qRgb(2, 2, 7));
  EXPECT_EQ(slot.drawn().pixel(1, 1), qRgb(3, 3, 7));
  EXPECT_EQ(qAlpha(slot.drawn().pixel(2, 2)), 0);
  slot.bitBlt(-1, -1, 3, 3, sheet, 0, 0);
  EXPECT_EQ(slot.drawn().pixel(0, 0), qRgb(1, 1, 7));
  slot.bitBlt(INT_MIN, INT_MIN, INT_MAX, INT_MAX, sheet, INT_MAX, INT_MAX);  // nothing, no overflow
  EXPECT_EQ(slot.drawn().pixel(0, 0), qRgb(1, 1, 7));
}

void SendKey(QWidget& w, QEvent::Type type, int key, bool autoRepeat = false) {
  QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
  QApplication::sendEvent(&w, &event);
}

TEST(KeyState, FollowsPressesAndReleasesButNotTheReleasesOfAutoRepeat) {
  platform::TrackKeyState();
  QWidget w;
  SendKey(w, QEvent::KeyPress, Qt::Key_Right);
  EXPECT_TRUE(platform::KeyIsDown(platform::VK_RIGHT));
  SendKey(w, QEvent::KeyRelease, Qt::Key_Right, true);
  SendKey(w, QEvent::KeyPress, Qt::Key_Right, true);
  EXPECT_TRUE(platform::KeyIsDown(platform::VK_RIGHT));
  SendKey(w, QEvent::KeyRelease, Qt::Key_Right);
  EXPECT_FALSE(platform::KeyIsDown(platform::VK_RIGHT));

  // Another window of the program has the keyboard: the release still counts.
  QWidget other;
  SendKey(w, QEvent::KeyPress, Qt::Key_Control);
  SendKey(other, QEvent::KeyRelease, Qt::Key_Control);
  EXPECT_FALSE(platform::KeyIsDown(platform::VK_CONTROL));
  EXPECT_FALSE(platform::KeyIsDown(0));
  EXPECT_FALSE(platform::KeyIsDown(100000));
}

TEST(KeyState, KeysHaveTheVirtualKeyCodesOfWindows) {
  const struct {
    int qt;
    int vk;
  } cases[] = {{Qt::Key_Up, 0x26},     {Qt::Key_Down, 0x28},  {Qt::Key_Left, 0x25},   {Qt::Key_Right, 0x27},
               {Qt::Key_Shift, 0x10},  {Qt::Key_Control, 0x11}, {Qt::Key_Return, 0x0D}, {Qt::Key_Enter, 0x0D},
               {Qt::Key_Insert, 0x2D}, {Qt::Key_End, 0x23},   {Qt::Key_A, 'A'},       {Qt::Key_Z, 'Z'},
               {Qt::Key_0, '0'},       {Qt::Key_F1, 0x70},    {Qt::Key_F12, 0x7B},    {Qt::Key_Escape, 0x1B},
               {Qt::Key_Space, 0x20},  {Qt::Key_Dead_Acute, 0}};
  for (const auto& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.qt, Qt::NoModifier);
    EXPECT_EQ(platform::VirtualKeyCode(event), c.vk) << c.qt;
  }
}

}  // namespace
