// Which part of the map the view shows, and where the own player lands in it.
#include "world/camera.h"

#include "core/records.h"

#include <gtest/gtest.h>

namespace {

// The rows of a 31 x 31 map that the view shows: its first row and the own player's screen row, at rest.
TEST(Camera, OnAThirtyOneTileMapTheViewStopsAtEachEdge) {
  for (int y = 0; y <= 30; ++y) {
    const CameraView v = ComputeCamera({15, y, DIR_DOWN, 0, 0, 30, 30});
    const int firstRow = y <= 7 ? 0 : y <= 22 ? y - 7 : 16;
    EXPECT_EQ(v.viewTileY, firstRow) << y;
    EXPECT_EQ(v.ownScreenY, 32 * (y - firstRow)) << y;
    EXPECT_EQ(v.viewScrollY, 0) << y;
  }
  for (int x = 0; x <= 30; ++x) {
    const CameraView v = ComputeCamera({x, 15, DIR_DOWN, 0, 0, 30, 30});
    const int firstColumn = x <= 10 ? 0 : x <= 20 ? x - 10 : 11;
    EXPECT_EQ(v.viewTileX, firstColumn) << x;
    EXPECT_EQ(v.ownScreenX, 32 * (x - firstColumn)) << x;
    EXPECT_EQ(v.viewMargin, 32);
  }
  const CameraView resting = ComputeCamera({25, 25, DIR_DOWN, 0, 0, 30, 30});
  EXPECT_EQ(resting.ownScreenX, 448);
  EXPECT_EQ(resting.ownScreenY, 288);
}

TEST(Camera, TheStepOntoAnEdgeRegionScrollsSmoothlyInsteadOfJumping) {
  const struct {
    const char* what;
    CameraInput in;
    CameraView expected;  // tile x, tile y, scroll x, scroll y, own x, own y, margin
  } cases[] = {
      {"down from row 22 to 23, just begun", {15, 23, DIR_DOWN, 0, -32, 30, 30}, {5, 16, 0, -32, 320, 224, 32}},
      {"down from row 22 to 23, half way", {15, 23, DIR_DOWN, 0, -16, 30, 30}, {5, 16, 0, -16, 320, 224, 32}},
      {"then turned left on row 23", {15, 23, DIR_LEFT, 0, 0, 30, 30}, {5, 16, 0, 0, 320, 224, 32}},
      {"down onto row 24: the view stays", {15, 24, DIR_DOWN, 0, -32, 30, 30}, {5, 16, 0, 0, 320, 224, 32}},
      {"up from row 8 to 7, just begun", {15, 7, DIR_UP, 0, 32, 30, 30}, {5, 0, 0, 32, 320, 224, 32}},
      {"up from row 8 to 7, at rest", {15, 7, DIR_UP, 0, 0, 30, 30}, {5, 0, 0, 0, 320, 224, 32}},
      {"row 7 facing down", {15, 7, DIR_DOWN, 0, 0, 30, 30}, {5, 0, 0, 0, 320, 224, 32}},
      {"left from column 11 to 10", {10, 15, DIR_LEFT, 32, 0, 30, 30}, {0, 8, 32, 0, 320, 224, 32}},
      {"column 10 facing right", {10, 15, DIR_RIGHT, -32, 0, 30, 30}, {0, 8, 0, 0, 288, 224, 32}},
      {"right from column 20 to 21", {21, 15, DIR_RIGHT, -32, 0, 30, 30}, {11, 8, -32, 0, 320, 224, 32}},
      {"column 21 facing up", {21, 15, DIR_UP, 0, 0, 30, 30}, {11, 8, 0, 0, 320, 224, 32}},
      {"in the middle, walking", {15, 15, DIR_RIGHT, -8, 0, 30, 30}, {5, 8, -8, 0, 320, 224, 32}},
      // A map exactly one view wide never scrolls sideways and has no margin; taller than the view, its rows
      // follow the player as on any map. A map exactly one view tall never scrolls up or down.
      {"one view wide", {7, 9, DIR_DOWN, 0, -32, 19, 14}, {0, 0, 0, 0, 224, 256, 0}},
      {"one view wide and tall, up onto row 7", {5, 7, DIR_UP, 0, 32, 19, 14}, {0, 0, 0, 0, 160, 256, 0}},
      {"one view wide, tall, near the bottom", {19, 29, DIR_DOWN, 0, 0, 19, 30}, {0, 16, 0, 0, 608, 416, 0}},
      {"one view wide, tall, walking down", {7, 15, DIR_DOWN, 0, -8, 19, 30}, {0, 8, 0, -8, 224, 224, 0}},
      {"one view wide, tall, down onto row 23", {7, 23, DIR_DOWN, 0, -32, 19, 30}, {0, 16, 0, -32, 224, 224, 0}},
      {"one view wide, tall, left onto column 10", {10, 15, DIR_LEFT, 32, 0, 19, 30}, {0, 8, 0, 0, 352, 224, 0}},
      {"one view tall, up onto row 7", {15, 7, DIR_UP, 0, 32, 30, 14}, {5, 0, 0, 0, 320, 256, 32}},
      // Smaller maps keep their first tile at the view's edge instead of starting the view before the map.
      {"ten by ten", {9, 9, DIR_RIGHT, -32, 0, 9, 9}, {0, 0, 0, 0, 256, 288, 32}},
      {"one column", {0, 20, DIR_DOWN, 0, 0, 0, 30}, {0, 13, 0, 0, 0, 224, 32}},
      {"a position far outside a small map", {200, 250, DIR_UP, 0, 0, 5, 5}, {0, 0, 0, 0, 6400, 8000, 32}},
      {"a position outside the map", {40, 40, DIR_DOWN, 0, 0, 30, 30}, {11, 16, 0, 0, 928, 768, 32}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComputeCamera(c.in), c.expected) << c.what;
  }
}

// Whatever the view does, the own player drawn at its screen position and any character drawn by the general
// formula agree.
TEST(Camera, TheOwnScreenPositionAlwaysAgreesWithTheGeneralFormula) {
  for (const int maxMap : {0, 5, 14, 19, 30, 255}) {
    for (int pos = 0; pos <= maxMap + 2; pos += (maxMap > 40 ? 7 : 1)) {
      for (int dir = 0; dir < 4; ++dir) {
        for (const int offset : {-32, -4, 0, 4, 32}) {
          const CameraInput in{pos, pos, dir, offset, -offset, maxMap, maxMap};
          const CameraView v = ComputeCamera(in);
          ASSERT_EQ(v.ownScreenX, 32 * (in.x - v.viewTileX) + in.xOffset - v.viewScrollX) << maxMap << " " << pos;
          ASSERT_EQ(v.ownScreenY, 32 * (in.y - v.viewTileY) + in.yOffset - v.viewScrollY) << maxMap << " " << pos;
          ASSERT_GE(v.viewTileX, 0);
          ASSERT_GE(v.viewTileY, 0);
        }
      }
    }
  }
}

}  // namespace
