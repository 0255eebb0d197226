// The movie window's own controls in its designed look, without the movie player's screen: "Comenzar" stands
// below the movie at the right, inside the window.
#include "../gamewindow/gamewindowfixture.h"

#include "frontend/frmflash.h"
#include "platform/eventpump.h"

#include <QImage>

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

}  // namespace
