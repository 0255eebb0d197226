#pragma once

// What players cast and shoot and show: spell animations, arrows in flight and emoticons.

#include <cstdint>

// Player p's arrows: moved, drawn and hit-tested; the first hit ends the pass, and only the own player's hits are
// told to the server. Called for the shown players in rising order within a frame: who stands where is listed
// once a frame (again after a send), since nothing else moves anyone between these calls.
void DrawPlayerArrows(std::int32_t p);
// The running spell animations cast by player p.
void DrawPlayerSpellAnims(std::int32_t p);
// Player p's emoticon while it lasts.
void DrawPlayerEmoticon(std::int32_t p);
