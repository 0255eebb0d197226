#include "platform/scrollbar.h"

#include <QKeyEvent>

namespace platform {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  // A Windows scroll bar control takes the focus when clicked and is a tab stop, so that its keys reach it; Qt's
  // takes none.
  setFocusPolicy(Qt::StrongFocus);
  // The value follows the thumb only when it is let go.
  setTracking(false);
  setRange(0, 32767);
  setSingleStep(1);
  setPageStep(1);
  connect(this, &QAbstractSlider::valueChanged, this, [this](int) { emit change(); });
}

// Qt's scroll bar turns its controls round for the wheel, which makes its Left key step towards Max.
void ScrollBar::keyPressEvent(QKeyEvent* event) {
  SliderAction action = SliderNoAction;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: action = SliderSingleStepSub; break;
    case Qt::Key_Right:
    case Qt::Key_Down: action = SliderSingleStepAdd; break;
    case Qt::Key_PageUp: action = SliderPageStepSub; break;
    case Qt::Key_PageDown: action = SliderPageStepAdd; break;
    case Qt::Key_Home: action = SliderToMinimum; break;
    case Qt::Key_End: action = SliderToMaximum; break;
    default: QScrollBar::keyPressEvent(event); return;
  }
  triggerAction(action);
  event->accept();
}

}  // namespace platform
