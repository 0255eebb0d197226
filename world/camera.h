#pragma once

// Which part of the map the player sees, and where everything lands in the back buffer.

#include <cstdint>

// The view is 20 columns by 15 rows of 32-pixel tiles with the own player near its centre; at the map's edges it
// stops and the player moves within it.
extern std::int32_t ViewTileX;    // map column of the view's top-left tile
extern std::int32_t ViewTileY;    // map row of the view's top-left tile
extern std::int32_t ViewScrollX;  // pixels the view is shifted while it follows a step, else 0
extern std::int32_t ViewScrollY;
extern std::int32_t OwnScreenX;  // the own player's tile corner inside the view, step offset included
extern std::int32_t OwnScreenY;
extern std::int32_t ViewMargin;  // spare back-buffer pixels around the view: 32, or 0 on maps one view wide

// What the camera is computed from.
struct CameraInput {
  std::int32_t x = 0;  // the own player's tile
  std::int32_t y = 0;
  std::int32_t dir = 0;  // Direction
  std::int32_t xOffset = 0;  // the step in progress
  std::int32_t yOffset = 0;
  std::int32_t maxMapX = 0;
  std::int32_t maxMapY = 0;
};

struct CameraView {
  std::int32_t viewTileX = 0;
  std::int32_t viewTileY = 0;
  std::int32_t viewScrollX = 0;
  std::int32_t viewScrollY = 0;
  std::int32_t ownScreenX = 0;
  std::int32_t ownScreenY = 0;
  std::int32_t viewMargin = 0;
  friend bool operator==(const CameraView&, const CameraView&) = default;
};

CameraView ComputeCamera(const CameraInput& in);

// The camera computation of a frame: the view values from the own player and the map limits.
void UpdateCamera();

// The back-buffer pixel of map tile (tile) with a pixel offset, one axis at a time.
inline std::int32_t ScreenX(std::int64_t tileX, std::int64_t offsetX) {
  return static_cast<std::int32_t>(32 * (tileX - ViewTileX) + ViewMargin + offsetX - ViewScrollX);
}
inline std::int32_t ScreenY(std::int64_t tileY, std::int64_t offsetY) {
  return static_cast<std::int32_t>(32 * (tileY - ViewTileY) + ViewMargin + offsetY - ViewScrollY);
}

// The copy of the back buffer to the screen: its pixel (ViewMargin, ViewMargin) lands on the view's top-left
// pixel, and only as much is seen as the view is large.
void PresentBackBuffer();
