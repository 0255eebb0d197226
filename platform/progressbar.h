#pragma once

#include <QProgressBar>

namespace platform {

// The progress bar of the common controls: a value between a minimum (0 unless set) and a maximum. A value
// outside them is refused and the bar keeps the one it had, as the Windows control refuses it.
class ProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit ProgressBar(QWidget* parent = nullptr);

  int max() const { return maximum(); }
  void setMax(int max) { setMaximum(max); }
  // Whether the value was taken.
  bool trySetValue(int value);
};

}  // namespace platform
