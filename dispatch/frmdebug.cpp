#include "dispatch/frmdebug.h"

frmDebug::frmDebug() {
  // A fixed border and no close box.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Engine Debug"));
  setFixedSize(400, 300);
  txtDebug = new platform::TextBox(this);
  txtDebug->setObjectName(QStringLiteral("txtDebug"));
  txtDebug->setGeometry(0, 0, 400, 300);
  txtDebug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}
