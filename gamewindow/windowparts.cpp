/*
 * Factories for the game window's panel parts: each builds one widget under parent, gives it the
 * rectangle x, y, width, height, sets its look and returns it without any further wiring.
 */
#include "gamewindow/windowparts.h"

platform::Label* HotArea(QWidget* parent, const char* caption, int x, int y, int width, int height) {
  auto* label = new platform::Label(QString::fromUtf8(caption), parent);
  label->setHotArea(true);
  label->setGeometry(x, y, width, height);
  return label;
}

platform::Label* TextLabel(QWidget* parent, const char* caption, int x, int y, int width, int height,
                           std::uint32_t colour) {
  auto* label = new platform::Label(QString::fromUtf8(caption), parent);
  label->setGeometry(x, y, width, height);
  label->setForeColor(colour);
  return label;
}

platform::PictureBox* HiddenPanel(QWidget* parent, int x, int y, int width, int height) {
  auto* panel = new platform::PictureBox(parent);
  panel->setGeometry(x, y, width, height);
  panel->setDesignedPanel(true);
  // Hidden only after its geometry and look are set, so the caller decides when the panel first
  // appears.
  panel->hide();
  return panel;
}
