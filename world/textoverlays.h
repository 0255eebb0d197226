#pragma once

// The texts that float over the world, drawn on the back buffer's device context.

#include <cstdint>

// Damage numbers, names, speech bubbles, the editor's letters, the map's name and the screen text lines.
void DrawTextOverlays();
// The text shown while a map is awaited.
void DrawLoadingText();
// The name of spawn-tile NPC k of the spawn tile at column x, row y, at the place of a map NPC's name; nothing
// for a slot beyond the tile's NPC count or without an NPC.
void DrawAttributeNpcName(std::int32_t k, std::int32_t x, std::int32_t y);
