#include "world/spawnnpcs.h"

void DrawAttributeNpc(std::int32_t /*k*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
void DrawAttributeNpcTop(std::int32_t /*k*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
void DrawAttributeNpcHPBar(std::int32_t /*k*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
void MoveAttributeNpc(std::int32_t /*k*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
