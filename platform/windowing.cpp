#include "platform/windowing.h"

#include "platform/modalwait.h"
#include "platform/windowdescription.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace platform {
namespace {

// Swallows the input of the disabled windows, whatever control of them it is meant for.
class DisabledWindows final : public QObject {
 public:
  static DisabledWindows& instance() {
    static DisabledWindows* filter = [] {
      auto* f = new DisabledWindows;
      qApp->installEventFilter(f);
      return f;
    }();
    return *filter;
  }

  // The filter installed last sees an event first: installed again, this one comes before the key previews of the
  // windows made since it was first installed, which would otherwise act on a key it is to swallow.
  void comeFirst() {
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
  }

 protected:
  // The filter sees the events of every object of the process, the web engine's own among them; those come from
  // its library's code built without type information, on which the sanitizer's check of a member call fails. An
  // object is looked at only for input and only once its address is that of one of the program's widgets.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (WindowDescription::disabledCount() == 0 || !IsInput(event->type())) {
      return false;
    }
    if (event->type() == QEvent::Shortcut && holdsShortcut(watched)) {
      return true;
    }
    const QWidgetList widgets = QApplication::allWidgets();
    const auto widget = std::find(widgets.cbegin(), widgets.cend(), watched);
    return widget != widgets.cend() && !IsWindowEnabled(*(*widget)->window());
  }

 private:
  static bool IsInput(QEvent::Type type) {
    switch (type) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu:
      case QEvent::TabletPress:
      case QEvent::TouchBegin:
        return true;
      default:
        return false;
    }
  }

  // A shortcut goes to the action or the shortcut object that holds it, not to a widget: it is a disabled window's
  // when a widget of that window carries the action (its menus' among them) or the window holds the object.
  bool holdsShortcut(const QObject* watched) const {
    const auto same = [watched](const QObject* object) { return object == watched; };
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (IsWindowEnabled(*window)) {
        continue;
      }
      const QList<QShortcut*> shortcuts = window->findChildren<QShortcut*>();
      if (std::any_of(shortcuts.cbegin(), shortcuts.cend(), same)) {
        return true;
      }
      QWidgetList widgets = window->findChildren<QWidget*>();
      widgets << window;
      for (const QWidget* widget : std::as_const(widgets)) {
        const QList<QAction*> actions = widget->actions();
        if (std::any_of(actions.cbegin(), actions.cend(), same)) {
          return true;
        }
      }
    }
    return false;
  }
};

std::function<void(QWidget&)>& ModalHook() {
  static std::function<void(QWidget&)> hook;
  return hook;
}

// Ends a modal loop when its form is hidden.
class HideWatcher final : public QObject {
 public:
  HideWatcher(QWidget& form, QEventLoop& loop) : loop_(loop) { form.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      loop_.quit();
    }
    return false;
  }

 private:
  QEventLoop& loop_;
};

}  // namespace

QWidget* Owner(const QWidget& window) {
  const WindowDescription* description = WindowDescription::find(window);
  return description != nullptr ? description->owner.data() : nullptr;
}

QWidget* ActiveWindow() {
  QWidget* active = nullptr;
  std::uint64_t latest = 0;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    const WindowDescription* description = WindowDescription::find(*window);
    if (description != nullptr && description->activation > latest && window->isVisible() &&
        !window->isMinimized()) {
      active = window;
      latest = description->activation;
    }
  }
  return active;
}

void SetOwner(QWidget& window, QWidget* owner) {
  if (owner != nullptr) {
    owner = owner->window();
  }
  WindowDescription::of(window).owner = owner;
  if (FrameOf(window) != nullptr) {
    UpdateFrameForOwner(window);
  } else if (window.parentWidget() != nullptr || !window.isWindow()) {
    window.setParent(nullptr, window.windowFlags() | Qt::Window);
  }
  window.winId();  // the native window, so that its owner can be set
  if (QWindow* handle = window.windowHandle()) {
    if (owner != nullptr) {
      owner->winId();
    }
    handle->setTransientParent(owner != nullptr ? owner->windowHandle() : nullptr);
  }
}

void SetWindowEnabled(QWidget& window, bool enabled) {
  DisabledWindows& filter = DisabledWindows::instance();
  if (!enabled && IsWindowEnabled(window)) {
    filter.comeFirst();
  }
  WindowDescription::of(window).setEnabled(enabled);
}

bool IsWindowEnabled(const QWidget& window) {
  const WindowDescription* description = WindowDescription::find(window);
  return description == nullptr || description->enabled();
}

void ShowModal(QWidget& form) {
  QPointer<QWidget> alive(&form);
  if (form.isVisible()) {
    form.hide();  // modality takes effect when a window is shown
  }
  const ModalWait wait;
  QEventLoop loop;
  HideWatcher watcher(form, loop);
  QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
  form.setWindowModality(Qt::ApplicationModal);
  form.show();
  // One call for both: a test's hook acts on the window only after the waiting messages were handled, also
  // when one of them opened a window of its own meanwhile.
  QMetaObject::invokeMethod(
      &loop,
      [alive] {
        RunModalWaitWork();
        QWidget* shown = alive.data();
        // A copy: the hook may remove itself while it runs.
        const std::function<void(QWidget&)> hook = ModalHook();
        if (shown != nullptr && shown->isVisible() && hook) {
          hook(*shown);
        }
      },
      Qt::QueuedConnection);
  if (form.isVisible()) {
    loop.exec();
  }
  if (QWidget* still = alive.data()) {
    still->removeEventFilter(&watcher);
    still->setWindowModality(Qt::NonModal);
  }
}

void SetModalHook(std::function<void(QWidget& form)> hook) { ModalHook() = std::move(hook); }

}  // namespace platform
