#include "gamewindow/frmquest.h"
#include "platform/controlname.h"
#include "platform/windowframe.h"

#include <QCloseEvent>
#include <QFont>
#include <QPainter>

frmQuest::frmQuest() {
  platform::SetFrame(*this, platform::Borderless(platform::StartUp::CenterOwner), {316, 355});
  setWindowTitle(QStringLiteral("Form1"));
  // The layered window keyed on cyan: the background is cyan, and cyan shows what lies behind the window.
  setAttribute(Qt::WA_TranslucentBackground);
  NEW_CONTROL(lblTitulo, this)->setGeometry(24, 30, 268, 24);
  lblTitulo->setAlignment(Qt::AlignCenter);
  lblTitulo->setForeColor(0x000080);  // dark red
  QFont title = lblTitulo->font();
  title.setPixelSize(15);
  title.setBold(true);
  lblTitulo->setFont(title);
  NEW_CONTROL(txtDescripcion, this)->setGeometry(32, 62, 252, 186);
  txtDescripcion->setReadOnly(true);
  txtDescripcion->setFrameShape(QFrame::NoFrame);
  QPalette page = txtDescripcion->palette();
  page.setColor(QPalette::Base, QColor(255, 224, 176));  // light orange
  page.setColor(QPalette::Text, QColor(0, 112, 0));      // green
  txtDescripcion->setPalette(page);
  NEW_CONTROL(lblEstado, this)->setGeometry(24, 254, 268, 48);
  lblEstado->setAlignment(Qt::AlignCenter);
  lblEstado->setWordWrap(true);
  lblEstado->setForeColor(0x004080);  // brown
  // MS Sans Serif, the face of a window that names none, is a raster face here, whose strikes have no slant to
  // draw: the state takes the outline sans serif the windows name, which has a bold italic of its own.
  QFont state(QStringLiteral("Arial"));
  state.setPixelSize(18);
  state.setBold(true);
  state.setItalic(true);
  lblEstado->setFont(state);
  NEW_CONTROL(lblClose, QStringLiteral("Cerrar"), this);
  lblClose->setHotArea(true);
  lblClose->setGeometry(118, 310, 80, 22);
  connect(lblClose, &platform::Label::click, this, [] { Unload(); });
}

// The window is drawn on cyan and every cyan pixel then keyed out, so a skin's cyan is as see-through as the
// designed look's.
void frmQuest::paintEvent(QPaintEvent* /*event*/) {
  QImage frame(size(), QImage::Format_ARGB32);
  frame.fill(QColor::fromRgb(kTransparentColor));
  {
    QPainter p(&frame);
    if (hasPicture()) {
      p.drawImage(0, 0, picture());
    } else {
      paintDesignedLook(p);
    }
  }
  for (int y = 0; y < frame.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
    for (int x = 0; x < frame.width(); ++x) {
      row[x] = row[x] == kTransparentColor ? 0u : row[x];
    }
  }
  QPainter window(this);
  window.setCompositionMode(QPainter::CompositionMode_Source);
  window.drawImage(0, 0, frame);
}

// A scroll of parchment with rolled ends; what lies outside it is cyan.
void frmQuest::paintDesignedLook(QPainter& p) {
  // No antialiasing: an edge blended with cyan would stay as a cyan fringe once the key is applied.
  const QColor parchment(236, 206, 150);
  const QColor edge(120, 78, 34);
  p.setPen(QPen(edge, 2));
  p.setBrush(parchment);
  p.drawRoundedRect(QRect(12, 16, 292, 322), 10, 10);
  p.setBrush(QColor(200, 160, 100));
  p.drawRoundedRect(QRect(4, 6, 308, 20), 9, 9);
  p.drawRoundedRect(QRect(4, 328, 308, 20), 9, 9);
  p.setPen(QPen(QColor(170, 120, 60), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(28, 58, 259, 193));
}

void frmQuest::closeEvent(QCloseEvent* event) {
  event->ignore();
  Unload();
}
