#include "world/minimap.h"

#include "core/player.h"
#include "core/tables.h"
#include "world/characters.h"
#include "world/display.h"
#include "world/frameloop.h"

#include <utility>

namespace {

// Fixed back-buffer places: the camera does not move the minimap.
constexpr std::int64_t kFrameX = 383;
constexpr std::int64_t kFrameY = 37;
constexpr std::int64_t kFrameWidth = 250;
constexpr std::int64_t kFrameHeight = 261;
constexpr std::int64_t kFirstDotX = 415;
constexpr std::int64_t kFirstDotY = 80;
constexpr std::int64_t kDotPitch = 6;  // neighbouring 8-pixel dots overlap by two
constexpr std::int64_t kDotSize = 8;

// The rows of the dot sheet.
enum Dot : std::int64_t { kOtherPlayerDot = 16, kMapNpcDot = 24, kOwnPlayerDot = 32, kBlockedDot = 40 };

void DrawDot(Dot dot, std::int64_t x, std::int64_t y) {
  CopyKeyedArea(MiniMapSurface, 0, dot, kDotSize, kDotSize, kFirstDotX + kDotPitch * x, kFirstDotY + kDotPitch * y);
}

}  // namespace

void DrawMiniMapFrame() { CopyKeyedArea(MiniMapFrameSurface, 0, 0, kFrameWidth, kFrameHeight, kFrameX, kFrameY); }

// Later dots cover earlier ones: other players, the own player, map NPCs, blocked tiles.
void DrawMiniMap() {
  const std::int32_t ownMap = GetPlayerMap(LocalPlayerIndex);
  for (std::int32_t i = 1; i <= LastPlayer(MaxPlayers); ++i) {
    const Player& p = std::as_const(Players)(i);
    if (i != LocalPlayerIndex && p.MapNum == ownMap) {
      DrawDot(kOtherPlayerDot, p.X, p.Y);
    }
  }
  DrawDot(kOwnPlayerDot, GetPlayerX(LocalPlayerIndex), GetPlayerY(LocalPlayerIndex));
  const Map& map = std::as_const(MapRecords)(ownMap);
  for (std::int32_t n = 1; n <= kMapNpcSlots; ++n) {
    // A slot the map lists keeps its dot after its NPC died, at the tile (0, 0) a dead NPC is put on.
    const NpcInstance& npc = std::as_const(MapNpcs)(n);
    if (map.NpcNums(n) != 0 || npc.HP != 0) {
      DrawDot(kMapNpcDot, npc.X, npc.Y);
    }
  }
  for (std::int32_t y = 0; y <= MaxMapY; ++y) {
    for (std::int32_t x = 0; x <= MaxMapX; ++x) {
      if (map.Tiles(x, y).Type == TILE_TYPE_BLOCKED) {
        DrawDot(kBlockedDot, x, y);
      }
    }
  }
}
