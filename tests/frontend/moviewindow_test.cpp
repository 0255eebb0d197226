// The movie window's own controls in its designed look, without the movie player's screen: "Comenzar" stands
// below the movie at the right, inside the window.
#include "../gamewindow/gamewindowfixture.h"

#include "frontend/frmflash.h"
#include "platform/eventpump.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>

namespace {

class MovieWindow : public GameWindowTest {
 protected:
  void TearDown() override {
    frmFlash::Unload();
    platform::FlushDeferredDeletes();
    GameWindowTest::TearDown();
  }
};

// The designed look frames the window in its outer three pixels and the movie three pixels outside its place:
// "Comenzar" leaves both frames whole, and its own border with them.
TEST_F(MovieWindow, ComenzarStandsBelowTheMovieAtTheRightInsideBothFrames) {
  frmFlash& movie = frmFlash::get();
  const QRect comenzar = movie.Label1->geometry();
  const QRect movieArea(24, 22, 550, 400);
  const QRect framedMovie = movieArea.adjusted(-3, -3, 3, 3);
  EXPECT_TRUE(movie.rect().adjusted(3, 3, -3, -3).contains(comenzar)) << comenzar.y() << " " << comenzar.height();
  EXPECT_GT(comenzar.top(), framedMovie.bottom());
  EXPECT_EQ(comenzar.right(), movieArea.right());
  // The caption's letters inside the button's border.
  EXPECT_LE(movie.Label1->fontMetrics().tightBoundingRect(movie.Label1->caption()).height(), comenzar.height() - 2);

  // What the frames look like where "Comenzar" stands is what they look like beside it.
  const QImage picture = movie.grab().toImage();
  const int beside = comenzar.left() - 20;
  for (const int row : {framedMovie.bottom(), movie.height() - 3, movie.height() - 2}) {
    for (int x = comenzar.left(); x <= comenzar.right(); ++x) {
      ASSERT_EQ(picture.pixel(x, row), picture.pixel(beside, row)) << "row " << row << ", column " << x;
    }
  }
}

// "Comenzar" is written in its own colour, RGB(240, 184, 79), on its button.
TEST_F(MovieWindow, ComenzarIsWrittenInItsOwnColour) {
  frmFlash& movie = frmFlash::get();
  const QImage caption = movie.Label1->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int own = 0;
  int cream = 0;
  for (int y = 0; y < caption.height(); ++y) {
    for (int x = 0; x < caption.width(); ++x) {
      own += caption.pixel(x, y) == qRgb(240, 184, 79) ? 1 : 0;
      cream += caption.pixel(x, y) == qRgb(250, 236, 200) ? 1 : 0;
    }
  }
  EXPECT_GT(own, 20);
  EXPECT_EQ(cream, 0);
  if (const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS"); !target.isEmpty()) {
    EXPECT_TRUE(movie.grab().save(target + QStringLiteral("/movie-window.png")));
  }
}

// The frame picture around the movie has no button painted in: over it "Comenzar" is still written in its own
// colour in its place, and a click on it still ends the movie.
TEST_F(MovieWindow, ComenzarIsWrittenOverTheFramePictureAndStillClicks) {
  QImage frame(596, 443, QImage::Format_RGB32);
  frame.fill(QColor(40, 30, 20));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(frame.save(&buffer, "JPG"));
  folder.write(QStringLiteral("GUI/marcoflash.jpg"), jpeg);

  frmFlash& movie = frmFlash::get();
  ASSERT_TRUE(movie.hasPicture());
  const QRect comenzar = movie.Label1->geometry();
  const QImage picture = movie.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const qreal ratio = picture.devicePixelRatio();
  int own = 0;
  for (int y = static_cast<int>(comenzar.top() * ratio); y < static_cast<int>((comenzar.bottom() + 1) * ratio); ++y) {
    for (int x = static_cast<int>(comenzar.left() * ratio); x < static_cast<int>((comenzar.right() + 1) * ratio);
         ++x) {
      own += picture.pixel(x, y) == qRgb(240, 184, 79) ? 1 : 0;
    }
  }
  EXPECT_GT(own, 20);
  if (const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS"); !target.isEmpty()) {
    EXPECT_TRUE(picture.save(target + QStringLiteral("/movie-window-framed-%1.png").arg(ratio)));
  }

  IsInGame = true;  // the movie ends as at its last frame
  const QPointF middle = QRectF(movie.Label1->rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, middle, movie.Label1->mapToGlobal(middle), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, middle, movie.Label1->mapToGlobal(middle), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(movie.Label1, &press);
  QApplication::sendEvent(movie.Label1, &release);
  IsInGame = false;
  EXPECT_FALSE(frmFlash::isLoaded());
}

}  // namespace
