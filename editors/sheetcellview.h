#pragma once

#include "platform/surface.h"
#include "platform/surfaceview.h"

// A small black box showing one block of a picture sheet at its top-left corner, as a plain copy (the sheet's
// key colour shows). A block that is not wholly inside the sheet shows black.
class SheetCellView : public platform::SurfaceView {
  Q_OBJECT

 public:
  SheetCellView(int width, int height, QWidget* parent);

  void setSheet(const platform::Surface& sheet) { sheet_ = sheet; }
  const platform::Surface& sheet() const { return sheet_; }
  // Loads a sheet of the game's files ("\GFX\items.bmp"); a missing one leaves an empty sheet.
  void loadSheet(const QString& path);

  // Resizes the box (its picture area); what it shows is drawn again by the next showBlock.
  void setBoxSize(int width, int height);
  // Draws the block of the box's size whose top-left corner is (x, y) of the sheet.
  void showBlock(std::int64_t x, std::int64_t y);

  const platform::Surface& canvas() const { return canvas_; }

 private:
  platform::Surface sheet_;
  platform::Surface canvas_;
};
