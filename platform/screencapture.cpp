#include "platform/screencapture.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace platform {

QImage GrabWindowArea(QWidget& window, bool client, int left, int top, int width, int height) {
  // Qt draws a window's own pixels only: the frame a window manager adds is not the program's to copy and stays
  // black in a picture of the whole window. The windows that take pictures of themselves have none.
  const QPoint clientOrigin = client ? QPoint() : window.geometry().topLeft() - window.frameGeometry().topLeft();
  const QRect wanted = QRect(left, top, width, height).translated(-clientOrigin);
  const QRect shown = wanted.intersected(window.rect());
  if (width <= 0 || height <= 0 || shown.isEmpty()) {
    return {};
  }
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::black);
  const QPixmap grabbed = window.grab(shown);
  if (grabbed.isNull()) {
    return {};
  }
  QPainter painter(&picture);
  painter.drawPixmap(shown.topLeft() - wanted.topLeft(), grabbed);
  return picture;
}

QImage GrabFormImage(QWidget& form) {
  const QSize outer = form.frameGeometry().size();
  return GrabWindowArea(form, false, 0, 0, outer.width(), outer.height());
}

QImage GrabClientArea(QWidget& form, int left, int top, int width, int height) {
  return GrabWindowArea(form, true, left, top, width, height);
}

}  // namespace platform
