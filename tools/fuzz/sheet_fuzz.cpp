// A sheet: any file as a bitmap of GFX/, loaded into a Surface and keyed by its top-left pixel as the display
// keys every sheet, then cut into the 32 x 32 cells the drawing code copies, keyed and plain, to places inside,
// across and outside the edges of a back buffer. A copy draws wholly or not at all.

#include "platform/surface.h"
#include "platform/paths.h"
#include "tools/fuzz/fuzzsupport.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr int kCell = 32;
constexpr int kBack = 66;

// Where a copy lands: inside, touching each edge, and one pixel over it.
constexpr std::array<int, 4> kPlaces = {0, kBack - kCell, kBack - kCell + 1, -1};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder;
  fuzz::InputReader input(data, size);
  folder.write(QStringLiteral("GFX/tiles0.bmp"), input.rest());
  std::optional<platform::Surface> sheet =
      platform::Surface::loadBitmap(platform::ResolvePath(QStringLiteral("\\GFX\\tiles0.bmp")));
  if (!sheet) {
    return 0;
  }
  sheet->setColorKey(sheet->pixel(0, 0));
  platform::Surface back(kBack, kBack);
  // Cells beyond the sheet's edge, and the cells that straddle it, are asked for too.
  const int columns = std::min(sheet->width() / kCell + 1, 8);
  const int rows = std::min(sheet->height() / kCell + 1, 4);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const platform::Rect cell{column * kCell, row * kCell, (column + 1) * kCell, (row + 1) * kCell};
      const bool whole = sheet->containsRect(cell);
      for (const int x : kPlaces) {
        const int y = kPlaces[static_cast<std::size_t>(row + column) % kPlaces.size()];
        back.fill(0x123456);
        const bool inside = x >= 0 && y >= 0 && x + kCell <= kBack && y + kCell <= kBack;
        const bool keyed = ((row + column + x) & 1) != 0;
        const bool drew = back.bltFast(x, y, *sheet, cell, keyed);
        if (drew != (whole && inside)) {
          fuzz::Fail("a copy drew when it should not, or not when it should");
        }
        if (!drew && back.pixel(0, 0) != 0xff123456u) {
          fuzz::Fail("a refused copy changed the back buffer");
        }
        if (drew && !keyed && back.pixel(x, y) != (sheet->pixel(cell.left, cell.top) | 0xff000000u)) {
          fuzz::Fail("a plain copy did not copy pixel for pixel",
                     QStringLiteral("%1,%2 from %3,%4: %5 != %6")
                         .arg(x)
                         .arg(y)
                         .arg(cell.left)
                         .arg(cell.top)
                         .arg(back.pixel(x, y), 0, 16)
                         .arg(sheet->pixel(cell.left, cell.top), 0, 16));
        }
      }
      back.andCopy(-5, -5, kCell + 10, kCell + 10, *sheet, cell.left, cell.top);
    }
  }
  return 0;
}
