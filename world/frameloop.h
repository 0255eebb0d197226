#pragma once

// The game's frame loop: it runs from "ingame" until the program ends.

#include "core/records.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class Surface;
}

// Toggled by the game window's minimap label; both start off.
extern bool MiniMapShown;
extern bool MiniMapDotsShown;
// The tile animation phase (0 or 1) and the tick of its last change.
extern Byte AnimPhase;
extern Tick AnimPhaseTimer;
// Frames counted in the last finished window of just over a second.
extern std::int32_t FramesPerSecond;
// The back buffer's device context while the frame's texts are drawn; null otherwise.
extern platform::Surface* TextDC;

// The last player index a loop over players may visit: a count from the server never runs past the table.
std::int32_t LastPlayer(std::int64_t count);
// Whether player i is online on the own player's map, and so drawn.
bool IsShownPlayer(std::int32_t i);

// At most one frame per this many milliseconds.
constexpr std::uint32_t kFrameMs = 35;

// What the loop carries from one frame to the next.
struct FrameLoop {
  Tick fpsWindowStart = 0;
  std::int32_t frameCount = 0;
  // Lets events run for the given milliseconds; the frame cap waits with it. Tests step a driven clock instead.
  std::function<void(std::uint32_t ms)> waitFor;
};

// Runs frames while the game is on, then shows the login window and ends the program; never returns.
[[noreturn]] void RunGameLoop();

// The steps of the loop, for RunGameLoop and for tests: the set-up before the first frame, one whole frame, and
// the end once the game is off.
void BeginGameLoop(FrameLoop& loop);
void RunFrame(FrameLoop& loop);
[[noreturn]] void EndGameLoop();

// The level-up banner over every online player who rose a level in the last three seconds.
void DrawLevelUpBanners();

// For tests: sees every drawing, walking and stepping routine a frame calls, as "Name(arguments)", just before
// the call. An empty function stops it.
void SetFrameCallObserver(std::function<void(const std::string& call)> observer);
