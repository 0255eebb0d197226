#include "world/minimap.h"

void DrawMiniMapFrame() {}
void DrawMiniMap() {}
