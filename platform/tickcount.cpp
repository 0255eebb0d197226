#include "platform/tickcount.h"

#include <QElapsedTimer>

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
  static const QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<std::uint32_t>(clock.elapsed());
}

void SetTickSource(std::function<std::uint32_t()> source) { Source() = std::move(source); }

ManualTickSource::ManualTickSource(std::uint32_t start) : now_(start) {
  SetTickSource([this] { return now_; });
}

ManualTickSource::~ManualTickSource() { SetTickSource({}); }

}  // namespace platform
