#include "world/spawnnpcs.h"

#include "core/player.h"
#include "core/tables.h"

#include <utility>

void DrawAttributeNpc(std::int32_t /*k*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
void DrawAttributeNpcTop(std::int32_t /*k*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
void DrawAttributeNpcHPBar(std::int32_t /*k*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
void MoveAttributeNpc(std::int32_t /*k*/, std::int32_t /*x*/, std::int32_t /*y*/) {}

bool NoAttributeNpcAhead(std::int32_t dir) {
  std::int64_t ax = GetPlayerX(LocalPlayerIndex);
  std::int64_t ay = GetPlayerY(LocalPlayerIndex);
  switch (dir) {
    case DIR_UP: --ay; break;
    case DIR_DOWN: ++ay; break;
    case DIR_LEFT: --ax; break;
    case DIR_RIGHT: ++ax; break;
    default: return true;
  }
  const Map& map = std::as_const(MapRecords)(GetPlayerMap(LocalPlayerIndex));
  for (std::int32_t x = 0; x <= MaxMapX; ++x) {
    for (std::int32_t y = 0; y <= MaxMapY; ++y) {
      const Tile& tile = map.Tiles(x, y);
      if (tile.Type != TILE_TYPE_NPC_SPAWN) {
        continue;
      }
      for (std::int32_t s = 1; s <= kSpawnTileNpcs && s <= tile.Param2; ++s) {
        if (!AttributeNpcs.contains(s, x, y)) {
          continue;
        }
        const NpcInstance& npc = std::as_const(AttributeNpcs)(s, x, y);
        if (npc.Num >= 1 && npc.X == ax && npc.Y == ay) {
          return false;
        }
      }
    }
  }
  return true;
}
