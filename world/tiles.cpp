#include "world/tiles.h"

void DrawLowerTile(std::int32_t /*x*/, std::int32_t /*y*/) {}
void DrawUpperTile(std::int32_t /*x*/, std::int32_t /*y*/) {}
void DrawMapItem(std::int32_t /*i*/) {}
void DrawSpriteTileLower(std::int32_t /*x*/, std::int32_t /*y*/) {}
void DrawSpriteTileUpper(std::int32_t /*x*/, std::int32_t /*y*/) {}
