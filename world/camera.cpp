#include "world/camera.h"

#include "core/player.h"
#include "core/tables.h"
#include "platform/surfaceview.h"
#include "world/display.h"

#include <utility>

std::int32_t ViewTileX = 0;
std::int32_t ViewTileY = 0;
std::int32_t ViewScrollX = 0;
std::int32_t ViewScrollY = 0;
std::int32_t OwnScreenX = 0;
std::int32_t OwnScreenY = 0;
std::int32_t ViewMargin = 0;

namespace {

constexpr std::int32_t kCentreColumn = 10;
constexpr std::int32_t kCentreRow = 7;
constexpr std::int32_t kViewColumns = 20;
constexpr std::int32_t kViewRows = 15;

// One axis of the view. `first` and `last` are the regions' edge tiles; `towardsFirst` / `towardsLast` whether the
// player faces that edge. Returns (view tile, scroll, own screen position).
struct Axis {
  std::int32_t viewTile;
  std::int32_t scroll;
  std::int32_t ownScreen;
};

Axis ComputeAxis(std::int32_t pos, std::int32_t offset, std::int32_t maxTile, std::int32_t centre,
                 std::int32_t viewTiles, bool facingFirst, bool facingLast) {
  const Axis centred{pos - centre, offset, 32 * centre};
  // A map no larger than the view along this axis keeps its first tile at the view's edge: the rules for the far
  // edge would start the view before the map and make it jump as the player crosses the centre, and on a map
  // exactly as large as the view the step onto the centre tile would scroll it by that step.
  if (maxTile + 1 <= viewTiles) {
    return {0, 0, 32 * pos + offset};
  }
  if (pos <= centre) {
    if (facingFirst && pos == centre) {
      return centred;  // the step onto the region's first tile: the view keeps following it
    }
    return {0, 0, 32 * pos + offset};
  }
  const std::int32_t farEdge = maxTile - (viewTiles - centre - 1);
  if (pos >= farEdge) {
    if (facingLast && pos == farEdge) {
      return centred;
    }
    const std::int32_t viewTile = maxTile - (viewTiles - 1);
    return {viewTile, 0, 32 * (pos - viewTile) + offset};
  }
  return centred;
}

}  // namespace

CameraView ComputeCamera(const CameraInput& in) {
  CameraView view;
  const Axis rows = ComputeAxis(in.y, in.yOffset, in.maxMapY, kCentreRow, kViewRows, in.dir == DIR_UP,
                                in.dir == DIR_DOWN);
  const Axis columns = ComputeAxis(in.x, in.xOffset, in.maxMapX, kCentreColumn, kViewColumns, in.dir == DIR_LEFT,
                                   in.dir == DIR_RIGHT);
  view.viewTileY = rows.viewTile;
  view.viewScrollY = rows.scroll;
  view.ownScreenY = rows.ownScreen;
  view.viewTileX = columns.viewTile;
  view.viewScrollX = columns.scroll;
  view.ownScreenX = columns.ownScreen;
  // A map exactly one view wide needs no margin: the back buffer is as wide as the view, and its columns never
  // scroll. Its rows follow the player as on any map.
  view.viewMargin = in.maxMapX == kViewColumns - 1 ? 0 : 32;
  return view;
}

void UpdateCamera() {
  const std::int64_t me = LocalPlayerIndex;
  const Player& own = std::as_const(Players)(me);
  const CameraView view = ComputeCamera({GetPlayerX(me), GetPlayerY(me), GetPlayerDir(me), own.XOffset, own.YOffset,
                                         MaxMapX, MaxMapY});
  ViewTileX = view.viewTileX;
  ViewTileY = view.viewTileY;
  ViewScrollX = view.viewScrollX;
  ViewScrollY = view.viewScrollY;
  OwnScreenX = view.ownScreenX;
  OwnScreenY = view.ownScreenY;
  ViewMargin = view.viewMargin;
  // Only the view's part of the back buffer reaches the screen; drawing wholly beside it can skip its pixels.
  if (const platform::SurfaceView* screen = PrimarySurface.data(); screen != nullptr) {
    const QSize size = screen->size();
    BackBuffer.setShownArea({ViewMargin, ViewMargin, ViewMargin + size.width(), ViewMargin + size.height()});
  } else {
    BackBuffer.clearShownArea();
  }
}

void PresentBackBuffer() {
  SourceRect = {0, 0, BackBuffer.width(), BackBuffer.height()};
  DestRect = {-ViewMargin, -ViewMargin, BackBuffer.width() - ViewMargin, BackBuffer.height() - ViewMargin};
  if (PrimarySurface) {
    PrimarySurface->present(BackBuffer, ViewMargin, ViewMargin);
  }
}
