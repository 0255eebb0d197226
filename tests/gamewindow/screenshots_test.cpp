// F11 and F12: pictures of the game window saved as Screenshot<n>.bmp in the program folder.
#include "gamewindowfixture.h"

#include "platform/eventpump.h"
#include "platform/surface.h"

#include <QDir>

namespace {

// Shows the game window before each test so that F11 and F12 reach it and it has a picture to
// take.
class ScreenShots : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    window().show();
  }

  // Lists only plain files whose names start with Screenshot, sorted by name, so a test can
  // compare the result against a literal list in that order.
  QStringList Files() const {
    return QDir(folder.path()).entryList({QStringLiteral("Screenshot*")}, QDir::Files, QDir::Name);
  }
};

TEST_F(ScreenShots, EachTakesTheFirstFreeNumber) {
  const struct {
    QStringList before;
    QString written;
  } cases[] = {
      {{}, QStringLiteral("Screenshot0.bmp")},
      {{QStringLiteral("Screenshot0.bmp"), QStringLiteral("Screenshot1.bmp")}, QStringLiteral("Screenshot2.bmp")},
      {{QStringLiteral("Screenshot1.bmp")}, QStringLiteral("Screenshot0.bmp")},
      {{QStringLiteral("screenshot0.BMP")}, QStringLiteral("Screenshot1.bmp")},  // names are matched as Windows does
  };
  // Each case starts with no screenshot files, removing whatever the previous case's key press
  // wrote.
  for (const auto& c : cases) {
    for (const QString& name : Files()) {
      QFile::remove(folder.file(name));
    }
    for (const QString& name : c.before) {
      folder.write(name, "x");
    }
    // One F11 press must add exactly one file, the case's written name, and leave every placed
    // file in place.
    Key(Qt::Key_F11);
    QStringList expected = c.before;
    expected << c.written;
    // Both lists are sorted so that only their contents count; before {Screenshot1.bmp} with
    // written Screenshot0.bmp expects {Screenshot0.bmp, Screenshot1.bmp}.
    expected.sort();
    QStringList files = Files();
    files.sort();
    EXPECT_EQ(files, expected) << c.written.toStdString();
  }
}

TEST_F(ScreenShots, TwoInARowGetTwoNumbers) {
  Key(Qt::Key_F11);
  Key(Qt::Key_F12);
  EXPECT_EQ(Files(), (QStringList{QStringLiteral("Screenshot0.bmp"), QStringLiteral("Screenshot1.bmp")}));
  // 800x600 is the whole window and 607x465 the view alone, so the sizes also show which key made
  // which file.
  EXPECT_EQ(QImage(folder.file(QStringLiteral("Screenshot0.bmp"))).size(), QSize(800, 600));
  EXPECT_EQ(QImage(folder.file(QStringLiteral("Screenshot1.bmp"))).size(), QSize(607, 465));
}

// Saving a picture lets no event run, so a key waiting meanwhile cannot take the same number or the picture.
TEST_F(ScreenShots, AKeyWaitingWhileAPictureIsSavedGetsItsOwnNumber) {
  // Posted rather than sent, this F12 release stays queued until events run, so it is still
  // waiting while the F11 picture is saved.
  QApplication::postEvent(&window(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_F12, Qt::NoModifier));
  Key(Qt::Key_F11);
  // Runs the queued F12, which must find number 0 already on disk and take number 1.
  platform::DoEvents();
  ASSERT_EQ(Files(), (QStringList{QStringLiteral("Screenshot0.bmp"), QStringLiteral("Screenshot1.bmp")}));
  EXPECT_EQ(QImage(folder.file(QStringLiteral("Screenshot0.bmp"))).size(), QSize(800, 600));
  EXPECT_EQ(QImage(folder.file(QStringLiteral("Screenshot1.bmp"))).size(), QSize(607, 465));
}

TEST_F(ScreenShots, F11TakesTheWholeWindowAndF12TheViewAlone) {
  platform::Surface frame(607, 465);
  for (int y = 0; y < 465; ++y) {
    for (int x = 0; x < 607; ++x) {
      // Gives each pixel an opaque colour that changes with x and y, so a shifted or cropped copy
      // cannot compare equal; pixel (1,2) gets 0xFF000706.
      frame.setPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>((x * 7) << 8 | (y * 3 & 0xFF)));
    }
  }
  window().picScreen->present(frame, 0, 0);
  Key(Qt::Key_F12);
  const QImage view(folder.file(QStringLiteral("Screenshot0.bmp")));
  ASSERT_EQ(view.size(), QSize(607, 465));
  // Both sides are converted to RGB32 so that only pixel colours are compared, not how each image
  // stores them.
  EXPECT_EQ(view.convertToFormat(QImage::Format_RGB32), frame.image().convertToFormat(QImage::Format_RGB32));

  Key(Qt::Key_F11);
  const QImage whole = QImage(folder.file(QStringLiteral("Screenshot1.bmp"))).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(whole.size(), QSize(800, 600));
  // In the whole-window picture the view starts at (189,32), so the 607x465 region there must
  // equal the frame.
  EXPECT_EQ(whole.copy(189, 32, 607, 465), frame.image().convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(window().ScreenShot->picture().size(), QSize(800, 600));  // the last picture stays in the box
}

TEST_F(ScreenShots, NoPictureWritesNoFileAndUsesNoNumber) {
  // A window fixed at 0x0 has nothing to grab, and F11 must then leave no Screenshot file at all.
  window().resize(0, 0);
  window().setFixedSize(0, 0);
  Key(Qt::Key_F11);
  EXPECT_EQ(Files(), QStringList{});
}

}  // namespace
