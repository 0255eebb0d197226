/*
 * Declares the per-character record, the animation and projectile slots it holds, and the
 * accessors player.cpp defines over the Players table. The accessors add a 0..255 check for Byte
 * fields and cap HP, MP and SP at their maximums. Code that writes the fields or the record's
 * inner tables directly gets neither check.
 */
#pragma once

// The record of one connected character, own or other, and the accessors through which most code reaches its
// scalar fields. Every accessor checks its index and slot: a getter outside the table gives the neutral value
// (0 or ""), a setter outside it does nothing.

#include "core/records.h"

// One entry of Player::SpellAnimSlots; ClearPlayer puts every entry back to these defaults.
struct SpellAnimSlot {
  Byte Active = 0;
  Tick FrameTick = 0;
  std::int32_t Frame = 0;
  std::int32_t CyclesDone = 0;
  std::int32_t TargetIndex = 0;
  std::int32_t TargetIsNpc = 0;
};

// Projectile directions number differently from Direction.
enum ProjectileDir : Byte { PROJECTILE_DOWN = 0, PROJECTILE_UP = 1, PROJECTILE_RIGHT = 2, PROJECTILE_LEFT = 3 };

// One entry of Player::Projectiles (1..kProjectileSlots). Dir holds a ProjectileDir, and
// ClearPlayer leaves these entries untouched.
struct Projectile {
  Byte Active = 0;
  std::int32_t ArrowNum = 0;
  std::int32_t Pic = 0;
  Tick MoveTick = 0;
  std::int32_t ProgressX = 0;
  std::int32_t ProgressY = 0;
  std::int32_t StartX = 0;
  std::int32_t StartY = 0;
  Byte Dir = PROJECTILE_DOWN;
};

struct Player {
  // Indexed from 0 to kEquipmentSlots - 1, unlike Inv, KnownSpells, Bank and Projectiles, which
  // start at 1.
  Table<std::int32_t> WornItems{0, kEquipmentSlots - 1};
  // Fixed width of 20. GetPlayerName returns it trimmed, and IsPlayerOnline treats an empty
  // trimmed name as no character.
  FixedText<20> Name;
  QString Guild;
  // GuildAccess, Access, PK, X, Y and Dir are Byte fields whose setters refuse values outside
  // 0..255.
  Byte GuildAccess = 0;
  std::int32_t ClassNum = 0;
  std::int32_t Sprite = 0;
  Byte Access = 0;
  Byte PK = 0;
  // HP, MP and SP are capped at MaxHP, MaxMP and MaxSP only when written through their setters.
  std::int32_t HP = 0;
  std::int32_t MP = 0;
  std::int32_t SP = 0;
  std::int32_t Points = 0;
  // Equipment slot values have accessors but no range check. WornItems is a separate table that
  // ClearPlayer does not reset.
  std::int32_t ArmorSlot = 0;
  std::int32_t WeaponSlot = 0;
  std::int32_t HelmetSlot = 0;
  std::int32_t ShieldSlot = 0;
  std::int32_t BootsSlot = 0;
  std::int32_t AmuletSlot = 0;
  std::int32_t FairySlot = 0;
  // Inv and Bank share ItemSlot, so one pair of slot routines in player.cpp serves both.
  Table<ItemSlot> Inv{1, kInventorySlots};
  Table<std::int32_t> KnownSpells{1, kKnownSpellSlots};
  Table<ItemSlot> Bank{1, kBankSlots};
  std::int32_t MapNum = 0;
  Byte X = 0;
  Byte Y = 0;
  Byte Dir = DIR_UP;
  std::int32_t MaxHP = 0;
  std::int32_t MaxMP = 0;
  std::int32_t MaxSP = 0;
  std::int16_t XOffset = 0;
  std::int16_t YOffset = 0;
  Byte Moving = MOVING_STANDING;
  Byte Attacking = 0;
  Tick AttackTick = 0;
  Tick PickUpTick = 0;
  Byte JustCast = 0;
  std::int32_t AnimSpell = 0;
  Table<SpellAnimSlot> SpellAnimSlots;  // (1..SpellAnimSlotCount)
  // -1 by default, the value ClearPlayer also restores, rather than 0.
  std::int32_t EmoticonNum = -1;
  Tick EmoticonTick = 0;
  std::int32_t EmoticonFrame = 0;
  std::int32_t LevelUpOffset = 0;
  Tick LevelUpTick = 0;
  Table<Projectile> Projectiles{1, kProjectileSlots};
};

// Resets one record (its lists of known spells, worn items and projectiles stay), then marks every screen-text
// line as long expired and selects inventory slot 1.
void ClearPlayer(std::int64_t index);

// Whether the slot holds a character: its trimmed name is not empty.
bool IsPlayerOnline(std::int64_t index);

// Reads through Find, so an index outside Players gives an empty string.
QString GetPlayerName(std::int64_t index);
void SetPlayerName(std::int64_t index, const QString& name);
QString GetPlayerGuild(std::int64_t index);
void SetPlayerGuild(std::int64_t index, const QString& guild);
Byte GetPlayerGuildAccess(std::int64_t index);
// Byte setters take int64 so that a value such as 300 reaches the range check instead of being
// narrowed by the call.
void SetPlayerGuildAccess(std::int64_t index, std::int64_t value);
std::int32_t GetPlayerClass(std::int64_t index);
void SetPlayerClass(std::int64_t index, std::int32_t value);
std::int32_t GetPlayerSprite(std::int64_t index);
void SetPlayerSprite(std::int64_t index, std::int32_t value);
Byte GetPlayerAccess(std::int64_t index);
void SetPlayerAccess(std::int64_t index, std::int64_t value);
Byte GetPlayerPK(std::int64_t index);
void SetPlayerPK(std::int64_t index, std::int64_t value);

// The setters never store more than the record's maximum.
std::int32_t GetPlayerHP(std::int64_t index);
void SetPlayerHP(std::int64_t index, std::int32_t value);
std::int32_t GetPlayerMP(std::int64_t index);
void SetPlayerMP(std::int64_t index, std::int32_t value);
std::int32_t GetPlayerSP(std::int64_t index);
void SetPlayerSP(std::int64_t index, std::int32_t value);
std::int32_t GetPlayerMaxHP(std::int64_t index);
std::int32_t GetPlayerMaxMP(std::int64_t index);
std::int32_t GetPlayerMaxSP(std::int64_t index);
std::int32_t GetPlayerPoints(std::int64_t index);

std::int32_t GetPlayerMap(std::int64_t index);
void SetPlayerMap(std::int64_t index, std::int32_t value);
Byte GetPlayerX(std::int64_t index);
void SetPlayerX(std::int64_t index, std::int64_t value);
Byte GetPlayerY(std::int64_t index);
void SetPlayerY(std::int64_t index, std::int64_t value);
Byte GetPlayerDir(std::int64_t index);
void SetPlayerDir(std::int64_t index, std::int64_t value);

// Slots run from 1 to kInventorySlots; outside that range a getter returns 0 and a setter does
// nothing.
std::int32_t GetPlayerInvItemNum(std::int64_t index, std::int64_t slot);
void SetPlayerInvItemNum(std::int64_t index, std::int64_t slot, std::int32_t value);
std::int32_t GetPlayerInvItemValue(std::int64_t index, std::int64_t slot);
void SetPlayerInvItemValue(std::int64_t index, std::int64_t slot, std::int32_t value);
void SetPlayerInvItemDur(std::int64_t index, std::int64_t slot, std::int32_t value);

std::int32_t GetPlayerArmorSlot(std::int64_t index);
void SetPlayerArmorSlot(std::int64_t index, std::int32_t value);
std::int32_t GetPlayerWeaponSlot(std::int64_t index);
void SetPlayerWeaponSlot(std::int64_t index, std::int32_t value);
std::int32_t GetPlayerHelmetSlot(std::int64_t index);
void SetPlayerHelmetSlot(std::int64_t index, std::int32_t value);
std::int32_t GetPlayerShieldSlot(std::int64_t index);
void SetPlayerShieldSlot(std::int64_t index, std::int32_t value);
std::int32_t GetPlayerBootsSlot(std::int64_t index);
void SetPlayerBootsSlot(std::int64_t index, std::int32_t value);
std::int32_t GetPlayerAmuletSlot(std::int64_t index);
void SetPlayerAmuletSlot(std::int64_t index, std::int32_t value);
std::int32_t GetPlayerFairySlot(std::int64_t index);
void SetPlayerFairySlot(std::int64_t index, std::int32_t value);

// Bank slots run from 1 to kBankSlots and behave like the inventory when out of range.
std::int32_t GetPlayerBankItemNum(std::int64_t index, std::int64_t slot);
void SetPlayerBankItemNum(std::int64_t index, std::int64_t slot, std::int32_t value);
std::int32_t GetPlayerBankItemValue(std::int64_t index, std::int64_t slot);
void SetPlayerBankItemValue(std::int64_t index, std::int64_t slot, std::int32_t value);
void SetPlayerBankItemDur(std::int64_t index, std::int64_t slot, std::int32_t value);
