#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace assets {

// How a sheet's cells are drawn.
enum class SheetKind {
  Figures,
  Items,
  Emoticons,
  Spells,
  Arrows,
  MiniMapDots,
  MiniMapFrame,
  Tileset,
  Overlay,
  SlotPicture
};

// One picture file of GFX/: a grid of equal cells.
struct SheetLayout {
  std::string_view file;
  int cellWidth;
  int cellHeight;
  int columns;
  int rows;
  SheetKind kind;
  bool keyed;  // drawn by colour-keyed copies, so the top-left pixel must be the transparent colour

  constexpr int width() const { return cellWidth * columns; }
  constexpr int height() const { return cellHeight * rows; }
};

// The transparent colour of every keyed sheet; cell content never uses it.
inline constexpr std::uint32_t kColourKey = 0xFF00FF;

// Items: icons six to a row in the left half; the right half holds the left- and right-facing frames of the
// worn layer, whose 64-pixel rows share the sheet with the icons.
inline constexpr std::array kSheets = {
    SheetLayout{"sprites.bmp", 32, 64, 12, 8, SheetKind::Figures, true},
    SheetLayout{"bigsprites.bmp", 64, 64, 12, 4, SheetKind::Figures, true},
    SheetLayout{"items.bmp", 32, 32, 12, 16, SheetKind::Items, true},
    SheetLayout{"emoticons.bmp", 32, 32, 12, 8, SheetKind::Emoticons, true},
    SheetLayout{"spells.bmp", 32, 32, 12, 8, SheetKind::Spells, true},
    SheetLayout{"arrows.bmp", 32, 32, 4, 8, SheetKind::Arrows, true},
    SheetLayout{"minimap.bmp", 8, 8, 1, 6, SheetKind::MiniMapDots, true},
    SheetLayout{"Parche.bmp", 250, 261, 1, 1, SheetKind::MiniMapFrame, true},
    SheetLayout{"tiles0.bmp", 32, 32, 14, 8, SheetKind::Tileset, true},
    SheetLayout{"tiles1.bmp", 32, 32, 14, 8, SheetKind::Tileset, true},
    SheetLayout{"tiles2.bmp", 32, 32, 14, 8, SheetKind::Tileset, true},
    SheetLayout{"tiles3.bmp", 32, 32, 14, 8, SheetKind::Tileset, true},
    SheetLayout{"tiles4.bmp", 32, 32, 14, 8, SheetKind::Tileset, true},
    SheetLayout{"tiles5.bmp", 32, 32, 14, 8, SheetKind::Tileset, true},
    SheetLayout{"tiles6.bmp", 32, 32, 14, 8, SheetKind::Overlay, true},
    SheetLayout{"tiles7.bmp", 32, 32, 14, 8, SheetKind::Tileset, true},
    SheetLayout{"tiles8.bmp", 32, 32, 14, 8, SheetKind::Tileset, true},
    SheetLayout{"tiles9.bmp", 32, 32, 14, 8, SheetKind::Tileset, true},
    SheetLayout{"tiles10.bmp", 32, 32, 14, 8, SheetKind::Tileset, true},
    SheetLayout{"cabeza.bmp", 32, 32, 1, 1, SheetKind::SlotPicture, false},
    SheetLayout{"torzo.bmp", 32, 32, 1, 1, SheetKind::SlotPicture, false},
    SheetLayout{"pies.bmp", 32, 32, 1, 1, SheetKind::SlotPicture, false},
    SheetLayout{"manoiz.bmp", 32, 32, 1, 1, SheetKind::SlotPicture, false},
    SheetLayout{"manode.bmp", 32, 32, 1, 1, SheetKind::SlotPicture, false},
    SheetLayout{"Hada.bmp", 32, 32, 1, 1, SheetKind::SlotPicture, false},
    SheetLayout{"Amuleto.bmp", 32, 32, 1, 1, SheetKind::SlotPicture, false},
};

// Cells of the overlay sheet (tileset 6) with a fixed meaning.
namespace overlay {
inline constexpr int kGrid = 0;
inline constexpr int kSnowFlake = 14;
inline constexpr int kNight = 31;
inline constexpr int kLevelUpFirst = 32;  // the banner spans three cells
inline constexpr int kLevelUpLast = 34;
inline constexpr int kLightFirst = 42;  // one row of lit-tile cells for the lights layer
inline constexpr int kLightLast = 55;
}  // namespace overlay

}  // namespace assets
