// The display's stand-in: copies, device-context drawing, the view that shows a surface, and the held keys.
#include "platform/keystate.h"
#include "platform/surface.h"
#include "platform/surfaceview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <climits>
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
