#pragma once

// The painter of the map editor: strokes, erasing and the eyedropper's pick on the map view, the fill of the
// whole map and the two clears. Everything works on the own player's map record in memory.

// One stroke or pick at map pixel (x, y): button 1 paints, 2 erases; shift is ignored. Does nothing unless the
// editor is open.
void HandleMapEditorMouse(int button, int shift, double x, double y);

// "Pintar todo": after a Yes, paints every tile of the map as a one-cell stroke would.
void FillWholeMap();

// The layer frame's "Borrar": after a Yes, clears the selected layer and its tileset byte on every tile.
void ClearWholeLayer();

// The attribute frame's "Borrar": after a Yes, sets the attribute kind of every tile to 0.
void ClearAllAttributes();
