#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QRgb>
#include <QString>

namespace platform {

class Font;
struct HeldSheet;

// What reading a sheet adds to the memory the sheets hold: the pixels it keeps, and the bytes it needs besides them
// while it is read (a picture of fewer than 32 bits a pixel is read as it is stored, then widened).
struct SheetBytes {
  std::int64_t kept = 0;
  std::int64_t whileReading = 0;
};

// A rectangle in Windows' RECT convention: left and top inside it, right and bottom just outside.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  std::int64_t width() const { return std::int64_t{right} - left; }
  std::int64_t height() const { return std::int64_t{bottom} - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A 32-bit drawing surface of the game's display, with its two kinds of drawing: copies and device-context drawing.
//
// Copies (the display's blits) are all or nothing: one whose target is not wholly inside this surface, or whose
// source is not wholly inside its sheet, draws nothing at all. A keyed copy skips the source pixels that equal the
// source surface's colour key.
//
// Device-context drawing (text, boxes, lines, the AND copy) clips per pixel: what falls outside is dropped, so
// these may start or run off any edge. While a device context is held on a surface, copies to or from it draw
// nothing, as a locked DirectDraw surface refuses them.
//
// A surface notes which of its cells (kCellSize pixels square, from its top-left corner) each drawing may have
// changed, in one count of changes that all surfaces share. A view that shows it compares only the cells changed
// since it last showed it, and a copy that would fill a whole cell with what the same copy left there, nothing
// having drawn there since, is left out: the game's frame redraws every tile it shows, at rest most of them as they
// were.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height);
  // A surface holding `image` as 32-bit pixels; a null image gives a null surface.
  explicit Surface(const QImage& image);

  // Every sheet read from a file counts against one budget for all of them together, and each against a bound of its
  // own: how many pixels the game can address in it (kSheetPixels unless its caller knows better).
  static constexpr std::int64_t kSheetBudget = std::int64_t{512} << 20;
  static constexpr std::int64_t kSheetPixels = std::int64_t{1} << 22;  // 2048 x 2048, as large as the back buffer

  // A sheet read from a bitmap file; nothing, said in one line, when the file is missing or not a readable bitmap,
  // when its header claims more than `maxPixels` pixels, or when reading it would take the sheets held together past
  // kSheetBudget with `keepFree` bytes still to spare. Files of the same content share one copy of their pixels.
  static std::optional<Surface> loadBitmap(const QString& path, std::int64_t maxPixels = kSheetPixels,
                                           std::int64_t keepFree = 0);
  // What loadBitmap would take for the file, from its header (and its content, when a sheet of its size is held):
  // nothing for a file it would refuse, nor for one whose content a sheet holds already, as that is shared.
  static SheetBytes bytesToRead(const QString& path, std::int64_t maxPixels = kSheetPixels);
  // The bytes of pixels the sheets read from files hold now.
  static std::int64_t SheetBytesHeld();

  bool isNull() const { return image_.isNull(); }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
  // Whether the rectangle is not empty and lies wholly inside the surface.
  bool containsRect(const Rect& r) const;

  // Pixels are 0xffRRGGBB. Reads outside the surface give 0; writes there are ignored.
  QRgb pixel(int x, int y) const;
  void setPixel(int x, int y, QRgb colour);
  void fill(QRgb colour);

  // Read only: every change of the pixels goes through the drawing below, which notes it.
  const QImage& image() const { return image_; }

  QRgb colorKey() const { return colorKey_; }
  void setColorKey(QRgb key);

  // The point form of a copy: `sourceRect` of `source` to the same size at (x, y). Returns whether it drew.
  bool bltFast(int x, int y, const Surface& source, const Rect& sourceRect, bool keyed);
  // The rectangle form. Nothing here stretches: a target of another size than the source draws nothing.
  bool blt(const Rect& target, const Surface& source, const Rect& sourceRect, bool keyed);

  // The part of this surface that is ever shown. Drawing wholly outside it changes no shown pixel, so it skips its
  // pixel work: a copy still reports that it drew, and everything that touches the area draws exactly as before.
  // Nothing reads the pixels outside back into the area, so what is shown stays what drawing everything gives.
  // Unset, the whole surface is shown.
  void setShownArea(const Rect& area) { shownArea_ = area; }
  void clearShownArea() { shownArea_.reset(); }
  // Whether the `width` x `height` area at (x, y) lies wholly outside the shown area, so that drawing there can be
  // left out by callers with work of their own to spare.
  bool unseen(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) const {
    return shownArea_ && (x >= shownArea_->right || y >= shownArea_->bottom || x + width <= shownArea_->left ||
                          y + height <= shownArea_->top);
  }

  static constexpr int kCellSize = 32;
  // This surface, in no copy of it: a view that showed one surface knows nothing of what another holds.
  std::uint64_t identity() const { return identity_.value; }
  // Whether drawing may have changed a pixel of cell (cx, cy) after the change counted `mark`.
  bool cellChangedAfter(int cx, int cy, std::uint64_t mark) const {
    return cells_[static_cast<std::size_t>(cy) * cellColumns_ + cx].changed > mark;
  }
  // The count of the latest change of any surface.
  static std::uint64_t LatestChange();

  // The device context. Nesting is not counted: one release ends the hold.
  void getDC() { dcHeld_ = true; }
  void releaseDC() { dcHeld_ = false; }
  bool dcHeld() const { return dcHeld_; }

  // The colours of the box and line operations; both start black.
  QRgb fillColor() const { return fillColor_; }
  void setFillColor(QRgb colour) { fillColor_ = colour | 0xff000000u; }
  QRgb lineColor() const { return lineColor_; }
  void setLineColor(QRgb colour) { lineColor_ = colour | 0xff000000u; }

  // A box from (x1, y1) to just before (x2, y2), corners in either order: filled with the fill colour and
  // outlined one pixel wide in the line colour. An empty box draws nothing.
  void drawBox(int x1, int y1, int x2, int y2);
  // A line in the line colour from (x1, y1) up to, not including, (x2, y2).
  void drawLine(int x1, int y1, int x2, int y2);
  // Combines the `width` x `height` area at (x, y) with the area of `source` at (sourceX, sourceY) by bitwise
  // AND: black source pixels darken fully, white ones leave the pixel as it was. Only pixels inside both
  // surfaces change.
  void andCopy(int x, int y, int width, int height, const Surface& source, int sourceX, int sourceY);

  // Draws text with the top-left corner of its first cell at (x, y) and a transparent background: only the
  // pixels of the characters change.
  void drawText(int x, int y, const QString& text, const Font& font, QRgb colour);
  // Text with a one-pixel outline: the same pixels as drawing it in `outline` one pixel to the right, below, to the
  // left and above, then in `colour` in place, in a single pass over the characters' prepared outlines.
  void drawOutlinedText(int x, int y, const QString& text, const Font& font, QRgb colour, QRgb outline);

 private:
  static std::uint64_t NextChange();

  // A sheet's pixels as read from its file, shared by every surface made from them.
  explicit Surface(std::shared_ptr<const HeldSheet> held);

  struct Identity {
    Identity() : value(NextChange()) {}
    Identity(const Identity&) : Identity() {}
    Identity& operator=(const Identity&) {
      value = NextChange();
      return *this;
    }
    std::uint64_t value;
  };

  // A cell's last change, and when a copy filling the whole cell made it, that copy.
  struct Cell {
    std::uint64_t changed = 0;
    std::uint64_t copiedVersion = 0;  // the source's version; 0 when the last change was no whole-cell copy
    Rect copiedFrom;
    bool copiedKeyed = false;
  };

  void makeCells();
  // Notes a change of the pixels in the `width` x `height` area at (x, y), cut to the surface.
  void noteChange(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);
  // The same for the area from (left, top) to just before (right, bottom), not empty and inside the surface.
  void noteChangeInside(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
  // The cell that the `width` x `height` area at (x, y), inside the surface, fills exactly; nothing for any other.
  Cell* wholeCell(int x, int y, std::int64_t width, std::int64_t height);

  QImage image_;
  // The file's pixels that image_ shares, which count against the budget while a surface holds them; null for a
  // surface made otherwise. Sheets are only read from: drawing on one would give it pixels of its own, uncounted.
  std::shared_ptr<const HeldSheet> held_;
  Identity identity_;
  // The count of the latest change of the pixels or the key: copies from the surface that saw the same version
  // copied the same pixels.
  std::uint64_t version_ = NextChange();
  std::vector<Cell> cells_;  // row by row
  std::size_t cellColumns_ = 0;
  QRgb colorKey_ = 0xff000000u;
  QRgb fillColor_ = 0xff000000u;
  QRgb lineColor_ = 0xff000000u;
  bool dcHeld_ = false;
  std::optional<Rect> shownArea_;

  template <typename Pixels>
  void stampText(long long x, long long y, const QString& text, const Font& font, QRgb colour, Pixels&& pixels);
};

// The part of a `width` x `height` area at (x, y) that lies inside a `limitWidth` x `limitHeight` area at the
// origin, with the offset of that part from (x, y); empty when none does.
struct ClippedSpan {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int skipX = 0;
  int skipY = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};
ClippedSpan ClipArea(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height, int limitWidth,
                     int limitHeight);

}  // namespace platform
