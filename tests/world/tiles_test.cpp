#include "world/tiles.h"

#include "core/player.h"
#include "core/tables.h"
#include "world/camera.h"
#include "world/display.h"
#include "world/frameloop.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

constexpr QRgb kKey = 0xffff00ff;

// A distinct colour for each cell number of a sheet.
QRgb CellColour(int sheet, int cell) { return 0xff000000u | (static_cast<QRgb>(sheet) << 16) | (cell + 1) * 8; }

// A sheet of 32 x 32 cells, `columns` to a row, each filled with its own colour; the top-left pixel is the key.
platform::Surface Sheet(int sheet, int columns, int rows) {
  platform::Surface s(32 * columns, 32 * rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
          s.setPixel(32 * c + x, 32 * r + y, CellColour(sheet, r * columns + c));
        }
      }
    }
  }
  s.setPixel(0, 0, kKey);
  s.setColorKey(kKey);
  return s;
}

// A 4 x 4 map, the own player on it, the view at the map's corner with the usual margin, two tilesets loaded.
class TileDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    GameLimits l;
    l.MaxPlayers = l.MaxItems = l.MaxNpcs = l.MaxShops = l.MaxSpells = l.MaxQuests = l.MaxSkills = 1;
    l.MaxItems = 10;
    l.MaxMaps = 1;
    l.MaxMapItems = 2;
    l.MaxMapX = 3;
    l.MaxMapY = 3;
    StoreLimits(l);
    RecreateTables();
    LocalPlayerIndex = 1;
    SetPlayerMap(1, 1);
    ViewTileX = ViewTileY = ViewScrollX = ViewScrollY = 0;
    ViewMargin = 32;
    AnimPhase = 0;
    BackBuffer = platform::Surface(32 * 6, 32 * 6);
    BackBuffer.fill(kBlank);
    TilesetSurfaces.recreate(0, 10);
    TilesetLoaded.recreate(0, 10);
    for (int n : {0, 1}) {
      TilesetSurfaces(n) = Sheet(n, 14, 2);
      TilesetLoaded(n) = 1;
    }
    ItemSurface = Sheet(20, 6, 2);
    SpriteSurface = Sheet(30, 12, 8);  // cells 32 x 32 here; a sprite row is two of them
  }

  Tile& tile() { return MapRecords(1).Tiles(1, 1); }
  const Map& map() const { return std::as_const(MapRecords)(1); }
  // The colour in the middle of tile (1, 1) of the back buffer, and just off its top-left pixel.
  QRgb shown() const { return BackBuffer.pixel(64 + 16, 64 + 16); }

  static constexpr QRgb kBlank = 0xff101010;
};

TEST_F(TileDrawing, LayerPairsFollowTheAnimationPhaseAndTheDoor) {
  const struct {
    const char* what;
    int mask, anim, mask2, door, phase;
    Byte maskSet;
    QRgb expected;
  } cases[] = {
      {"mask, phase off", 12, 13, 0, 0, 0, 1, CellColour(1, 12)},
      {"anim, phase on", 12, 13, 0, 0, 1, 1, CellColour(1, 13)},
      {"no anim: mask in both phases", 12, 0, 0, 0, 1, 1, CellColour(1, 12)},
      {"an open door hides the mask", 12, 0, 0, 1, 0, 1, CellColour(0, 5)},
      {"but not the anim of the on phase", 12, 13, 0, 1, 1, 1, CellColour(1, 13)},
      {"mask 0 draws nothing: the ground shows", 0, 0, 0, 0, 0, 1, CellColour(0, 5)},
      {"the second mask over the first", 12, 0, 20, 0, 0, 1, CellColour(1, 20)},
      {"mask of a missing tileset: ground only, no second mask", 12, 0, 20, 0, 0, 7, CellColour(0, 5)},
  };
  for (const auto& c : cases) {
    BackBuffer.fill(kBlank);
    tile() = Tile{};
    tile().Ground = 5;
    tile().Mask = c.mask;
    tile().MaskSet = c.maskSet;
    tile().Anim = c.anim;
    tile().AnimSet = 1;
    tile().Mask2 = c.mask2;
    tile().Mask2Set = 1;
    DoorStates(1, 1) = static_cast<Byte>(c.door);
    AnimPhase = static_cast<Byte>(c.phase);
    DrawLowerTile(map(), 1, 1);
    EXPECT_EQ(shown(), c.expected) << c.what;
  }
}

TEST_F(TileDrawing, TheGroundIsOpaqueAndItsTilesetDecidesTheWholeTile) {
  tile().Ground = 0;  // cell 0, whose corner pixel is the sheet's key: the ground copy writes it anyway
  DrawLowerTile(map(), 1, 1);
  EXPECT_EQ(BackBuffer.pixel(64, 64), kKey);
  EXPECT_EQ(shown(), CellColour(0, 0));

  BackBuffer.fill(kBlank);
  tile().GroundSet = 4;  // not loaded
  tile().Mask = 3;
  tile().MaskSet = 1;
  DrawLowerTile(map(), 1, 1);
  EXPECT_EQ(shown(), kBlank);
}

TEST_F(TileDrawing, UpperLayersAreKeyedAndStopAtAMissingTileset) {
  tile().Fringe = 2;
  tile().FringeSet = 1;
  tile().Fringe2 = 3;
  tile().Fringe2Set = 0;
  DrawUpperTile(map(), 1, 1);
  EXPECT_EQ(shown(), CellColour(0, 3));
  BackBuffer.fill(kBlank);
  tile().FringeSet = 9;
  DrawUpperTile(map(), 1, 1);
  EXPECT_EQ(shown(), kBlank);
  tile().Fringe = 0;
  tile().FAnim = 4;
  tile().FAnimSet = 1;
  AnimPhase = 1;
  DrawUpperTile(map(), 1, 1);
  EXPECT_EQ(shown(), CellColour(0, 3));  // the animated fringe under the second fringe
  EXPECT_EQ(BackBuffer.pixel(64, 64), CellColour(0, 3));
}

TEST_F(TileDrawing, ItemIconsCountSixToARow) {
  for (const auto& [pic, cell] : {std::pair{5, 5}, std::pair{6, 6}, std::pair{7, 7}}) {
    Items(3).Pic = pic;
    MapItems(1) = MapItem{3, 1, 0, 2, 1};
    DrawMapItem(1);
    EXPECT_EQ(BackBuffer.pixel(96 + 16, 64 + 16), CellColour(20, cell)) << pic;
  }
  Items(3).Pic = 12;  // beyond the sheet: nothing
  BackBuffer.fill(kBlank);
  DrawMapItem(1);
  EXPECT_EQ(BackBuffer.pixel(96 + 16, 64 + 16), kBlank);
}

TEST_F(TileDrawing, ASpriteChangeTileShowsItsFigureInTwoHalves) {
  tile().Type = TILE_TYPE_SPRITE_CHANGE;
  tile().Param1 = 3;
  DrawSpriteTileLower(map(), 1, 1);
  DrawSpriteTileUpper(map(), 1, 1);
  // Column 96..127 is cell column 3; sprite 3 owns cell rows 6 (upper) and 7 (lower).
  EXPECT_EQ(shown(), CellColour(30, 7 * 12 + 3));
  EXPECT_EQ(BackBuffer.pixel(64 + 16, 32 + 16), CellColour(30, 6 * 12 + 3));

  BackBuffer.fill(kBlank);
  tile().Type = TILE_TYPE_SIGN;
  DrawSpriteTileLower(map(), 1, 1);
  DrawSpriteTileUpper(map(), 1, 1);
  EXPECT_EQ(shown(), kBlank);

  // Row 0 of a map without margin has no room above it for the upper half.
  MapRecords(1).Tiles(1, 0).Type = TILE_TYPE_SPRITE_CHANGE;
  ViewMargin = 0;
  DrawSpriteTileUpper(map(), 1, 0);
  EXPECT_EQ(BackBuffer.pixel(32 + 16, 16), kBlank);
}

TEST_F(TileDrawing, LayerValuesNoSheetHoldsDrawNothing) {
  for (const std::int32_t bad : {-1, 28, 2147483647, -2147483647 - 1}) {
    BackBuffer.fill(kBlank);
    tile() = Tile{};
    tile().Ground = bad;
    DrawLowerTile(map(), 1, 1);
    EXPECT_EQ(shown(), kBlank) << bad;
  }
  tile().Type = TILE_TYPE_SPRITE_CHANGE;
  tile().Param1 = 1 << 28;
  DrawSpriteTileLower(map(), 1, 1);
  EXPECT_EQ(shown(), kBlank);
}

}  // namespace
