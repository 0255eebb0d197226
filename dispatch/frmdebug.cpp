#include "dispatch/frmdebug.h"
#include "platform/windowframe.h"

frmDebug::frmDebug() {
  // A fixed border and no close box.
  platform::SetFrame(*this, {.border = platform::Border::FixedSingle,
                             .controlBox = false,
                             .minButton = false,
                             .maxButton = false});
  setWindowTitle(QStringLiteral("Engine Debug"));
  setFixedSize(400, 300);
  txtDebug = new platform::TextBox(this);
  txtDebug->setObjectName(QStringLiteral("txtDebug"));
  txtDebug->setGeometry(0, 0, 400, 300);
  txtDebug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}
