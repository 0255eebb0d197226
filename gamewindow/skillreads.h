#pragma once

#include <QString>

#include <cstdint>

// Read helpers over the skills table and the own player's progress, without widgets, for the skills panel and the
// skill editor. A skill number outside the tables reads as an empty name and zero values.

// The name as stored, padded to its 25 characters; "" for a number outside the table.
QString GetSkillName(std::int32_t skill);
std::int32_t GetSkillExpRange(std::int32_t skill);
std::int32_t GetSkillMaxLevel(std::int32_t skill);
std::int32_t GetPlayerSkillLevel(std::int32_t skill);
std::int32_t GetPlayerSkillExp(std::int32_t skill);

// Experience the next level needs: ExpRange x Level, in 64 bits so that no product of two 32-bit values overflows.
std::int64_t GetSkillExpNeeded(std::int32_t skill);

// 100 x Exp / needed as a real number, not capped at 100; 0 when nothing is needed.
double GetSkillExpPercent(std::int32_t skill);
