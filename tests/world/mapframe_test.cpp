// One whole frame of a small map through the frame loop, read back from the view: every tile layer with its
// tileset, both animation phases, doors, a map item, a sprite-change tile and a tileset that is missing.
#include "worldfixture.h"

#include "platform/surfaceview.h"
#include "platform/tickcount.h"

#include <QFile>
#include <QImage>

#include <optional>

namespace {

constexpr QRgb kKey = 0xffff00ff;
// What the back buffer holds before a frame: left wherever the frame draws nothing.
constexpr QRgb kBlank = 0xff010203;

// Sheet numbers for the colours: the tilesets are their own numbers.
constexpr int kItemSheet = 11;
constexpr int kSpriteSheet = 12;

// A distinct colour for each cell of each sheet, never the key.
QRgb CellColour(int sheet, int cell) { return qRgb(20 + 16 * sheet, cell, 0x40); }

// A sheet of 32 x 32 cells, each solid in its own colour over the first `solidWidth(cell row)` columns and
// transparent (the key) beyond; the top-left pixel is the key.
template <typename SolidWidth>
QImage Sheet(int sheet, int columns, int rows, SolidWidth solidWidth) {
  QImage image(32 * columns, 32 * rows, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int row = y / 32;
      const bool solid = x % 32 < solidWidth(row);
      image.setPixel(x, y, solid ? CellColour(sheet, row * columns + x / 32) : kKey);
    }
  }
  image.setPixel(0, 0, kKey);
  return image;
}

// The nine layers of a tile, in the order of the tile's fields.
enum Layer { Ground, Mask, Anim, Mask2, M2Anim, Fringe, FAnim, Fringe2, F2Anim };
constexpr std::int32_t Tile::*kValue[] = {&Tile::Ground, &Tile::Mask,   &Tile::Anim,
                                         &Tile::Mask2,  &Tile::M2Anim, &Tile::Fringe,
                                         &Tile::FAnim,  &Tile::Fringe2, &Tile::F2Anim};
constexpr Byte Tile::*kSet[] = {&Tile::GroundSet, &Tile::MaskSet,   &Tile::AnimSet,
                               &Tile::Mask2Set,  &Tile::M2AnimSet, &Tile::FringeSet,
                               &Tile::FAnimSet,  &Tile::Fringe2Set, &Tile::F2AnimSet};
// Each layer draws from a tileset of its own (6 is the overlay sheet, 10 is missing), and its cell in row 0 of
// that sheet; row r of a tileset holds cells solid over 32 − 6r columns, so a stack of shrinking cells shows
// every pair at once.
constexpr Byte kLayerSet[] = {0, 1, 2, 3, 4, 5, 7, 8, 9};
constexpr int kLayerCell[] = {2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr Byte kMissingSet = 10;
constexpr int kTilesetRows = 5;
int TilesetSolidWidth(int row) { return row < kTilesetRows ? 32 - 6 * row : 0; }

int CellOf(Layer layer, int row) { return kLayerCell[layer] + kTilesetColumns * row; }
void Put(Tile& tile, Layer layer, int row = 0) {
  tile.*kValue[layer] = CellOf(layer, row);
  tile.*kSet[layer] = kLayerSet[layer];
}
// The colour the layer's cell of that row shows where it is solid.
QRgb Of(Layer layer, int row = 0) { return CellColour(kLayerSet[layer], CellOf(layer, row)); }

// A tile nobody set: ground cell 0 of tileset 0.
const QRgb kPlainGround = CellColour(0, 0);
// Items and figures are solid over 24 columns of their cells and keyed over the last 8.
constexpr int kFigureSolid = 24;
constexpr int kItemColumns = 12;  // six icons to a row on the left half
constexpr int kItemPic = 7;       // icon row 1, column 1
const QRgb kItemIcon = CellColour(kItemSheet, 1 * kItemColumns + 1);
// Sprite 2 on a sprite-change tile: its standing figure is column 3 of cell rows 4 (upper) and 5 (lower).
constexpr int kSpriteColumns = 12;
constexpr int kFigureSprite = 2;
const QRgb kFigureUpper = CellColour(kSpriteSheet, 4 * kSpriteColumns + 3);
const QRgb kFigureLower = CellColour(kSpriteSheet, 5 * kSpriteColumns + 3);

class MapFrame : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // 22 x 17 tiles, the own player in the bottom-right corner region: the view starts at tile (2, 2).
    UseLimits(21, 16);
    SetPlayerX(1, 19);
    SetPlayerY(1, 15);
    SetPlayerDir(1, DIR_DOWN);
    for (int n = 0; n < kTilesetCount; ++n) {
      if (n != 6) {  // the overlay sheet stays the generated one
        Save(QStringLiteral("GFX/tiles%1.bmp").arg(n), Sheet(n, kTilesetColumns, kTilesetRows, TilesetSolidWidth));
      }
    }
    QFile::remove(folder.file(QStringLiteral("GFX/tiles%1.bmp").arg(kMissingSet)));
    Save(QStringLiteral("GFX/items.bmp"), Sheet(kItemSheet, kItemColumns, 2, [](int) { return kFigureSolid; }));
    // Sprite 0, the own player's, is wholly transparent: this frame is about the map, not the characters.
    Save(QStringLiteral("GFX/sprites.bmp"),
         Sheet(kSpriteSheet, kSpriteColumns, 16, [](int row) { return row < 2 ? 0 : kFigureSolid; }));
    InitDirectDraw();
    clock.emplace(50000);
    loop.waitFor = [this](std::uint32_t ms) { clock->advance(ms); };
    BeginGameLoop(loop);
  }

  void TearDown() override {
    clock.reset();
    WorldTest::TearDown();
  }

  void Save(const QString& file, const QImage& image) {
    ASSERT_TRUE(image.save(folder.file(file), "BMP")) << file.toStdString();
  }

  std::optional<platform::ManualTickSource> clock;
  FrameLoop loop;
};

TEST_F(MapFrame, EveryLayerDoorItemAndFigureShowsWhereItMustBeOnTopInBothAnimationPhases) {
  ASSERT_EQ(TilesetLoaded(kMissingSet), 0);
  Map& map = MapRecords(1);
  map.Indoors = 1;  // no night or weather over the map

  // All nine layers, each pair one step narrower than the one under it.
  for (const Layer layer : {Ground, Mask, Anim, Mask2, M2Anim, Fringe, FAnim, Fringe2, F2Anim}) {
    Put(map.Tiles(3, 4), layer, (layer + 1) / 2);
  }
  // Doors: closed, open, open with an animated mask.
  for (const int x : {5, 6, 7}) {
    Tile& door = map.Tiles(x, 4);
    door.Type = TILE_TYPE_DOOR;
    Put(door, Ground);
    Put(door, Mask);
    DoorStates(x, 4) = x == 5 ? 0 : 1;
  }
  Put(map.Tiles(6, 4), Mask2, 2);
  Put(map.Tiles(7, 4), Anim);
  // A sprite-change tile under a tile with a mask and a narrow fringe.
  map.Tiles(9, 4).Type = TILE_TYPE_SPRITE_CHANGE;
  map.Tiles(9, 4).Param1 = kFigureSprite;
  Put(map.Tiles(9, 4), Ground);
  Put(map.Tiles(9, 3), Ground);
  Put(map.Tiles(9, 3), Mask);
  Put(map.Tiles(9, 3), Fringe, 3);
  // An item between the lower and the upper layers; an empty slot and an item the table does not hold on the
  // next tiles.
  Put(map.Tiles(11, 4), Ground);
  Put(map.Tiles(11, 4), Mask2);
  Put(map.Tiles(11, 4), Fringe, 3);
  Items(3).Pic = kItemPic;
  MapItems(1) = MapItem{3, 1, 0, 11, 4};
  MapItems(2) = MapItem{0, 1, 0, 12, 4};
  MapItems(3) = MapItem{MaxItems + 1, 1, 0, 13, 4};
  // The missing tileset as ground, as mask, as the mask's animation and as fringe.
  Put(map.Tiles(3, 6), Ground);
  map.Tiles(3, 6).GroundSet = kMissingSet;
  Put(map.Tiles(3, 6), Mask);
  Put(map.Tiles(3, 6), Fringe, 3);
  for (const int x : {5, 6, 7}) {
    Put(map.Tiles(x, 6), Ground);
  }
  Put(map.Tiles(5, 6), Mask);
  map.Tiles(5, 6).MaskSet = kMissingSet;
  Put(map.Tiles(5, 6), Mask2, 2);
  Put(map.Tiles(6, 6), Mask);
  Put(map.Tiles(6, 6), Anim);
  map.Tiles(6, 6).AnimSet = kMissingSet;
  Put(map.Tiles(6, 6), Mask2, 2);
  Put(map.Tiles(7, 6), Fringe);
  map.Tiles(7, 6).FringeSet = kMissingSet;
  Put(map.Tiles(7, 6), Fringe2, 4);

  const struct {
    const char* what;
    int x, y;  // the tile
    int dx;    // the probe's column inside it, on its middle row
    QRgb phaseOff, phaseOn;
  } probes[] = {
      {"nine layers: the second fringe pair on top", 3, 4, 4, Of(Fringe2, 4), Of(F2Anim, 4)},
      {"nine layers: the fringe pair under it", 3, 4, 10, Of(Fringe, 3), Of(FAnim, 3)},
      {"nine layers: the second mask pair under the fringes", 3, 4, 16, Of(Mask2, 2), Of(M2Anim, 2)},
      {"nine layers: the mask pair under the second mask", 3, 4, 22, Of(Mask, 1), Of(Anim, 1)},
      {"nine layers: the ground at the bottom", 3, 4, 28, Of(Ground), Of(Ground)},
      {"closed door: its mask, in both phases without an animation", 5, 4, 16, Of(Mask), Of(Mask)},
      {"open door: the second mask still shows", 6, 4, 4, Of(Mask2, 2), Of(Mask2, 2)},
      {"open door: the mask is gone", 6, 4, 28, Of(Ground), Of(Ground)},
      {"open door: the mask's animation shows in the on phase", 7, 4, 16, Of(Ground), Of(Anim)},
      {"tile above a figure: its fringe covers the upper half", 9, 3, 4, Of(Fringe, 3), Of(Fringe, 3)},
      {"tile above a figure: the upper half covers its mask", 9, 3, 16, kFigureUpper, kFigureUpper},
      {"tile above a figure: the figure is keyed", 9, 3, 28, Of(Mask), Of(Mask)},
      {"sprite-change tile: the lower half", 9, 4, 16, kFigureLower, kFigureLower},
      {"sprite-change tile: the figure is keyed", 9, 4, 28, Of(Ground), Of(Ground)},
      {"item: under the fringe", 11, 4, 4, Of(Fringe, 3), Of(Fringe, 3)},
      {"item: over the second mask", 11, 4, 16, kItemIcon, kItemIcon},
      {"item: the icon is keyed", 11, 4, 28, Of(Mask2), Of(Mask2)},
      {"an empty item slot draws nothing", 12, 4, 16, kPlainGround, kPlainGround},
      {"an item number beyond the item table draws nothing", 13, 4, 16, kPlainGround, kPlainGround},
      {"ground of a missing tileset: the fringe is drawn all the same", 3, 6, 4, Of(Fringe, 3), Of(Fringe, 3)},
      {"ground of a missing tileset: no lower layer at all", 3, 6, 28, kBlank, kBlank},
      {"mask of a missing tileset: the ground, no second mask", 5, 6, 4, Of(Ground), Of(Ground)},
      {"animation of a missing tileset: the on phase stops at the ground", 6, 6, 4, Of(Mask2, 2), Of(Ground)},
      {"animation of a missing tileset: the off phase has its mask", 6, 6, 28, Of(Mask), Of(Ground)},
      {"fringe of a missing tileset: no second fringe either", 7, 6, 4, Of(Ground), Of(Ground)},
      {"a tile nobody set", 13, 8, 16, kPlainGround, kPlainGround},
  };

  // The first frame is drawn in the off phase and turns it on at its end, the tick being past due; the second
  // frame, 35 ms later, is drawn in the on phase and keeps it.
  AnimPhase = 0;
  AnimPhaseTimer = clock->now() - 300;
  for (const bool on : {false, true}) {
    BackBuffer.fill(kBlank);
    RunFrame(loop);
    ASSERT_EQ(AnimPhase, 1) << "after the frame in the " << (on ? "on" : "off") << " phase";
    ASSERT_EQ(ViewTileX, 2);
    ASSERT_EQ(ViewTileY, 2);
    ASSERT_EQ(ViewMargin, 32);
    const QImage& shown = frmSolvane::get().picScreen->drawn();
    for (const auto& p : probes) {
      // The view shows the back buffer from its margin: tile (2, 2) is the view's top-left tile.
      const int px = 32 * (p.x - 2) + p.dx;
      const int py = 32 * (p.y - 2) + 16;
      EXPECT_EQ(shown.pixel(px, py) | 0xff000000u, on ? p.phaseOn : p.phaseOff)
          << p.what << (on ? " (on phase)" : " (off phase)");
    }
  }
}

}  // namespace
