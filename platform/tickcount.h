#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since the system started, cut to 32 bits like Windows' GetTickCount: it wraps after about 49.7
// days, so times are compared by their difference, never by their size.
std::uint32_t TickCount();

// Elapsed milliseconds from `since` to `now`, correct across the wrap.
constexpr std::uint32_t TicksBetween(std::uint32_t since, std::uint32_t now) { return now - since; }

// Whether `now` has reached `deadline` (the two less than 2^31 ms apart).
constexpr bool TickReached(std::uint32_t now, std::uint32_t deadline) {
  return static_cast<std::int32_t>(now - deadline) >= 0;
}

// Tests drive the clock: while a source is set, TickCount() returns what it gives. An empty function restores
// the real clock.
void SetTickSource(std::function<std::uint32_t()> source);

// A clock a test moves by hand; installs itself for its lifetime.
class ManualTickSource {
 public:
  explicit ManualTickSource(std::uint32_t start = 0);
  ~ManualTickSource();
  ManualTickSource(const ManualTickSource&) = delete;
  ManualTickSource& operator=(const ManualTickSource&) = delete;

  void advance(std::uint32_t ms) { now_ += ms; }
  void set(std::uint32_t now) { now_ = now; }
  std::uint32_t now() const { return now_; }

 private:
  std::uint32_t now_;
};

}  // namespace platform
