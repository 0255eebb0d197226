/*
 * Tests the fixed-pitch Fixedsys face and the Surface pixel buffer that text and shapes are drawn
 * on. The font test checks the face's metrics and that each printable code from 0x21 to 0xFF keeps
 * inside an 8 by 15 cell. The text tests draw on filled surfaces and compare the result with
 * another drawing: by ink positions from InkAt, by shifted copies, or by a small surface that sees
 * a window of a large one. The shown-area test replays one repeatable sequence of drawing calls on
 * a full surface and on one limited by setShownArea, then compares the pixels inside the area.
 */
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
  // Scans row by row, so the points come out ordered by y and then x, the order the cell test
  // sorts its own list into.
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

TEST(Font, TheFixedPitchSystemFaceIsWinesFixedsysInEightByFifteenCells) {
  const platform::Font fixedsys(QStringLiteral("Fixedsys"), 18);
  EXPECT_EQ(QFontInfo(fixedsys.qfont()).family(), QStringLiteral("Fixedsys"));
  EXPECT_EQ(fixedsys.fixedAdvance(), 8);
  EXPECT_EQ(fixedsys.cellHeight(), 15);
  EXPECT_TRUE(fixedsys.glyph(u' ').pixels.empty());
  EXPECT_EQ(platform::Font(QStringLiteral("FIXEDSYS"), 0).fixedAdvance(), 8);  // face names ignore case
  // Every character the game's code page draws keeps to its own cell, so texts centred by counting characters
  // line up and neighbours never touch.
  for (int code = 0x21; code <= 0xFF; ++code) {
    // The skipped stretch from 0x7F to 0xA0 covers DEL, the C1 controls and the no-break space;
    // every other code must advance 8.
    if (code >= 0x7F && code < 0xA1) {
      continue;
    }
    const platform::Font::Glyph& glyph = fixedsys.glyph(QChar(code));
    EXPECT_EQ(glyph.advance, 8) << code;
    EXPECT_EQ(glyph.pixels.empty(), code == 0xAD) << code;  // the soft hyphen has no ink
    for (const QPoint& p : glyph.pixels) {
      EXPECT_TRUE(p.x() >= 0 && p.x() < 8 && p.y() >= 0 && p.y() < 15) << code << " at " << p.x() << "," << p.y();
    }
  }
}

// One W is drawn, then WWW at the same place; the ink of the three letters must be the single
// letter's ink repeated at x offsets 0, 8 and 16.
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
  // Sorted by y and then x to match InkAt's order; a W pixel at (5,4) yields (5,4), (13,4) and
  // (21,4) in that row.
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
        // Small's pixel (x,y) matches large's (x + 30 - at.x, y + 20 - at.y); for the placement
        // (-5,-4), small's (0,0) is large's (35,24). Every placement keeps these indices inside
        // the 120 by 50 surface.
        ASSERT_EQ(small.pixel(x, y), large.pixel(x + 30 - at.x, y + 20 - at.y)) << at.x << "," << at.y;
      }
    }
  }
  platform::Surface far(20, 12);
  far.fill(kBackground);
  // Positions near the int limits must draw nothing at all, so adding the text's size to them must
  // not bring the text back into view.
  far.drawText(2147483000, -2147483000, text, font, kInk);
  far.drawText(-2147483000, 2147483000, text, font, kInk);
  EXPECT_TRUE(InkAt(far).empty());
}

TEST(SurfaceText, OutlinedTextIsTheTextFourTimesShiftedInTheOutlineThenInPlace) {
  const platform::Font font(QStringLiteral("Fixedsys"), 18);
  constexpr QRgb kOutline = 0xff320000;
  // Glyphs that touch their neighbours' outlines, accents reaching above the cell, and placements off every edge.
  const struct {
    const char16_t* text;
    int x, y;
  } cases[] = {{u"Hola", 4, 3}, {u"WWMM__", 0, 0}, {u"\u00d1and\u00fa jg|", -3, 5}, {u"xyz", 30, -6},
               {u"abc", 35, 18}, {u"", 5, 5}};
  // The empty text must leave both surfaces as plain background.
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    platform::Surface reference(48, 24);
    reference.fill(kBackground);
    // The outline colour is drawn shifted right, down, left and up, and then the ink in place.
    // drawOutlinedText must match this image exactly, even where one letter's outline meets the
    // next letter's ink.
    reference.drawText(c.x + 1, c.y, text, font, kOutline);
    reference.drawText(c.x, c.y + 1, text, font, kOutline);
    reference.drawText(c.x - 1, c.y, text, font, kOutline);
    reference.drawText(c.x, c.y - 1, text, font, kOutline);
    reference.drawText(c.x, c.y, text, font, kInk);
    platform::Surface outlined(48, 24);
    outlined.fill(kBackground);
    outlined.drawOutlinedText(c.x, c.y, text, font, kInk, kOutline);
    EXPECT_EQ(outlined.image(), reference.image()) << text.toStdString();
  }
}

// Every kind of drawing, at places in, across and beside the shown area: what is shown is exactly what the same
// drawing gives on a surface that shows everything, and drawing wholly beside the area leaves the pixels there.
TEST(SurfaceShownArea, DrawingBesideItSkipsItsPixelsAndWhatIsShownStaysTheSame) {
  const platform::Font font(QStringLiteral("Fixedsys"), 18);
  platform::Surface sheet(64, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Every fifth anti-diagonal holds the key colour set below, so keyed copies leave holes
      // there.
      sheet.setPixel(x, y, (x + y) % 5 == 0 ? 0xff00ff : qRgb(4 * x, 8 * y, 90));
    }
  }
  sheet.setColorKey(0xff00ff);
  // Read as left, top, right and bottom, with right and bottom excluded as the check below shows:
  // a 60 by 40 area.
  const platform::Rect shown{40, 30, 100, 70};
  platform::Surface everything(160, 110);
  platform::Surface part(160, 110);
  everything.fill(kBackground);
  part.fill(kBackground);
  part.setShownArea(shown);
  // The fixed seed makes all 400 steps repeat from run to run. The values are drawn once per step,
  // before the inner loop, so both surfaces get identical calls.
  std::uint32_t seed = 7;
  const auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int step = 0; step < 400; ++step) {
    // x runs from -20 to 159 and y from -20 to 109, so shapes land inside, across and wholly
    // beside the area and the surface edges.
    const int x = next(180) - 20;
    const int y = next(130) - 20;
    const QRgb colour = qRgb(next(256), next(256), next(256));
    // Boxes are either 3 or 33 pixels wide.
    const int boxWidth = next(2) * 30 + 3;
    for (platform::Surface* s : {&everything, &part}) {
      switch (step % 6) {
        case 0:
          // Both surfaces must return whether the 32 by 32 destination lies inside the whole
          // surface, whatever the shown area.
          EXPECT_EQ(s->bltFast(x, y, sheet, {0, 0, 32, 32}, true), everything.containsRect({x, y, x + 32, y + 32}));
          break;
        case 1:
          s->bltFast(x, y, sheet, {32, 4, 61, 20}, false);
          break;
        case 2:
          s->drawOutlinedText(x, y, QStringLiteral("Lobo 12"), font, colour, 0xff220000);
          break;
        case 3:
          s->setFillColor(colour);
          s->setLineColor(~colour);
          s->drawBox(x, y, x + boxWidth, y + 4);
          break;
        case 4:
          s->setLineColor(colour);
          s->drawLine(x, y, x + 12, y + 12);
          break;
        default:
          s->andCopy(x, y, 32, 32, sheet, 16, 0);
          break;
      }
    }
  }
  for (int y = 0; y < part.height(); ++y) {
    for (int x = 0; x < part.width(); ++x) {
      if (x >= shown.left && x < shown.right && y >= shown.top && y < shown.bottom) {
        ASSERT_EQ(part.pixel(x, y), everything.pixel(x, y)) << x << "," << y;
      }
    }
  }
  // A copy well beside the area reports that it drew and changes nothing.
  const QImage before = part.image();
  EXPECT_TRUE(part.bltFast(110, 75, sheet, {0, 0, 32, 32}, false));
  EXPECT_EQ(part.image(), before);
  // Once the area is cleared, the same copy really lands, and its top-left pixel is the sheet's
  // (0,0).
  part.clearShownArea();
  EXPECT_TRUE(part.bltFast(110, 75, sheet, {0, 0, 32, 32}, false));
  EXPECT_EQ(part.pixel(110, 75), sheet.pixel(0, 0));
}

TEST(Surface, PixelsOutsideReadAsZeroAndIgnoreWrites) {
  platform::Surface s(3, 2);
  s.setPixel(2, 1, 0x123456);
  // A stored pixel reads back with full alpha added, while writes outside the 3 by 2 surface are
  // dropped and reads there give 0.
  EXPECT_EQ(s.pixel(2, 1), 0xff123456u);
  s.setPixel(3, 1, 0xffffff);
  s.setPixel(-1, 0, 0xffffff);
  EXPECT_EQ(s.pixel(3, 1), 0u);
  EXPECT_EQ(s.pixel(0, -1), 0u);
  EXPECT_EQ(s.image().format(), QImage::Format_RGB32);
}

}  // namespace
