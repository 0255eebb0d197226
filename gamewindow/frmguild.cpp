#include "gamewindow/frmguild.h"

#include "frontend/designedlook.h"

frmGuild::frmGuild() {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Create Guild"));
  setFixedSize(401, 400);
  CenterOnScreen(*this);
  picCancel = new platform::Label(QStringLiteral("Regresar al Juego"), this);
  picCancel->setHotArea(true);
  picCancel->setGeometry(140, 352, 121, 24);
  connect(this, &platform::PictureBox::pictureChanged, this, [this] { picCancel->setSkinned(hasPicture()); });
  connect(picCancel, &platform::Label::click, this, [] { Unload(); });
}

void frmGuild::paintDesignedLook(QPainter& painter) { PaintLoginFormLook(painter, rect(), QStringLiteral("Clanes")); }
