#pragma once

#include <functional>

#include <QObject>

class QKeyEvent;

namespace platform {

// A window's key preview: key presses meant for any control of `window` reach `handler` first. The handler
// returns true to swallow the key.
class KeyPreview : public QObject {
  Q_OBJECT

 public:
  KeyPreview(QWidget* window, std::function<bool(QKeyEvent&)> handler);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  std::function<bool(QKeyEvent&)> handler_;
};

}  // namespace platform
