#pragma once

// The process-wide tables the client mirrors from the server, the limits that size them and the shared state
// flags. Message handlers fill them, the frame loop, the drawing code and the windows read them; everything runs
// on the one window thread.

#include "core/player.h"
#include "core/records.h"

#include <cstdint>

#include <QString>

// --- Limits (from "maxinfo") --------------------------------------------------------------------------------------

extern QString GameTitle;
extern std::int32_t MaxPlayers;
extern std::int32_t MaxItems;
extern std::int32_t MaxNpcs;
extern std::int32_t MaxShops;
extern std::int32_t MaxSpells;
extern std::int32_t MaxMaps;
extern std::int32_t MaxMapItems;
extern std::int32_t MaxMapX;  // columns 0..MaxMapX
extern std::int32_t MaxMapY;  // rows 0..MaxMapY
extern std::int32_t MaxEmoticons;
extern std::int32_t MaxQuests;
extern std::int32_t MaxSkills;
extern QString WebSiteText;

// A set of limits as the server announced them, before anything is sized by them.
struct GameLimits {
  QString GameTitle;
  double MaxPlayers = 0;
  double MaxItems = 0;
  double MaxNpcs = 0;
  double MaxShops = 0;
  double MaxSpells = 0;
  double MaxMaps = 0;
  double MaxMapItems = 0;
  double MaxMapX = 0;
  double MaxMapY = 0;
  double MaxEmoticons = 0;
  double MaxQuests = 0;
  double MaxSkills = 0;
  QString WebSiteText;
};

// The highest value each limit may take. No real game comes near them; they keep a hostile or broken server from
// making the client allocate without bound. Map extents are bytes on the wire (positions 0..255).
namespace limitcaps {
constexpr std::int32_t kMaxPlayers = 5000;
constexpr std::int32_t kMaxItems = 50000;
constexpr std::int32_t kMaxNpcs = 50000;
constexpr std::int32_t kMaxShops = 5000;
constexpr std::int32_t kMaxSpells = 50000;
constexpr std::int32_t kMaxMaps = 20000;
constexpr std::int32_t kMaxMapItems = 10000;
constexpr std::int32_t kMaxMapExtent = 255;
constexpr std::int32_t kMaxEmoticons = 10000;
constexpr std::int32_t kMaxQuests = 10000;
constexpr std::int32_t kMaxSkills = 10000;
// Together the tables a set of limits implies may not need more than this (the map grids of every map and the
// spell slots of every player dominate).
constexpr std::int64_t kMaxTableBytes = std::int64_t{1} << 30;
}  // namespace limitcaps

// Whether the limits can size the tables: whole numbers; players, items, NPCs and maps from 1 to their caps;
// shops, spells, map items, quests and skills from 0 (a world without any: an empty table); emoticons from 0
// (index 0 always exists); map extents 0..255; and the tables together within the memory cap.
bool LimitsAreUsable(const GameLimits& limits);

// What makes limits unusable, in words for a terminal line ("MaxPlayers 0 is not a whole number from 1 to 5000");
// empty when they are usable.
QString LimitsProblem(const GameLimits& limits);

// The memory the limit-sized tables would take, in bytes (an estimate from the record sizes).
std::int64_t EstimatedTableBytes(const GameLimits& limits);

// Stores usable limits into the globals above (the caller has checked them).
void StoreLimits(const GameLimits& limits);

// --- Counts and indices -------------------------------------------------------------------------------------------

extern std::int32_t LocalPlayerIndex;
extern std::int32_t HighPlayerIndex;
extern Byte MaxClasses;
extern std::int32_t SpellAnimSlotCount;
extern std::int32_t ScreenTextLineCount;
extern std::int32_t WeatherDropCount;
extern std::int32_t SelectedInvSlot;

// --- Shared state -------------------------------------------------------------------------------------------------

extern bool IsInGame;
extern bool IsMapLoading;
extern bool MovementLocked;
extern Byte PhotoMode;
extern bool EditingMap;
extern bool EditingItems;
extern bool EditingNpcs;
extern bool EditingShops;
extern bool EditingSpells;
extern bool EditingEmoticons;
extern bool EditingArrows;
extern std::int32_t EditRecordNum;
extern std::int32_t DayNight;
extern std::int32_t WeatherKind;
extern std::int32_t WeatherIntensity;
// The quest whose window was opened last, and the numbers the server hands out when a mining or fishing attempt
// starts; the game's window sends the number back when its wait is over.
extern std::int32_t OpenQuestNum;
extern std::int32_t MiningToken;
extern std::int32_t FishingToken;

// The keys held for the own character's walking and attacking; the game window's key routing sets them, the
// frame loop reads them, and a "playerdata" for the own player lets go of the direction keys.
extern bool KeyUpHeld;
extern bool KeyDownHeld;
extern bool KeyLeftHeld;
extern bool KeyRightHeld;
extern bool ShiftHeld;
extern bool CtrlHeld;
// The chat input's text as of the last key press in the game window; Enter picks nothing up while it holds text.
extern QString ChatLine;

// --- Tables -------------------------------------------------------------------------------------------------------

extern Table<Player> Players;                  // 1..MaxPlayers
extern Table<Map> MapRecords;                  // 1..MaxMaps
extern Table<Item> Items;                      // 1..MaxItems
extern Table<Npc> Npcs;                        // 1..MaxNpcs
extern Table<Shop> Shops;                      // 1..MaxShops
extern Table<Spell> Spells;                    // 1..MaxSpells
extern Table<Emoticon> Emoticons;              // 0..MaxEmoticons
extern Table<Quest> Quests;                    // 1..MaxQuests
extern Table<std::int16_t> PlayerQuestStates;  // 1..MaxQuests
extern Table<Skill> Skills;                    // 1..MaxSkills
extern Table<PlayerSkill> PlayerSkills;        // 1..MaxSkills
extern Table<MapItem> MapItems;                // 1..MaxMapItems
extern Table<MapItem> IncomingMapItems;        // 1..MaxMapItems
extern Table<NpcInstance> MapNpcs;             // 1..15
extern Table<NpcInstance> IncomingMapNpcs;     // 1..15
extern Grid<Byte> DoorStates;                  // (0..MaxMapX, 0..MaxMapY)
extern Table<SpeechBubble> PlayerSpeechBubbles;  // 1..MaxPlayers
extern Table<ScreenTextLine> ScreenTextLeft;   // 1..ScreenTextLineCount
extern Table<ScreenTextLine> ScreenTextRight;  // 1..ScreenTextLineCount
extern Table<CharacterClass> Classes;          // 0..MaxClasses
extern Table<Arrow> Arrows;                    // 1..100
extern Table<TradePage> TradePages;            // 1..6
extern Table<WeatherDrop> RainDrops;           // 1..WeatherDropCount
extern Table<WeatherDrop> SnowDrops;           // 1..WeatherDropCount

// The NPCs of the spawn tiles, addressed by slot 1..25 and the spawn tile's own column and row.
class AttributeNpcTable {
 public:
  void recreate(std::int32_t maxX, std::int32_t maxY);
  bool contains(std::int64_t slot, std::int64_t x, std::int64_t y) const {
    return slots_.contains(slot) && slots_(slot).contains(x, y);
  }
  NpcInstance& operator()(std::int64_t slot, std::int64_t x, std::int64_t y) { return slots_(slot)(x, y); }
  const NpcInstance& operator()(std::int64_t slot, std::int64_t x, std::int64_t y) const {
    return slots_(slot)(x, y);
  }

 private:
  Table<Grid<NpcInstance>> slots_;
};

extern AttributeNpcTable AttributeNpcs;
extern AttributeNpcTable IncomingAttributeNpcs;

// Re-creates every limit-sized table, empty, from the limits just stored; the fixed tables, Classes and the
// weather drops are left as they are.
void RecreateTables();

// Whether a tile position lies inside the maps' grid, 0..MaxMapX x 0..MaxMapY.
inline bool IsOnMap(std::int64_t x, std::int64_t y) { return x >= 0 && x <= MaxMapX && y >= 0 && y <= MaxMapY; }

// Closes every door of the current map.
void ClearDoorStates();
