/*
 * Runs weston on its headless backend for the tests and tears it down. The constructor stops
 * early, with missing_ set, when weston is not on PATH; otherwise it makes a private runtime
 * folder and calls start(). start() forks weston into its own process group, with that folder as
 * XDG_RUNTIME_DIR and output going to weston.log there, and waits for the socket file to appear.
 * The destructor stops the whole group and removes the folder, and log() reads the file so that
 * skips and failures can quote it.
 */
#include "compositor.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Generous for a loaded machine; each wait ends as soon as what it waits for has happened.
constexpr int kStartMs = 60'000;

// Tries each PATH entry for an executable named program; empty entries are skipped, and an unset
// PATH counts as having none.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) {
      return true;
    }
  }
  return false;
}

// A descriptor that becomes readable when the process ends.
int ProcessEndFd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

}  // namespace

HeadlessCompositor::HeadlessCompositor() {
  if (!OnPath("weston")) {
    missing_ = "weston is not installed";
    return;
  }
  std::string folder = (std::filesystem::temp_directory_path() / "amberfall-wayland-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {  // made with mode 0700, as a runtime folder must be
    error_ = "no runtime folder could be made";
    return;
  }
  runtimeDir_ = folder;
  // The socket name carries the test process's id, e.g. amberfall-4242 for pid 4242.
  socket_ = "amberfall-" + std::to_string(::getpid());
  start();
}

void HeadlessCompositor::start() {
  // The watch exists before the fork, so a socket created at once still raises an event;
  // non-blocking lets the drain below stop when nothing is left.
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch < 0 || ::inotify_add_watch(watch, runtimeDir_.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
    error_ = "the runtime folder cannot be watched";
    if (watch >= 0) {
      ::close(watch);
    }
    return;
  }
  const std::string logFile = runtimeDir_ + "/weston.log";
  const std::string socketArg = "--socket=" + socket_;
  weston_ = ::fork();
  if (weston_ == 0) {
    ::setpgid(0, 0);  // weston and the shell clients it starts, stopped together
    const int null = ::open("/dev/null", O_RDONLY);
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(null, 0);
    ::dup2(log, 1);
    ::dup2(log, 2);
    ::setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // If execvp returns, the child ends with 127, which the parent sees as weston's end.
    const char* argv[] = {"weston", "--backend=headless-backend.so", socketArg.c_str(), "--idle-time=0", nullptr};
    ::execvp(argv[0], const_cast<char* const*>(argv));
    ::_exit(127);
  }
  // With a pidfd, poll also wakes when weston exits; without one, only folder events and the
  // deadline end the wait.
  const int ended = weston_ > 0 ? ProcessEndFd(weston_) : -1;
  const std::filesystem::path socketPath = std::filesystem::path(runtimeDir_) / socket_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
  bool listening = false;
  bool gone = weston_ <= 0;
  while (!listening && !gone) {
    // The socket is checked before each poll, so one made before the watch existed, or between
    // reads, is not missed.
    listening = std::filesystem::exists(socketPath);
    if (listening) {
      break;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      break;
    }
    pollfd fds[2] = {{watch, POLLIN, 0}, {ended, POLLIN, 0}};
    if (::poll(fds, ended >= 0 ? 2 : 1, static_cast<int>(left)) > 0) {
      char events[4096];
      // Drains every queued event, so the next poll blocks until something new happens.
      while (::read(watch, events, sizeof events) > 0) {
      }
      gone = (fds[1].revents & POLLIN) != 0;
    }
  }
  ::close(watch);
  if (ended >= 0) {
    ::close(ended);
  }
  if (listening) {
    return;
  }
  const std::string said = log();
  // A missing headless backend becomes a skip, told apart from other failures by the text of
  // weston's log.
  if (said.find("failed to create compositor backend") != std::string::npos) {
    missing_ = "weston's headless backend is not there: " + said;
  } else {
    error_ = gone ? "weston ended before it listened: " + said : "weston did not listen in time: " + said;
  }
}

std::string HeadlessCompositor::log() const {
  std::ifstream in(runtimeDir_ + "/weston.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

HeadlessCompositor::~HeadlessCompositor() {
  // The negative pid signals the whole group set up in the child. If no pidfd is available, or no
  // end is seen within kStartMs, the group is killed, and waitpid then reaps weston.
  if (weston_ > 0) {
    ::kill(-weston_, SIGTERM);
    // Its end is the event; a weston that ignores the signal is killed after the bound.
    const int ended = ProcessEndFd(weston_);
    pollfd fd{ended, POLLIN, 0};
    if (ended < 0 || ::poll(&fd, 1, kStartMs) <= 0) {
      ::kill(-weston_, SIGKILL);
    }
    if (ended >= 0) {
      ::close(ended);
    }
    int status = 0;
    ::waitpid(weston_, &status, 0);
  }
  if (!runtimeDir_.empty()) {
    std::error_code ignored;
    // Errors are ignored, so removing the folder cannot throw from the destructor.
    std::filesystem::remove_all(runtimeDir_, ignored);
  }
}
