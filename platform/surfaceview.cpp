#include "platform/surfaceview.h"

#include "platform/surface.h"

#include <cstring>

#include <QPainter>
#include <QResizeEvent>

namespace platform {

SurfaceView::SurfaceView(QWidget* parent) : PictureBox(parent) {
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &PictureBox::pictureChanged, this, &SurfaceView::erase);
}

void SurfaceView::erase() {
  drawn_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  drawn_.fill(Qt::transparent);
  update();
}

void SurfaceView::present(const Surface& source, int left, int top) {
  if (drawn_.size() != size()) {
    erase();
  }
  const ClippedSpan area = ClipArea(std::int64_t{0} - left, std::int64_t{0} - top, source.width(), source.height(),
                                    drawn_.width(), drawn_.height());
  if (area.empty()) {
    return;
  }
  // Surface pixels are opaque 0xffRRGGBB, the same bytes as opaque premultiplied ones.
  const QImage& from = source.image();
  for (int row = 0; row < area.height; ++row) {
    std::memcpy(drawn_.scanLine(area.y + row) + std::size_t{4} * static_cast<std::size_t>(area.x),
                from.constScanLine(area.skipY + row) + std::size_t{4} * static_cast<std::size_t>(area.skipX),
                std::size_t{4} * static_cast<std::size_t>(area.width));
  }
  update();
}

void SurfaceView::bitBlt(int x, int y, int width, int height, const QImage& source, int sourceX, int sourceY) {
  if (source.isNull()) {
    return;
  }
  if (drawn_.size() != size()) {
    erase();
  }
  const ClippedSpan onBox = ClipArea(x, y, width, height, drawn_.width(), drawn_.height());
  if (onBox.empty()) {
    return;
  }
  const ClippedSpan onSource = ClipArea(std::int64_t{sourceX} + onBox.skipX, std::int64_t{sourceY} + onBox.skipY,
                                        onBox.width, onBox.height, source.width(), source.height());
  if (onSource.empty()) {
    return;
  }
  const QImage area = source.copy(onSource.x, onSource.y, onSource.width, onSource.height)
                          .convertToFormat(QImage::Format_RGB32)
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter p(&drawn_);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(onBox.x + onSource.skipX, onBox.y + onSource.skipY, area);
  p.end();
  update();
}

void SurfaceView::paintEvent(QPaintEvent* event) {
  // An opaque view paints every pixel itself, so the window under it is not painted again each frame.
  if (testAttribute(Qt::WA_OpaquePaintEvent) && !hasPicture()) {
    QPainter(this).fillRect(event->rect(), Qt::black);
  }
  PictureBox::paintEvent(event);
  if (drawn_.isNull()) {
    return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(0, 0, drawn_);
}

void SurfaceView::resizeEvent(QResizeEvent* event) {
  PictureBox::resizeEvent(event);
  if (drawn_.size() == size()) {
    return;
  }
  QImage resized(size(), QImage::Format_ARGB32_Premultiplied);
  resized.fill(Qt::transparent);
  if (!drawn_.isNull()) {
    QPainter p(&resized);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, drawn_);
  }
  drawn_ = resized;
}

void SurfaceView::focusInEvent(QFocusEvent* event) {
  PictureBox::focusInEvent(event);
  emit gotFocus();
}

}  // namespace platform
