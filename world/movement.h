#pragma once

// The own player's steps and attacks, and the walking of every character.

#include <cstdint>

// Starts a step of the own player when a direction is held and the step is allowed.
void StepOwnPlayer();
// Starts an attack of the own player while Ctrl is held.
void TryAttack();
// One frame of the walk of player i and of map NPC slot n.
void StepPlayerWalk(std::int32_t i);
void StepNpcWalk(std::int32_t n);
