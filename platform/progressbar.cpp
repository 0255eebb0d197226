/*
 * Starts the bar at 0 of a 0 to 100 range with no text, and takes only values inside its range.
 */
#include "platform/progressbar.h"

namespace platform {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
  setRange(0, 100);
  setValue(0);
  setTextVisible(false);
}

bool ProgressBar::trySetValue(int value) {
  // Both bounds are inclusive: with the 0 to 100 range, 100 is taken and 101 is refused.
  if (value < minimum() || value > maximum()) {
    return false;
  }
  setValue(value);
  return true;
}

}  // namespace platform
