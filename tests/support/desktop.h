#pragma once

// A person's desktop for the tests that look at windows: an X server of its own (Xvfb, on the display it picks
// itself) and, if asked, a window manager on it (openbox, xfwm4, metacity or kwin), both stopped when the session
// ends. Waits are for
// events (the server names its display on a pipe once it listens; the window manager is there once it has
// announced itself on the root window), bounded only to keep a broken program from hanging the test.
//
// And what a window manager reads of a window, read back from the X server.

#include <cstdint>
#include <string>
#include <vector>

#include <QMargins>
#include <QPoint>
#include <QRect>

#include <sys/types.h>

struct xcb_connection_t;

class Desktop {
 public:
  // Starts the server with a screen of `width` x `height` pixels and, with `windowManager`, openbox on it.
  Desktop(int width, int height, bool windowManager);
  // The same with the window manager named ("openbox", "xfwm4", "metacity", "kwin"; empty for none).
  Desktop(int width, int height, const std::string& windowManager);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // ":N", for DISPLAY.
  const std::string& display() const { return display_; }

 private:
  void startServer(int width, int height);
  void startWindowManager(const std::string& name);

  pid_t server_ = -1;
  pid_t windowManager_ = -1;
  std::string settings_;  // a folder of the window manager's settings, removed at the end
  std::string display_;
  std::string error_;
};

// The frame of a window as the X server holds it.
struct XWindowFrame {
  bool motifSet = false;
  std::uint32_t motifFlags = 0;
  std::uint32_t motifFunctions = 0;
  std::uint32_t motifDecorations = 0;
  std::vector<std::string> states;       // _NET_WM_STATE's atoms' names
  std::vector<std::string> types;        // _NET_WM_WINDOW_TYPE's
  std::uint32_t transientFor = 0;        // WM_TRANSIENT_FOR, 0 for none
  bool netNameSet = false;
  std::string netName;                   // _NET_WM_NAME
  bool wmNameSet = false;
  std::string wmName;                    // WM_NAME
  std::uint32_t wmState = 0;             // WM_STATE: 0 withdrawn, 1 normal, 3 iconic
  QRect client;                          // in the root window's pixels
  QMargins extents;                      // _NET_FRAME_EXTENTS (left, top, right, bottom)
  QRect outer() const { return client.marginsAdded(extents); }
};
XWindowFrame ReadXWindowFrame(xcb_connection_t* connection, std::uint32_t window);

// The root window's size, and the windows of its stacking order from bottom to top (_NET_CLIENT_LIST_STACKING).
QRect RootGeometry(xcb_connection_t* connection);
std::vector<std::uint32_t> StackingOrder(xcb_connection_t* connection);

// A window of another program: a client of its own on the display, with one mapped window, gone with the object.
class ForeignWindow {
 public:
  ForeignWindow(const std::string& display, const QRect& place);
  ~ForeignWindow();
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

  bool ok() const { return window_ != 0; }
  std::uint32_t id() const { return window_; }

 private:
  xcb_connection_t* connection_ = nullptr;
  std::uint32_t window_ = 0;
};

// The window manager a test is asked to run under: $AMBERFALL_WINDOW_MANAGER, else openbox.
std::string WindowManagerOfTest();

// Asks the window manager to minimise the window (as xdotool windowminimize does) or to activate it.
void RequestIconify(xcb_connection_t* connection, std::uint32_t window);
void RequestActivate(xcb_connection_t* connection, std::uint32_t window);
// Asks the window manager to move the window's outer frame to `corner` (root pixels), as a person's drag of its
// title bar ends: the request a pager sends.
void RequestFrameMove(xcb_connection_t* connection, std::uint32_t window, QPoint corner);

// Adds the state to the window's _NET_WM_STATE or takes it away, writing the property as its window manager does:
// for a state a window manager writes apart from another (_NET_WM_STATE_HIDDEN after WM_STATE's iconic).
void WriteNetWmState(xcb_connection_t* connection, std::uint32_t window, const char* state, bool on);

// Writes the window's WM_STATE (1 normal, 3 iconic) as a window manager does, for a test that plays one.
void WriteWmState(xcb_connection_t* connection, std::uint32_t window, std::uint32_t state);
