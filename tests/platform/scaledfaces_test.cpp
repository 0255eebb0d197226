// Text in the raster faces on a scaled screen: at the whole ratio the session runs at, every window and its text
// are the design's with each pixel enlarged. CTest runs this program at several QT_SCALE_FACTORs (CMakeLists.txt),
// AMBERFALL_EXPECTED_RATIO naming the ratio each must give.
#include "platform/faces.h"
#include "platform/label.h"
#include "platform/session.h"
#include "platform/surface.h"
#include "platform/surfaceview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <memory>

namespace {

int ExpectedRatio() { return qEnvironmentVariableIntValue("AMBERFALL_EXPECTED_RATIO"); }

// Captions of the login window, a dialog and the editors, in the faces the windows name (nullptr: the face of
// whatever names none), each at its place; a wrapped one breaks its lines where the design does.
struct Caption {
  const char* face;
  double points;  // 0: `pixels`
  int pixels;
  bool bold;
  QRect place;
  bool wrap;
  const char* text;
};
constexpr Caption kCaptions[] = {
    {nullptr, 0, 0, false, {8, 6, 60, 13}, false, "Entrar"},
    {nullptr, 0, 0, false, {8, 22, 100, 13}, false, "Crear cuenta"},
    {"MS Sans Serif", 8.25, 0, true, {8, 38, 100, 13}, false, "Online"},
    {"MS Sans Serif", 9.75, 0, false, {8, 54, 200, 16}, false, "Mensaje del servidor"},
    {"MS Sans Serif", 12, 0, true, {8, 72, 300, 20}, false, "Elije el items que quieres reparar"},
    {nullptr, 0, 0, false, {8, 96, 96, 52}, true, "Elije el items que quieres reparar, Juan"},
    {"Small Fonts", 0, 11, false, {120, 96, 190, 11}, false, "Nivel 12 Fuerza 30"},
    {"Fixedsys", 0, 15, false, {120, 112, 190, 15}, false, "Mineria [x]"},
    {"MS Sans Serif", 0, 13, false, {120, 130, 190, 16}, false, "Mwi.l|jf"},
};
constexpr QSize kWindow(320, 160);

// The font of a caption; with `ownPixels`, the same face at its own pixels (what a surface of ratio 1 is drawn in),
// which is the design.
QFont CaptionFont(const Caption& c, bool ownPixels) {
  QFont font = platform::DefaultFace();
  if (c.face != nullptr) {
    font = QFont(QString::fromUtf8(c.face));
    c.points > 0 ? font.setPointSizeF(c.points) : font.setPixelSize(c.pixels);
  }
  font.setBold(c.bold);
  if (ownPixels) {
    font.setFamily(platform::DesignPixelFamily(font.family()));
  }
  return font;
}

// A window of the captions, white, black text at the top left of each label. Without `ownPixels` the labels keep
// the faces as the windows give them (the application's font where none is named).
std::unique_ptr<QWidget> Window(bool ownPixels) {
  auto window = std::make_unique<QWidget>();
  window->setFixedSize(kWindow);
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  window->setPalette(palette);
  window->setAutoFillBackground(true);
  for (const Caption& c : kCaptions) {
    auto* label = new platform::Label(QString::fromUtf8(c.text), window.get());
    if (ownPixels || c.face != nullptr || c.bold) {
      label->setFont(CaptionFont(c, ownPixels));
    }
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(c.wrap);
    label->setGeometry(c.place);
  }
  return window;
}

// The ratio the session runs at is the whole one it was rounded to, and the raster faces are made for it.
TEST(ScaledFaces, TheProgramRunsAtAWholeRatio) {
  ASSERT_GE(ExpectedRatio(), 1);
  EXPECT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), ExpectedRatio());
  EXPECT_EQ(platform::RasterFaceScale(), ExpectedRatio());
}

// The window drawn at the ratio is the window drawn at 1 (in the faces' own pixels) with each pixel enlarged: its
// size, the labels' places, the glyphs and the spaces between them. Before, a 2 drew each glyph at its own size at
// twice its place ("E n t r a r").
TEST(ScaledFaces, AWindowAtTheRatioIsTheDesignWithEachPixelEnlarged) {
  const int ratio = ExpectedRatio();
  const std::unique_ptr<QWidget> window = Window(false);
  const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(drawn.size(), kWindow * ratio);

  const std::unique_ptr<QWidget> design = Window(true);
  QImage pixels(kWindow, QImage::Format_RGB32);
  pixels.fill(Qt::white);
  design->render(&pixels);
  const QImage expected =
      pixels.scaled(kWindow * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32);

  int black = 0;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      black += qGray(expected.pixel(x, y)) < 128 ? 1 : 0;
    }
  }
  EXPECT_GT(black, 500 * ratio * ratio);  // the design has its text
  // Row by row, so that a failure says where.
  int rowsDiffering = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (drawn.pixel(x, y) != expected.pixel(x, y)) {
        if (++rowsDiffering <= 5) {
          ADD_FAILURE() << "device row " << y << " differs first at column " << x;
        }
        break;
      }
    }
  }
  EXPECT_EQ(rowsDiffering, 0);
  if (rowsDiffering != 0) {
    drawn.save(QStringLiteral("scaledfaces-drawn-%1.png").arg(ratio));
    expected.save(QStringLiteral("scaledfaces-expected-%1.png").arg(ratio));
  }
}

// The game's view shows its surface with each pixel enlarged to the ratio, whichever way it paints it.
TEST(ScaledFaces, TheViewShowsItsSurfaceWithEachPixelEnlarged) {
  const int ratio = ExpectedRatio();
  QImage pixels(37, 23, QImage::Format_RGB32);
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      pixels.setPixel(x, y, qRgb(x * 7, y * 11, (x * y) % 256));
    }
  }
  platform::SurfaceView view;
  view.resize(pixels.size());
  const platform::Surface surface(pixels);
  view.present(surface, 0, 0);
  const QImage drawn = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage expected =
      pixels.scaled(pixels.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(drawn.size(), expected.size());
  EXPECT_TRUE(drawn == expected);
}

// In its window, at an odd place and partly covered by a sibling, the view paints its pixels enlarged into the
// window's buffer, and a later repaint of a few rows changes those rows alone and leaves the sibling as it is.
TEST(ScaledFaces, TheViewInItsWindowPaintsEnlargedOnlyWhereItIsRepainted) {
  const int ratio = ExpectedRatio();
  const auto pixels = [](int shift) {
    QImage image(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        image.setPixel(x, y, qRgb((x * 7 + shift) % 256, y * 11, (x * y) % 256));
      }
    }
    return image;
  };
  const QImage before = pixels(0);
  const QImage after = pixels(100);
  QWidget window;
  window.resize(60, 40);
  platform::SurfaceView view;
  view.setParent(&window);
  view.setGeometry(5, 3, before.width(), before.height());
  QWidget cover(&window);
  cover.setAutoFillBackground(true);
  cover.setPalette(QPalette(QColor(255, 0, 255)));
  cover.setGeometry(30, 20, 20, 10);
  QImage buffer(window.size() * ratio, QImage::Format_RGB32);
  buffer.setDevicePixelRatio(ratio);
  buffer.fill(Qt::black);
  view.present(platform::Surface(before), 0, 0);
  window.render(&buffer);
  // Every row changes, but the window repaints only rows 2 and 3 and 17 to 21 of the view, which the sibling partly
  // covers: the rows between are in the paint's bounding rectangle, not in its region.
  view.present(platform::Surface(after), 0, 0);
  const QRegion repainted =
      QRegion(0, view.y() + 2, window.width(), 2) + QRegion(0, view.y() + 17, window.width(), 5);
  // The region goes where it is in the window.
  window.render(&buffer, repainted.boundingRect().topLeft(), repainted);
  int wrong = 0;
  for (int y = 0; y < buffer.height(); ++y) {
    for (int x = 0; x < buffer.width(); ++x) {
      const QPoint at(x / ratio, y / ratio);
      QRgb expected = 0;
      if (cover.geometry().contains(at)) {
        expected = qRgb(255, 0, 255);
      } else if (view.geometry().contains(at)) {
        expected = (repainted.contains(at) ? after : before).pixel(at - view.pos());
      } else {
        continue;
      }
      if (buffer.pixel(x, y) != expected && wrong++ < 5) {
        ADD_FAILURE() << x << "," << y << ": " << std::hex << buffer.pixel(x, y) << " for " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// What the windows measure text with is the design's at any ratio: advances, ascent, height, a label's size.
TEST(ScaledFaces, TextMeasuresTheDesignsWidthsAtTheRatio) {
  for (const Caption& c : kCaptions) {
    const QString text = QString::fromUtf8(c.text);
    const QFontMetrics scaled(CaptionFont(c, false));
    const QFontMetrics design(CaptionFont(c, true));
    EXPECT_EQ(QFontInfo(CaptionFont(c, false)).family(), QString::fromUtf8(c.face ? c.face : "MS Sans Serif"))
        << c.text;
    EXPECT_EQ(scaled.horizontalAdvance(text), design.horizontalAdvance(text)) << c.text;
    EXPECT_EQ(scaled.ascent(), design.ascent()) << c.text;
    EXPECT_EQ(scaled.height(), design.height()) << c.text;
    platform::Label label(text, nullptr);
    label.setFont(CaptionFont(c, false));
    label.setAutoSize(true);
    platform::Label designLabel(text, nullptr);
    designLabel.setFont(CaptionFont(c, true));
    designLabel.setAutoSize(true);
    EXPECT_EQ(label.size(), designLabel.size()) << c.text;
  }
  // The design's own figures, as the file gives them (faces_test holds more).
  EXPECT_EQ(QFontMetrics(platform::DefaultFace()).horizontalAdvance(QStringLiteral("Mensaje del servidor")), 97);
  EXPECT_EQ(QFontMetrics(platform::DefaultFace()).height(), 13);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  platform::PrepareSessionEnvironment();
  QApplication app(argc, argv);
  platform::LoadDesignedFaces();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
