// The scroll bar's change: once per new value, from code, at each arrow step and when the thumb is let go.
#include "platform/scrollbar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <QImage>
#include <QTest>

namespace {

class ScrollBars : public ::testing::Test {
 protected:
  void SetUp() override {
    bar.setGeometry(0, 0, 160, 17);
    bar.setMin(4);
    bar.setMax(20);
    bar.setValue(6);
    QObject::connect(&bar, &platform::ScrollBar::change, [this] { changes << bar.value(); });
    bar.show();
  }

  // Where a part of the bar (an arrow, the thumb) lies.
  QRect Part(QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
  }

  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, bar.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&bar, &event);
  }

  platform::ScrollBar bar{Qt::Horizontal};
  QList<int> changes;
};

TEST_F(ScrollBars, CodeThatSetsANewValueFiresChangeAndOutOfRangeValuesAreBroughtIn) {
  const struct {
    int set;
    int value;
    QList<int> changes;
  } cases[] = {
      {6, 6, {}},  // no change, no event
      {9, 9, {9}},
      {3, 4, {4}},
      {21, 20, {20}},
      {-32768, 4, {4}},
  };
  for (const auto& c : cases) {
    changes.clear();
    bar.setValue(static_cast<std::int16_t>(c.set));
    EXPECT_EQ(bar.value(), c.value) << c.set;
    EXPECT_EQ(changes, c.changes) << c.set;
  }
  bar.setMin(-32768);
  bar.setMax(32767);
  bar.setValue(-32768);
  EXPECT_EQ(bar.value(), -32768);
  bar.setMax(5);
  bar.setMin(10);  // a Max below Min is raised to Min
  EXPECT_EQ(bar.max(), 10);
  EXPECT_EQ(bar.value(), 10);
}

TEST_F(ScrollBars, EachArrowAndKeyStepFiresChange) {
  const QPoint right = Part(QStyle::SC_ScrollBarAddLine).center();
  const QPoint left = Part(QStyle::SC_ScrollBarSubLine).center();
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, right);
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, right);
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, left);
  EXPECT_EQ(changes, (QList<int>{7, 8, 7}));
  changes.clear();
  for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_End, Qt::Key_Home}) {
    QTest::keyClick(&bar, key);
  }
  EXPECT_EQ(changes, (QList<int>{6, 5, 6, 7, 20, 4}));
}

TEST_F(ScrollBars, DraggingTheThumbFiresChangeOnlyWhenItIsLetGo) {
  const QPoint thumb = Part(QStyle::SC_ScrollBarSlider).center();
  const QPoint far = thumb + QPoint(60, 0);
  Mouse(QEvent::MouseButtonPress, thumb, Qt::LeftButton);
  Mouse(QEvent::MouseMove, thumb + QPoint(30, 0), Qt::LeftButton);
  Mouse(QEvent::MouseMove, far, Qt::LeftButton);
  EXPECT_EQ(changes, QList<int>{});
  EXPECT_EQ(bar.value(), 6);
  Mouse(QEvent::MouseButtonRelease, far, Qt::NoButton);
  ASSERT_EQ(changes.size(), 1);
  EXPECT_GT(changes[0], 6);
  EXPECT_EQ(changes[0], bar.value());
}

// A bar looks as a Windows scroll bar does whatever window holds it: a window whose colours are cream on white
// (the game's options panel) changes nothing of it.
TEST(ScrollBarLook, ArrowsThumbAndTrackInTheSystemColoursInAnyWindow) {
  QWidget window;
  QPalette cream = window.palette();
  for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text}) {
    cream.setColor(role, QColor(250, 236, 200));
  }
  for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window, QPalette::Light}) {
    cream.setColor(role, Qt::white);
  }
  window.setPalette(cream);
  const struct {
    Qt::Orientation orientation;
    QSize size;
  } bars[] = {{Qt::Horizontal, {135, 17}}, {Qt::Vertical, {17, 160}}};
  for (const auto& b : bars) {
    platform::ScrollBar bar(b.orientation, &window);
    bar.setGeometry(QRect(QPoint(0, 0), b.size));
    bar.setMin(4);
    bar.setMax(20);
    bar.setValue(6);
    const QImage look = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int thickness = b.orientation == Qt::Horizontal ? b.size.height() : b.size.width();
    const int length = b.orientation == Qt::Horizontal ? b.size.width() : b.size.height();
    // Along the bar at `a`, across it at `c`.
    const auto at = [&](int a, int c) {
      return b.orientation == Qt::Horizontal ? look.pixel(a, c) : look.pixel(c, a);
    };
    const int middle = thickness / 2;
    const struct {
      const char* what;
      int along;
      int across;
      QRgb colour;
    } pixels[] = {
        {"first arrow's outer light edge", 0, middle, qRgb(192, 192, 192)},
        {"first arrow's inner light edge", 1, middle, qRgb(255, 255, 255)},
        {"first arrow's face", 3, 3, qRgb(192, 192, 192)},
        {"first arrow", thickness / 2, middle, qRgb(0, 0, 0)},
        {"first arrow's dark edge", thickness - 1, middle, qRgb(0, 0, 0)},
        {"first arrow's shadow", thickness - 2, middle, qRgb(128, 128, 128)},
        {"last arrow", length - 1 - thickness / 2, middle, qRgb(0, 0, 0)},
        {"last arrow's face", length - 4, 3, qRgb(192, 192, 192)},
    };
    for (const auto& px : pixels) {
      EXPECT_EQ(QColor(at(px.along, px.across)).name().toStdString(), QColor(px.colour).name().toStdString())
          << px.what << (b.orientation == Qt::Horizontal ? " (horizontal)" : " (vertical)");
    }
    // The track beyond the thumb: white and grey dots side by side.
    const int track = length - thickness - 3;
    EXPECT_NE(at(track, middle), at(track + 1, middle));
    for (const int a : {track, track + 1}) {
      EXPECT_TRUE(at(a, middle) == qRgb(255, 255, 255) || at(a, middle) == qRgb(192, 192, 192))
          << QColor(at(a, middle)).name().toStdString();
    }
    for (int y = 0; y < look.height(); ++y) {
      for (int x = 0; x < look.width(); ++x) {
        ASSERT_NE(look.pixel(x, y), qRgb(250, 236, 200)) << x << ", " << y;
      }
    }
  }
}

// While it has the focus the thumb flashes: it is drawn inverted from the moment the bar takes the focus, every
// other flash after that, and never once the focus has gone.
TEST_F(ScrollBars, AFocusedBarMarksItsThumb) {
  const QPoint thumb = Part(QStyle::SC_ScrollBarSlider).center();
  const auto face = [&] { return bar.grab().toImage().pixel(thumb); };
  EXPECT_EQ(face(), qRgb(192, 192, 192));
  QApplication::setActiveWindow(&bar);
  bar.setFocus();
  ASSERT_TRUE(bar.hasFocus());
  EXPECT_TRUE(bar.focusMarkShown());
  EXPECT_EQ(face(), qRgb(63, 63, 63));
  // The next flash takes the mark off, the one after puts it back.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !bar.focusMarkShown(); }, 10'000));
  EXPECT_EQ(face(), qRgb(192, 192, 192));
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar.focusMarkShown(); }, 10'000));
  bar.clearFocus();
  EXPECT_FALSE(bar.focusMarkShown());
  EXPECT_EQ(face(), qRgb(192, 192, 192));
}

}  // namespace
