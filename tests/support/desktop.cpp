/*
 * Starts a private Xvfb server and, if asked, a window manager on it as child processes, each
 * heading its own process group, and stops both when the Desktop is destroyed. Each start waits
 * for an event rather than a fixed time: the server's display number arriving on a pipe, then the
 * window manager setting _NET_SUPPORTING_WM_CHECK on the root window. startServer must succeed
 * first, because startWindowManager connects to the display it found. The free functions use xcb
 * to read back what a window manager reads or writes on a window, to send it root-window client
 * messages, and to write state properties as one would.
 */
#include "desktop.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Generous for a loaded machine; each wait ends as soon as what it waits for has happened.
constexpr int kStartMs = 60'000;

// Forks and execs `args` with stdin, stdout and stderr on /dev/null, returning the child's pid. On
// fork failure it returns -1, which Stop skips. Descriptors the child inherits, such as `keepFd`,
// stay open across exec.
pid_t Spawn(const std::vector<std::string>& args, int keepFd, const std::string& display,
            const std::string& settings = {}) {
  const pid_t pid = ::fork();
  // fork returns 0 only in the child, so the parent and a failed fork both leave here.
  if (pid != 0) {
    return pid;
  }
  ::setpgid(0, 0);
  const int null = ::open("/dev/null", O_RDWR);
  ::dup2(null, 0);
  ::dup2(null, 1);
  ::dup2(null, 2);
  static_cast<void>(keepFd);  // left open: the child writes on it
  if (!display.empty()) {
    ::setenv("DISPLAY", display.c_str(), 1);
  }
  if (!settings.empty()) {
    ::setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
  }
  // execvp takes non-const char pointers. The strings live in `args`, which outlives the exec
  // because this function never returns on success.
  std::vector<char*> argv;
  for (const std::string& a : args) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  // execvp needs the list closed by a null pointer.
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

// The child and what it started (its own process group: a window manager's session bus and its services).
void Stop(pid_t& pid) {
  // A pid of 0 or less means nothing was started or it was already stopped, since the end of Stop
  // sets -1. A second call therefore returns at once.
  if (pid <= 0) {
    return;
  }
  ::kill(-pid, SIGTERM);
  // The end of a child is the event; a process that ignores the signal is killed after the bound.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs. The loop ends once the child is
  // reaped or waitpid fails.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    // Checks again every 5 ms until the child ends or the deadline passes.
    struct timespec tick {0, 5'000'000};
    ::nanosleep(&tick, nullptr);
  }
  // Marks the process as stopped, so the destructor and later calls skip it.
  pid = -1;
}

// xcb replies are allocated with malloc and must be released with free, so the unique_ptr is given
// std::free as its deleter.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// Blocks for a round trip. only_if_exists is 0, so the server creates the atom if it is new.
// Without a reply the result is XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  Owned<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Returns an empty string without a reply. The name in the reply is not null-terminated, so its
// length is passed explicitly.
std::string AtomName(xcb_connection_t* c, xcb_atom_t atom) {
  Owned<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr), &std::free);
  if (!reply) {
    return {};
  }
  return std::string(xcb_get_atom_name_name(reply.get()), static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
}

// A property's value; `set` tells an absent property from an empty one.
std::vector<std::uint8_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, bool& set,
                                   std::uint8_t& format) {
  // long_length is counted in 32-bit units, so at most 4096 × 4 = 16384 bytes of the value are
  // read.
  Owned<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr),
      &std::free);
  // The server reports a missing property with type NONE. A failed request also counts as unset.
  set = reply && reply->type != XCB_ATOM_NONE;
  format = reply ? reply->format : 0;
  if (!set) {
    return {};
  }
  const auto* bytes = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
  // For a property, xcb's value length is in bytes (items × format / 8), whatever the format.
  return std::vector<std::uint8_t>(bytes, bytes + xcb_get_property_value_length(reply.get()));
}

// Reinterprets the property's bytes as 32-bit words in client byte order without checking the
// format. Trailing bytes that do not fill a word are dropped.
std::vector<std::uint32_t> Words(xcb_connection_t* c, xcb_window_t window, const char* name, bool* set = nullptr) {
  bool isSet = false;
  std::uint8_t format = 0;
  const std::vector<std::uint8_t> bytes = Property(c, window, Atom(c, name), isSet, format);
  if (set != nullptr) {
    *set = isSet;
  }
  // For example, 10 bytes give 2 words and the last 2 bytes are dropped.
  std::vector<std::uint32_t> words(bytes.size() / 4);
  if (!words.empty()) {
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
  }
  return words;
}

// `window` is the window the message is about, not where it goes. The event is sent to the root
// with substructure redirect and notify, the masks a window manager listens on there.
void SendToRoot(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, std::array<std::uint32_t, 5> data) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = type;
  // Copies all five 32-bit words (20 bytes) of the message.
  std::memcpy(event.data.data32, data.data(), sizeof event.data.data32);
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  // Flushes so the request leaves now: the caller may not issue another request that would flush
  // it.
  xcb_flush(c);
}

}  // namespace

// How each window manager is started on a bare X server. xfwm4 reads its theme through xfconf, which it reaches
// on a session bus of its own; kwin reads its settings from a folder of the desktop's own, so that nothing of the
// machine's user changes its frames.
std::vector<std::string> WindowManagerCommand(const std::string& name) {
  // Any name other than xfwm4, metacity or kwin gets openbox. dbus-run-session runs xfwm4 under a
  // bus that ends with it.
  if (name == "xfwm4") {
    return {"dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"};
  }
  if (name == "metacity") {
    return {"metacity", "--sm-disable", "--no-composite"};
  }
  if (name == "kwin") {
    return {"kwin_x11"};
  }
  return {"openbox", "--sm-disable"};
}

// true becomes "openbox" and false an empty name, which starts no window manager.
Desktop::Desktop(int width, int height, bool windowManager)
    : Desktop(width, height, windowManager ? std::string("openbox") : std::string()) {}

Desktop::Desktop(int width, int height, const std::string& windowManager) {
  startServer(width, height);
  // The window manager needs display_, which exists only after the server has started.
  if (ok() && !windowManager.empty()) {
    startWindowManager(windowManager);
  }
}

// The window manager is stopped first, while its display still exists.
Desktop::~Desktop() {
  Stop(windowManager_);
  Stop(server_);
  if (!settings_.empty()) {
    // A window manager's helper (xfwm4's settings daemon) may still be writing there as it goes: once more then.
    std::error_code error;
    // The error_code overload does not throw and returns uintmax_t(-1) on failure, so one failure
    // triggers a single retry.
    if (std::filesystem::remove_all(settings_, error) == static_cast<std::uintmax_t>(-1)) {
      std::filesystem::remove_all(settings_, error);
    }
  }
}

// Xvfb's -displayfd option makes it choose a free display and write the number, ended by a
// newline, on the given descriptor.
void Desktop::startServer(int width, int height) {
  int fds[2];
  if (::pipe(fds) != 0) {
    error_ = "no pipe";
    return;
  }
  // The server picks a free display and writes its number on the pipe once it listens.
  server_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                   std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
                  fds[1], {});
  ::close(fds[1]);
  // The parent's copy of the write end was closed above, so the read sees end of file if Xvfb
  // exits without writing.
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  // Each byte may take up to kStartMs to arrive. A timeout or error ends the loop.
  while (::poll(&ready, 1, kStartMs) > 0) {
    char c = 0;
    // A read of 0 (end of file), an error or the newline ends the number. For example, "1\n" gives
    // ":1".
    if (::read(fds[0], &c, 1) != 1 || c == '\n') {
      break;
    }
    number += c;
  }
  ::close(fds[0]);
  // server_ may still hold a live pid here, and the destructor stops it.
  if (number.empty()) {
    error_ = "Xvfb did not start";
    return;
  }
  display_ = ":" + number;
}

// Uses its own short-lived connection only to watch the root window while the window manager
// starts.
void Desktop::startWindowManager(const std::string& name) {
  xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
  if (xcb_connection_has_error(c) != 0) {
    xcb_disconnect(c);
    error_ = "no connection to " + display_;
    return;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // Selecting property-change events on the root makes the window manager's announcement wake the
  // poll below.
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  // mkdtemp replaces the X's in place. If it fails, settings_ stays empty and Spawn leaves
  // XDG_CONFIG_HOME alone.
  char folder[] = "/tmp/amberfall-desktop-XXXXXX";
  if (::mkdtemp(folder) != nullptr) {
    settings_ = folder;
    // kwin frames with its default decoration and draws without compositing, as on a plain X desktop.
    std::FILE* kwinrc = std::fopen((settings_ + "/kwinrc").c_str(), "w");
    if (kwinrc != nullptr) {
      std::fputs("[Compositing]\nEnabled=false\n", kwinrc);
      std::fclose(kwinrc);
    }
  }
  // -1 as keepFd: no descriptor is passed on.
  windowManager_ = Spawn(WindowManagerCommand(name), -1, display_, settings_);
  // The window manager has taken the screen once it names itself on the root window.
  const auto announced = [&] {
    bool set = false;
    std::uint8_t format = 0;
    // Requires the property to be both present and non-empty.
    return !Property(c, root, check, set, format).empty() && set;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
  pollfd ready{xcb_get_file_descriptor(c), POLLIN, 0};
  bool there = announced();
  // The property may already be set before the first wait, so it is checked once before the loop.
  while (!there && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // If the window manager has exited, it is reaped here and its pid cleared, so the destructor
    // skips it.
    if (::waitpid(windowManager_, &status, WNOHANG) == windowManager_) {
      windowManager_ = -1;
      break;
    }
    ::poll(&ready, 1, 100);  // an event, or a look whether openbox is still there
    // Only the property matters, and it is read again below. Queued events are discarded.
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      std::free(event);
    }
    there = announced();
  }
  // Disconnecting this watcher leaves the window manager running.
  xcb_disconnect(c);
  // On timeout, windowManager_ still holds the pid, so the destructor stops it.
  if (!there) {
    error_ = name + " did not start on " + display_;
  }
}

// Costs one blocking round trip per atom and per property. Absent properties leave their fields at
// the struct's defaults.
XWindowFrame ReadXWindowFrame(xcb_connection_t* c, std::uint32_t window) {
  XWindowFrame f;
  const std::vector<std::uint32_t> motif = Words(c, window, "_MOTIF_WM_HINTS", &f.motifSet);
  // The first three words are the flags, functions and decorations. Fewer words leave them all at
  // 0, while motifSet still reports whether the property exists.
  if (motif.size() >= 3) {
    f.motifFlags = motif[0];
    f.motifFunctions = motif[1];
    f.motifDecorations = motif[2];
  }
  for (std::uint32_t atom : Words(c, window, "_NET_WM_STATE")) {
    f.states.push_back(AtomName(c, atom));
  }
  for (std::uint32_t atom : Words(c, window, "_NET_WM_WINDOW_TYPE")) {
    f.types.push_back(AtomName(c, atom));
  }
  const std::vector<std::uint32_t> transient = Words(c, window, "WM_TRANSIENT_FOR");
  f.transientFor = transient.empty() ? 0 : transient[0];
  std::uint8_t format = 0;
  // The names are kept as raw bytes whatever their format. The same `format` variable is reused
  // and not checked.
  const std::vector<std::uint8_t> netName = Property(c, window, Atom(c, "_NET_WM_NAME"), f.netNameSet, format);
  f.netName.assign(netName.begin(), netName.end());
  const std::vector<std::uint8_t> wmName = Property(c, window, XCB_ATOM_WM_NAME, f.wmNameSet, format);
  f.wmName.assign(wmName.begin(), wmName.end());
  const std::vector<std::uint32_t> state = Words(c, window, "WM_STATE");
  f.wmState = state.empty() ? 0 : state[0];
  const std::vector<std::uint32_t> extents = Words(c, window, "_NET_FRAME_EXTENTS");
  // The property holds left, right, top, bottom, while QMargins takes left, top, right, bottom. So
  // [1, 2, 20, 3] becomes left 1, top 20, right 2, bottom 3.
  if (extents.size() == 4) {
    f.extents = QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]), static_cast<int>(extents[1]),
                         static_cast<int>(extents[3]));
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // Geometry gives the size. The window's position relative to its parent would be relative to the
  // frame, so the origin is found by translating (0, 0) to root coordinates.
  Owned<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
  Owned<xcb_translate_coordinates_reply_t> place(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr), &std::free);
  // If either reply is missing, `client` stays a null QRect.
  if (geometry && place) {
    f.client = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
  }
  return f;
}

// Uses the first screen of the connection's setup.
QRect RootGeometry(xcb_connection_t* c) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  return QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
}

// Empty when no window manager maintains the property.
std::vector<std::uint32_t> StackingOrder(xcb_connection_t* c) {
  return Words(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, "_NET_CLIENT_LIST_STACKING");
}

// On a failed connection, window_ stays 0 and ok() is false. xcb_connect still returns a
// connection object, which the destructor disconnects.
ForeignWindow::ForeignWindow(const std::string& display, const QRect& place) {
  connection_ = xcb_connect(display.c_str(), nullptr);
  if (xcb_connection_has_error(connection_) != 0) {
    return;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  const xcb_window_t window = xcb_generate_id(connection_);
  const std::uint32_t values[] = {screen->white_pixel};
  // The rectangle is cast to 16-bit X coordinates and sizes, so values outside that range wrap.
  // The window has a white background.
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<std::int16_t>(place.x()),
                    static_cast<std::int16_t>(place.y()), static_cast<std::uint16_t>(place.width()),
                    static_cast<std::uint16_t>(place.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL, values);
  xcb_map_window(connection_, window);
  // Flushes so creation and mapping are sent to the server before the constructor returns.
  xcb_flush(connection_);
  // Set last, so ok() turns true only once the requests have gone out.
  window_ = window;
}

ForeignWindow::~ForeignWindow() {
  if (connection_ != nullptr) {
    xcb_disconnect(connection_);
  }
}

std::string WindowManagerOfTest() {
  const char* name = std::getenv("AMBERFALL_WINDOW_MANAGER");
  // An unset or empty variable both mean openbox.
  return name != nullptr && *name != '\0' ? std::string(name) : std::string("openbox");
}

void RequestIconify(xcb_connection_t* c, std::uint32_t window) {
  // 3 is the iconic value that WM_STATE also uses.
  constexpr std::uint32_t kIconicState = 3;
  SendToRoot(c, window, Atom(c, "WM_CHANGE_STATE"), {kIconicState, 0, 0, 0, 0});
}

void RequestActivate(xcb_connection_t* c, std::uint32_t window) {
  constexpr std::uint32_t kFromPager = 2;  // a request the window manager follows as the user's own
  // The timestamp is CurrentTime. The remaining words are unused.
  SendToRoot(c, window, Atom(c, "_NET_ACTIVE_WINDOW"), {kFromPager, XCB_CURRENT_TIME, 0, 0, 0});
}

void RequestFrameMove(xcb_connection_t* c, std::uint32_t window, QPoint corner) {
  constexpr std::uint32_t kNorthWest = 1;  // the place is the outer frame's corner
  // Only the x and y flags are set, so the zero width and height words are ignored. The first word
  // is 1 | 0x300 | 0x2000 = 0x2301. Negative coordinates travel as their two's-complement words.
  constexpr std::uint32_t kXAndY = (1U << 8) | (1U << 9);
  constexpr std::uint32_t kFromPager = 2U << 12;
  SendToRoot(c, window, Atom(c, "_NET_MOVERESIZE_WINDOW"),
             {kNorthWest | kXAndY | kFromPager, static_cast<std::uint32_t>(corner.x()),
              static_cast<std::uint32_t>(corner.y()), 0, 0});
}

// Read, modify, write: the existing atoms are decoded only from a format-32 value, every copy of
// the state is removed, and one copy is appended if `on`. The state therefore appears at most
// once, and an emptied list is still written as a present, empty property.
void WriteNetWmState(xcb_connection_t* c, std::uint32_t window, const char* state, bool on) {
  const xcb_atom_t property = Atom(c, "_NET_WM_STATE");
  const xcb_atom_t meant = Atom(c, state);
  bool set = false;
  std::uint8_t format = 0;
  const std::vector<std::uint8_t> bytes = Property(c, window, property, set, format);
  std::vector<xcb_atom_t> states;
  if (format == 32 && bytes.size() >= sizeof(xcb_atom_t)) {
    states.resize(bytes.size() / sizeof(xcb_atom_t));
    std::memcpy(states.data(), bytes.data(), states.size() * sizeof(xcb_atom_t));
  }
  std::erase(states, meant);
  if (on) {
    states.push_back(meant);
  }
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(states.size()), states.data());
  xcb_flush(c);
}

void WriteWmState(xcb_connection_t* c, std::uint32_t window, std::uint32_t state) {
  const xcb_atom_t property = Atom(c, "WM_STATE");
  // The second word is the icon window, none here. The property's type is the WM_STATE atom
  // itself.
  const std::array<std::uint32_t, 2> value{state, XCB_WINDOW_NONE};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, property, 32, value.size(), value.data());
  xcb_flush(c);
}
