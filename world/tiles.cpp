#include "world/tiles.h"

#include "core/tables.h"
#include "world/camera.h"
#include "world/display.h"
#include "world/frameloop.h"

#include <limits>
#include <optional>

namespace {

constexpr std::int32_t kCell = 32;

// The source rectangle of cell `n` of a sheet `columns` cells wide. A cell no sheet can hold gives a rectangle
// that every copy refuses, rather than one that wrapped around into the sheet.
platform::Rect Cell(std::int64_t n, std::int64_t columns) {
  const std::int64_t row = n / columns;
  const std::int64_t column = n - columns * row;
  const std::int64_t top = kCell * row;
  if (n < 0 || top + kCell > std::numeric_limits<std::int32_t>::max()) {
    SourceRect = {-kCell, -kCell, 0, 0};
    return SourceRect;
  }
  SourceRect = {static_cast<std::int32_t>(kCell * column), static_cast<std::int32_t>(top),
                static_cast<std::int32_t>(kCell * column + kCell), static_cast<std::int32_t>(top + kCell)};
  return SourceRect;
}

bool Loaded(Byte tileset) { return TilesetLoaded.contains(tileset) && TilesetLoaded(tileset) != 0; }

// A layer of a pair: the animation layer in the on phase when it is set, else the base layer when its own
// condition holds; nothing when neither.
struct Layer {
  std::int32_t cell;
  Byte tileset;
};

std::optional<Layer> Choose(std::int32_t base, Byte baseSet, bool baseShown, std::int32_t anim, Byte animSet) {
  if (AnimPhase != 0 && anim > 0) {
    return Layer{anim, animSet};
  }
  if (baseShown) {
    return Layer{base, baseSet};
  }
  return std::nullopt;
}

void CopyKeyedRect(const Layer& layer, std::int32_t sx, std::int32_t sy) {
  DestRect = {sx, sy, sx + kCell, sy + kCell};
  BackBuffer.blt(DestRect, TilesetSurfaces(layer.tileset), Cell(layer.cell, kTilesetColumns), true);
}

void CopyKeyedPoint(const Layer& layer, std::int32_t sx, std::int32_t sy) {
  BackBuffer.bltFast(sx, sy, TilesetSurfaces(layer.tileset), Cell(layer.cell, kTilesetColumns), true);
}

}  // namespace

void DrawLowerTile(const Map& map, std::int32_t x, std::int32_t y) {
  const Tile& t = map.Tiles(x, y);
  const std::int32_t sx = ScreenX(x, 0);
  const std::int32_t sy = ScreenY(y, 0);
  if (BackBuffer.unseen(sx, sy, kCell, kCell)) {
    return;  // every layer of a tile lands on its own cell, so none of them would change a shown pixel
  }
  if (!Loaded(t.GroundSet)) {
    return;
  }
  DestRect = {sx, sy, sx + kCell, sy + kCell};
  BackBuffer.blt(DestRect, TilesetSurfaces(t.GroundSet), Cell(t.Ground, kTilesetColumns), false);

  const auto mask = Choose(t.Mask, t.MaskSet, DoorStates(x, y) == 0 && t.Mask > 0, t.Anim, t.AnimSet);
  if (mask) {
    if (!Loaded(mask->tileset)) {
      return;
    }
    CopyKeyedRect(*mask, sx, sy);
  }
  const auto mask2 = Choose(t.Mask2, t.Mask2Set, t.Mask2 > 0, t.M2Anim, t.M2AnimSet);
  if (mask2 && Loaded(mask2->tileset)) {
    CopyKeyedRect(*mask2, sx, sy);
  }
}

void DrawUpperTile(const Map& map, std::int32_t x, std::int32_t y) {
  const Tile& t = map.Tiles(x, y);
  const std::int32_t sx = ScreenX(x, 0);
  const std::int32_t sy = ScreenY(y, 0);
  if (BackBuffer.unseen(sx, sy, kCell, kCell)) {
    return;
  }
  const auto fringe = Choose(t.Fringe, t.FringeSet, t.Fringe > 0, t.FAnim, t.FAnimSet);
  if (fringe) {
    if (!Loaded(fringe->tileset)) {
      return;
    }
    CopyKeyedPoint(*fringe, sx, sy);
  }
  const auto fringe2 = Choose(t.Fringe2, t.Fringe2Set, t.Fringe2 > 0, t.F2Anim, t.F2AnimSet);
  if (fringe2 && Loaded(fringe2->tileset)) {
    CopyKeyedPoint(*fringe2, sx, sy);
  }
}

void DrawMapItem(std::int32_t i) {
  const MapItem& item = MapItems(i);
  if (!Items.contains(item.Num)) {
    return;  // an item number the table does not hold has no icon, rather than the first one
  }
  BackBuffer.bltFast(ScreenX(item.X, 0), ScreenY(item.Y, 0), ItemSurface, Cell(Items(item.Num).Pic, 6), true);
}

void DrawSpriteTileLower(const Map& map, std::int32_t x, std::int32_t y) {
  const Tile& t = map.Tiles(x, y);
  if (t.Type != TILE_TYPE_SPRITE_CHANGE) {
    return;
  }
  const std::int64_t top = std::int64_t{64} * t.Param1 + 32;
  SourceRect = {96, static_cast<std::int32_t>(top), 128, static_cast<std::int32_t>(top + 32)};
  if (SourceRect.top != top) {
    return;  // a sprite number no sheet can hold
  }
  BackBuffer.bltFast(ScreenX(x, 0), ScreenY(y, 0), SpriteSurface, SourceRect, true);
}

void DrawSpriteTileUpper(const Map& map, std::int32_t x, std::int32_t y) {
  const Tile& t = map.Tiles(x, y);
  if (t.Type != TILE_TYPE_SPRITE_CHANGE || std::int64_t{32} * y + ViewMargin - 32 < 0) {
    return;
  }
  const std::int64_t top = std::int64_t{64} * t.Param1;
  SourceRect = {96, static_cast<std::int32_t>(top), 128, static_cast<std::int32_t>(top + 32)};
  if (SourceRect.top != top) {
    return;
  }
  BackBuffer.bltFast(ScreenX(x, 0), ScreenY(y, 0) - 32, SpriteSurface, SourceRect, true);
}
