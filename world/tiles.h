#pragma once

// The map itself in the back buffer: the tile layers, the items lying on the map and the figures of the
// sprite-change tiles.

#include <cstdint>

struct Map;

// The tile routines draw tile (x, y) of `map`, the map the own player stands on (the doors' states are that map's),
// which a pass over the tiles looks up once for all of them.

// The ground, mask and second mask layers of tile (x, y), under everything else.
void DrawLowerTile(const Map& map, std::int32_t x, std::int32_t y);
// The fringe layers of tile (x, y), over the characters.
void DrawUpperTile(const Map& map, std::int32_t x, std::int32_t y);
// The icon of the item lying in MapItems(i).
void DrawMapItem(std::int32_t i);
// The lower and upper halves of the figure standing on a sprite-change tile.
void DrawSpriteTileLower(const Map& map, std::int32_t x, std::int32_t y);
void DrawSpriteTileUpper(const Map& map, std::int32_t x, std::int32_t y);
