#pragma once

#include "platform/surface.h"

#include <cstdint>
#include <optional>

#include <QImage>
#include <QWidget>

namespace platform {

// A picture box, and the base of every window that can wear a skin: shows its picture at its natural size from the
// top-left corner; without one it paints the window's designed look (or nothing, for a plain box). Mouse events
// are reported with the Windows button numbers (1 left, 2 right, 4 middle), the shift state (1 Shift, 2 Ctrl,
// 4 Alt) and positions inside the box; moves are reported with no button held too.
class PictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);

  const QImage& picture() const { return picture_; }
  bool hasPicture() const { return !picture_.isNull(); }
  void setPicture(const QImage& picture);
  void clearPicture();
  // Loads a picture file (BMP, GIF, JPG, PNG); returns false and keeps the old picture when it cannot be read.
  bool loadPicture(const QString& path);
  // Shows a sheet read by Surface::loadBitmap, bound by `maxPixels` and the sheets' budget, sharing its one copy of
  // the pixels with every other surface of the same file; returns false and keeps the old picture when it is
  // refused. The box holds the sheet while it shows it, so its pixels go on counting against the budget.
  bool loadSheetPicture(const QString& path, std::int64_t maxPixels);

  // The colour the box is filled with under its picture, red in the low byte.
  void setBackColor(std::uint32_t bgr);

  // The designed look shown while there is no picture: a panel with a frame, for the login screens' panels.
  void setDesignedPanel(bool designed);

 signals:
  void click();
  // On a press and a release `button` is the one that changed; on a move, every button held.
  void mouseDown(int button, int shift, int x, int y);
  void mouseMove(int button, int shift, int x, int y);
  void mouseUp(int button, int shift, int x, int y);
  // A left double click. Windows sends press, release, click, double click, release: the second press of a
  // double click is not a further mouse down.
  void dblClick();
  void pictureChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // Paints the designed look of a window; the default is the panel look when enabled, else nothing.
  virtual void paintDesignedLook(QPainter& painter);

 private:
  QImage picture_;
  std::optional<Surface> sheet_;  // what picture_ shares, when it is a sheet
  bool designedPanel_ = false;
};

// The game's number of a mouse button (1 left, 2 right, 4 middle), 0 for none.
int ButtonNumber(Qt::MouseButtons buttons);
// The Windows shift state of keyboard modifiers: 1 Shift, 2 Ctrl, 4 Alt, added together.
int ShiftNumber(Qt::KeyboardModifiers modifiers);

// Tries `base` with ".gif", ".jpg" and ".png" in that order under the program folder; each file found becomes the
// box's picture, so the last one found stays. Returns whether any was found.
bool LoadSkin(PictureBox& box, const QString& base);

// Loads one skin file when it exists; returns whether it did.
bool LoadSkinFile(PictureBox& box, const QString& file);

// Moves a draggable box with the mouse while the left button (1) is held; called from its mouse-move handler with
// the event's button and position inside the box, and the position inside it where the mouse went down.
void DragPictureBox(QWidget& box, int button, int x, int y, int startX, int startY);

}  // namespace platform
