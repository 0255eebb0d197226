/*
 * Runs events from nested loops. WaitUntil alternates draining every pending event with testing
 * `done`, then sleeps on the dispatcher until an event arrives or a one-shot timer at the deadline
 * fires. WaitFor is WaitUntil with a condition that never holds.
 */
#include "platform/eventpump.h"

#include "platform/tickcount.h"

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace platform {
namespace {

// Blocks until at least one event arrives or `ms` pass, running what arrives.
void SleepForEvent(std::uint32_t ms) {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr) {
    return;
  }
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  // The sleep is capped at 60 seconds. A longer timeout takes several passes of the loop, each
  // asking for the time left.
  wake.start(static_cast<int>(std::min<std::uint32_t>(ms, 60'000)));
  // The wake timer is local, so it is stopped when this returns, whether it fired or an event came
  // first.
  dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

void DoEvents() {
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

bool WaitUntil(const std::function<bool()>& done, std::uint32_t timeoutMs) {
  const std::uint32_t start = TickCount();
  for (;;) {
    DoEvents();
    if (done()) {
      return true;
    }
    const std::uint32_t elapsed = TicksBetween(start, TickCount());
    if (elapsed >= timeoutMs) {
      return false;
    }
    // For example, with a 500 ms timeout and 120 ms elapsed, this sleeps at most 380 ms before
    // testing again.
    SleepForEvent(timeoutMs - elapsed);
  }
}

void WaitFor(std::uint32_t ms) {
  WaitUntil([] { return false; }, ms);
}

void FlushDeferredDeletes() {
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace platform
