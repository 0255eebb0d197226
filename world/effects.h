#pragma once

// What players cast and shoot and show: spell animations, arrows in flight and emoticons.

#include <cstdint>

// Player p's arrows: moved, hit-tested and drawn.
void DrawPlayerArrows(std::int32_t p);
// The running spell animations cast by player p.
void DrawPlayerSpellAnims(std::int32_t p);
// Player p's emoticon while it lasts.
void DrawPlayerEmoticon(std::int32_t p);
