/*
 * Builds the debug log window: a fixed 400 by 300 frame without close, minimise or maximise boxes,
 * filled by one text box.
 */
#include "dispatch/frmdebug.h"
#include "platform/controlname.h"
#include "platform/windowframe.h"

frmDebug::frmDebug() {
  // A fixed border and no close box.
  platform::SetFrame(*this, {.border = platform::Border::FixedSingle,
                             .controlBox = false,
                             .minButton = false,
                             .maxButton = false}, {400, 300});
  setWindowTitle(QStringLiteral("Engine Debug"));
  NEW_CONTROL(txtDebug, this)->setGeometry(0, 0, 400, 300);
  // The vertical bar stays visible even before the log overflows.
  txtDebug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}
