#include "editors/frmmapreport.h"

#include "core/messages.h"

frmMapReport::frmMapReport() {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Map Report"));
  setFixedSize(300, 400);
  lstIndex = new platform::ListBox(this);
  lstIndex->setObjectName(QStringLiteral("lstIndex"));
  lstIndex->setGeometry(0, 0, 300, 400);
  // The row's position is its map's number less one.
  connect(lstIndex, &QListWidget::itemDoubleClicked, this, [this] {
    if (lstIndex->listIndex() >= 0) {
      SendWarpTo(lstIndex->listIndex() + 1);
    }
  });
}
