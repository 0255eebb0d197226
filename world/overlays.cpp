#include "world/overlays.h"

void DrawOwnHealthBar() {}
void DrawNpcHealthBar(std::int32_t /*n*/) {}
void BltOverlayCell(std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*cell*/) {}
void DrawNightOverlay() {}
void DrawWeather() {}
