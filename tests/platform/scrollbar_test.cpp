// The scroll bar's change: once per new value, from code, at each arrow step and when the thumb is let go.
#include "platform/scrollbar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QStyleOptionSlider>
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

}  // namespace
