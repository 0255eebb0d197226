#include "platform/windowframe.h"

#include "platform/eventpump.h"
#include "platform/waylandstates.h"
#include "platform/windowdescription.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>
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

// Pixels by which a window manager's frame may stand off a place asked for it (its rounding at a scale, borders of
// its own): a place that near is that place.
constexpr int kFrameSlack = 3;

// The frame the window manager gave the last window of each kind, for a window placed before it is framed: a
// cache of the window managers' habits, not of any window.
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

// The window's WM_STATE (ICCCM: 0 withdrawn, 1 normal, 3 iconic), 0 where it has none.
std::uint32_t WmState(xcb_connection_t* c, xcb_window_t id) {
  const xcb_atom_t wmState = Atom(c, "WM_STATE");
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, id, wmState, wmState, 0, 1), nullptr);
  std::uint32_t state = 0;
  if (reply != nullptr && reply->type == wmState && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
    state = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
  }
  std::free(reply);
  return state;
}

constexpr std::uint32_t kNormalState = 1;
constexpr std::uint32_t kIconicState = 3;

void RequestState(QWidget& window, const char* state, bool on);

// A window out of the task bar is asked out of it again by the EWMH message once mapped, where the window manager
// has not taken the state written before the program's show: a window manager still letting the window go from
// its last mapping as the program writes the states may reset them after.
void KeepTaskBarState(QWidget& window, WindowDescription& description) {
  xcb_connection_t* c = X11Connection();
  if (c == nullptr || !description.frame || description.statesAsked) {
    return;
  }
  description.statesAsked = true;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t skip = Atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
  bool skipping = false;
  if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
          c, xcb_get_property(c, 0, id, Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 1024), nullptr)) {
    if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
      const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      const auto* end = atoms + xcb_get_property_value_length(reply) / 4;
      skipping = std::find(atoms, end, skip) != end;
    }
    std::free(reply);
  }
  if (!skipping && !description.frame->showInTaskbar) {
    RequestState(window, "_NET_WM_STATE_SKIP_TASKBAR", true);
  }
}

// Follows the window manager's showing of the program's windows between iconic and normal, for WatchRestores. Qt
// reads WM_STATE too, but what it reports is only its latest reading, which a window manager's quick writes can
// leave out. The order of the events holds what the readings miss: a window manager takes an iconic window off
// the screen (an UnmapNotify it makes) and maps it back as it restores it. Only events made after the program's
// latest show of the window count; the ones of the windows it had before are older.
class WmStateWatcher final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
    if (eventType != "xcb_generic_event_t") {
      return false;
    }
    constexpr std::uint8_t kSentEventBit = 0x80;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & kSentEventBit) != 0) {
      return false;  // a client's synthetic event, not the server's account
    }
    xcb_connection_t* c = X11Connection();
    if (c == nullptr) {
      return false;
    }
    xcb_window_t id = XCB_WINDOW_NONE;
    switch (event->response_type) {
      case XCB_UNMAP_NOTIFY:
        id = static_cast<const xcb_unmap_notify_event_t*>(message)->window;
        break;
      case XCB_MAP_NOTIFY:
        id = static_cast<const xcb_map_notify_event_t*>(message)->window;
        break;
      case XCB_PROPERTY_NOTIFY: {
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->state != XCB_PROPERTY_NEW_VALUE || notify->atom != Atom(c, "WM_STATE")) {
          return false;
        }
        id = notify->window;
        break;
      }
      default:
        return false;
    }
    QWidget* window = QWidget::find(id);
    WindowDescription* description = window != nullptr ? WindowDescription::find(*window) : nullptr;
    if (description != nullptr && event->response_type == XCB_MAP_NOTIFY) {
      KeepTaskBarState(*window, *description);
    }
    // The event's sequence is that of the program's latest request the server had handled as it made the event.
    if (description == nullptr || !description->restored ||
        static_cast<std::int16_t>(event->sequence - description->shownAtSequence) < 0) {
      return false;
    }
    // Taken off the screen, the window is iconic whatever WM_STATE reads by now; else WM_STATE tells.
    const std::uint32_t state = event->response_type == XCB_UNMAP_NOTIFY ? kIconicState : WmState(c, id);
    if (state == kIconicState) {
      description->iconicSinceShown = true;
    } else if (state == kNormalState && description->iconicSinceShown) {
      description->iconicSinceShown = false;
      // Not from inside the window system's report, which Qt has yet to handle.
      QTimer::singleShot(0, description, [description, id] {
        xcb_connection_t* connection = X11Connection();
        if (description->restored && connection != nullptr && WmState(connection, id) == kNormalState) {
          description->restored();
        }
      });
    }
    return false;
  }
};

void WatchWmState() {
  static bool installed = false;
  if (!installed && QCoreApplication::instance() != nullptr && X11Connection() != nullptr) {
    installed = true;
    static WmStateWatcher watcher;
    QCoreApplication::instance()->installNativeEventFilter(&watcher);
  }
}

// Whether the window stands on the root itself, not in a window manager's frame.
bool OnTheRoot(xcb_connection_t* c, xcb_window_t id) {
  xcb_query_tree_reply_t* reply = xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr);
  const bool onRoot = reply != nullptr && reply->parent == reply->root;
  std::free(reply);
  return onRoot;
}

// A state of a mapped window changes as EWMH says: the window manager keeps _NET_WM_STATE, and a client asks it
// with a message to the root window for the one state meant.
void RequestState(QWidget& window, const char* state, bool on) {
  xcb_connection_t* c = X11Connection();
  if (c == nullptr || window.windowHandle() == nullptr) {
    return;
  }
  constexpr std::uint32_t kRemove = 0;
  constexpr std::uint32_t kAdd = 1;
  constexpr std::uint32_t kFromApplication = 1;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window.winId());
  message.type = Atom(c, "_NET_WM_STATE");
  message.data.data32[0] = on ? kAdd : kRemove;
  message.data.data32[1] = Atom(c, state);
  message.data.data32[3] = kFromApplication;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
}

// The hints Qt leaves unset or sets otherwise, on the native window before it is mapped (Qt's show merges its own
// _NET_WM_STATE atoms with those it finds there). Only then: once mapped, the window manager keeps the states.
void WriteHints(QWidget& window, const WindowFrame& f, bool owned) {
  xcb_connection_t* c = X11Connection();
  if (c == nullptr || window.windowHandle() == nullptr) {
    return;
  }
  const auto id = static_cast<xcb_window_t>(window.winId());

  const MotifHints motif = MotifHintsOf(f);
  const std::array<std::uint32_t, 5> mwm{motif.flags, motif.functions, motif.decorations, 0, 0};
  const xcb_atom_t mwmAtom = Atom(c, "_MOTIF_WM_HINTS");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, mwmAtom, mwmAtom, 32, mwm.size(), mwm.data());

  // An unowned window is an ordinary one whatever its border, as Qt's flags make it.
  const xcb_atom_t type = Atom(c, !owned                 ? "_NET_WM_WINDOW_TYPE_NORMAL"
                                  : IsToolBorder(f.border) ? "_NET_WM_WINDOW_TYPE_UTILITY"
                                                           : "_NET_WM_WINDOW_TYPE_DIALOG");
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
  const bool iconic = (window.windowHandle()->windowStates() & Qt::WindowMinimized) != 0;
  if (!iconic) {
    std::erase(states, Atom(c, "_NET_WM_STATE_HIDDEN"));
  }
  if (states.empty()) {
    xcb_delete_property(c, id, stateAtom);
  } else {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, stateAtom, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
  }
}

// WM_HINTS' initial state (ICCCM: 1 normal, 3 iconic), the state in which the window manager maps the window. Qt
// writes it only as the program changes the window's state, so a window minimised once keeps it iconic.
void WriteInitialState(xcb_connection_t* c, xcb_window_t id, bool iconic) {
  constexpr std::uint32_t kInputHint = 1U << 0;
  constexpr std::uint32_t kStateHint = 1U << 1;
  constexpr std::size_t kHintsLength = 9;
  std::array<std::uint32_t, kHintsLength> hints{kInputHint, 1, 0, 0, 0, 0, 0, 0, 0};
  if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
          c, xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kHintsLength), nullptr)) {
    if (reply->format == 32 && reply->type == XCB_ATOM_WM_HINTS) {
      const auto length = std::min<std::size_t>(kHintsLength, xcb_get_property_value_length(reply) / 4);
      const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
      std::copy(values, values + length, hints.begin());
    }
    std::free(reply);
  }
  hints[0] |= kStateHint;
  hints[2] = iconic ? kIconicState : kNormalState;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, hints.size(),
                      hints.data());
}

// A window the program shows, but for ShowMinimised's show, leaves Qt's minimised state before it is mapped: Qt
// would map it iconic (its _NET_WM_STATE_HIDDEN). Not by a change of its state: for a window it has taken as
// minimised Qt maps the native window at once, before the frame's hints of this show are written. As the window
// system reports a state, which changes only what Qt holds of the window; Qt's own account of the native window
// follows the window manager's next report of it.
void LeaveMinimised(QWidget& window, const WindowDescription& description) {
  QWindow* handle = window.windowHandle();
  if (description.showingMinimised || handle == nullptr || (handle->windowStates() & Qt::WindowMinimized) == 0) {
    return;
  }
  QWindowSystemInterface::handleWindowStateChanged<QWindowSystemInterface::SynchronousDelivery>(
      handle, handle->windowStates() & ~Qt::WindowMinimized);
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

// While kwin frames a window it first reparents it into a frame of 1 x 1, and Qt reads margins of minus the
// window's size from that: no frame has a negative side, so until the real one comes the window is unframed.
QMargins CurrentMargins(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  if (handle == nullptr || !window.isVisible()) {
    return {};
  }
  const QMargins margins = handle->frameMargins();
  const bool framing = margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0;
  return framing ? QMargins() : margins;
}

// The frame the window has, or before the window manager framed it the one the last window of its border got.
QMargins EstimatedMargins(const QWidget& window) {
  const QMargins margins = CurrentMargins(window);
  const WindowDescription* description = WindowDescription::find(window);
  if (!margins.isNull() || description == nullptr || !description->frame ||
      description->frame->border == Border::None) {
    return margins;
  }
  return KnownMargins().value(MarginKind(*description->frame));
}

// The outer frame's corner at `corner`. A framed window's client area goes inside the frame it has: Qt's own move
// of a window by its frame takes the frame from what it last read of it, which during kwin's framing is still
// none. A window about to be mapped has no frame yet, so the place is asked of the window manager with the
// frame's gravity (WM_NORMAL_HINTS), which puts the corner of whatever frame it gives there.
void PlaceFrameNow(QWidget& window, QPoint corner) {
  QWindow* handle = window.windowHandle();
  const QMargins margins = CurrentMargins(window);
  WindowDescription* description = WindowDescription::find(window);
  if (handle != nullptr && !margins.isNull()) {
    if (description != nullptr) {
      description->unframedCorner.reset();
    }
    window.setGeometry(QRect(corner + QPoint(margins.left(), margins.top()), window.size()));
    return;
  }
  if (description != nullptr) {
    description->unframedCorner = corner;
  }
  window.move(corner);
  if (handle != nullptr) {
    handle->setFramePosition(corner);
  }
}

void CentreNow(QWidget& window, WindowDescription& description, const QRect& around) {
  if (!around.isValid()) {
    return;
  }
  description.centredIn = around;
  description.placedWith = EstimatedMargins(window);
  description.awaitingFrame = description.frame && description.frame->border != Border::None;
  const QSize outer = window.size().grownBy(description.placedWith);
  PlaceFrameNow(window, around.center() - QRect(QPoint(), outer).center());
}

QRect ScreenArea(const QWidget& window) {
  const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

QRect CentringArea(const WindowDescription& description, WindowDescription::Centring centring) {
  if (centring == WindowDescription::Centring::OnOwner && description.owner != nullptr) {
    return OuterFrame(*description.owner);
  }
  return ScreenArea(description.window());
}

// Once the window manager has framed a window (it does not move the client area, so no move reaches the widget),
// its frame is known when the native window is first exposed: a centred place made with another frame is made
// again, and whoever places other windows by this one's frame is told.
void FrameKnown(QWidget& window, WindowDescription& description) {
  const QMargins margins = CurrentMargins(window);
  if (margins.isNull()) {
    return;
  }
  description.unframedCorner.reset();
  if (description.frame) {
    KnownMargins().insert(MarginKind(*description.frame), margins);
  }
  // Put back where it stood, it stands there by the frame it got: Qt may still have asked the place of the client
  // area rather than of the frame's corner.
  if (description.awaitingStoodPlace && description.placedWhereItStood) {
    description.awaitingStoodPlace = false;
    const QPoint corner = *description.placedWhereItStood;
    if ((window.geometry().topLeft() - QPoint(margins.left(), margins.top()) - corner).manhattanLength() >
        kFrameSlack) {
      PlaceFrameNow(window, corner);
    }
  }
  if (description.awaitingFrame) {
    description.awaitingFrame = false;
    if (margins != description.placedWith) {
      CentreNow(window, description, description.centredIn);
    }
  }
  if (margins != description.knownFrame) {
    description.knownFrame = margins;
    emit description.framed();
  }
}

// Qt resizes a window by its client area (QWindow::resize asks for the client's place, with static gravity),
// which keeps the outer frame's corner only once the window manager has framed the window. Until then the client
// area would go to the corner asked for the frame (a window mapped and at once resized, as the map editor is
// when its tileset loads): the place asked for by the frame is asked for again, with the new size, unless the
// window was moved since. A window without a border has its client area at the corner anyway.
void KeepPlaceThroughResize(QWidget& window, WindowDescription& description) {
  // A maximise or a full screen is the window manager's size and place, not a resize to keep a corner through.
  if (!window.isVisible() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0 ||
      !description.frame || description.frame->border == Border::None ||
      !description.unframedCorner || window.pos() != *description.unframedCorner ||
      !CurrentMargins(window).isNull()) {
    return;
  }
  if (description.awaitingFrame) {
    CentreNow(window, description, description.centredIn);
  } else {
    PlaceFrameNow(window, *description.unframedCorner);
  }
}

class ExposeWatcher final : public QObject {
 public:
  ExposeWatcher(QWindow& handle, QWidget& window) : QObject(&handle), window_(&window) {}

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Expose && window_ != nullptr) {
      if (WindowDescription* description = WindowDescription::find(*window_)) {
        FrameKnown(*window_, *description);
      }
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
};

std::uint64_t& LastActivation() {
  static std::uint64_t count = 0;
  return count;
}

int& DisabledWindows() {
  static int count = 0;
  return count;
}

void ApplyDesignSize(QWidget& window, const WindowDescription& description) {
  if (!description.designSize.isValid()) {
    return;
  }
  if (description.frame && IsSizable(description.frame->border)) {
    window.resize(description.designSize);
  } else {
    window.setFixedSize(description.designSize);
  }
}

}  // namespace

WindowDescription::WindowDescription(QWidget& window) : QObject(&window) {
  window.installEventFilter(this);
  WatchWmState();
}

WindowDescription::~WindowDescription() {
  if (!enabled_) {
    --DisabledWindows();
  }
}

WindowDescription& WindowDescription::of(QWidget& window) {
  if (WindowDescription* found = find(window)) {
    return *found;
  }
  return *new WindowDescription(window);
}

WindowDescription* WindowDescription::find(const QWidget& window) {
  return window.findChild<WindowDescription*>(QString(), Qt::FindDirectChildrenOnly);
}

int WindowDescription::disabledCount() { return DisabledWindows(); }

void WindowDescription::setEnabled(bool enabled) {
  if (enabled != enabled_) {
    enabled_ = enabled;
    DisabledWindows() += enabled ? -1 : 1;
  }
}

// Writes the hints before each show the program makes, makes the start-up place at the first and a place asked
// for meanwhile at each, and makes a centred place again once the window manager's frame is known. A show that
// the window system reports (a window brought back from the task bar) is the window manager's: its states stay.
bool WindowDescription::eventFilter(QObject* watched, QEvent* event) {
  if (watched != parent()) {
    return false;
  }
  QWidget& shown = window();
  switch (event->type()) {
    case QEvent::Show:
      activation = ++LastActivation();
      if (event->spontaneous()) {
        break;
      }
      iconicSinceShown = false;
      if (xcb_connection_t* c = X11Connection(); c != nullptr && restored) {
        // A request without a reply, whose number stands for the show: the window is mapped after it.
        shownAtSequence = static_cast<std::uint16_t>(xcb_no_operation(c).sequence);
      }
      if (frame && !startUpPlaced) {
        startUpPlaced = true;
        if (frame->startUp == StartUp::CenterOwner) {
          pendingCentring = Centring::OnOwner;
        } else if (frame->startUp == StartUp::CenterScreen) {
          pendingCentring = Centring::InScreen;
        }
      }
      if (stood && !showingMinimised) {
        // Placed as a window about to be mapped, by the frame's gravity: the frame Qt read of its earlier mapping
        // is not the one the window manager gives it now.
        if (pendingCentring == Centring::None && !pendingFrameCorner) {
          shown.move(*stood);
          if (QWindow* handle = shown.windowHandle()) {
            handle->setFramePosition(*stood);
          }
          placedWhereItStood = stood;
          awaitingStoodPlace = true;
        }
        stood.reset();
      }
      statesAsked = false;
      if (pendingCentring != Centring::None) {
        const QRect area = CentringArea(*this, pendingCentring);
        pendingCentring = Centring::None;
        pendingFrameCorner.reset();
        CentreNow(shown, *this, area);
      } else if (pendingFrameCorner) {
        PlaceFrameNow(shown, *pendingFrameCorner);
        pendingFrameCorner.reset();
      }
      LeaveMinimised(shown, *this);
      if (frame) {
        WriteHints(shown, *frame, owner != nullptr);
        KeepEmptyCaption(shown);
      }
      if (xcb_connection_t* c = X11Connection(); c != nullptr && shown.windowHandle() != nullptr) {
        WriteInitialState(c, static_cast<xcb_window_t>(shown.winId()),
                          (shown.windowHandle()->windowStates() & Qt::WindowMinimized) != 0);
      }
      if (QWindow* handle = shown.windowHandle();
          handle != nullptr && handle->findChild<ExposeWatcher*>() == nullptr) {
        handle->installEventFilter(new ExposeWatcher(*handle, shown));
        KeepUnmaximisedOnWayland(*handle);
      }
      break;
    case QEvent::WindowActivate:
      activation = ++LastActivation();
      break;
    case QEvent::WindowStateChange:
      // On X the window manager's WM_STATE tells the restores (WmStateWatcher); elsewhere only Qt's report does.
      if (restored && X11Connection() == nullptr &&
          (static_cast<const QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) != 0 &&
          !shown.isMinimized()) {
        QTimer::singleShot(0, this, [this] {
          if (restored && !window().isMinimized()) {
            restored();
          }
        });
      }
      break;
    case QEvent::WindowTitleChange:
      if (frame) {
        KeepEmptyCaption(shown);
      }
      break;
    case QEvent::Resize:
      KeepPlaceThroughResize(shown, *this);
      FrameKnown(shown, *this);
      break;
    case QEvent::Move:
      FrameKnown(shown, *this);
      break;
    default:
      break;
  }
  return false;
}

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
  WindowDescription& description = WindowDescription::of(window);
  const bool wasInTaskbar = !description.frame || description.frame->showInTaskbar;
  description.frame = frame;
  UpdateFrameForOwner(window);
  // A window that stays mapped through the change keeps its states with the window manager.
  if (window.isVisible() && wasInTaskbar != frame.showInTaskbar) {
    RequestState(window, "_NET_WM_STATE_SKIP_TASKBAR", !frame.showInTaskbar);
  }
}

void SetFrame(QWidget& window, const WindowFrame& frame, QSize designSize) {
  SetFrame(window, frame);
  SetDesignSize(window, designSize);
}

const WindowFrame* FrameOf(const QWidget& window) {
  const WindowDescription* description = WindowDescription::find(window);
  return description != nullptr && description->frame ? &*description->frame : nullptr;
}

void SetDesignSize(QWidget& window, QSize size) {
  WindowDescription& description = WindowDescription::of(window);
  description.designSize = size;
  ApplyDesignSize(window, description);
}

void UpdateFrameForOwner(QWidget& window) {
  const WindowDescription* description = WindowDescription::find(window);
  if (description == nullptr || !description->frame) {
    return;
  }
  const Qt::WindowFlags flags = QtFlagsOf(*description->frame, description->owner != nullptr);
  if (window.windowFlags() != flags || window.parentWidget() != nullptr) {
    const bool shown = window.isVisible();
    window.setParent(nullptr, flags);
    if (shown) {
      window.show();
    }
  }
}

void CenterOnOwner(QWidget& window) {
  WindowDescription& description = WindowDescription::of(window);
  if (window.isVisible()) {
    CentreNow(window, description, CentringArea(description, WindowDescription::Centring::OnOwner));
  } else {
    description.pendingCentring = WindowDescription::Centring::OnOwner;
  }
}

void CenterInScreen(QWidget& window) {
  WindowDescription& description = WindowDescription::of(window);
  if (window.isVisible()) {
    CentreNow(window, description, ScreenArea(window));
  } else {
    description.pendingCentring = WindowDescription::Centring::InScreen;
  }
}

void MoveFrameTo(QWidget& window, QPoint corner) {
  WindowDescription& description = WindowDescription::of(window);
  description.pendingCentring = WindowDescription::Centring::None;
  description.awaitingFrame = false;
  if (window.isVisible()) {
    PlaceFrameNow(window, corner);
  } else {
    description.pendingFrameCorner = corner;
    window.move(corner);
  }
}

void WatchRestores(QWidget& window, std::function<void()> restored) {
  WindowDescription::of(window).restored = std::move(restored);
}

void ShowMinimised(QWidget& window) {
  WindowDescription& description = WindowDescription::of(window);
  description.showingMinimised = true;
  window.showMinimized();
  description.showingMinimised = false;
}

void Withdraw(QWidget& window) {
  const bool mapped = window.isVisible();
  xcb_connection_t* c = X11Connection();
  // Where it stood, shown by the window manager: mapped anew it would be placed as a new window. Kept through a
  // minimised show, which a window manager places as it likes, for the next show in the normal state.
  // A place within a few pixels of where it was put back is that place: a window manager's frame, rounded or with
  // borders of its own, would walk the window off a little at each return.
  if (WindowDescription* description = WindowDescription::find(window);
      description != nullptr && !description->stood && mapped && c != nullptr && window.windowHandle() != nullptr &&
      WmState(c, static_cast<xcb_window_t>(window.winId())) == kNormalState && !CurrentMargins(window).isNull()) {
    const QPoint corner = OuterFrame(window).topLeft();
    const std::optional<QPoint> put = description->placedWhereItStood;
    description->stood = put && (corner - *put).manhattanLength() <= kFrameSlack ? *put : corner;
  }
  window.hide();
  if (!mapped || c == nullptr || window.windowHandle() == nullptr) {
    return;
  }
  const auto id = static_cast<xcb_window_t>(window.winId());
  // A window manager lets a window go in steps, WM_STATE first and the frame last (kwin resets the window's states
  // in between). Its change of WM_STATE and its reparenting each reach the program as an event, which ends a wait.
  const auto withdrawn = [&] { return WmState(c, id) == 0 && OnTheRoot(c, id); };
  constexpr std::uint32_t kWithdrawMs = 5000;
  WaitUntil(withdrawn, kWithdrawMs);
}

QRect OuterFrame(const QWidget& window) {
  const QMargins margins = EstimatedMargins(window);
  // Placed by its frame's corner and not framed yet, the window's own place is that corner, not its client's.
  const WindowDescription* description = WindowDescription::find(window);
  if (description != nullptr && description->unframedCorner && window.pos() == *description->unframedCorner &&
      CurrentMargins(window).isNull()) {
    return QRect(*description->unframedCorner, window.size().grownBy(margins));
  }
  return window.geometry().marginsAdded(margins);
}

}  // namespace platform
