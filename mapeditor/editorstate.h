#pragma once

// The map editor's state, as the editor window, the palette and the painter share it. EditingMap and PhotoMode are
// shared with the frame loop and live in core/tables.h. The mode, the selection box and the eyedropper belong to
// the editor window (its mode menu's mark, its red box, its pointer); the routines here read and set them there,
// so they keep their values while the window exists, which is the whole run.

#include "core/records.h"

#include <cstdint>

#include <QRect>

// The tileset (0..10) from which layer strokes take their cells.
extern Byte EditorTileset;
// The column (0..13) and row of the tileset cell under the selection box's top-left corner.
extern std::int32_t EditorTileCol;
extern std::int32_t EditorTileRow;

// The nine drawing layers of a Tile, in the palette's order.
enum class TileLayer { Ground, Mask, Anim, Mask2, M2Anim, Fringe, FAnim, Fringe2, F2Anim };

// The checked item of the editor's mode menu "Seleccionar".
enum class EditorMode { Layers = 1, Attributes = 2, Lights = 3 };
EditorMode MapEditorMode();

// The selection box shpSelected on the tileset picture, in picture pixels: multiples of 32, at least 32 × 32.
// Its size is the brush, SelectionColumns() × SelectionRows() cells.
QRect SelectionBox();
void SetSelectionBox(const QRect& box);
int SelectionColumns();
int SelectionRows();

// The eyedropper: the editor window's pointer is the crosshair, so the next click on the map view picks.
bool EyeDropperOn();
// Both the editor window and the game window take the crosshair (on), or their own pointers back (off): the
// editor the arrow, the game window its own pointer picture.
void SetEyeDropper(bool on);
