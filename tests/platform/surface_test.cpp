#include "platform/font.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include <algorithm>

namespace {

constexpr QRgb kBackground = 0xff102030;
constexpr QRgb kInk = 0xffe0c040;

// The pixels text sets on an empty surface: positions of the ink colour.
std::vector<QPoint> InkAt(const platform::Surface& s) {
  std::vector<QPoint> ink;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      if (s.pixel(x, y) == kInk) {
        ink.emplace_back(x, y);
      }
    }
  }
  return ink;
}

TEST(Font, TheFixedPitchSystemFaceBecomesDejaVuSansMonoWithEightPixelCells) {
  const platform::Font fixedsys(QStringLiteral("Fixedsys"), 18);
  EXPECT_EQ(QFontInfo(fixedsys.qfont()).family(), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(fixedsys.fixedAdvance(), 8);
  EXPECT_EQ(fixedsys.glyph(u'M').advance, 8);
  EXPECT_EQ(fixedsys.glyph(u'i').advance, 8);
  EXPECT_GE(fixedsys.cellHeight(), 12);
  EXPECT_LE(fixedsys.cellHeight(), 18);
  EXPECT_FALSE(fixedsys.glyph(u'M').pixels.empty());
  EXPECT_TRUE(fixedsys.glyph(u' ').pixels.empty());
  EXPECT_EQ(platform::Font(QStringLiteral("FIXEDSYS"), 0).fixedAdvance(), 8);  // face names ignore case
}

TEST(SurfaceText, CharactersSitInEightPixelCellsWithoutAntialiasing) {
  const platform::Font font(QStringLiteral("Fixedsys"), 18);
  platform::Surface one(40, 24);
  one.fill(kBackground);
  one.drawText(4, 3, QStringLiteral("W"), font, kInk);
  platform::Surface three(40, 24);
  three.fill(kBackground);
  three.drawText(4, 3, QStringLiteral("WWW"), font, kInk);

  const std::vector<QPoint> w = InkAt(one);
  ASSERT_FALSE(w.empty());
  std::vector<QPoint> expected;
  for (int cell = 0; cell < 3; ++cell) {
    for (const QPoint& p : w) {
      expected.emplace_back(p.x() + 8 * cell, p.y());
    }
  }
  std::sort(expected.begin(), expected.end(),
            [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); });
  EXPECT_EQ(InkAt(three), expected);
  for (int y = 0; y < three.height(); ++y) {
    for (int x = 0; x < three.width(); ++x) {
      const QRgb c = three.pixel(x, y);
      ASSERT_TRUE(c == kBackground || c == kInk) << x << "," << y;  // no blended edge pixels
    }
  }
}

TEST(SurfaceText, TextRunningOffAnyEdgeIsClippedThere) {
  const platform::Font font(QStringLiteral("Fixedsys"), 18);
  const QString text = QStringLiteral("Hola, mundo");
  // The same text on a large surface and on a small one that sees only a window of it.
  platform::Surface large(120, 50);
  large.fill(kBackground);
  large.drawText(30, 20, text, font, kInk);
  const struct {
    int x, y;
  } placements[] = {{-5, -4}, {-60, 2}, {10, -10}, {-70, -18}, {14, 9}};
  for (const auto& at : placements) {
    platform::Surface small(20, 12);
    small.fill(kBackground);
    small.drawText(at.x, at.y, text, font, kInk);
    for (int y = 0; y < small.height(); ++y) {
      for (int x = 0; x < small.width(); ++x) {
        ASSERT_EQ(small.pixel(x, y), large.pixel(x + 30 - at.x, y + 20 - at.y)) << at.x << "," << at.y;
      }
    }
  }
  platform::Surface far(20, 12);
  far.fill(kBackground);
  far.drawText(2147483000, -2147483000, text, font, kInk);
  far.drawText(-2147483000, 2147483000, text, font, kInk);
  EXPECT_TRUE(InkAt(far).empty());
}

TEST(Surface, PixelsOutsideReadAsZeroAndIgnoreWrites) {
  platform::Surface s(3, 2);
  s.setPixel(2, 1, 0x123456);
  EXPECT_EQ(s.pixel(2, 1), 0xff123456u);
  s.setPixel(3, 1, 0xffffff);
  s.setPixel(-1, 0, 0xffffff);
  EXPECT_EQ(s.pixel(3, 1), 0u);
  EXPECT_EQ(s.pixel(0, -1), 0u);
  EXPECT_EQ(s.image().format(), QImage::Format_RGB32);
}

}  // namespace
