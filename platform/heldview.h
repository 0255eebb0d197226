#pragma once

#include <QPointer>

class QAbstractScrollArea;

namespace platform {

// Holds a scrolled control's view where it stands: when this ends, the control's scroll bars are back at the
// values they had when it began, whatever moved them meanwhile (a caret that was put somewhere and back).
class HeldView {
 public:
  explicit HeldView(QAbstractScrollArea& area);
  ~HeldView();
  HeldView(const HeldView&) = delete;
  HeldView& operator=(const HeldView&) = delete;

 private:
  QPointer<QAbstractScrollArea> area_;
  int horizontal_;
  int vertical_;
};

}  // namespace platform
