#include "platform/keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

namespace {

// Key events still being delivered at once: the one at hand and those the handlers let run inside it.
constexpr std::size_t kKeptEvents = 8;

}  // namespace

KeyPreview::KeyPreview(QWidget* window, std::function<bool(QKeyEvent&)> handler,
                       std::function<bool(QKeyEvent&)> releaseHandler)
    : QObject(window), window_(window), handler_(std::move(handler)), releaseHandler_(std::move(releaseHandler)) {
  qApp->installEventFilter(this);
}

// A key that its receiver does not take travels on to the receiver's parents, up to the window, as the very same
// event, and the application's filters see it at each of them. It is previewed where it was sent, never again on
// the way up. An event made later at the same address is another key: it differs in its time, its key or its type,
// or it is sent to a widget that is no parent of the earlier one's.
bool KeyPreview::reachedAgain(const QKeyEvent& key, QWidget* widget) {
  for (auto it = previewed_.begin(); it != previewed_.end(); ++it) {
    if (it->event != &key) {
      continue;
    }
    const bool travelling = it->type == key.type() && it->key == key.key() && it->timestamp == key.timestamp() &&
                            it->receiver != nullptr && it->receiver != widget && widget->isAncestorOf(it->receiver);
    if (travelling) {
      return true;
    }
    previewed_.erase(it);
    break;
  }
  if (previewed_.size() == kKeptEvents) {
    previewed_.erase(previewed_.begin());
  }
  previewed_.push_back({&key, widget, key.type(), key.key(), key.timestamp()});
  return false;
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::KeyPress;
  const bool release = event->type() == QEvent::KeyRelease && releaseHandler_;
  if ((!press && !release) || !watched->isWidgetType()) {
    return false;
  }
  auto& key = static_cast<QKeyEvent&>(*event);
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != window_ || reachedAgain(key, widget)) {
    return false;
  }
  if (release && key.isAutoRepeat()) {
    return false;
  }
  return press ? handler_(key) : releaseHandler_(key);
}

}  // namespace platform
