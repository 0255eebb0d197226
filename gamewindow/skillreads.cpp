/*
 * Reads skill names, ranges and maximum levels from the Skills table, and the own player's level
 * and experience from PlayerSkills. GetSkillExpNeeded multiplies range by level in 64 bits, and
 * GetSkillExpPercent divides experience by that product. For example, a range of 50 at level 4
 * needs 200, and 150 experience reads as 75.
 */
#include "gamewindow/skillreads.h"

#include "core/tables.h"


QString GetSkillName(std::int32_t skill) { return Skills.contains(skill) ? Skills(skill).Name.raw() : QString(); }

std::int32_t GetSkillExpRange(std::int32_t skill) { return Skills(skill).ExpRange; }

std::int32_t GetSkillMaxLevel(std::int32_t skill) { return Skills(skill).MaxLevel; }

std::int32_t GetPlayerSkillLevel(std::int32_t skill) { return PlayerSkills(skill).Level; }

std::int32_t GetPlayerSkillExp(std::int32_t skill) { return PlayerSkills(skill).Exp; }

std::int64_t GetSkillExpNeeded(std::int32_t skill) {
  return static_cast<std::int64_t>(GetSkillExpRange(skill)) * GetPlayerSkillLevel(skill);
}

double GetSkillExpPercent(std::int32_t skill) {
  const std::int64_t needed = GetSkillExpNeeded(skill);
  if (needed == 0) return 0.0;
  return 100.0 * static_cast<double>(GetPlayerSkillExp(skill)) / static_cast<double>(needed);
}
