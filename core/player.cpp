/*
 * Implements the per-character accessors over the Players table. Each one first resolves the index
 * through Find, and the slot accessors also check the slot against the inventory or bank table.
 * Generic helpers take member pointers, so each public accessor is a one-line call. Byte fields
 * accept only 0..255, HP, MP and SP are capped at the stored maximum, and the other setters store
 * what they are given.
 */
#include "core/player.h"

#include "core/tables.h"

#include <algorithm>

namespace {

// The record of a valid index, or nothing.
Player* Find(std::int64_t index) { return Players.contains(index) ? &Players(index) : nullptr; }

// The inventory and the bank are one kind of table, read and written by one pair of routines: a field of a slot
// of the player's `table` (Inv or Bank), 0 (or nothing written) for an index or a slot outside its table.
std::int32_t GetSlot(std::int64_t index, Table<ItemSlot> Player::*table, std::int64_t slot,
                     std::int32_t ItemSlot::*field) {
  const Player* p = Find(index);
  // The slot is checked against the chosen table's own range (Inv from 1 to kInventorySlots, Bank
  // from 1 to kBankSlots), so slot 0 reads as 0 and writes nothing.
  return p != nullptr && (p->*table).contains(slot) ? (p->*table)(slot).*field : 0;
}

void SetSlot(std::int64_t index, Table<ItemSlot> Player::*table, std::int64_t slot, std::int32_t ItemSlot::*field,
             std::int32_t value) {
  Player* p = Find(index);
  if (p != nullptr && (p->*table).contains(slot)) {
    (p->*table)(slot).*field = value;
  }
}

bool IsByte(std::int64_t value) { return value >= 0 && value <= 255; }

// A missing record gives a value-initialized T, which is 0 for the numeric and Byte fields read
// through it.
template <typename T>
T Get(std::int64_t index, T Player::*field) {
  const Player* p = Find(index);
  return p != nullptr ? p->*field : T{};
}

// The cast lets one template serve fields whose type differs from the argument, such as an int64
// into a Byte or a QString into the fixed-width Name.
template <typename T, typename V>
void Set(std::int64_t index, T Player::*field, V value) {
  if (Player* p = Find(index)) {
    p->*field = static_cast<T>(value);
  }
}

// A value outside 0..255, such as -1 or 256, leaves the field untouched rather than being cast, so
// SetPlayerX(i, 300) keeps the old X.
void SetByte(std::int64_t index, Byte Player::*field, std::int64_t value) {
  if (IsByte(value)) {
    Set(index, field, value);
  }
}

// Stores a value of HP, MP or SP, never above the matching maximum.
void SetCapped(std::int64_t index, std::int32_t Player::*field, std::int32_t Player::*maximum, std::int32_t value) {
  // The maximum must already be in place. std::min(80, 50) stores 50 when MaxHP is 50, but with
  // MaxHP still 0, as ClearPlayer leaves it, any positive value stores 0. Values below the
  // maximum, negatives included, go in unchanged.
  if (Player* p = Find(index)) {
    p->*field = std::min(value, p->*maximum);
  }
}

void MarkScreenTextExpired(Table<ScreenTextLine>& lines) {
  for (std::int64_t k = 1; k <= ScreenTextLineCount; ++k) {
    if (lines.contains(k)) {
      lines(k).Active = 1;
      lines(k).Tick = static_cast<Tick>(k);
    }
  }
}

}  // namespace

void ClearPlayer(std::int64_t index) {
  if (Player* p = Find(index)) {
    p->Name = QString();
    p->Guild.clear();
    p->GuildAccess = 0;
    p->ClassNum = 0;
    p->Sprite = 0;
    p->Access = 0;
    p->PK = 0;
    p->HP = 0;
    p->MP = 0;
    p->SP = 0;
    // Every inventory and bank slot goes back to a default ItemSlot, across each table's whole
    // range.
    for (ItemSlot& slot : p->Inv) {
      slot = ItemSlot{};
    }
    for (ItemSlot& slot : p->Bank) {
      slot = ItemSlot{};
    }
    p->ArmorSlot = p->WeaponSlot = p->HelmetSlot = p->ShieldSlot = 0;
    p->BootsSlot = p->AmuletSlot = p->FairySlot = 0;
    p->MapNum = 0;
    p->X = p->Y = p->Dir = 0;
    p->MaxHP = p->MaxMP = p->MaxSP = 0;
    p->XOffset = p->YOffset = 0;
    p->Moving = p->Attacking = 0;
    p->AttackTick = p->PickUpTick = 0;
    p->JustCast = 0;
    // -1, the value a new Player starts with, not 0.
    p->EmoticonNum = -1;
    p->EmoticonTick = 0;
    p->EmoticonFrame = 0;
    // Each spell-animation slot is reset, but KnownSpells, WornItems and Projectiles keep their
    // contents.
    for (SpellAnimSlot& slot : p->SpellAnimSlots) {
      slot = SpellAnimSlot{};
    }
    p->AnimSpell = 0;
  }
  // These shared resets run even when the index has no record, since they sit outside the Find
  // check.
  MarkScreenTextExpired(ScreenTextLeft);
  MarkScreenTextExpired(ScreenTextRight);
  // The inventory selection goes back to slot 1, the first index of Inv.
  SelectedInvSlot = 1;
}

// An index outside Players, or a name of only blanks, gives an empty string, so either case counts
// as not online.
bool IsPlayerOnline(std::int64_t index) { return !GetPlayerName(index).isEmpty(); }

QString GetPlayerName(std::int64_t index) {
  const Player* p = Find(index);
  // Trimmed so the blanks that pad the fixed-width Name are not returned. Guild is trimmed the
  // same way, though it is a plain QString.
  return p != nullptr ? p->Name.trimmed() : QString();
}
void SetPlayerName(std::int64_t index, const QString& name) { Set(index, &Player::Name, name); }

QString GetPlayerGuild(std::int64_t index) {
  const Player* p = Find(index);
  return p != nullptr ? p->Guild.trimmed() : QString();
}
void SetPlayerGuild(std::int64_t index, const QString& guild) { Set(index, &Player::Guild, guild); }

Byte GetPlayerGuildAccess(std::int64_t index) { return Get(index, &Player::GuildAccess); }
// Access, guild access and PK are Byte fields. Their setters take int64 so that out-of-range
// values reach SetByte's check instead of wrapping in the argument.
void SetPlayerGuildAccess(std::int64_t index, std::int64_t value) { SetByte(index, &Player::GuildAccess, value); }
std::int32_t GetPlayerClass(std::int64_t index) { return Get(index, &Player::ClassNum); }
void SetPlayerClass(std::int64_t index, std::int32_t value) { Set(index, &Player::ClassNum, value); }
std::int32_t GetPlayerSprite(std::int64_t index) { return Get(index, &Player::Sprite); }
void SetPlayerSprite(std::int64_t index, std::int32_t value) { Set(index, &Player::Sprite, value); }
Byte GetPlayerAccess(std::int64_t index) { return Get(index, &Player::Access); }
void SetPlayerAccess(std::int64_t index, std::int64_t value) { SetByte(index, &Player::Access, value); }
Byte GetPlayerPK(std::int64_t index) { return Get(index, &Player::PK); }
void SetPlayerPK(std::int64_t index, std::int64_t value) { SetByte(index, &Player::PK, value); }

std::int32_t GetPlayerHP(std::int64_t index) { return Get(index, &Player::HP); }
// SetPlayerHP, SetPlayerMP and SetPlayerSP clamp through SetCapped: with MaxMP 20, SetPlayerMP(i,
// 25) stores 20.
void SetPlayerHP(std::int64_t index, std::int32_t value) { SetCapped(index, &Player::HP, &Player::MaxHP, value); }
std::int32_t GetPlayerMP(std::int64_t index) { return Get(index, &Player::MP); }
void SetPlayerMP(std::int64_t index, std::int32_t value) { SetCapped(index, &Player::MP, &Player::MaxMP, value); }
std::int32_t GetPlayerSP(std::int64_t index) { return Get(index, &Player::SP); }
void SetPlayerSP(std::int64_t index, std::int32_t value) { SetCapped(index, &Player::SP, &Player::MaxSP, value); }
// The maximums and Points have only getters here; they change through the record itself.
std::int32_t GetPlayerMaxHP(std::int64_t index) { return Get(index, &Player::MaxHP); }
std::int32_t GetPlayerMaxMP(std::int64_t index) { return Get(index, &Player::MaxMP); }
std::int32_t GetPlayerMaxSP(std::int64_t index) { return Get(index, &Player::MaxSP); }
std::int32_t GetPlayerPoints(std::int64_t index) { return Get(index, &Player::Points); }

std::int32_t GetPlayerMap(std::int64_t index) { return Get(index, &Player::MapNum); }
void SetPlayerMap(std::int64_t index, std::int32_t value) { Set(index, &Player::MapNum, value); }
// X, Y and Dir use SetByte, so a coordinate such as 256 is refused, not stored.
Byte GetPlayerX(std::int64_t index) { return Get(index, &Player::X); }
void SetPlayerX(std::int64_t index, std::int64_t value) { SetByte(index, &Player::X, value); }
Byte GetPlayerY(std::int64_t index) { return Get(index, &Player::Y); }
void SetPlayerY(std::int64_t index, std::int64_t value) { SetByte(index, &Player::Y, value); }
Byte GetPlayerDir(std::int64_t index) { return Get(index, &Player::Dir); }
void SetPlayerDir(std::int64_t index, std::int64_t value) { SetByte(index, &Player::Dir, value); }

// Inventory accessors check the slot against Inv, so GetPlayerInvItemNum(i, 0) is 0.
std::int32_t GetPlayerInvItemNum(std::int64_t index, std::int64_t slot) {
  return GetSlot(index, &Player::Inv, slot, &ItemSlot::Num);
}
void SetPlayerInvItemNum(std::int64_t index, std::int64_t slot, std::int32_t value) {
  SetSlot(index, &Player::Inv, slot, &ItemSlot::Num, value);
}
std::int32_t GetPlayerInvItemValue(std::int64_t index, std::int64_t slot) {
  return GetSlot(index, &Player::Inv, slot, &ItemSlot::Value);
}
void SetPlayerInvItemValue(std::int64_t index, std::int64_t slot, std::int32_t value) {
  SetSlot(index, &Player::Inv, slot, &ItemSlot::Value, value);
}
void SetPlayerInvItemDur(std::int64_t index, std::int64_t slot, std::int32_t value) {
  SetSlot(index, &Player::Inv, slot, &ItemSlot::Dur, value);
}

// Equipment slots are plain int32 fields written as given; only the index is checked.
std::int32_t GetPlayerArmorSlot(std::int64_t index) { return Get(index, &Player::ArmorSlot); }
void SetPlayerArmorSlot(std::int64_t index, std::int32_t value) { Set(index, &Player::ArmorSlot, value); }
std::int32_t GetPlayerWeaponSlot(std::int64_t index) { return Get(index, &Player::WeaponSlot); }
void SetPlayerWeaponSlot(std::int64_t index, std::int32_t value) { Set(index, &Player::WeaponSlot, value); }
std::int32_t GetPlayerHelmetSlot(std::int64_t index) { return Get(index, &Player::HelmetSlot); }
void SetPlayerHelmetSlot(std::int64_t index, std::int32_t value) { Set(index, &Player::HelmetSlot, value); }
std::int32_t GetPlayerShieldSlot(std::int64_t index) { return Get(index, &Player::ShieldSlot); }
void SetPlayerShieldSlot(std::int64_t index, std::int32_t value) { Set(index, &Player::ShieldSlot, value); }
std::int32_t GetPlayerBootsSlot(std::int64_t index) { return Get(index, &Player::BootsSlot); }
void SetPlayerBootsSlot(std::int64_t index, std::int32_t value) { Set(index, &Player::BootsSlot, value); }
std::int32_t GetPlayerAmuletSlot(std::int64_t index) { return Get(index, &Player::AmuletSlot); }
void SetPlayerAmuletSlot(std::int64_t index, std::int32_t value) { Set(index, &Player::AmuletSlot, value); }
std::int32_t GetPlayerFairySlot(std::int64_t index) { return Get(index, &Player::FairySlot); }
void SetPlayerFairySlot(std::int64_t index, std::int32_t value) { Set(index, &Player::FairySlot, value); }

// The same routines as the inventory, run on the Bank table, so a bank slot is checked against
// 1..kBankSlots.
std::int32_t GetPlayerBankItemNum(std::int64_t index, std::int64_t slot) {
  return GetSlot(index, &Player::Bank, slot, &ItemSlot::Num);
}
void SetPlayerBankItemNum(std::int64_t index, std::int64_t slot, std::int32_t value) {
  SetSlot(index, &Player::Bank, slot, &ItemSlot::Num, value);
}
std::int32_t GetPlayerBankItemValue(std::int64_t index, std::int64_t slot) {
  return GetSlot(index, &Player::Bank, slot, &ItemSlot::Value);
}
void SetPlayerBankItemValue(std::int64_t index, std::int64_t slot, std::int32_t value) {
  SetSlot(index, &Player::Bank, slot, &ItemSlot::Value, value);
}
void SetPlayerBankItemDur(std::int64_t index, std::int64_t slot, std::int32_t value) {
  SetSlot(index, &Player::Bank, slot, &ItemSlot::Dur, value);
}
