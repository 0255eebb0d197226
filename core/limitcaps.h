#pragma once

// Caps of values the server sends that size something the client walks every frame.

#include <cstdint>

namespace limitcaps {
// The weather's intensity sizes both drop tables, walked every frame. The timers start one drop per 30 ms at
// most, so a few thousand drops are never seen on screen; more would only cost memory and frame time.
constexpr std::int32_t kMaxWeatherIntensity = 10000;
}  // namespace limitcaps
