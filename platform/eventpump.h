#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Lets every pending window, socket and timer event run, then returns. May be entered again from inside an
// event it runs, as the game's DoEvents calls expect.
void DoEvents();

// Lets events run until `done` holds or `timeoutMs` milliseconds of TickCount() have passed. Between events it
// sleeps until the next event or the deadline instead of spinning. Returns whether `done` held.
bool WaitUntil(const std::function<bool()>& done, std::uint32_t timeoutMs);

// Lets events run for `ms` milliseconds of TickCount(), sleeping between them.
void WaitFor(std::uint32_t ms);

// Destroys the objects whose deletion was deferred. Nested event loops never do it on their own, so the long
// loops call this where no handler of such an object can be on the stack.
void FlushDeferredDeletes();

}  // namespace platform
