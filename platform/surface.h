#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

namespace platform {

class Font;

// A 32-bit drawing surface and the device context of its text calls. Text is drawn pixel by pixel; what falls
// outside the surface is dropped, so text may start or run off any edge.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height);

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }

  // Pixels are 0xffRRGGBB. Reads outside the surface give 0; writes there are ignored.
  QRgb pixel(int x, int y) const;
  void setPixel(int x, int y, QRgb colour);
  void fill(QRgb colour);

  const QImage& image() const { return image_; }
  QImage& image() { return image_; }

  // Draws text with the top-left corner of its first cell at (x, y) and a transparent background: only the
  // pixels of the characters change.
  void drawText(int x, int y, const QString& text, const Font& font, QRgb colour);

 private:
  QImage image_;
};

}  // namespace platform
