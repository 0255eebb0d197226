#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace platform {

// A window's timer control: it ticks every `interval` milliseconds while it is enabled. Enabling a timer that
// already runs changes nothing (its next tick stays where it was), unlike QTimer::start, which restarts it; a
// new interval on a running timer restarts its countdown; an interval of 0 never ticks. `tag` is a free text
// the game keeps on the control.
class Timer : public QObject {
  Q_OBJECT

 public:
  Timer(int intervalMs, bool enabled, QObject* parent);

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  int interval() const { return interval_; }
  void setInterval(int ms);
  const QString& tag() const { return tag_; }
  void setTag(const QString& tag) { tag_ = tag; }

  // Whether the countdown runs: enabled with an interval above 0.
  bool isRunning() const { return clock_.isActive(); }
  // Milliseconds to the next tick, -1 when it does not run.
  int remainingTime() const { return clock_.remainingTime(); }

  // Runs one tick now, as the clock would; for tests.
  void fire() { emit timer(); }

 signals:
  void timer();

 private:
  void sync();

  QTimer clock_;
  int interval_;
  bool enabled_;
  QString tag_;
};

}  // namespace platform
