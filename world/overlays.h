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

// The next rain and snow drop that the game window's weather timers start.
extern std::int32_t RainSpawnIndex;
extern std::int32_t SnowSpawnIndex;
// Starts rain or snow drop n (1..WeatherDropCount; any other n does nothing) in the left or the top quarter of
// the back buffer, falling at 6 to 15 pixels a frame.
void SpawnRainDrop(std::int32_t n);
void SpawnSnowDrop(std::int32_t n);
