/*
 * Paints the login windows' unskinned look: a dark gradient panel, a gold frame and a centred bold
 * title. It also lightens window text to match and centres windows through the platform helper.
 */
#include "frontend/designedlook.h"

#include "platform/windowing.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void PaintLoginFormLook(QPainter& p, const QRect& area, const QString& title) {
  QLinearGradient fill(0, 0, 0, area.height());
  fill.setColorAt(0, QColor(44, 36, 30));
  fill.setColorAt(1, QColor(24, 20, 18));
  p.fillRect(area, fill);
  p.setPen(QPen(QColor(196, 158, 84), 2));
  // The inset keeps the 2-pixel pen inside the area.
  p.drawRect(area.adjusted(1, 1, -2, -2));
  QFont font = p.font();
  font.setPointSize(16);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(236, 200, 120));
  // The title sits in a 32-pixel band starting 12 pixels below the area's top.
  p.drawText(QRect(area.left(), area.top() + 12, area.width(), 32), Qt::AlignCenter, title);
}

void ApplyLoginPalette(QWidget& window) {
  QPalette p = window.palette();
  p.setColor(QPalette::WindowText, QColor(250, 236, 200));
  window.setPalette(p);
}

void CenterOnScreen(QWidget& window) { platform::CenterInScreen(window); }
