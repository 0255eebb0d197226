#pragma once

// The NPCs of the spawn tiles: slot k (1..25) of the spawn tile at column x, row y.

#include <cstdint>

struct NpcInstance;

// The NPC of slot k when its name and figure are drawn: the slot lies within the tile's NPC count and holds an
// NPC; null otherwise.
NpcInstance* ShownAttributeNpc(std::int32_t k, std::int32_t x, std::int32_t y);

// The lower half on the NPC's own tile and the upper half on the tile above, as a map NPC's.
void DrawAttributeNpc(std::int32_t k, std::int32_t x, std::int32_t y);
void DrawAttributeNpcTop(std::int32_t k, std::int32_t x, std::int32_t y);
// The health bar under the NPC, for any slot with a living NPC.
void DrawAttributeNpcHPBar(std::int32_t k, std::int32_t x, std::int32_t y);
// One frame of a step, as a map NPC walks: 4 pixels walking, 8 running, ending on the tile.
void MoveAttributeNpc(std::int32_t k, std::int32_t x, std::int32_t y);

// False when a spawn-tile NPC stands on the tile next to the own player in direction `dir`. Only tiles count: an
// NPC in the middle of a step blocks the tile it is walking to.
bool NoAttributeNpcAhead(std::int32_t dir);
