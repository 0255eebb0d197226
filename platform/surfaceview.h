#pragma once

#include "platform/picturebox.h"

#include <QImage>

#include <cstdint>
#include <optional>

namespace platform {

class Surface;

// A picture box that the game draws into through its device context: the view that shows the back buffer, and
// the small boxes that the frame loop paints item icons on. What is drawn shows over the box's picture at one
// pixel per pixel (never smoothed) until the box's picture is set or cleared, which erases it, as a Windows
// repaint erases what was drawn on a box without a kept picture. With Qt::WA_OpaquePaintEvent set, what nothing
// covers is black rather than the window underneath.
class SurfaceView : public PictureBox {
  Q_OBJECT

 public:
  explicit SurfaceView(QWidget* parent = nullptr);

  // Shows `source` with its pixel (left, top) at the box's top-left corner, cut to the box. The box's pixels that
  // the source does not cover keep what they showed. Only the rows that differ from what the box shows are copied
  // and repainted, and when the box last showed the same surface at the same place, only the surface's cells that
  // changed since are compared.
  void present(const Surface& source, int left, int top);

  // The plain copy of the `width` x `height` area of `source` at (sourceX, sourceY) to (x, y) of the box, clipped
  // per pixel to both.
  void bitBlt(int x, int y, int width, int height, const QImage& source, int sourceX, int sourceY);

  // What the device context holds now (transparent where nothing was drawn); the size of the box.
  const QImage& drawn() const { return drawn_; }

 signals:
  void gotFocus();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void erase();

  // The last presentation, while what the box holds is still all it showed.
  struct Shown {
    std::uint64_t surface;
    int left;
    int top;
    std::uint64_t change;  // the latest change of any surface then
  };

  QImage drawn_;
  std::optional<Shown> shown_;
  // Whether every pixel of `drawn_` is opaque: a presentation covered the whole box since it was last erased.
  bool opaque_ = false;
  // On a screen of a whole ratio above 1, the rows being painted enlarged to the screen's pixels.
  QImage enlarged_;
};

}  // namespace platform
