#pragma once

// What lies over the world: health bars, the overlay cells, night and weather.

#include <cstdint>

void DrawOwnHealthBar();
// Map NPC slot n, 1..15.
void DrawNpcHealthBar(std::int32_t n);
// The overlay cell of tileset 6 at the screen position of map pixel (x, y).
void BltOverlayCell(std::int32_t x, std::int32_t y, std::int32_t cell);
// Darkens the tiles around the own player.
void DrawNightOverlay();
// One frame of rain, snow or thunder.
void DrawWeather();
