#include "platform/keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

KeyPreview::KeyPreview(QWidget* window, std::function<bool(QKeyEvent&)> handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
  qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
    return false;
  }
  auto* widget = static_cast<QWidget*>(watched);
  // Each key press is filtered once, at the widget it is sent to, not again as it propagates to the parents.
  if (widget != QApplication::focusWidget() && widget != window_) {
    return false;
  }
  if (widget->window() != window_) {
    return false;
  }
  return handler_(static_cast<QKeyEvent&>(*event));
}

}  // namespace platform
