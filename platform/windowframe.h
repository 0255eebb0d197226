#pragma once

#include <cstdint>

#include <functional>

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// A window's frame in the terms of a Windows form: its border style and the options that go with it. One
// routine (SetFrame) turns it into what a window manager reads: Qt's window flags, and the X11 hints Qt leaves
// unset or sets otherwise (the Motif decorations and functions, the task-bar state, the window type, an empty
// name), written on the native window before each show.
enum class Border {
  None,               // no border, no title bar
  FixedSingle,        // a thin border, a title bar, not sizable
  Sizable,            // a sizing border, a title bar
  FixedDialog,        // a dialog border, a title bar, not sizable
  FixedToolWindow,    // a tool window's small title bar, not sizable
  SizableToolWindow,  // a tool window's small title bar, a sizing border
};

// Where a window first appears.
enum class StartUp {
  Manual,          // where the program puts it
  CenterOwner,     // in the middle of its owner (of the screen without one)
  CenterScreen,    // in the middle of the screen
  WindowsDefault,  // where the system puts new windows
};

struct WindowFrame {
  Border border = Border::Sizable;
  bool controlBox = true;  // the system menu and the close box
  bool minButton = true;   // shown only with the control box, never on a tool window
  bool maxButton = true;
  bool showInTaskbar = true;
  bool movable = true;
  StartUp startUp = StartUp::WindowsDefault;

  bool operator==(const WindowFrame&) const = default;
};

// The frame without a border: no title bar, no buttons, not in the task bar unless said.
constexpr WindowFrame Borderless(StartUp startUp) {
  return {.border = Border::None,
          .controlBox = false,
          .minButton = false,
          .maxButton = false,
          .showInTaskbar = false,
          .movable = true,
          .startUp = startUp};
}
constexpr WindowFrame kBorderless = Borderless(StartUp::Manual);

// Gives the window its frame and its designed client size: fixed, as Windows keeps a form with a fixed border,
// unless the frame is sizable. It keeps the frame through later changes of its owner (platform/windowing.h). The
// placement of `startUp` is made at the window's first show. A mapped window whose frame changes its task-bar
// state is told so as EWMH says, by a message to the root window, never by rewriting the property.
void SetFrame(QWidget& window, const WindowFrame& frame, QSize designSize);
// The same for a window whose size its own layout gives (the message and input boxes).
void SetFrame(QWidget& window, const WindowFrame& frame);

// The frame given, or none.
const WindowFrame* FrameOf(const QWidget& window);

// A new designed client size, for a window whose design grows with what it shows.
void SetDesignSize(QWidget& window, QSize size);

// _MOTIF_WM_HINTS as the frame asks for them (the Motif window manager's flags, functions and decorations).
struct MotifHints {
  std::uint32_t flags = 0;
  std::uint32_t functions = 0;
  std::uint32_t decorations = 0;
  bool operator==(const MotifHints&) const = default;
};
MotifHints MotifHintsOf(const WindowFrame& frame);

// Moves the window so that its outer frame, the window manager's border and title bar included, stands in the
// middle of its owner's outer frame (of the screen's work area without an owner), or of the screen's work area,
// as Windows centres a form. A window not shown yet is placed at its next show, once its size is the one it shows
// with. Before the window manager has framed the window its frame is taken to be that of the last window framed
// alike; once it is framed the place is made again with the frame it got.
void CenterOnOwner(QWidget& window);
void CenterInScreen(QWidget& window);

// A form's Left and Top: the outer frame's top-left corner stands at `corner`, whatever frame the window manager
// gives it (the window manager places the frame by the window's gravity). A window not shown yet gets the place
// as it is mapped.
void MoveFrameTo(QWidget& window, QPoint corner);

// Shows the window minimised: mapped iconic, with its task-bar entry where its frame gives one. Every other show
// the program makes of a window maps it in the normal state, a window shown again after it was minimised too: it
// leaves Qt's minimised state before it is mapped (without Qt's own way out of it, which maps the window at once
// with the hints it had) and is mapped with WM_HINTS' initial state normal, which Qt leaves iconic from the
// minimising. Once mapped, its states are the window manager's.
void ShowMinimised(QWidget& window);

// Hides the window and lets events run until the window manager has let it go (its WM_STATE gone and the window
// back on the root from the frame it stood in), at most five seconds (a bound for a busy machine). Its next show
// maps it where its outer frame stood, as the window manager or the player had put it, not where a window manager
// puts a new window. A window mapped
// again before that is, to a window manager, the window it still manages: it keeps the type and states it had (and
// may drop those written meanwhile), or it is mapped past the window manager, which then takes it as shown already
// and not minimised. For a change of type, frame or owner that a window manager reads only as it maps a window.
void Withdraw(QWidget& window);

// Calls `restored` each time the window manager shows the window normally again (its WM_STATE NormalState) after
// it showed it iconic since the program last showed it: each restore from its minimised state, called from the
// event loop once the report is handled, and only if the window is still shown normally then. Qt's report of a
// window's state does not serve: it comes from properties it reads as their change events arrive, so that a
// report read between a window manager's writes takes an iconic window for a restored one, and a window manager
// may take a window mapped minimised as a normal one for a moment before it minimises it (kwin does). Where the
// window system is not X, on each report of the window leaving its minimised state.
void WatchRestores(QWidget& window, std::function<void()> restored);

// The outer rectangle of the window, its window manager's frame included; before the window manager has framed
// it, with the frame of the last window framed alike.
QRect OuterFrame(const QWidget& window);

// Called by SetOwner (windowing) once the owner is set: the window's type follows it.
void UpdateFrameForOwner(QWidget& window);

}  // namespace platform
