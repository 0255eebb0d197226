#include "platform/surface.h"

#include "platform/font.h"

namespace platform {

Surface::Surface(int width, int height) : image_(width, height, QImage::Format_RGB32) { image_.fill(0xff000000u); }

QRgb Surface::pixel(int x, int y) const {
  return contains(x, y) ? reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x] : 0;
}

void Surface::setPixel(int x, int y, QRgb colour) {
  if (contains(x, y)) {
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = colour | 0xff000000u;
  }
}

void Surface::fill(QRgb colour) { image_.fill(colour | 0xff000000u); }

void Surface::drawText(int x, int y, const QString& text, const Font& font, QRgb colour) {
  if (image_.isNull()) {
    return;
  }
  long long cellX = x;
  for (const QChar c : text) {
    const Font::Glyph& glyph = font.glyph(c);
    for (const QPoint& p : glyph.pixels) {
      const long long px = cellX + p.x();
      const long long py = static_cast<long long>(y) + p.y();
      if (px >= 0 && py >= 0 && px < width() && py < height()) {
        reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(py)))[px] = colour | 0xff000000u;
      }
    }
    cellX += glyph.advance;
  }
}

}  // namespace platform
