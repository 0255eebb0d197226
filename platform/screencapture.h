#pragma once

#include <QImage>

class QWidget;

namespace platform {

// A copy of what a window shows: the rectangle (left, top, width x height) of its client area (`client` true)
// or of the whole window (false). Null when no picture results: a rectangle with no width or height, or one
// that lies wholly outside the window. The parts of the rectangle beyond the window are black.
QImage GrabWindowArea(QWidget& window, bool client, int left, int top, int width, int height);

// The whole window, its outer size. The game's windows have no frame, so this is their client area.
QImage GrabFormImage(QWidget& form);

// A rectangle of the client area.
QImage GrabClientArea(QWidget& form, int left, int top, int width, int height);

}  // namespace platform
