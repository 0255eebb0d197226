#pragma once

// The NPCs of the spawn tiles: slot k (1..25) of the spawn tile at column x, row y.

#include <cstdint>

void DrawAttributeNpc(std::int32_t k, std::int32_t x, std::int32_t y);
void DrawAttributeNpcTop(std::int32_t k, std::int32_t x, std::int32_t y);
void DrawAttributeNpcHPBar(std::int32_t k, std::int32_t x, std::int32_t y);
// One walking step.
void MoveAttributeNpc(std::int32_t k, std::int32_t x, std::int32_t y);

// False when a spawn-tile NPC stands on the tile next to the own player in direction `dir`. Only tiles count: an
// NPC in the middle of a step blocks the tile it is walking to.
bool NoAttributeNpcAhead(std::int32_t dir);
