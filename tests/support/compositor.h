#pragma once

// A Wayland desktop for the tests that run windows on Wayland alone: weston on its headless backend, on a socket
// of its own in a runtime folder of its own, stopped (with the clients it started) and the folder removed when the
// object goes. The wait for it is for an event (its socket appearing in the folder, or weston's end), bounded only
// to keep a broken weston from hanging the test.

#include <string>

#include <sys/types.h>

class HeadlessCompositor {
 public:
  HeadlessCompositor();
  ~HeadlessCompositor();
  HeadlessCompositor(const HeadlessCompositor&) = delete;
  HeadlessCompositor& operator=(const HeadlessCompositor&) = delete;

  bool ok() const { return error_.empty() && missing_.empty(); }
  // Why there is no compositor when weston or its headless backend is not installed: the test skips, saying so.
  const std::string& missing() const { return missing_; }
  // Why there is none otherwise: the test fails.
  const std::string& error() const { return error_; }

  // For a client: XDG_RUNTIME_DIR and WAYLAND_DISPLAY.
  const std::string& runtimeDir() const { return runtimeDir_; }
  const std::string& socket() const { return socket_; }
  // What weston has written so far (its log).
  std::string log() const;

 private:
  void start();

  pid_t weston_ = -1;
  std::string runtimeDir_;
  std::string socket_;
  std::string missing_;
  std::string error_;
};
