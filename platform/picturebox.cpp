/*
 * A widget that shows a picture at its own size, or a drawn panel when it has none. It reports
 * mouse input as signals that carry the game's button and shift numbers. Loading goes through
 * ReadPicture or Surface::loadBitmap and ends in setPicture, which repaints. The free functions
 * load skins by base name and move a box while it is dragged.
 */
#include "platform/picturebox.h"

#include "platform/label.h"
#include "platform/paths.h"
#include "platform/picturefile.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

// Bit sum of the buttons: left 1, right 2, middle 4, so left and right held together give 3.
int ButtonNumber(Qt::MouseButtons buttons) {
  int n = 0;
  if (buttons & Qt::LeftButton) n |= 1;
  if (buttons & Qt::RightButton) n |= 2;
  if (buttons & Qt::MiddleButton) n |= 4;
  return n;
}

// The same scheme for modifiers: Shift 1, Control 2, Alt 4.
int ShiftNumber(Qt::KeyboardModifiers modifiers) {
  int n = 0;
  if (modifiers & Qt::ShiftModifier) n |= 1;
  if (modifiers & Qt::ControlModifier) n |= 2;
  if (modifiers & Qt::AltModifier) n |= 4;
  return n;
}

// With tracking on, mouseMove is sent with no button held as well.
PictureBox::PictureBox(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void PictureBox::setPicture(const QImage& picture) {
  // Drops the bitmap kept by loadSheetPicture, so it never outlives the picture it came from.
  sheet_.reset();
  picture_ = picture;
  update();
  emit pictureChanged();
}

void PictureBox::clearPicture() { setPicture(QImage()); }

bool PictureBox::loadPicture(const QString& path) {
  std::optional<QImage> image = ReadPicture(path);
  if (!image) {
    return false;
  }
  setPicture(*image);
  return true;
}

bool PictureBox::loadSheetPicture(const QString& path, std::int64_t maxPixels) {
  std::optional<Surface> sheet = Surface::loadBitmap(path, maxPixels);
  if (!sheet) {
    return false;
  }
  // setPicture clears sheet_, so the sheet is stored only after that call.
  setPicture(sheet->image());
  sheet_ = std::move(sheet);
  return true;
}

void PictureBox::setBackColor(std::uint32_t bgr) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, ColorFromBgr(bgr));
  setPalette(colours);
  setAutoFillBackground(true);
}

void PictureBox::setDesignedPanel(bool designed) {
  designedPanel_ = designed;
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (hasPicture()) {
    // Drawn at the top left at its own size, without scaling to the widget.
    p.drawImage(0, 0, picture_);
  } else {
    paintDesignedLook(p);
  }
}

void PictureBox::paintDesignedLook(QPainter& p) {
  if (!designedPanel_) {
    return;
  }
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, 0, height());
  fill.setColorAt(0, QColor(46, 36, 28, 235));
  fill.setColorAt(1, QColor(28, 22, 18, 235));
  p.setBrush(fill);
  p.setPen(QPen(QColor(196, 158, 84), 2));
  // Inset by one pixel so the 2-pixel pen stays inside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // button() is the one that changed; mouseMove reports buttons(), every button held.
  emit mouseDown(ButtonNumber(event->button()), ShiftNumber(event->modifiers()), pos.x(), pos.y());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  emit mouseMove(ButtonNumber(event->buttons()), ShiftNumber(event->modifiers()), pos.x(), pos.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  emit mouseUp(ButtonNumber(event->button()), ShiftNumber(event->modifiers()), pos.x(), pos.y());
  // A click needs the left button let go inside the box.
  if (event->button() == Qt::LeftButton && rect().contains(pos)) {
    emit click();
  }
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // Not passed on as a press (QWidget's default), so a double click selects once.
  if (event->button() == Qt::LeftButton) {
    emit dblClick();
  }
}

bool LoadSkinFile(PictureBox& box, const QString& file) {
  const QString path = ResolvePath(file);
  return IsVisibleFile(path) && box.loadPicture(path);
}

bool LoadSkin(PictureBox& box, const QString& base) {
  bool found = false;
  for (const char* extension : {".gif", ".jpg", ".png"}) {
    // The load comes before ||, so every extension is tried and the last one that loads stays
    // shown: a .png over a .jpg over a .gif.
    found = LoadSkinFile(box, base + QLatin1StringView(extension)) || found;
  }
  return found;
}

void DragPictureBox(QWidget& box, int button, int x, int y, int startX, int startY) {
  if (button != 1) {
    return;
  }
  // Moves the box by the cursor's offset from where the drag began, as start 10,10 and now 15,12
  // move it 5 right and 2 down; only button 1, the left, drags.
  box.move(box.x() + x - startX, box.y() + y - startY);
}

}  // namespace platform
