#include "platform/surfaceview.h"

#include "platform/surface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>

namespace platform {
namespace {

// One row of `from` with each pixel k times, into the device columns [left, right] of `to`, whose column `origin`
// holds the row's first pixel.
void EnlargeRow(const QRgb* from, QRgb* to, int origin, int left, int right, int k) {
  int x = left;
  for (; x <= right && (x - origin) % k != 0; ++x) {
    to[x] = from[(x - origin) / k];
  }
  const QRgb* source = from + (x - origin) / k;
  if (k == 2) {
    // The common ratio: each pixel as a pair in one store, which the compiler vectorises.
    for (; x + 1 <= right; x += 2, ++source) {
      const std::uint64_t pair = std::uint64_t{*source} * 0x0000000100000001ULL;
      std::memcpy(to + x, &pair, sizeof pair);
    }
  } else {
    for (; x + k - 1 <= right; x += k, ++source) {
      for (int i = 0; i < k; ++i) {
        to[x + i] = *source;
      }
    }
  }
  for (; x <= right; ++x) {
    to[x] = from[(x - origin) / k];
  }
}

// Where the painter draws straight into a picture of 32-bit pixels at the whole ratio k (the window's buffer, or a
// grab's, under the raster engine), the rows `r` of `drawn` are enlarged into it, within the painter's clip.
// Through a picture of their own, each enlarged row would be copied once more. False where it cannot be done so.
bool EnlargeIntoDevice(QPainter& p, const QImage& drawn, const QRect& r, int k) {
  QPaintEngine* engine = p.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster || p.hasClipping()) {
    return false;
  }
  QPaintDevice* device = engine->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) {
    return false;
  }
  auto& image = *static_cast<QImage*>(device);
  const QImage::Format format = image.format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied) {
    return false;
  }
  const QTransform t = p.deviceTransform();
  if (t.type() > QTransform::TxScale || t.m11() != k || t.m22() != k || t.dx() != static_cast<int>(t.dx()) ||
      t.dy() != static_cast<int>(t.dy())) {
    return false;
  }
  const QPoint origin(static_cast<int>(t.dx()), static_cast<int>(t.dy()));  // where the view's pixel (0, 0) goes
  const QRect target(origin + r.topLeft() * k, r.size() * k);
  const QRegion clip = engine->systemClip();
  const QRegion area = (clip.isEmpty() ? QRegion(image.rect()) : clip) & target & image.rect();
  for (const QRect& part : area) {
    for (int y = part.top(); y <= part.bottom(); ++y) {
      auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
      if (y != part.top() && (y - origin.y()) % k != 0) {
        // The same view row as the line above: its pixels again.
        const auto* above = reinterpret_cast<const QRgb*>(image.constScanLine(y - 1));
        std::memcpy(to + part.left(), above + part.left(), std::size_t{4} * static_cast<std::size_t>(part.width()));
        continue;
      }
      const auto* from = reinterpret_cast<const QRgb*>(drawn.constScanLine((y - origin.y()) / k));
      EnlargeRow(from, to, origin.x(), part.left(), part.right(), k);
    }
  }
  return true;
}

}  // namespace

SurfaceView::SurfaceView(QWidget* parent) : PictureBox(parent) {
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &PictureBox::pictureChanged, this, &SurfaceView::erase);
}

void SurfaceView::erase() {
  drawn_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  drawn_.fill(Qt::transparent);
  opaque_ = false;
  shown_.reset();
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
  // Surface pixels are opaque 0xffRRGGBB, the same bytes as opaque premultiplied ones. Only rows that differ from
  // what the box shows are copied and repainted: most frames of a game at rest change few pixels or none. Cells of
  // the surface that it has not changed since the box last showed it here hold what the box shows already.
  const bool known = shown_ && shown_->surface == source.identity() && shown_->left == left && shown_->top == top;
  const auto changed = [&](int cx, int cy) { return !known || source.cellChangedAfter(cx, cy, shown_->change); };
  const QImage& from = source.image();
  constexpr int kCell = Surface::kCellSize;
  const int areaRight = area.skipX + area.width;  // in the surface's columns
  int firstChanged = -1;
  int lastChanged = -1;
  for (int row = 0; row < area.height;) {
    const int cy = (area.skipY + row) / kCell;
    const int bandEnd = std::min(area.height, (cy + 1) * kCell - area.skipY);
    // The runs of changed cells along this band of rows, each compared row by row.
    for (int cx = area.skipX / kCell; cx * kCell < areaRight;) {
      if (!changed(cx, cy)) {
        ++cx;
        continue;
      }
      const int runLeft = std::max(cx * kCell, area.skipX);
      while (cx * kCell < areaRight && changed(cx, cy)) {
        ++cx;
      }
      const int runRight = std::min(cx * kCell, areaRight);
      const std::size_t runBytes = std::size_t{4} * static_cast<std::size_t>(runRight - runLeft);
      const std::size_t toOffset = std::size_t{4} * static_cast<std::size_t>(area.x + runLeft - area.skipX);
      for (int r = row; r < bandEnd; ++r) {
        uchar* to = drawn_.scanLine(area.y + r) + toOffset;
        const uchar* next = from.constScanLine(area.skipY + r) + std::size_t{4} * static_cast<std::size_t>(runLeft);
        if (std::memcmp(to, next, runBytes) != 0) {
          std::memcpy(to, next, runBytes);
          firstChanged = firstChanged < 0 || r < firstChanged ? r : firstChanged;
          lastChanged = std::max(lastChanged, r);
        }
      }
    }
    row = bandEnd;
  }
  shown_ = Shown{source.identity(), left, top, Surface::LatestChange()};
  if (area.x == 0 && area.y == 0 && area.width == drawn_.width() && area.height == drawn_.height()) {
    opaque_ = true;
  }
  if (firstChanged >= 0) {
    update(area.x, area.y + firstChanged, area.width, lastChanged - firstChanged + 1);
  }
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
  shown_.reset();
  QPainter p(&drawn_);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(onBox.x + onSource.skipX, onBox.y + onSource.skipY, area);
  p.end();
  update();
}

void SurfaceView::paintEvent(QPaintEvent* event) {
  // An opaque view paints every pixel itself, so the window under it is not painted again each frame.
  if (opaque_) {
    // Every pixel of what was drawn is opaque and covers the box: neither the black nor the picture under it
    // shows, and the pixels go to the screen as they are.
    // Read as RGB32, the same bytes let the paint engine copy the rows straight into the window's buffer instead
    // of blending them, which it would spread over a thread pool at the cost of waking it every frame.
    const QRect r = event->rect() & drawn_.rect();
    if (r.isEmpty()) {
      return;
    }
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // On a screen of a whole ratio above 1 the paint engine would enlarge the rows through its scaling path,
    // pixel by pixel; enlarged here, each pixel written k times and each row copied, they go in as a plain copy.
    const qreal ratio = devicePixelRatioF();
    const int k = static_cast<int>(ratio);
    if (k > 1 && ratio == k) {
      if (EnlargeIntoDevice(p, drawn_, r, k)) {
        return;
      }
      const QSize size(r.width() * k, r.height() * k);
      if (enlarged_.width() < size.width() || enlarged_.height() < size.height()) {
        enlarged_ = QImage(size.expandedTo(enlarged_.size()), QImage::Format_RGB32);
      }
      for (int y = 0; y < r.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(drawn_.constScanLine(r.top() + y)) + r.left();
        auto* to = reinterpret_cast<QRgb*>(enlarged_.scanLine(y * k));
        EnlargeRow(from, to, 0, 0, size.width() - 1, k);
        for (int i = 1; i < k; ++i) {
          std::memcpy(enlarged_.scanLine(y * k + i), to, std::size_t{4} * static_cast<std::size_t>(size.width()));
        }
      }
      QImage part(enlarged_.constBits(), size.width(), size.height(), enlarged_.bytesPerLine(),
                  QImage::Format_RGB32);
      part.setDevicePixelRatio(k);
      p.drawImage(r.topLeft(), part);
      return;
    }
    const QImage rows(drawn_.constScanLine(r.top()) + std::size_t{4} * static_cast<std::size_t>(r.left()), r.width(),
                      r.height(), drawn_.bytesPerLine(), QImage::Format_RGB32);
    p.drawImage(r.topLeft(), rows);
    return;
  }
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
  opaque_ = false;
  shown_.reset();
}

void SurfaceView::focusInEvent(QFocusEvent* event) {
  PictureBox::focusInEvent(event);
  emit gotFocus();
}

}  // namespace platform
