#pragma once

// Players and the map's NPCs, each drawn in two halves so that others can pass between them, and the names,
// titles and guilds written over them.

#include <cstdint>

struct NpcInstance;

namespace platform {
class Surface;
}

// A keyed copy of the `width` x `height` area of `sheet` at (left, top) to (x, y) of the back buffer, through
// SourceRect. Sheet rows and columns come from the server unchecked, so the arithmetic is 64-bit: an area that no
// 32-bit rectangle holds, or one outside the sheet, draws nothing instead of wrapping into the sheet.
void CopyKeyedArea(const platform::Surface& sheet, std::int64_t left, std::int64_t top, std::int64_t width,
                   std::int64_t height, std::int64_t x, std::int64_t y);

// The body with the worn items over it: the lower half on the player's tile, the upper half on the tile above.
// Each chooses the frame (attack, walk or stand) and ends the attack state once its interval has passed.
void DrawPlayerLower(std::int32_t i);
void DrawPlayerUpper(std::int32_t i);
// Map NPC slot n, 1..15: the same for an NPC of normal (32 x 64) or big (64 x 64) size; an empty slot draws
// nothing.
void DrawNpcLower(std::int32_t n);
void DrawNpcUpper(std::int32_t n);
// The same for any NPC standing on the map, a map NPC or one of a spawn tile: its number chooses the figure, and
// it frames and ends its attack as a map NPC does. An empty one or a number the NPC table does not hold draws
// nothing.
void DrawNpcFigureLower(NpcInstance& npc);
void DrawNpcFigureUpper(NpcInstance& npc);

// The texts, on TextDC while the frame's texts are drawn: a map NPC's name, a player's name with the title of its
// access level, and a player's guild.
void DrawNpcName(std::int32_t n);
// The name of any NPC standing on the map, at the place of a map NPC's.
void DrawNpcFigureName(const NpcInstance& npc);
void DrawPlayerName(std::int32_t i);
void DrawPlayerGuild(std::int32_t i);

// The milliseconds between two attacks of player i: its weapon's speed, 1000 with bare hands.
std::int64_t PlayerAttackInterval(std::int32_t i);
