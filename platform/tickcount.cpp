#include "platform/tickcount.h"

#include <chrono>

namespace platform {
namespace {

std::function<std::uint32_t()>& Source() {
  static std::function<std::uint32_t()> source;
  return source;
}

}  // namespace

std::uint32_t TickCount() {
  if (const auto& source = Source()) {
    return source();
  }
  // The Windows count: milliseconds since the system started (the monotonic clock's start on Linux), cut to 32
  // bits. The game keeps 0 in a tick field for "never", which must read as long past; a count that started with
  // the program would refuse a spell or an attack in its first second.
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

void SetTickSource(std::function<std::uint32_t()> source) { Source() = std::move(source); }

ManualTickSource::ManualTickSource(std::uint32_t start) : now_(start) {
  SetTickSource([this] { return now_; });
}

ManualTickSource::~ManualTickSource() { SetTickSource({}); }

}  // namespace platform
