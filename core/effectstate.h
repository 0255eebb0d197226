#pragma once

// The damage numbers that the effect messages start and the frame's texts draw, rising a pixel a frame.

#include "core/records.h"

#include <cstdint>

// What the own player dealt to map NPC slot DamageDealtNpc (1..15), and what it took.
inline std::int32_t DamageDealt = 0;
inline std::int32_t DamageDealtNpc = 0;
inline ::Tick DamageDealtTick = 0;
inline std::int32_t DamageDealtRise = 0;
inline std::int32_t DamageTaken = 0;
inline ::Tick DamageTakenTick = 0;
inline std::int32_t DamageTakenRise = 0;
