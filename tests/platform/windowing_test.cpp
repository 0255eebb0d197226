// Timers, owned and disabled windows, modal showing and window pictures.
#include "platform/eventpump.h"
#include "platform/label.h"
#include "platform/modalwait.h"
#include "platform/picturebox.h"
#include "platform/screencapture.h"
#include "platform/timer.h"
#include "platform/windowing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QWindow>

namespace {

TEST(Timer, EnablingARunningTimerKeepsItsNextTickAndIntervalZeroNeverTicks) {
  // Made disabled, with a 5000 ms interval.
  platform::Timer timer(5000, false, nullptr);
  EXPECT_FALSE(timer.isRunning());
  timer.setEnabled(true);
  // After 60 ms less than 4960 ms remain. Enabling the timer again must not restart the count, so
  // the time left can only have dropped.
  platform::WaitFor(60);
  const int left = timer.remainingTime();
  ASSERT_GE(left, 0);
  EXPECT_LT(left, 4960);
  timer.setEnabled(true);
  EXPECT_LE(timer.remainingTime(), left);

  // An interval of zero keeps the timer enabled but not running, so it never fires.
  timer.setInterval(0);
  EXPECT_TRUE(timer.enabled());
  EXPECT_FALSE(timer.isRunning());
  timer.setInterval(20);
  int ticks = 0;
  QObject::connect(&timer, &platform::Timer::timer, [&] { ++ticks; });
  // At 20 ms an interval, two ticks should come well inside the 2 s bound.
  EXPECT_TRUE(platform::WaitUntil([&] { return ticks >= 2; }, 2000));
  timer.setEnabled(false);
  const int stopped = ticks;
  // 60 ms with the timer off is three intervals, so any stray tick would show.
  platform::WaitFor(60);
  EXPECT_EQ(ticks, stopped);
  timer.setTag(QStringLiteral("123"));
  EXPECT_EQ(timer.tag(), QStringLiteral("123"));
}

// Two top-level widgets, the second owned by the first through SetOwner, each with a label that
// counts its clicks, plus an edit box in the owner for keyboard input; the constructor shows both.
// The children get a parent, so their widgets delete them.
struct TwoWindows {
  TwoWindows() {
    owner.setGeometry(100, 100, 300, 200);
    button = new platform::Label(QStringLiteral("boton"), &owner);
    button->setGeometry(10, 10, 80, 20);
    edit = new QLineEdit(&owner);
    edit->setGeometry(10, 40, 80, 20);
    owned.resize(120, 60);
    ownedButton = new platform::Label(QStringLiteral("otro"), &owned);
    ownedButton->setGeometry(10, 10, 80, 20);
    QObject::connect(button, &platform::Label::click, [this] { ++ownerClicks; });
    QObject::connect(ownedButton, &platform::Label::click, [this] { ++ownedClicks; });
    platform::SetOwner(owned, &owner);
    owner.show();
    owned.show();
  }
  QWidget owner;
  QWidget owned;
  platform::Label* button;
  QLineEdit* edit;
  platform::Label* ownedButton;
  int ownerClicks = 0;
  int ownedClicks = 0;
};

TEST(Windows, AnOwnedWindowIsItsOwnWindowKeptAboveItsOwner) {
  TwoWindows w;
  // Ownership stays out of the widget tree: owned has no parent widget, yet its native window's
  // transient parent is the owner's window.
  EXPECT_TRUE(w.owned.isWindow());
  EXPECT_EQ(w.owned.parentWidget(), nullptr);
  EXPECT_EQ(platform::Owner(w.owned), &w.owner);
  ASSERT_NE(w.owned.windowHandle(), nullptr);
  EXPECT_EQ(w.owned.windowHandle()->transientParent(), w.owner.windowHandle());
  platform::CenterOnOwner(w.owned);
  // Centring may be off by up to two pixels in Manhattan distance.
  EXPECT_LE((w.owned.frameGeometry().center() - w.owner.frameGeometry().center()).manhattanLength(), 2);
  platform::SetOwner(w.owned, nullptr);
  EXPECT_EQ(platform::Owner(w.owned), nullptr);
}

// The owner of a box: the window the program last showed or activated, whatever the window system reports.
TEST(Windows, TheProgramsActiveWindowIsTheOneItLastShowedOrActivated) {
  constexpr platform::WindowFrame kFrame{.border = platform::Border::FixedSingle};
  QWidget first;
  QWidget second;
  platform::SetFrame(first, kFrame, {120, 60});
  platform::SetFrame(second, kFrame, {120, 60});
  // No window has been shown yet, so none is active.
  EXPECT_EQ(platform::ActiveWindow(), nullptr);
  first.show();
  EXPECT_EQ(platform::ActiveWindow(), &first);
  second.show();
  EXPECT_EQ(platform::ActiveWindow(), &second);
  // A synthesized activate event alone is enough to make first the active window again.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&first, &activate);
  EXPECT_EQ(platform::ActiveWindow(), &first);
  // Hiding first falls back to the window that is still shown; a minimized one then leaves none.
  first.hide();
  EXPECT_EQ(platform::ActiveWindow(), &second);
  second.showMinimized();
  EXPECT_EQ(platform::ActiveWindow(), nullptr);
}

TEST(Windows, ADisabledWindowTakesNoInputKeepsItsLookAndSparesTheWindowsItOwns) {
  TwoWindows w;
  const QImage look = w.owner.grab().toImage();
  // Disabling keeps the look: the label still reports itself enabled, and a grab matches the one
  // taken before.
  platform::SetWindowEnabled(w.owner, false);
  EXPECT_FALSE(platform::IsWindowEnabled(w.owner));
  EXPECT_TRUE(w.button->isEnabled());
  EXPECT_EQ(w.owner.grab().toImage(), look);
  // Clicks and keys sent to the owner are swallowed, but the owned window still takes its click.
  QTest::mouseClick(w.button, Qt::LeftButton);
  QTest::keyClicks(w.edit, QStringLiteral("abc"));
  QTest::mouseClick(w.ownedButton, Qt::LeftButton);
  EXPECT_EQ(w.ownerClicks, 0);
  EXPECT_EQ(w.edit->text(), QString());
  EXPECT_EQ(w.ownedClicks, 1);

  platform::SetWindowEnabled(w.owner, true);
  QTest::mouseClick(w.button, Qt::LeftButton);
  QTest::keyClicks(w.edit, QStringLiteral("abc"));
  EXPECT_EQ(w.ownerClicks, 1);
  EXPECT_EQ(w.edit->text(), QStringLiteral("abc"));
}

TEST(Windows, AModalWindowKeepsEventsRunningAndReturnsWhenHidden) {
  QWidget form;
  form.resize(100, 50);
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (++ticks == 3) {
      form.hide();
    }
  });
  bool hooked = false;
  // The hook sees the form shown and modal, then starts a timer that hides the form on the third 5
  // ms tick; the hide must end ShowModal.
  platform::SetModalHook([&](QWidget& shown) {
    hooked = &shown == &form && shown.isVisible() && shown.isModal();
    timer.start(5);
  });
  platform::ShowModal(form);
  platform::SetModalHook({});
  EXPECT_TRUE(hooked);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(form.isVisible());
  // After ShowModal returns, the form is neither visible nor modal.
  EXPECT_FALSE(form.isModal());

  // A window destroyed inside the loop ends it too.
  auto* doomed = new QWidget;
  // The hook deletes the window, and ShowModal must still return.
  platform::SetModalHook([](QWidget& shown) { delete &shown; });
  platform::ShowModal(*doomed);
  platform::SetModalHook({});
}

// The modal wait's work runs once, inside the loop, before a test's hook; a window it opens nests.
TEST(Windows, AModalWindowRunsTheWaitsWorkFirstInsideItsLoop) {
  QWidget outer;
  QWidget inner;
  QStringList steps;
  // The work runs on entering each modal loop, and ModalWaitDepth counts the nested loops. On the
  // first run it opens inner; the steps.size() check keeps inner's own run of the work from
  // opening it again.
  platform::SetModalWaitWork([&] {
    steps << QStringLiteral("work %1 %2").arg(platform::ModalWaitDepth()).arg(outer.isVisible() ? "outer" : "-");
    if (!inner.isVisible() && steps.size() == 1) {
      platform::ShowModal(inner);
    }
  });
  platform::SetModalHook([&](QWidget& shown) {
    steps << QStringLiteral("hook %1 %2").arg(platform::ModalWaitDepth()).arg(&shown == &outer ? "outer" : "inner");
    shown.hide();
  });
  platform::ShowModal(outer);
  platform::SetModalHook({});
  platform::SetModalWaitWork({});
  // Trace: the work at depth 1 opens inner. Inner's loop runs the work at depth 2, where two steps
  // already exist, so nothing opens. Inner's hook hides it and its loop ends, and only then does
  // outer's hook run at depth 1.
  EXPECT_EQ(steps, QStringList({"work 1 outer", "work 2 outer", "hook 2 inner", "hook 1 outer"}));
  EXPECT_EQ(platform::ModalWaitDepth(), 0);
}

TEST(Windows, APictureOfAWindowIsWhatItShowsAndNothingForNoArea) {
  platform::PictureBox box;
  box.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  QImage picture(50, 40, QImage::Format_RGB32);
  picture.fill(QColor(10, 20, 30));
  QPainter(&picture).fillRect(20, 10, 5, 5, QColor(200, 100, 0));
  box.setPicture(picture);
  box.resize(50, 40);
  box.show();
  const QImage whole = platform::GrabFormImage(box);
  ASSERT_EQ(whole.size(), picture.size());
  EXPECT_EQ(whole.pixelColor(0, 0), QColor(10, 20, 30));
  EXPECT_EQ(whole.pixelColor(22, 12), QColor(200, 100, 0));
  // The 5 by 5 grab from (20,10) starts on the filled square.
  const QImage part = platform::GrabClientArea(box, 20, 10, 5, 5);
  EXPECT_EQ(part.pixelColor(0, 0), QColor(200, 100, 0));
  // Beyond the window the picture is black; a rectangle wholly outside or without area gives none.
  const QImage beyond = platform::GrabClientArea(box, 40, 30, 20, 20);
  ASSERT_EQ(beyond.size(), QSize(20, 20));
  EXPECT_EQ(beyond.pixelColor(0, 0), QColor(10, 20, 30));
  EXPECT_EQ(beyond.pixelColor(15, 15), QColor(0, 0, 0));
  // Starting at x 60 lies wholly outside, and a zero width has no area; both give a null image.
  EXPECT_TRUE(platform::GrabClientArea(box, 60, 0, 10, 10).isNull());
  EXPECT_TRUE(platform::GrabClientArea(box, 0, 0, 0, 10).isNull());
}

TEST(PictureBoxMouse, ReportsButtonsShiftStateAndMovesWithoutAButton) {
  platform::PictureBox box;
  box.resize(50, 50);
  box.show();
  QStringList seen;
  QObject::connect(&box, &platform::PictureBox::mouseDown,
                   [&](int b, int s, int x, int y) { seen << QStringLiteral("down %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y); });
  QObject::connect(&box, &platform::PictureBox::mouseMove,
                   [&](int b, int s, int x, int y) { seen << QStringLiteral("move %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y); });
  QTest::mousePress(&box, Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier, QPoint(3, 4));
  QTest::mouseRelease(&box, Qt::RightButton, Qt::NoModifier, QPoint(3, 4));
  QTest::mouseMove(&box, QPoint(7, 8));
  // The press must report button 2 for right and shift state 5 for Shift with Alt, at (3,4).
  EXPECT_EQ(seen.value(0), QStringLiteral("down 2 5 3 4"));
  // A move with nothing pressed reports 0 and 0; contains is used because other moves may be
  // reported as well.
  EXPECT_TRUE(seen.contains(QStringLiteral("move 0 0 7 8"))) << seen.join(u',').toStdString();
}

}  // namespace
