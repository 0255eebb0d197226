#pragma once

#include <functional>

namespace platform {

// Ends the process at once: no window receives its closing events and nothing is sent. Tests replace the
// routine with one that records the call and leaves by an exception; if a replacement returns, the process ends
// all the same.
[[noreturn]] void EndProgram();

// An empty function restores the real end.
void SetEndProgramHandler(std::function<void()> handler);

}  // namespace platform
