/*
 * Ends the process with status 0 after any handler a test set, kept in one function-local static.
 */
#include "platform/shutdown.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

void EndProgram() {
  if (const auto& handler = Handler()) {
    handler();
  }
  // Flushes every C stream first, since _Exit runs no exit handlers.
  std::fflush(nullptr);
  std::_Exit(0);
}

void SetEndProgramHandler(std::function<void()> handler) { Handler() = std::move(handler); }

}  // namespace platform
