/*
 * Declares the fixed limits, the enumerations and the plain record structs that the map,
 * definition and view code share. Each struct is an aggregate with member initializers, so a
 * default-constructed record holds zeros, empty texts and the enumerator named in its initializer.
 * Map, Tile and every definition record get a defaulted equality over all members in declaration
 * order; the view-state structs at the end have none. Texts with a set width use FixedText and
 * free texts use QString. Table and Grid members are built with their bounds, from 1 up to the
 * limit that sizes them.
 */
#pragma once

// The shared records of the game: what the server sends and the client mirrors in its tables. Widths follow the
// wire and the map cache: 8-bit fields are unsigned, 16-bit and 32-bit ones signed.

#include "core/fixedtext.h"
#include "core/table.h"
#include "core/tileattributes.h"

#include <array>
#include <cstdint>

#include <QString>

using Byte = std::uint8_t;
// A value of the millisecond tick count; compared by difference (platform/tickcount.h), so it may wrap.
using Tick = std::uint32_t;

// --- Fixed limits -------------------------------------------------------------------------------------------------

constexpr int kInventorySlots = 24;
constexpr int kKnownSpellSlots = 20;
constexpr int kBankSlots = 50;
// Matches the seven item types IsWornItemType accepts.
constexpr int kEquipmentSlots = 7;
// Sizes Map::NpcNums (1..15); the map layout carries all 15 numbers after the tiles.
constexpr int kMapNpcSlots = 15;
constexpr int kSpawnTileNpcs = 25;
constexpr int kProjectileSlots = 100;
constexpr int kMaxArrows = 100;
// With kShopOffersPerPage, sizes Shop::Trades as 6 x 66 = 396 entries; at four numbers each, a
// shop layout carries 1584 numbers after its header.
constexpr int kShopPages = 6;
constexpr int kShopOffersPerPage = 66;
// Sizes Npc::Drops (1..10); the NPC layout carries three numbers per drop, so 30 numbers.
constexpr int kNpcDrops = 10;
constexpr int kCharacterSlots = 3;
constexpr int kTilesetCount = 11;  // tilesets 0..10
constexpr int kTilesetColumns = 14;

// --- Enumerations -------------------------------------------------------------------------------------------------

enum Direction : Byte { DIR_UP = 0, DIR_DOWN = 1, DIR_LEFT = 2, DIR_RIGHT = 3 };

enum MovingState : Byte { MOVING_STANDING = 0, MOVING_WALKING = 1, MOVING_RUNNING = 2 };

enum AccessLevel : Byte {
  ADMIN_PLAYER = 0,
  ADMIN_MONITOR = 1,
  ADMIN_MAPPER = 2,
  ADMIN_DEVELOPER = 3,
  ADMIN_ADMINISTRATOR = 4,
  ADMIN_OWNER = 5,
};

// TileType, the tile attribute codes, and their table: core/tileattributes.h.

enum ItemType : Byte {
  ITEM_TYPE_NONE = 0,
  ITEM_TYPE_WEAPON = 1,
  ITEM_TYPE_ARMOR = 2,
  ITEM_TYPE_HELMET = 3,
  ITEM_TYPE_SHIELD = 4,
  ITEM_TYPE_POTIONADDHP = 5,
  ITEM_TYPE_POTIONADDMP = 6,
  ITEM_TYPE_POTIONADDSP = 7,
  ITEM_TYPE_POTIONSUBHP = 8,
  ITEM_TYPE_POTIONSUBMP = 9,
  ITEM_TYPE_POTIONSUBSP = 10,
  ITEM_TYPE_KEY = 11,
  ITEM_TYPE_CURRENCY = 12,
  ITEM_TYPE_SPELL = 13,
  ITEM_TYPE_BOTAS = 14,
  ITEM_TYPE_AMULETO = 15,
  ITEM_TYPE_HADA = 16,
};

// Whether an item of this type is worn in one of the seven equipment slots.
constexpr bool IsWornItemType(int type) {
  // Types 1..4 (weapon to shield) and 14..16 give seven worn types. Type 0, types 5..13 (potions,
  // key, currency, spell) and anything above 16 return false; for example 12 is false and 15 is
  // true.
  return (type >= ITEM_TYPE_WEAPON && type <= ITEM_TYPE_SHIELD) || (type >= ITEM_TYPE_BOTAS && type <= ITEM_TYPE_HADA);
}

enum NpcBehavior : Byte {
  NPC_BEHAVIOR_ATTACKONSIGHT = 0,
  NPC_BEHAVIOR_ATTACKWHENATTACKED = 1,
  NPC_BEHAVIOR_FRIENDLY = 2,
  NPC_BEHAVIOR_SHOPKEEPER = 3,
  NPC_BEHAVIOR_GUARD = 4,
};

// Stored in the 32-bit Npc::SpawnTime, so this enum is 32-bit rather than Byte.
enum NpcSpawnTime : std::int32_t { NPC_SPAWN_ALWAYS = 0, NPC_SPAWN_DAY = 1, NPC_SPAWN_NIGHT = 2 };

enum SpellType : std::int32_t {
  SPELL_TYPE_ADDHP = 0,
  SPELL_TYPE_ADDMP = 1,
  SPELL_TYPE_ADDSP = 2,
  SPELL_TYPE_SUBHP = 3,
  SPELL_TYPE_SUBMP = 4,
  SPELL_TYPE_SUBSP = 5,
  SPELL_TYPE_GIVEITEM = 6,
  SPELL_TYPE_SCRIPTED = 7,
};

enum WeatherType : std::int32_t { WEATHER_NONE = 0, WEATHER_RAINING = 1, WEATHER_SNOWING = 2, WEATHER_THUNDER = 3 };

enum MapMoral : Byte { MAP_MORAL_NONE = 0, MAP_MORAL_SAFE = 1, MAP_MORAL_NO_PENALTY = 2 };

// --- Map ----------------------------------------------------------------------------------------------------------

struct Tile {
  // A tile's 26 wire fields in member order: the nine layer numbers, Type, three params, three
  // texts, Light and the nine set bytes.
  std::int32_t Ground = 0;
  std::int32_t Mask = 0;
  std::int32_t Anim = 0;
  std::int32_t Mask2 = 0;
  std::int32_t M2Anim = 0;
  std::int32_t Fringe = 0;
  std::int32_t FAnim = 0;
  std::int32_t Fringe2 = 0;
  std::int32_t F2Anim = 0;
  // Held as a raw Byte rather than TileType, so a value outside the named codes is kept as it
  // arrived.
  Byte Type = TILE_TYPE_WALKABLE;
  std::int32_t Param1 = 0;
  std::int32_t Param2 = 0;
  std::int32_t Param3 = 0;
  QString Text1;
  QString Text2;
  QString Text3;
  std::int32_t Light = 0;
  Byte GroundSet = 0;
  Byte MaskSet = 0;
  Byte AnimSet = 0;
  Byte Mask2Set = 0;
  Byte M2AnimSet = 0;
  Byte FringeSet = 0;
  Byte FAnimSet = 0;
  Byte Fringe2Set = 0;
  Byte F2AnimSet = 0;

  friend bool operator==(const Tile&, const Tile&) = default;
};

struct Map {
  FixedText<40> Name;
  std::int32_t Revision = 0;
  Byte Moral = MAP_MORAL_NONE;
  std::int32_t Up = 0;
  std::int32_t Down = 0;
  std::int32_t Left = 0;
  std::int32_t Right = 0;
  QString MusicFile;
  std::int32_t BootMap = 0;
  Byte BootX = 0;
  Byte BootY = 0;
  // Not carried by the map layout, so a map read from a message keeps the staging copy's Spare.
  std::int32_t Spare = 0;
  Byte Indoors = 0;
  // Default-constructed and never resized by the map reader, so it must already have its extents
  // before a map message is read into it.
  Grid<Tile> Tiles;  // (0..MaxMapX, 0..MaxMapY)
  Table<std::int32_t> NpcNums{1, kMapNpcSlots};

  friend bool operator==(const Map&, const Map&) = default;
};

// --- Definitions --------------------------------------------------------------------------------------------------

struct Item {
  FixedText<20> Name;
  // The item layout sends this untrimmed, always 150 characters, unlike the trimmed Name.
  FixedText<150> Desc;
  std::int32_t Pic = 0;
  Byte Type = ITEM_TYPE_NONE;
  std::int32_t Param1 = 0;
  std::int32_t Param2 = 0;
  std::int32_t Param3 = 0;
  std::int32_t StrReq = 0;
  std::int32_t DefReq = 0;
  std::int32_t SpeedReq = 0;
  std::int32_t ClassReq = 0;
  Byte AccessReq = 0;
  std::int32_t AddHP = 0;
  std::int32_t AddMP = 0;
  std::int32_t AddSP = 0;
  std::int32_t AddStr = 0;
  std::int32_t AddDef = 0;
  std::int32_t AddMagi = 0;
  std::int32_t AddSpeed = 0;
  std::int32_t AddEXP = 0;
  std::int32_t AttackSpeed = 0;
  std::int32_t ShopPrice = 0;
  // The three Extra fields travel as 16-bit values, unlike the 32-bit fields around them.
  std::int16_t Extra1 = 0;
  std::int16_t Extra2 = 0;
  std::int16_t Extra3 = 0;

  friend bool operator==(const Item&, const Item&) = default;
};

struct ItemSlot {
  std::int32_t Num = 0;
  std::int32_t Value = 0;
  std::int32_t Dur = 0;

  friend bool operator==(const ItemSlot&, const ItemSlot&) = default;
};

struct NpcDrop {
  // Member order differs from wire order: the NPC layout sends chance, item, amount for each drop.
  std::int32_t ItemNum = 0;
  std::int32_t ItemValue = 0;
  std::int32_t Chance = 0;

  friend bool operator==(const NpcDrop&, const NpcDrop&) = default;
};

struct Npc {
  FixedText<20> Name;
  FixedText<100> AttackSay;
  std::int32_t Sprite = 0;
  std::int32_t SpawnSecs = 0;
  Byte Behavior = NPC_BEHAVIOR_ATTACKONSIGHT;
  Byte Range = 0;
  std::int32_t Str = 0;
  std::int32_t Def = 0;
  std::int32_t Speed = 0;
  std::int32_t Magi = 0;
  std::int32_t Big = 0;
  std::int32_t StartHP = 0;
  std::int32_t ExpGive = 0;
  std::int32_t SpawnTime = NPC_SPAWN_ALWAYS;
  Table<NpcDrop> Drops{1, kNpcDrops};
  // 16-bit on the wire, while SkillExp after it is 32-bit.
  std::int16_t SkillNum = 0;
  std::int32_t SkillExp = 0;

  friend bool operator==(const Npc&, const Npc&) = default;
};

struct NpcInstance {
  std::int32_t Num = 0;
  std::int32_t HP = 0;
  std::int32_t MaxHP = 0;
  Byte X = 0;
  Byte Y = 0;
  Byte Dir = DIR_UP;
  std::int16_t XOffset = 0;
  std::int16_t YOffset = 0;
  Byte Moving = MOVING_STANDING;
  Byte Attacking = 0;
  // Compared with the current tick by difference, so it stays valid when the 32-bit count wraps.
  Tick AttackTick = 0;

  friend bool operator==(const NpcInstance&, const NpcInstance&) = default;
};

struct MapItem {
  std::int32_t Num = 0;
  std::int32_t Value = 0;
  std::int32_t Dur = 0;
  Byte X = 0;
  Byte Y = 0;

  friend bool operator==(const MapItem&, const MapItem&) = default;
};

struct ShopTrade {
  std::int32_t ItemGive = 0;
  std::int32_t ItemGiveValue = 0;
  // The wire carries four numbers per entry. TradeOffer holds the same four in a different order,
  // so copying between the two must go by name, not position.
  std::int32_t ItemGet = 0;
  std::int32_t ItemGetValue = 0;

  friend bool operator==(const ShopTrade&, const ShopTrade&) = default;
};

struct Shop {
  FixedText<20> Name;
  FixedText<100> JoinSay;
  FixedText<100> LeaveSay;
  Byte FixesItems = 0;
  // Indexed (page, entry) from (1, 1) to (6, 66).
  Grid<ShopTrade> Trades{1, kShopPages, 1, kShopOffersPerPage};  // (page, entry)

  friend bool operator==(const Shop&, const Shop&) = default;
};

struct TradeOffer {
  // Field order differs from ShopTrade (ItemGive, ItemGiveValue, ItemGet, ItemGetValue).
  std::int32_t GetItem = 0;
  std::int32_t GiveItem = 0;
  std::int32_t GetValue = 0;
  std::int32_t GiveValue = 0;

  friend bool operator==(const TradeOffer&, const TradeOffer&) = default;
};

struct TradePage {
  Table<TradeOffer> Offers{1, kShopOffersPerPage};
  std::int32_t Selected = 0;
  std::int32_t SelectedOffer = 0;

  friend bool operator==(const TradePage&, const TradePage&) = default;
};

struct Spell {
  FixedText<20> Name;
  std::int32_t ClassReq = 0;
  std::int32_t LevelReq = 0;
  // The spell layout sends Cost before SoundNum, the reverse of member order.
  std::int32_t SoundNum = 0;
  std::int32_t Cost = 0;
  std::int32_t Type = SPELL_TYPE_ADDHP;
  std::int32_t Param1 = 0;
  std::int32_t Param2 = 0;
  std::int32_t Param3 = 0;
  // Unsigned 8-bit, so a range above 255 cannot be stored.
  Byte Range = 0;
  std::int32_t SpellAnim = 0;
  std::int32_t SpellTime = 0;
  std::int32_t SpellDone = 0;
  std::int32_t Area = 0;

  friend bool operator==(const Spell&, const Spell&) = default;
};

// Carries no record number; a class table's classes arrive in order. The NewCharacter layout omits
// StartMap, StartX and StartY.
struct CharacterClass {
  FixedText<20> Name;
  FixedText<120> Desc;
  std::int32_t MaleSprite = 0;
  std::int32_t FemaleSprite = 0;
  std::int32_t Locked = 0;
  std::int32_t Str = 0;
  std::int32_t Def = 0;
  std::int32_t Speed = 0;
  std::int32_t Magi = 0;
  std::int32_t Luck = 0;
  std::int32_t StartMap = 0;
  // Sent as 8-bit values in the Full class layout.
  Byte StartX = 0;
  Byte StartY = 0;
  std::int32_t HP = 0;
  std::int32_t MP = 0;
  std::int32_t SP = 0;

  friend bool operator==(const CharacterClass&, const CharacterClass&) = default;
};

struct Emoticon {
  std::int32_t Pic = 0;
  // A free QString, not FixedText: the layout trims it when sending but stores it as received.
  QString Command;

  friend bool operator==(const Emoticon&, const Emoticon&) = default;
};

struct Arrow {
  // Trimmed when sent and stored as received, like Emoticon::Command.
  QString Name;
  std::int32_t Pic = 0;
  Byte Range = 0;

  friend bool operator==(const Arrow&, const Arrow&) = default;
};

struct Quest {
  QString Name;
  QString Desc;
  std::int32_t ItemReq = 0;
  std::int32_t RewardItem = 0;
  std::int32_t RewardAmount = 0;
  // The quest layout sends points before ItemReq, the reverse of member order.
  std::int32_t PointsReq = 0;
  // Indexed 1..4; each text is trimmed when a quest message is read, while Name and Desc are kept
  // as sent.
  Table<QString> StateText{1, 4};  // first opening, seen, completion, already done

  friend bool operator==(const Quest&, const Quest&) = default;
};

struct Skill {
  // Incoming name and description are cut or padded to 25 and 100 characters.
  FixedText<25> Name;
  FixedText<100> Desc;
  std::int32_t ExpRange = 0;
  std::int32_t MaxLevel = 0;

  friend bool operator==(const Skill&, const Skill&) = default;
};

struct PlayerSkill {
  std::int32_t Level = 0;
  std::int32_t Exp = 0;

  friend bool operator==(const PlayerSkill&, const PlayerSkill&) = default;
};

// --- View state ---------------------------------------------------------------------------------------------------

struct SpeechBubble {
  // The member below shares its name with the Tick alias, so its type is written ::Tick to name
  // the global alias.
  QString Text;
  ::Tick Tick = 0;
};

struct ScreenTextLine {
  QString Text;
  Byte Active = 0;
  Byte Color = 0;
  ::Tick Tick = 0;
  Byte Shown = 0;
  std::int32_t YOffset = 0;
};

struct WeatherDrop {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  bool Active = false;
  Byte Speed = 0;
};
