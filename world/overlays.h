#pragma once

// What lies over the world: health bars, the overlay cells, speech bubbles, night and weather.

#include <cstdint>

namespace platform {
class Surface;
}

void DrawOwnHealthBar();
// A health bar under the figure whose tile corner is at (left, top) of the back buffer: red over `width` pixels,
// green over the share hp / maxHp of it (the red alone for a maximum of 0).
void DrawHealthBar(std::int64_t left, std::int64_t top, std::int64_t width, std::int32_t hp, std::int32_t maxHp);
// Map NPC slot n, 1..15.
void DrawNpcHealthBar(std::int32_t n);
// The overlay cell of tileset 6 at the screen position of map pixel (x, y).
void BltOverlayCell(std::int32_t x, std::int32_t y, std::int32_t cell);
// The bubble frame and up to three lines of player p's bubble text under the player. Called while TextDC holds
// the back buffer's device context; lets go of it around the copies and returns holding it again.
void DrawSpeechBubble(std::int32_t p);
// Combines the 32-pixel cell `cell` of `surface` (fourteen cells to a row) into the back buffer's area at (x, y)
// by the raster operation; SRCAND is the only one the game uses, any other draws nothing.
void BltTileGdi(const platform::Surface& surface, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, std::uint32_t rop, std::int32_t cell);
// GDI's raster operation that ANDs the source into the target.
constexpr std::uint32_t kSrcAnd = 8913094;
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
// Stops rain drop n where it is; an index outside the table does nothing.
void ClearRainDrop(std::int32_t n);
