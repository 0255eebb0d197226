/*
 * Builds the administrator's map list; a double click on row n sends a warp to map n + 1.
 */
#include "editors/frmmapreport.h"

#include "core/messages.h"
#include "platform/controlname.h"
#include "platform/windowframe.h"

frmMapReport::frmMapReport() {
  platform::SetFrame(*this, {.border = platform::Border::FixedSingle, .minButton = false, .maxButton = false}, {300, 400});
  setWindowTitle(QStringLiteral("Map Report"));
  NEW_CONTROL(lstIndex, this)->setGeometry(0, 0, 300, 400);
  // The row's position is its map's number less one.
  connect(lstIndex, &QListWidget::itemDoubleClicked, this, [this] {
    // A double click with no row selected sends nothing.
    if (lstIndex->listIndex() >= 0) {
      SendWarpTo(lstIndex->listIndex() + 1);
    }
  });
}
