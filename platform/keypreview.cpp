#include "platform/keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

KeyPreview::KeyPreview(QWidget* window, std::function<bool(QKeyEvent&)> handler,
                       std::function<bool(QKeyEvent&)> releaseHandler)
    : QObject(window), window_(window), handler_(std::move(handler)), releaseHandler_(std::move(releaseHandler)) {
  qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::KeyPress;
  const bool release = event->type() == QEvent::KeyRelease && releaseHandler_;
  if ((!press && !release) || !watched->isWidgetType()) {
    return false;
  }
  auto& key = static_cast<QKeyEvent&>(*event);
  auto* widget = static_cast<QWidget*>(watched);
  // Each key press is filtered once, at the widget it is sent to, not again as it propagates to the parents.
  if (widget != QApplication::focusWidget() && widget != window_) {
    return false;
  }
  if (widget->window() != window_) {
    return false;
  }
  if (release && key.isAutoRepeat()) {
    return false;
  }
  return press ? handler_(key) : releaseHandler_(key);
}

}  // namespace platform
