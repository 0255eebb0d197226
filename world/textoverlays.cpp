#include "world/textoverlays.h"

void DrawTextOverlays() {}
void DrawLoadingText() {}
