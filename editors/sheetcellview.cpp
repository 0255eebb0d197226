/*
 * Keeps a sheet and a canvas the size of the box. showBlock clears the canvas to opaque black,
 * copies one block from the sheet and presents it. setBoxSize replaces the canvas and presents it
 * blank.
 */
#include "editors/sheetcellview.h"

#include "platform/paths.h"

#include <limits>

SheetCellView::SheetCellView(int width, int height, QWidget* parent) : SurfaceView(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setBoxSize(width, height);
}

void SheetCellView::loadSheet(const QString& path) {
  // A failed load gives an empty default Surface rather than keeping the previous sheet.
  sheet_ = platform::Surface::loadBitmap(platform::ResolvePath(path)).value_or(platform::Surface());
}

void SheetCellView::setBoxSize(int width, int height) {
  resize(width, height);
  canvas_ = platform::Surface(width, height);
  canvas_.fill(0xff000000u);
  present(canvas_, 0, 0);
}

void SheetCellView::showBlock(std::int64_t x, std::int64_t y) {
  canvas_.fill(0xff000000u);
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  // A block whose corner a 32-bit rectangle cannot hold lies outside any sheet.
  if (x >= kLow && y >= kLow && x + canvas_.width() <= kHigh && y + canvas_.height() <= kHigh) {
    const platform::Rect block{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                               static_cast<std::int32_t>(x + canvas_.width()),
                               static_cast<std::int32_t>(y + canvas_.height())};
    canvas_.bltFast(0, 0, sheet_, block, false);
  }
  present(canvas_, 0, 0);
}
