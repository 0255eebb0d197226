/*
 * Reads both scroll bar values when constructed and sets them back in the destructor. The QPointer
 * skips that if the area was destroyed first.
 */
#include "platform/heldview.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace platform {

HeldView::HeldView(QAbstractScrollArea& area)
    : area_(&area), horizontal_(area.horizontalScrollBar()->value()), vertical_(area.verticalScrollBar()->value()) {}

HeldView::~HeldView() {
  if (area_ != nullptr) {
    area_->horizontalScrollBar()->setValue(horizontal_);
    area_->verticalScrollBar()->setValue(vertical_);
  }
}

}  // namespace platform
