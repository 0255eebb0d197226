#pragma once

#include <functional>

#include <QObject>

class QKeyEvent;

namespace platform {

// A window's key preview: key presses (and, with a second handler, key releases) meant for any control of
// `window` reach the handler first. A handler returns true to swallow the key. Releases that only pair with an
// auto-repeated press are not passed on: a held key is one press that repeats, as the game's key handling expects.
class KeyPreview : public QObject {
  Q_OBJECT

 public:
  KeyPreview(QWidget* window, std::function<bool(QKeyEvent&)> handler,
             std::function<bool(QKeyEvent&)> releaseHandler = {});

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  std::function<bool(QKeyEvent&)> handler_;
  std::function<bool(QKeyEvent&)> releaseHandler_;
};

}  // namespace platform
