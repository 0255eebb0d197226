#pragma once

// Players and the map's NPCs, each drawn in two halves so that others can pass between them, and the names,
// titles and guilds written over them.

#include <cstdint>

// The body with the worn items over it: the lower half on the player's tile, the upper half on the tile above.
// Each chooses the frame (attack, walk or stand) and ends the attack state once its interval has passed.
void DrawPlayerLower(std::int32_t i);
void DrawPlayerUpper(std::int32_t i);
// Map NPC slot n, 1..15: the same for an NPC of normal (32 x 64) or big (64 x 64) size; an empty slot draws
// nothing.
void DrawNpcLower(std::int32_t n);
void DrawNpcUpper(std::int32_t n);

// The texts, on TextDC while the frame's texts are drawn: a map NPC's name, a player's name with the title of its
// access level, and a player's guild.
void DrawNpcName(std::int32_t n);
void DrawPlayerName(std::int32_t i);
void DrawPlayerGuild(std::int32_t i);

// The milliseconds between two attacks of player i: its weapon's speed, 1000 with bare hands.
std::int64_t PlayerAttackInterval(std::int32_t i);
