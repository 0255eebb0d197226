#include "world/overlays.h"

#include "core/helpers.h"
#include "core/tables.h"

#include <cmath>

void DrawOwnHealthBar() {}
void DrawNpcHealthBar(std::int32_t /*n*/) {}
void BltOverlayCell(std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*cell*/) {}
void DrawNightOverlay() {}
void DrawWeather() {}

std::int32_t RainSpawnIndex = 0;
std::int32_t SnowSpawnIndex = 0;

namespace {

void SpawnDrop(Table<WeatherDrop>& drops, std::int32_t n) {
  if (!drops.contains(n)) {
    return;
  }
  const double width = 32.0 * (static_cast<double>(MaxMapX) + 1);
  const double height = 32.0 * (static_cast<double>(MaxMapY) + 1);
  WeatherDrop& drop = drops(n);
  // Drops fall towards the bottom right, so each starts in the left or the top quarter.
  do {
    drop.X = static_cast<std::int32_t>(std::floor(RandomFraction() * width + 1));
    drop.Y = static_cast<std::int32_t>(std::floor(RandomFraction() * height + 1));
  } while (drop.X > width / 4 && drop.Y > height / 4);
  drop.Speed = static_cast<Byte>(std::floor(RandomFraction() * 10 + 6));
  drop.Active = true;
}

}  // namespace

void SpawnRainDrop(std::int32_t n) { SpawnDrop(RainDrops, n); }
void SpawnSnowDrop(std::int32_t n) { SpawnDrop(SnowDrops, n); }
