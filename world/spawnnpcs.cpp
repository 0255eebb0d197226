/*
 * Draws, moves and checks for blocking the NPCs held in AttributeNpcs, each keyed by slot k and a
 * spawn tile's column and row on the own player's map. ShownAttributeNpc admits a slot only within
 * the tile's Param2 count and holding an NPC; both figure halves use it, while the health bar and
 * the step only test that the slot exists. NoAttributeNpcAhead scans every spawn tile of the map,
 * and movement's tile test calls it before a step.
 */
#include "world/spawnnpcs.h"

#include "core/player.h"
#include "core/tables.h"
#include "platform/surface.h"
#include "world/camera.h"
#include "world/characters.h"
#include "world/display.h"
#include "world/movement.h"
#include "world/overlays.h"

#include <algorithm>
#include <cmath>
#include <utility>

NpcInstance* ShownAttributeNpc(std::int32_t k, std::int32_t x, std::int32_t y) {
  if (!AttributeNpcs.contains(k, x, y)) {
    return nullptr;
  }
  const Map& map = std::as_const(MapRecords)(GetPlayerMap(LocalPlayerIndex));
  NpcInstance& npc = AttributeNpcs(k, x, y);
  // Param2 of the spawn tile is its NPC count: with Param2 = 3, slot 4 stays hidden even while it
  // holds an NPC.
  if (k > map.Tiles(x, y).Param2 || npc.Num < 1) {
    return nullptr;
  }
  return &npc;
}

void DrawAttributeNpc(std::int32_t k, std::int32_t x, std::int32_t y) {
  if (NpcInstance* npc = ShownAttributeNpc(k, x, y)) {
    DrawNpcFigureLower(*npc);
  }
}

void DrawAttributeNpcTop(std::int32_t k, std::int32_t x, std::int32_t y) {
  if (NpcInstance* npc = ShownAttributeNpc(k, x, y)) {
    DrawNpcFigureUpper(*npc);
  }
}

// The slot count of the tile is not consulted: any slot with a living NPC shows its bar.
void DrawAttributeNpcHPBar(std::int32_t k, std::int32_t x, std::int32_t y) {
  if (!AttributeNpcs.contains(k, x, y)) {
    return;
  }
  const NpcInstance& npc = std::as_const(AttributeNpcs)(k, x, y);
  // The Npcs check guards the Big lookup below; a Num outside that table draws no bar.
  if (npc.HP < 1 || npc.Num < 1 || !Npcs.contains(npc.Num)) {
    return;
  }
  const bool big = std::as_const(Npcs)(npc.Num).Big == 1;
  const std::int64_t width = big ? 50 : 32;
  // A big NPC's 50-pixel bar starts 9 pixels left of its 32-pixel tile, so it overhangs 9 pixels
  // on each side.
  const std::int64_t left = std::int64_t{ScreenX(npc.X, npc.XOffset)} - (big ? 9 : 0);
  const std::int64_t top = ScreenY(npc.Y, npc.YOffset);
  DrawHealthBar(left, top, width, npc.HP, npc.MaxHP);
}

void MoveAttributeNpc(std::int32_t k, std::int32_t x, std::int32_t y) {
  if (AttributeNpcs.contains(k, x, y)) {
    StepNpcFigureWalk(AttributeNpcs(k, x, y));
  }
}

bool NoAttributeNpcAhead(std::int32_t dir) {
  std::int64_t ax = GetPlayerX(LocalPlayerIndex);
  std::int64_t ay = GetPlayerY(LocalPlayerIndex);
  switch (dir) {
    case DIR_UP: --ay; break;
    case DIR_DOWN: ++ay; break;
    case DIR_LEFT: --ax; break;
    case DIR_RIGHT: ++ax; break;
    // A value that is none of the four directions blocks nothing.
    default: return true;
  }
  const Map& map = std::as_const(MapRecords)(GetPlayerMap(LocalPlayerIndex));
  for (std::int32_t x = 0; x <= MaxMapX; ++x) {
    for (std::int32_t y = 0; y <= MaxMapY; ++y) {
      const Tile& tile = map.Tiles(x, y);
      if (tile.Type != TILE_TYPE_NPC_SPAWN) {
        continue;
      }
      // Both bounds hold: a Param2 above kSpawnTileNpcs stops at kSpawnTileNpcs, and a Param2 of 0
      // or less checks no slot.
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
