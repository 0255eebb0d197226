#include "world/characters.h"

void DrawPlayerLower(std::int32_t /*i*/) {}
void DrawPlayerUpper(std::int32_t /*i*/) {}
void DrawNpcLower(std::int32_t /*n*/) {}
void DrawNpcUpper(std::int32_t /*n*/) {}
