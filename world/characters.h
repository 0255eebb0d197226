#pragma once

// Players and the map's NPCs, each drawn in two halves so that others can pass between them.

#include <cstdint>

void DrawPlayerLower(std::int32_t i);
void DrawPlayerUpper(std::int32_t i);
// Map NPC slot n, 1..15.
void DrawNpcLower(std::int32_t n);
void DrawNpcUpper(std::int32_t n);
