#include "world/effects.h"

void DrawPlayerArrows(std::int32_t /*p*/) {}
void DrawPlayerSpellAnims(std::int32_t /*p*/) {}
void DrawPlayerEmoticon(std::int32_t /*p*/) {}
