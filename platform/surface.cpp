#include "platform/surface.h"

#include "platform/font.h"
#include "platform/picturefile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace platform {
namespace {

constexpr QRgb kOpaque = 0xff000000u;

QRgb* Row(QImage& image, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); }
const QRgb* Row(const QImage& image, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); }

// The hot path of every frame. A select without a branch lets the compiler turn the loop into vector compares
// and blends; a branch per pixel costs about three times as much.
void CopyRowKeyed(QRgb* __restrict target, const QRgb* __restrict source, int count, QRgb key) {
  for (int i = 0; i < count; ++i) {
    const QRgb s = source[i];
    target[i] = s != key ? s : target[i];
  }
}

// Most copies are one cell wide; a fixed count lets the compiler unroll each row completely, and wider vectors,
// where the processor has them, take a row in four steps. The rows go in one call, as every call of a clone goes
// through an indirect jump.
__attribute__((target_clones("avx2", "default"))) void CopyCellRowsKeyed(QRgb* __restrict target,
                                                                         qsizetype targetStride,
                                                                         const QRgb* __restrict source,
                                                                         qsizetype sourceStride, int rows, QRgb key) {
  for (int row = 0; row < rows; ++row, target += targetStride, source += sourceStride) {
    for (int i = 0; i < 32; ++i) {
      const QRgb s = source[i];
      target[i] = s != key ? s : target[i];
    }
  }
}

void AndRow(QRgb* __restrict target, const QRgb* __restrict source, int count) {
  for (int i = 0; i < count; ++i) {
    target[i] &= source[i];
  }
}

// Sets the pixels x0 <= x < x1 of one row to `colour`, clipped to the surface.
void FillSpan(QImage& image, int y, std::int64_t x0, std::int64_t x1, QRgb colour) {
  const std::int64_t from = std::max<std::int64_t>(x0, 0);
  const std::int64_t to = std::min<std::int64_t>(x1, image.width());
  if (from < to) {
    std::fill(Row(image, y) + from, Row(image, y) + to, colour);
  }
}

// A line's steps multiply two spans of up to 2^32 each; the product needs more than 64 bits.
__extension__ typedef __int128 Wide;

// The count of changes shared by all surfaces (the game draws on one thread).
std::uint64_t changeCount = 0;

// The bytes of the pixels held by sheets read from files (on the game's thread, as the drawing).
std::int64_t sheetBytesHeld = 0;

// The sheets held now by their files' content. Never destroyed: surfaces held by globals go after it.
std::map<QByteArray, std::weak_ptr<const HeldSheet>>& SheetsByContent() {
  static auto* sheets = new std::map<QByteArray, std::weak_ptr<const HeldSheet>>;
  return *sheets;
}

// What names the file's content, for sharing its pixels (its SHA-256, then its size in digits); empty when it
// cannot be read or is larger than anything the budget holds (reading it would cost more than it could save).
QByteArray ContentKey(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > Surface::kSheetBudget) {
    return {};
  }
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) {
    return {};
  }
  return hash.result() + QByteArray::number(file.size());
}

// Whether a sheet holds the file's content now. The file is read only when a sheet of its size is held.
bool ContentHeld(const QString& path) {
  const std::map<QByteArray, std::weak_ptr<const HeldSheet>>& sheets = SheetsByContent();
  const QByteArray size = QByteArray::number(QFileInfo(path).size());
  const qsizetype hashLength = QCryptographicHash::hashLength(QCryptographicHash::Sha256);
  const bool sizeHeld = std::any_of(sheets.begin(), sheets.end(), [&](const auto& sheet) {
    return sheet.first.mid(hashLength) == size && !sheet.second.expired();
  });
  if (!sizeHeld) {
    return false;
  }
  const QByteArray key = ContentKey(path);
  const auto found = key.isEmpty() ? sheets.end() : sheets.find(key);
  return found != sheets.end() && !found->second.expired();
}

bool AllOpaque(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = Row(image, y);
    for (int x = 0; x < image.width(); ++x) {
      if ((row[x] & kOpaque) != kOpaque) {
        return false;
      }
    }
  }
  return true;
}

// `image` as 32-bit pixels 0xffRRGGBB, whatever the picture's fourth byte held: copies compare and keep whole
// pixels. The pixels are written, and an image shared with another thus copied, only when one needs it.
QImage Opaque32(QImage image) {
  if (image.format() != QImage::Format_RGB32) {
    // A picture of 32 bits a pixel is converted in place.
    image = std::move(image).convertToFormat(QImage::Format_RGB32);
  }
  if (!AllOpaque(image)) {
    for (int y = 0; y < image.height(); ++y) {
      QRgb* row = Row(image, y);
      for (int x = 0; x < image.width(); ++x) {
        row[x] |= kOpaque;
      }
    }
  }
  return image;
}

// A sheet's header, read without its pixels.
struct SheetHeader {
  bool read = false;
  QSize size;
  QImage::Format format = QImage::Format_Invalid;
  QString error;  // why it cannot be read
};

SheetHeader ReadHeader(QImageReader& reader) {
  // Qt's reader gives the header's height as it stands, negative for the rows stored top down; the picture it
  // reads is as high as the height's magnitude either way.
  if (!reader.canRead()) {
    return {false, {}, QImage::Format_Invalid, reader.errorString()};
  }
  const QSize header = reader.size();
  const QImage::Format format = reader.imageFormat();
  if (header.width() <= 0 || header.height() == 0 || header.height() == INT_MIN || format == QImage::Format_Invalid) {
    return {false, {}, QImage::Format_Invalid, reader.errorString()};
  }
  return {true, QSize(header.width(), std::abs(header.height())), format, {}};
}

SheetBytes BytesOf(const SheetHeader& header) {
  const std::int64_t pixels = std::int64_t{header.size.width()} * header.size.height();
  const int depth = QImage::toPixelFormat(header.format).bitsPerPixel();
  // 32-bit pictures become the sheet's format in place; others are read at their own depth beside it.
  const std::int64_t stored =
      depth == 32 ? 0 : (std::int64_t{header.size.width()} * depth + 31) / 32 * 4 * header.size.height();
  return {4 * pixels, stored};
}

}  // namespace

struct HeldSheet {
  HeldSheet(QImage pixels, std::int64_t size, QByteArray content)
      : image(std::move(pixels)), bytes(size), key(std::move(content)) {
    sheetBytesHeld += bytes;
  }
  HeldSheet(const HeldSheet&) = delete;
  HeldSheet& operator=(const HeldSheet&) = delete;
  ~HeldSheet() {
    sheetBytesHeld -= bytes;
    std::map<QByteArray, std::weak_ptr<const HeldSheet>>& sheets = SheetsByContent();
    const auto found = sheets.find(key);
    if (found != sheets.end() && found->second.expired()) {
      sheets.erase(found);
    }
  }

  const QImage image;
  const std::int64_t bytes;
  const QByteArray key;  // empty for pixels that are not shared
};

ClippedSpan ClipArea(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height, int limitWidth,
                     int limitHeight) {
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  const std::int64_t right = std::min<std::int64_t>(x + width, limitWidth);
  const std::int64_t bottom = std::min<std::int64_t>(y + height, limitHeight);
  if (width <= 0 || height <= 0 || left >= right || top >= bottom) {
    return {};
  }
  return {static_cast<int>(left),         static_cast<int>(top),     static_cast<int>(right - left),
          static_cast<int>(bottom - top), static_cast<int>(left - x), static_cast<int>(top - y)};
}

std::uint64_t Surface::NextChange() { return ++changeCount; }

std::uint64_t Surface::LatestChange() { return changeCount; }

Surface::Surface(int width, int height) : image_(width, height, QImage::Format_RGB32) {
  image_.fill(kOpaque);
  makeCells();
}

Surface::Surface(const QImage& image) {
  if (!image.isNull()) {
    image_ = Opaque32(image);
  }
  makeCells();
}

Surface::Surface(std::shared_ptr<const HeldSheet> held) : image_(held->image), held_(std::move(held)) { makeCells(); }

void Surface::makeCells() {
  cellColumns_ = static_cast<std::size_t>((width() + kCellSize - 1) / kCellSize);
  cells_.assign(cellColumns_ * static_cast<std::size_t>((height() + kCellSize - 1) / kCellSize), Cell{});
}

void Surface::noteChange(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  const std::int64_t right = std::min<std::int64_t>(x + width, this->width());
  const std::int64_t bottom = std::min<std::int64_t>(y + height, this->height());
  if (left < right && top < bottom) {
    noteChangeInside(left, top, right, bottom);
  }
}

void Surface::noteChangeInside(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  const std::uint64_t change = NextChange();
  version_ = change;
  for (std::int64_t cy = top / kCellSize; cy <= (bottom - 1) / kCellSize; ++cy) {
    Cell* const row = &cells_[static_cast<std::size_t>(cy) * cellColumns_];
    for (std::int64_t cx = left / kCellSize; cx <= (right - 1) / kCellSize; ++cx) {
      row[cx].changed = change;
      row[cx].copiedVersion = 0;
    }
  }
}

Surface::Cell* Surface::wholeCell(int x, int y, std::int64_t width, std::int64_t height) {
  if (width != kCellSize || height != kCellSize || x % kCellSize != 0 || y % kCellSize != 0) {
    return nullptr;
  }
  return &cells_[static_cast<std::size_t>(y / kCellSize) * cellColumns_ + static_cast<std::size_t>(x / kCellSize)];
}

void Surface::setColorKey(QRgb key) {
  colorKey_ = key | kOpaque;
  version_ = NextChange();
}

std::int64_t Surface::SheetBytesHeld() { return sheetBytesHeld; }

SheetBytes Surface::bytesToRead(const QString& path, std::int64_t maxPixels) {
  QImageReader reader(path, "bmp");
  reader.setDecideFormatFromContent(false);
  const SheetHeader header = ReadHeader(reader);
  if (!header.read || std::int64_t{header.size.width()} * header.size.height() > maxPixels || ContentHeld(path)) {
    return {};
  }
  return BytesOf(header);
}

std::optional<Surface> Surface::loadBitmap(const QString& path, std::int64_t maxPixels, std::int64_t keepFree) {
  QImageReader reader(path, "bmp");
  reader.setDecideFormatFromContent(false);
  const SheetHeader header = ReadHeader(reader);
  if (!header.read) {
    SayPictureUnreadable(path, header.error);
    return std::nullopt;
  }
  const QSize size = header.size;
  // A header that claims more than the game can address in the sheet is not read at all.
  if (std::int64_t{size.width()} * size.height() > maxPixels) {
    SayPictureUnreadable(path, QStringLiteral("its header claims %1 x %2 pixels, more than this sheet may have (%3)")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(maxPixels));
    return std::nullopt;
  }
  const QByteArray key = ContentKey(path);
  if (!key.isEmpty()) {
    const auto found = SheetsByContent().find(key);
    if (found != SheetsByContent().end()) {
      if (std::shared_ptr<const HeldSheet> held = found->second.lock()) {
        return Surface(std::move(held));
      }
    }
  }
  const SheetBytes bytes = BytesOf(header);
  if (sheetBytesHeld + keepFree + bytes.kept + bytes.whileReading > kSheetBudget) {
    SayPictureUnreadable(path, QStringLiteral("its %1 x %2 pixels would take the sheets past the %3 MiB they may hold "
                                              "together")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(kSheetBudget >> 20));
    return std::nullopt;
  }
  // A file cut short leaves the rows it lacks as the reader found them in memory: read into a picture of the
  // header's size cleared to black, so that those rows are black on every load.
  QImage image(size, header.format);
  if (image.isNull()) {
    SayPictureUnreadable(
        path, QStringLiteral("its %1 x %2 pixels do not fit in memory").arg(size.width()).arg(size.height()));
    return std::nullopt;
  }
  image.fill(header.format == QImage::Format_RGB32 ? kOpaque : 0u);
  if (!reader.read(&image) || image.isNull()) {
    SayPictureUnreadable(path, reader.errorString());
    return std::nullopt;
  }
  std::shared_ptr<const HeldSheet> held = std::make_shared<HeldSheet>(Opaque32(std::move(image)), bytes.kept, key);
  if (!key.isEmpty()) {
    SheetsByContent()[key] = held;
  }
  return Surface(std::move(held));
}

bool Surface::containsRect(const Rect& r) const {
  return r.width() > 0 && r.height() > 0 && r.left >= 0 && r.top >= 0 && r.right <= width() &&
         r.bottom <= height();
}

QRgb Surface::pixel(int x, int y) const { return contains(x, y) ? Row(image_, y)[x] : 0; }

void Surface::setPixel(int x, int y, QRgb colour) {
  if (contains(x, y)) {
    Row(image_, y)[x] = colour | kOpaque;
    noteChange(x, y, 1, 1);
  }
}

void Surface::fill(QRgb colour) {
  image_.fill(colour | kOpaque);
  noteChange(0, 0, width(), height());
}

bool Surface::bltFast(int x, int y, const Surface& source, const Rect& sourceRect, bool keyed) {
  if (dcHeld_ || source.dcHeld_ || !source.containsRect(sourceRect)) {
    return false;
  }
  const std::int64_t w = sourceRect.width();
  const std::int64_t h = sourceRect.height();
  if (x < 0 || y < 0 || x + w > width() || y + h > height()) {
    return false;
  }
  if (&source == this) {
    // The rows may overlap; copy them out first.
    Surface area(image_.copy(sourceRect.left, sourceRect.top, static_cast<int>(w), static_cast<int>(h)));
    area.colorKey_ = colorKey_;
    return bltFast(x, y, area, Rect{0, 0, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)}, keyed);
  }
  if (unseen(x, y, w, h)) {
    return true;
  }
  // Copying again what the cell holds since the same copy changes no pixel; a keyed copy too, as it keeps the
  // pixels the first one kept.
  Cell* const cell = wholeCell(x, y, w, h);
  if (cell != nullptr && cell->copiedVersion == source.version_ && cell->copiedFrom == sourceRect &&
      cell->copiedKeyed == keyed) {
    return true;
  }
  const QRgb key = source.colorKey_;
  // The pixel pointers are taken once per copy: each scanLine() call checks whether the image must be detached,
  // which costs more than a 32-pixel row.
  QRgb* const targetBits = reinterpret_cast<QRgb*>(image_.bits());
  const qsizetype targetStride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  const QRgb* const sourceBits = reinterpret_cast<const QRgb*>(source.image_.constBits());
  const qsizetype sourceStride = source.image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  QRgb* d = targetBits + y * targetStride + x;
  const QRgb* s = sourceBits + sourceRect.top * sourceStride + sourceRect.left;
  if (w == 32 && keyed) {
    CopyCellRowsKeyed(d, targetStride, s, sourceStride, static_cast<int>(h), key);
  } else if (w == 32) {
    for (int row = 0; row < h; ++row, d += targetStride, s += sourceStride) {
      std::memcpy(d, s, 32 * sizeof(QRgb));
    }
  } else {
    for (int row = 0; row < h; ++row, d += targetStride, s += sourceStride) {
      if (keyed) {
        CopyRowKeyed(d, s, static_cast<int>(w), key);
      } else {
        std::memcpy(d, s, static_cast<std::size_t>(w) * sizeof(QRgb));
      }
    }
  }
  noteChangeInside(x, y, x + w, y + h);
  if (cell != nullptr) {
    cell->copiedVersion = source.version_;
    cell->copiedFrom = sourceRect;
    cell->copiedKeyed = keyed;
  }
  return true;
}

bool Surface::blt(const Rect& target, const Surface& source, const Rect& sourceRect, bool keyed) {
  if (target.width() != sourceRect.width() || target.height() != sourceRect.height()) {
    return false;
  }
  return bltFast(target.left, target.top, source, sourceRect, keyed);
}

void Surface::drawBox(int x1, int y1, int x2, int y2) {
  if (isNull()) {
    return;
  }
  const std::int64_t left = std::min(x1, x2);
  const std::int64_t right = std::max(x1, x2);
  const std::int64_t top = std::min(y1, y2);
  const std::int64_t bottom = std::max(y1, y2);
  const ClippedSpan area = ClipArea(left, top, right - left, bottom - top, width(), height());
  if (unseen(area.x, area.y, area.width, area.height)) {
    return;
  }
  for (int row = area.y; row < area.y + area.height; ++row) {
    if (row == top || row == bottom - 1) {
      FillSpan(image_, row, left, right, lineColor_);
    } else {
      FillSpan(image_, row, left, left + 1, lineColor_);
      FillSpan(image_, row, left + 1, right - 1, fillColor_);
      FillSpan(image_, row, right - 1, right, lineColor_);
    }
  }
  noteChange(area.x, area.y, area.width, area.height);
}

void Surface::drawLine(int x1, int y1, int x2, int y2) {
  if (isNull()) {
    return;
  }
  // Every pixel of the line lies in the box of its two ends.
  const std::int64_t left = std::min(x1, x2);
  const std::int64_t top = std::min(y1, y2);
  const std::int64_t boxWidth = std::int64_t{std::max(x1, x2)} - left + 1;
  const std::int64_t boxHeight = std::int64_t{std::max(y1, y2)} - top + 1;
  if (unseen(left, top, boxWidth, boxHeight)) {
    return;
  }
  // Each step moves one pixel along the longer axis; the other coordinate is the nearest one to the ideal line
  // (halves away from the start). Only the steps whose long coordinate lies on the surface are visited, so a line
  // from far outside costs no more than one across it.
  const std::int64_t dx = std::int64_t{x2} - x1;
  const std::int64_t dy = std::int64_t{y2} - y1;
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t steps = alongX ? std::llabs(dx) : std::llabs(dy);
  if (steps == 0) {
    return;
  }
  const std::int64_t major0 = alongX ? x1 : y1;
  const std::int64_t minor0 = alongX ? y1 : x1;
  const std::int64_t dir = (alongX ? dx : dy) > 0 ? 1 : -1;
  const std::int64_t minorDelta = alongX ? dy : dx;
  const std::int64_t majorLimit = alongX ? width() : height();
  const std::int64_t minorLimit = alongX ? height() : width();
  // Steps i with 0 <= major0 + dir * i < majorLimit, and 0 <= i < steps.
  std::int64_t first = 0;
  std::int64_t last = steps - 1;
  if (dir > 0) {
    first = std::max(first, -major0);
    last = std::min(last, majorLimit - 1 - major0);
  } else {
    first = std::max(first, major0 - (majorLimit - 1));
    last = std::min(last, major0);
  }
  for (std::int64_t i = first; i <= last; ++i) {
    const Wide scaled = Wide{2} * i * minorDelta;
    const Wide offset = scaled >= 0 ? (scaled + steps) / (2 * steps) : -((-scaled + steps) / (2 * steps));
    const Wide minor = minor0 + offset;
    if (minor < 0 || minor >= minorLimit) {
      continue;
    }
    const std::int64_t major = major0 + dir * i;
    const int px = static_cast<int>(alongX ? major : minor);
    const int py = static_cast<int>(alongX ? minor : major);
    Row(image_, py)[px] = lineColor_;
  }
  noteChange(left, top, boxWidth, boxHeight);
}

void Surface::andCopy(int x, int y, int w, int h, const Surface& source, int sourceX, int sourceY) {
  if (isNull() || source.isNull()) {
    return;
  }
  // Clip to the target, then to the source, keeping the two areas aligned.
  const ClippedSpan onTarget = ClipArea(x, y, w, h, width(), height());
  if (onTarget.empty()) {
    return;
  }
  const std::int64_t sx = std::int64_t{sourceX} + onTarget.skipX;
  const std::int64_t sy = std::int64_t{sourceY} + onTarget.skipY;
  const ClippedSpan onSource = ClipArea(sx, sy, onTarget.width, onTarget.height, source.width(), source.height());
  if (onSource.empty()) {
    return;
  }
  const int tx = onTarget.x + onSource.skipX;
  const int ty = onTarget.y + onSource.skipY;
  if (unseen(tx, ty, onSource.width, onSource.height)) {
    return;
  }
  if (&source == this) {
    const Surface copy(image_.copy(onSource.x, onSource.y, onSource.width, onSource.height));
    andCopy(tx, ty, onSource.width, onSource.height, copy, 0, 0);
    return;
  }
  for (int row = 0; row < onSource.height; ++row) {
    AndRow(Row(image_, ty + row) + tx, Row(source.image_, onSource.y + row) + onSource.x, onSource.width);
  }
  noteChange(tx, ty, onSource.width, onSource.height);
}

// Sets `colour` on the pixels that `pixels` picks of each character, skipping characters wholly outside the shown
// area; per pixel, what falls off the surface is dropped.
template <typename Pixels>
void Surface::stampText(long long x, long long y, const QString& text, const Font& font, QRgb colour,
                        Pixels&& pixels) {
  QRgb* const bits = reinterpret_cast<QRgb*>(image_.bits());
  const qsizetype stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  const long long w = image_.width();
  const long long h = image_.height();
  const QRgb ink = colour | kOpaque;
  // The box of the characters drawn, for noting the change once.
  long long drawnLeft = LLONG_MAX;
  long long drawnTop = LLONG_MAX;
  long long drawnRight = LLONG_MIN;
  long long drawnBottom = LLONG_MIN;
  long long cellX = x;
  for (const QChar c : text) {
    const Font::Glyph& glyph = font.glyph(c);
    const long long left = cellX + glyph.left;
    const long long top = y + glyph.top;
    const long long right = cellX + glyph.right;
    const long long bottom = y + glyph.bottom;
    if (left < right && !unseen(left, top, right - left, bottom - top)) {
      const bool inside = left >= 0 && top >= 0 && right <= w && bottom <= h;
      for (const QPoint& p : pixels(glyph)) {
        const long long px = cellX + p.x();
        const long long py = y + p.y();
        if (inside || (px >= 0 && py >= 0 && px < w && py < h)) {
          bits[py * stride + px] = ink;
        }
      }
      drawnLeft = std::min(drawnLeft, left);
      drawnTop = std::min(drawnTop, top);
      drawnRight = std::max(drawnRight, right);
      drawnBottom = std::max(drawnBottom, bottom);
    }
    cellX += glyph.advance;
  }
  if (drawnLeft < drawnRight) {
    noteChange(drawnLeft, drawnTop, drawnRight - drawnLeft, drawnBottom - drawnTop);
  }
}

void Surface::drawText(int x, int y, const QString& text, const Font& font, QRgb colour) {
  if (image_.isNull()) {
    return;
  }
  stampText(x, y, text, font, colour, [](const Font::Glyph& g) -> const std::vector<QPoint>& { return g.pixels; });
}

void Surface::drawOutlinedText(int x, int y, const QString& text, const Font& font, QRgb colour, QRgb outline) {
  if (image_.isNull()) {
    return;
  }
  // The outline of one character may fall on another's pixels; those stay the characters' colour, as when the
  // outline is drawn first in full.
  stampText(x, y, text, font, outline, [](const Font::Glyph& g) -> const std::vector<QPoint>& { return g.ring; });
  stampText(x, y, text, font, colour, [](const Font::Glyph& g) -> const std::vector<QPoint>& { return g.pixels; });
}

}  // namespace platform
