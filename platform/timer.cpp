#include "platform/timer.h"

namespace platform {

Timer::Timer(int intervalMs, bool enabled, QObject* parent)
    : QObject(parent), interval_(intervalMs), enabled_(enabled) {
  clock_.setTimerType(Qt::PreciseTimer);  // a coarse timer may tick 5 % late, and the game counts on its ticks
  connect(&clock_, &QTimer::timeout, this, &Timer::timer);
  sync();
}

void Timer::setEnabled(bool enabled) {
  if (enabled_ != enabled) {
    enabled_ = enabled;
    sync();
  }
}

void Timer::setInterval(int ms) {
  interval_ = ms;
  clock_.stop();
  sync();
}

void Timer::sync() {
  const bool run = enabled_ && interval_ > 0;
  if (!run) {
    clock_.stop();
  } else if (!clock_.isActive()) {
    clock_.start(interval_);
  }
}

}  // namespace platform
