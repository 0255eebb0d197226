#pragma once

// The minimap in the top corner of the view.

#include <cstdint>

// Its frame picture.
void DrawMiniMapFrame();
// Its dots.
void DrawMiniMap();
