#include "mapeditor/painting.h"

void HandleMapEditorMouse(int, int, double, double) {}

void FillWholeMap() {}

void ClearWholeLayer() {}

void ClearAllAttributes() {}
