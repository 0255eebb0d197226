#include "platform/windowframe.h"

#include "platform/windowing.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

// The Motif window manager's hint bits (MwmUtil.h).
constexpr std::uint32_t kMwmHintsFunctions = 1U << 0;
constexpr std::uint32_t kMwmHintsDecorations = 1U << 1;
constexpr std::uint32_t kMwmFuncResize = 1U << 1;
constexpr std::uint32_t kMwmFuncMove = 1U << 2;
constexpr std::uint32_t kMwmFuncMinimize = 1U << 3;
constexpr std::uint32_t kMwmFuncMaximize = 1U << 4;
constexpr std::uint32_t kMwmFuncClose = 1U << 5;
constexpr std::uint32_t kMwmDecorBorder = 1U << 1;
constexpr std::uint32_t kMwmDecorResizeH = 1U << 2;
constexpr std::uint32_t kMwmDecorTitle = 1U << 3;
constexpr std::uint32_t kMwmDecorMenu = 1U << 4;
constexpr std::uint32_t kMwmDecorMinimize = 1U << 5;
constexpr std::uint32_t kMwmDecorMaximize = 1U << 6;

bool IsToolBorder(Border border) { return border == Border::FixedToolWindow || border == Border::SizableToolWindow; }
bool IsSizable(Border border) { return border == Border::Sizable || border == Border::SizableToolWindow; }

// What the frame shows: a tool window has no minimise or maximise button, and both need the control box, as
// on Windows.
bool HasMinButton(const WindowFrame& f) {
  return f.border != Border::None && f.controlBox && f.minButton && !IsToolBorder(f.border);
}
bool HasMaxButton(const WindowFrame& f) {
  return f.border != Border::None && f.controlBox && f.maxButton && !IsToolBorder(f.border);
}

Qt::WindowFlags QtFlagsOf(const WindowFrame& f, bool owned) {
  // A window manager keeps a transient window over its owner and minimises it with it; Qt makes only dialogs
  // and tool windows transient, and those without an owner transient for a hidden window of its own, so the type
  // follows the owner.
  Qt::WindowFlags flags = !owned                  ? Qt::Window
                          : IsToolBorder(f.border) ? Qt::Tool
                                                   : Qt::Dialog;
  if (f.border == Border::None) {
    return flags | Qt::FramelessWindowHint;
  }
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (f.controlBox) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  }
  if (HasMinButton(f)) {
    flags |= Qt::WindowMinimizeButtonHint;
  }
  if (HasMaxButton(f)) {
    flags |= Qt::WindowMaximizeButtonHint;
  }
  if (!IsSizable(f.border)) {
    flags |= Qt::MSWindowsFixedSizeDialogHint;
  }
  return flags;
}

// What each framed window carries between its shows.
struct FrameState {
  WindowFrame frame;
  bool shown = false;         // the start-up place was made
  bool centring = false;      // the place waits for the window manager's frame
  QRect centreIn;             // where it is centred
  QMargins placedWith;        // the frame the place was made with
};

QHash<const QWidget*, FrameState>& States() {
  static QHash<const QWidget*, FrameState> states;
  return states;
}

// The frame the window manager gave the last window of each kind, for a window placed before it is framed.
QHash<int, QMargins>& KnownMargins() {
  static QHash<int, QMargins> margins;
  return margins;
}

int MarginKind(const WindowFrame& f) { return static_cast<int>(f.border); }

xcb_connection_t* X11Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    return nullptr;
  }
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    return x11->connection();
  }
  return nullptr;
}

// An atom stays what the server made it for the connection's life: each name costs one round trip a run.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  static QHash<QByteArray, xcb_atom_t> known;
  const QByteArray key(name);
  if (const auto found = known.constFind(key); found != known.cend()) {
    return *found;
  }
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(key.size()), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  if (atom != XCB_ATOM_NONE) {
    known.insert(key, atom);
  }
  return atom;
}

// The hints Qt leaves unset or sets otherwise, on the native window before it is mapped (Qt's show merges its own
// _NET_WM_STATE atoms with those it finds there).
void WriteHints(QWidget& window, const WindowFrame& f) {
  xcb_connection_t* c = X11Connection();
  if (c == nullptr || window.windowHandle() == nullptr) {
    return;
  }
  const auto id = static_cast<xcb_window_t>(window.winId());

  const MotifHints motif = MotifHintsOf(f);
  const std::array<std::uint32_t, 5> mwm{motif.flags, motif.functions, motif.decorations, 0, 0};
  const xcb_atom_t mwmAtom = Atom(c, "_MOTIF_WM_HINTS");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, mwmAtom, mwmAtom, 32, mwm.size(), mwm.data());

  const bool owned = Owner(window) != nullptr;
  const xcb_atom_t type = Atom(c, IsToolBorder(f.border) ? "_NET_WM_WINDOW_TYPE_UTILITY"
                                  : owned                ? "_NET_WM_WINDOW_TYPE_DIALOG"
                                                         : "_NET_WM_WINDOW_TYPE_NORMAL");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, Atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);

  const xcb_atom_t stateAtom = Atom(c, "_NET_WM_STATE");
  const xcb_atom_t skip = Atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
  std::vector<xcb_atom_t> states;
  if (xcb_get_property_reply_t* reply =
          xcb_get_property_reply(c, xcb_get_property(c, 0, id, stateAtom, XCB_ATOM_ATOM, 0, 1024), nullptr)) {
    if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
      const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      states.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
  }
  std::erase(states, skip);
  if (!f.showInTaskbar) {
    states.push_back(skip);
  }
  if (states.empty()) {
    xcb_delete_property(c, id, stateAtom);
  } else {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, stateAtom, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
  }
}

// Qt names a window whose caption is empty after the program (its application name); an empty caption stays
// empty on the window manager's title bar and task bar.
void KeepEmptyCaption(QWidget& window) {
  xcb_connection_t* c = X11Connection();
  if (c == nullptr || window.windowHandle() == nullptr || !window.windowTitle().isEmpty()) {
    return;
  }
  const auto id = static_cast<xcb_window_t>(window.winId());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"), 8, 0, "");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
  xcb_flush(c);
}

QMargins CurrentMargins(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle != nullptr && window.isVisible() ? handle->frameMargins() : QMargins();
}

void Place(QWidget& window, FrameState& state) {
  QMargins margins = CurrentMargins(window);
  if (margins.isNull() && state.frame.border != Border::None) {
    margins = KnownMargins().value(MarginKind(state.frame));
  }
  state.placedWith = margins;
  const QSize outer = window.size().grownBy(margins);
  const QPoint outerTopLeft = state.centreIn.center() - QRect(QPoint(), outer).center();
  // The client area's place, which the window manager keeps as it frames the window.
  window.setGeometry(QRect(outerTopLeft + QPoint(margins.left(), margins.top()), window.size()));
}

QRect StartUpArea(const QWidget& window, StartUp startUp) {
  if (startUp == StartUp::CenterOwner) {
    if (const QWidget* owner = Owner(window)) {
      return OuterFrame(*owner);
    }
  }
  const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

// Once the window manager has framed a window (it does not move the client area, so no move reaches the widget),
// its frame is known when the native window is first exposed: a centred place made with another frame is made
// again.
void FrameKnown(QWidget& window, FrameState& state) {
  const QMargins margins = CurrentMargins(window);
  if (margins.isNull()) {
    return;
  }
  KnownMargins().insert(MarginKind(state.frame), margins);
  if (state.centring) {
    state.centring = false;
    if (margins != state.placedWith) {
      Place(window, state);
    }
  }
}

class ExposeWatcher final : public QObject {
 public:
  ExposeWatcher(QWindow& handle, QWidget& window) : QObject(&handle), window_(&window) {}

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Expose && window_ != nullptr) {
      const auto found = States().find(window_.data());
      if (found != States().end()) {
        FrameKnown(*window_, *found);
      }
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
};

// Writes the hints before each show, makes the start-up place at the first, and makes a centred place again once
// the window manager's frame is known.
class FrameWatcher final : public QObject {
 public:
  static FrameWatcher& instance() {
    static auto* watcher = new FrameWatcher;
    return *watcher;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    const auto found = States().find(window);
    if (found == States().end()) {
      return false;
    }
    FrameState& state = *found;
    switch (event->type()) {
      case QEvent::Show:
        if (!state.shown) {
          state.shown = true;
          if (state.frame.startUp == StartUp::CenterOwner || state.frame.startUp == StartUp::CenterScreen) {
            CentreFrameIn(*window, StartUpArea(*window, state.frame.startUp));
          }
        }
        WriteHints(*window, state.frame);
        KeepEmptyCaption(*window);
        if (QWindow* handle = window->windowHandle(); handle != nullptr && handle->findChild<ExposeWatcher*>() == nullptr) {
          handle->installEventFilter(new ExposeWatcher(*handle, *window));
        }
        break;
      case QEvent::WindowTitleChange:
        KeepEmptyCaption(*window);
        break;
      case QEvent::Move:
      case QEvent::Resize:
        FrameKnown(*window, state);
        break;
      default:
        break;
    }
    return false;
  }
};

}  // namespace

MotifHints MotifHintsOf(const WindowFrame& f) {
  MotifHints hints;
  hints.flags = kMwmHintsFunctions | kMwmHintsDecorations;
  if (f.border != Border::None) {
    hints.decorations = kMwmDecorBorder | kMwmDecorTitle;
    if (IsSizable(f.border)) {
      hints.decorations |= kMwmDecorResizeH;
      hints.functions |= kMwmFuncResize;
    }
    if (f.controlBox) {
      hints.decorations |= kMwmDecorMenu;
      hints.functions |= kMwmFuncClose;
    }
    if (HasMinButton(f)) {
      hints.decorations |= kMwmDecorMinimize;
      hints.functions |= kMwmFuncMinimize;
    }
    if (HasMaxButton(f)) {
      hints.decorations |= kMwmDecorMaximize;
      hints.functions |= kMwmFuncMaximize;
    }
  }
  if (f.movable) {
    hints.functions |= kMwmFuncMove;
  }
  return hints;
}

void SetFrame(QWidget& window, const WindowFrame& frame) {
  if (!States().contains(&window)) {
    window.installEventFilter(&FrameWatcher::instance());
    QObject::connect(&window, &QObject::destroyed, [w = &window] { States().remove(w); });
  }
  States()[&window].frame = frame;
  UpdateFrameForOwner(window, Owner(window));
}

const WindowFrame* FrameOf(const QWidget& window) {
  const auto found = States().constFind(&window);
  return found != States().cend() ? &found->frame : nullptr;
}

void SetDesignSize(QWidget& window, int width, int height) {
  const WindowFrame* frame = FrameOf(window);
  if (frame != nullptr && IsSizable(frame->border)) {
    window.resize(width, height);
  } else {
    window.setFixedSize(width, height);
  }
}

void UpdateFrameForOwner(QWidget& window, const QWidget* owner) {
  const auto found = States().constFind(&window);
  if (found == States().cend()) {
    return;
  }
  const Qt::WindowFlags flags = QtFlagsOf(found->frame, owner != nullptr);
  if (window.windowFlags() != flags || window.parentWidget() != nullptr) {
    const bool shown = window.isVisible();
    window.setParent(nullptr, flags);
    if (shown) {
      window.show();
    }
  }
}

void CentreFrameIn(QWidget& window, const QRect& around) {
  if (!around.isValid()) {
    return;
  }
  if (FrameOf(window) == nullptr) {
    // A window without a frame of its own: placed as it is.
    window.move(around.center() - QRect(QPoint(), window.frameGeometry().size()).center());
    return;
  }
  FrameState& state = States()[&window];
  state.centreIn = around;
  state.centring = state.frame.border != Border::None;
  Place(window, state);
}

QRect OuterFrame(const QWidget& window) {
  return window.geometry().marginsAdded(CurrentMargins(window));
}

}  // namespace platform
