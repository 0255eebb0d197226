#pragma once

// Test sheets whose every pixel names its own place on the sheet, and what the back buffer shows of them: each
// drawn pixel tells which sheet pixel was copied there.

#include "platform/surface.h"
#include "world/camera.h"
#include "world/display.h"

#include <QPoint>
#include <QRect>

#include <optional>

namespace probe {

constexpr QRgb kBlank = 0xff000000u;
constexpr QRgb kKey = 0xffff00ffu;  // no place codes to it: places are below 2048 each way

inline QRgb Code(int x, int y) { return 0xff800000u | static_cast<QRgb>(x) << 11 | static_cast<QRgb>(y); }

// A `width` x `height` sheet of codes, its top-left pixel the transparent key.
inline platform::Surface Sheet(int width, int height) {
  platform::Surface s(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      s.setPixel(x, y, Code(x, y));
    }
  }
  s.setPixel(0, 0, kKey);
  s.setColorKey(kKey);
  return s;
}

// The sheet place copied to back-buffer pixel (x, y); none where nothing was drawn.
inline std::optional<QPoint> SourceAt(int x, int y) {
  const QRgb c = BackBuffer.pixel(x, y);
  if ((c & 0xff800000u) != 0xff800000u) {
    return std::nullopt;
  }
  return QPoint(static_cast<int>((c >> 11) & 0xfffu), static_cast<int>(c & 0x7ffu));
}

// The smallest rectangle of the back buffer holding every drawn pixel; empty when nothing was drawn.
inline QRect DrawnArea() {
  QRect r;
  for (int y = 0; y < BackBuffer.height(); ++y) {
    for (int x = 0; x < BackBuffer.width(); ++x) {
      if (SourceAt(x, y)) {
        r = r.united(QRect(x, y, 1, 1));
      }
    }
  }
  return r;
}

// The sheet place copied to the drawn area's top-left corner (take a cell other than the sheet's first, whose
// corner is the key).
inline std::optional<QPoint> DrawnSource() {
  const QRect r = DrawnArea();
  return r.isEmpty() ? std::nullopt : SourceAt(r.left(), r.top());
}

// The camera at the corner of a 31 x 31 map with the usual margin, so that a map pixel (mx, my) lands at
// (mx + 32, my + 32) of a blank back buffer.
inline void UseCornerView() {
  ViewTileX = ViewTileY = ViewScrollX = ViewScrollY = 0;
  ViewMargin = 32;
  BackBuffer = platform::Surface(32 * 31, 32 * 31);
  BackBuffer.fill(kBlank);
}

}  // namespace probe
