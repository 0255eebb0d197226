#include "platform/eventpump.h"
#include "platform/tickcount.h"

#include <gtest/gtest.h>

#include <ctime>

#include <QElapsedTimer>
#include <QTimer>

namespace {

TEST(DoEvents, RunsPendingEventsAndMayBeEnteredAgain) {
  int outer = 0;
  int inner = 0;
  QTimer::singleShot(0, [&] {
    ++outer;
    QTimer::singleShot(0, [&] { ++inner; });
    platform::DoEvents();  // nested: runs the event queued from inside this one
  });
  platform::DoEvents();
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner, 1);
}

TEST(WaitUntil, ReturnsOnceTheConditionHolds) {
  bool fired = false;
  QTimer::singleShot(20, [&] { fired = true; });
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(platform::WaitUntil([&] { return fired; }, 5000));
  EXPECT_LT(clock.elapsed(), 4000);
}

TEST(WaitUntil, GivesUpAtTheDeadlineWithoutSpinning) {
  int checks = 0;
  // Measured on the wait's own clock: whole milliseconds, so another clock can read a millisecond short.
  const std::uint32_t start = platform::TickCount();
  EXPECT_FALSE(platform::WaitUntil([&] { ++checks; return false; }, 100));
  EXPECT_GE(platform::TicksBetween(start, platform::TickCount()), 100u);
  // Sleeping between events: a spinning wait would test the condition many thousands of times.
  EXPECT_LT(checks, 50);
}

TEST(WaitUntil, FollowsTheDrivenClock) {
  platform::ManualTickSource ticks(1000);
  int checks = 0;
  // Each look at the condition moves the clock 10 ms: the wait ends after 50 ms of driven time.
  EXPECT_FALSE(platform::WaitUntil([&] { ++checks; ticks.advance(10); return false; }, 50));
  EXPECT_EQ(checks, 5);
}

TEST(TickCount, ComparesAcrossTheWrap) {
  EXPECT_EQ(platform::TicksBetween(0xFFFFFFF0u, 0x10u), 0x20u);
  EXPECT_TRUE(platform::TickReached(0x10u, 0xFFFFFFF0u));
  EXPECT_FALSE(platform::TickReached(0xFFFFFFF0u, 0x10u));
  EXPECT_TRUE(platform::TickReached(5, 5));
  platform::ManualTickSource ticks(0xFFFFFFFEu);
  ticks.advance(4);
  EXPECT_EQ(platform::TickCount(), 2u);
}

// As Windows counts: from the system's start, not the program's, so a tick field the game leaves at 0 ("never")
// is long past from the program's first moment.
TEST(TickCount, CountsFromTheSystemsStart) {
  timespec now{};
  ASSERT_EQ(clock_gettime(CLOCK_MONOTONIC, &now), 0);
  const auto sinceBoot = static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                                    static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u);
  EXPECT_LE(platform::TicksBetween(sinceBoot, platform::TickCount()), 1000u);
}

TEST(DeferredDeletes, AreFlushedOnRequest) {
  auto* object = new QObject;
  bool destroyed = false;
  QObject::connect(object, &QObject::destroyed, [&] { destroyed = true; });
  object->deleteLater();
  platform::FlushDeferredDeletes();
  EXPECT_TRUE(destroyed);
}

}  // namespace
