#pragma once

#include <functional>
#include <vector>

#include <QEvent>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace platform {

// A window's key preview: key presses (and, with a second handler, key releases) meant for any control of
// `window` reach the handler first, once each. A handler returns true to swallow the key. Releases that only pair
// with an auto-repeated press are not passed on: a held key is one press that repeats, as the game's key handling
// expects.
class KeyPreview : public QObject {
  Q_OBJECT

 public:
  KeyPreview(QWidget* window, std::function<bool(QKeyEvent&)> handler,
             std::function<bool(QKeyEvent&)> releaseHandler = {});

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A key event previewed at the widget it was sent to.
  struct Previewed {
    const QKeyEvent* event;
    QPointer<QWidget> receiver;
    QEvent::Type type;
    int key;
    quint64 timestamp;
  };

  bool reachedAgain(const QKeyEvent& key, QWidget* widget);

  QWidget* window_;
  std::function<bool(QKeyEvent&)> handler_;
  std::function<bool(QKeyEvent&)> releaseHandler_;
  std::vector<Previewed> previewed_;
};

}  // namespace platform
