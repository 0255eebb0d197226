#include "world/movement.h"

void StepOwnPlayer() {}
void TryAttack() {}
void StepPlayerWalk(std::int32_t /*i*/) {}
void StepNpcWalk(std::int32_t /*n*/) {}
