/*
 * Holds the client's process-wide globals and turns a server's announced limits into sized tables.
 * LimitsProblem checks each limit's range and then the estimated memory. StoreLimits copies
 * checked limits into the globals, and RecreateTables reads those globals to size every
 * limit-dependent table, so the calls must come in that order. Tables declared here without a size
 * stay empty until RecreateTables; the fixed ones are sized at static initialisation.
 */
#include "core/tables.h"

#include <cmath>

QString GameTitle;
std::int32_t MaxPlayers = 0;
std::int32_t MaxItems = 0;
std::int32_t MaxNpcs = 0;
std::int32_t MaxShops = 0;
std::int32_t MaxSpells = 0;
std::int32_t MaxMaps = 0;
std::int32_t MaxMapItems = 0;
std::int32_t MaxMapX = 0;
std::int32_t MaxMapY = 0;
std::int32_t MaxEmoticons = 0;
std::int32_t MaxQuests = 0;
std::int32_t MaxSkills = 0;
QString WebSiteText;

std::int32_t LocalPlayerIndex = 0;
std::int32_t HighPlayerIndex = 0;
Byte MaxClasses = 0;
std::int32_t SpellAnimSlotCount = 0;
std::int32_t ScreenTextLineCount = 0;
std::int32_t WeatherDropCount = 0;
std::int32_t SelectedInvSlot = 0;

bool IsInGame = false;
bool IsMapLoading = false;
bool MovementLocked = false;
Byte PhotoMode = 0;
bool EditingMap = false;
bool EditingItems = false;
bool EditingNpcs = false;
bool EditingShops = false;
bool EditingSpells = false;
bool EditingEmoticons = false;
bool EditingArrows = false;
std::int32_t EditRecordNum = 0;
std::int32_t DayNight = 0;
std::int32_t WeatherKind = WEATHER_NONE;
std::int32_t WeatherIntensity = 0;
std::int32_t OpenQuestNum = 0;
std::int32_t MiningToken = 0;
std::int32_t FishingToken = 0;

bool KeyUpHeld = false;
bool KeyDownHeld = false;
bool KeyLeftHeld = false;
bool KeyRightHeld = false;
bool ShiftHeld = false;
bool CtrlHeld = false;
QString ChatLine;

Table<Player> Players;
Table<Map> MapRecords;
Table<Item> Items;
Table<Npc> Npcs;
Table<Shop> Shops;
Table<Spell> Spells;
Table<Emoticon> Emoticons;
Table<Quest> Quests;
Table<std::int16_t> PlayerQuestStates;
Table<Skill> Skills;
Table<PlayerSkill> PlayerSkills;
Table<MapItem> MapItems;
Table<MapItem> IncomingMapItems;
// Sized once from kMapNpcSlots at start; RecreateTables does not touch it.
Table<NpcInstance> MapNpcs{1, kMapNpcSlots};
Table<NpcInstance> IncomingMapNpcs{1, kMapNpcSlots};
Grid<Byte> DoorStates;
Table<SpeechBubble> PlayerSpeechBubbles;
Table<ScreenTextLine> ScreenTextLeft;
Table<ScreenTextLine> ScreenTextRight;
Table<CharacterClass> Classes;
Table<Arrow> Arrows{1, kMaxArrows};
Table<TradePage> TradePages{1, kShopPages};
Table<WeatherDrop> RainDrops;
Table<WeatherDrop> SnowDrops;
AttributeNpcTable AttributeNpcs;
AttributeNpcTable IncomingAttributeNpcs;

namespace {

// Rejects NaN and the infinities too, since every NaN comparison is false and floor of infinity
// equals infinity.
bool IsWhole(double v) { return std::isfinite(v) && std::floor(v) == v; }

bool InRange(double v, double low, double high) { return IsWhole(v) && v >= low && v <= high; }

// Heap bytes of a text of n characters besides the QString itself.
constexpr std::int64_t TextBytes(std::int64_t n) { return 2 * n + 32; }

}  // namespace

std::int64_t EstimatedTableBytes(const GameLimits& l) {
  const auto count = [](double v) { return static_cast<std::int64_t>(v); };
  // Both extents count index 0: MaxMapX 30 and MaxMapY 30 give 31 x 31 = 961 tiles, while the
  // spell slots follow RecreateTables' MaxMapX x MaxMapY, 900.
  const std::int64_t tiles = (count(l.MaxMapX) + 1) * (count(l.MaxMapY) + 1);
  const std::int64_t spellSlots = count(l.MaxMapX) * count(l.MaxMapY);

  const std::int64_t player = sizeof(Player) + TextBytes(20) + kInventorySlots * sizeof(ItemSlot) +
                              kKnownSpellSlots * 4 + kBankSlots * sizeof(ItemSlot) + kEquipmentSlots * 4 +
                              kProjectileSlots * sizeof(Projectile) + spellSlots * sizeof(SpellAnimSlot) +
                              sizeof(SpeechBubble);
  const std::int64_t map = sizeof(Map) + TextBytes(40) + kMapNpcSlots * 4 + tiles * sizeof(Tile);
  const std::int64_t item = sizeof(Item) + TextBytes(20) + TextBytes(150);
  const std::int64_t npc = sizeof(Npc) + TextBytes(20) + TextBytes(100) + kNpcDrops * sizeof(NpcDrop);
  const std::int64_t shop =
      sizeof(Shop) + TextBytes(20) + 2 * TextBytes(100) + kShopPages * kShopOffersPerPage * sizeof(ShopTrade);
  const std::int64_t skill = sizeof(Skill) + TextBytes(25) + TextBytes(100) + sizeof(PlayerSkill);

  // Emoticons add one for index 0. Map items and spawn-tile NPCs are doubled for their Incoming
  // copies. Quests add 2 bytes for each int16 quest state, and the final tiles term is DoorStates,
  // one byte per tile.
  return count(l.MaxPlayers) * player + count(l.MaxMaps) * map + count(l.MaxItems) * item +
         count(l.MaxNpcs) * npc + count(l.MaxShops) * shop + count(l.MaxSpells) * (sizeof(Spell) + TextBytes(20)) +
         (count(l.MaxEmoticons) + 1) * sizeof(Emoticon) + count(l.MaxQuests) * (sizeof(Quest) + 2) +
         count(l.MaxSkills) * skill + 2 * count(l.MaxMapItems) * sizeof(MapItem) +
         2 * kSpawnTileNpcs * tiles * sizeof(NpcInstance) + tiles;
}

// The first limit that fails, in table order, is reported; the memory estimate runs only once all
// are in range, so its integer casts see whole, capped values.
QString LimitsProblem(const GameLimits& l) {
  using namespace limitcaps;
  // The own character and the map it stands on need a player and a map; items and NPCs are kept at one at least
  // as well. Shops, spells, map items, quests and skills are a world's own choice: none is an empty table.
  const struct {
    const char* name;
    double value;
    double low;
    double high;
  } limits[] = {
      {"MaxPlayers", l.MaxPlayers, 1, kMaxPlayers},  {"MaxItems", l.MaxItems, 1, kMaxItems},
      {"MaxNpcs", l.MaxNpcs, 1, kMaxNpcs},           {"MaxShops", l.MaxShops, 0, kMaxShops},
      {"MaxSpells", l.MaxSpells, 0, kMaxSpells},     {"MaxMaps", l.MaxMaps, 1, kMaxMaps},
      {"MaxMapItems", l.MaxMapItems, 0, kMaxMapItems}, {"MaxMapX", l.MaxMapX, 0, kMaxMapExtent},
      {"MaxMapY", l.MaxMapY, 0, kMaxMapExtent},      {"MaxEmoticons", l.MaxEmoticons, 0, kMaxEmoticons},
      {"MaxQuests", l.MaxQuests, 0, kMaxQuests},     {"MaxSkills", l.MaxSkills, 0, kMaxSkills},
  };
  for (const auto& limit : limits) {
    if (!InRange(limit.value, limit.low, limit.high)) {
      // 17 significant digits shows a value such as 1.5 or 5000.25 exactly instead of rounding it
      // to look whole.
      return QStringLiteral("%1 %2 is not a whole number from %3 to %4")
          .arg(QLatin1StringView(limit.name), QString::number(limit.value, 'g', 17))
          .arg(limit.low)
          .arg(limit.high);
    }
  }
  const std::int64_t bytes = EstimatedTableBytes(l);
  if (bytes > kMaxTableBytes) {
    // The shift rounds down to whole MB, so a total just over 1 GB reads as 1024 MB against 1024.
    return QStringLiteral("the tables would take %1 MB, more than the %2 MB the client allows")
        .arg(bytes >> 20)
        .arg(kMaxTableBytes >> 20);
  }
  return QString();
}

bool LimitsAreUsable(const GameLimits& l) { return LimitsProblem(l).isEmpty(); }

void StoreLimits(const GameLimits& l) {
  // Assumes limits that LimitsProblem has passed: each is then whole and within int32, so the cast
  // is exact.
  const auto whole = [](double v) { return static_cast<std::int32_t>(v); };
  GameTitle = l.GameTitle;
  MaxPlayers = whole(l.MaxPlayers);
  MaxItems = whole(l.MaxItems);
  MaxNpcs = whole(l.MaxNpcs);
  MaxShops = whole(l.MaxShops);
  MaxSpells = whole(l.MaxSpells);
  MaxMaps = whole(l.MaxMaps);
  MaxMapItems = whole(l.MaxMapItems);
  MaxMapX = whole(l.MaxMapX);
  MaxMapY = whole(l.MaxMapY);
  MaxEmoticons = whole(l.MaxEmoticons);
  MaxQuests = whole(l.MaxQuests);
  MaxSkills = whole(l.MaxSkills);
  WebSiteText = l.WebSiteText;
}

// Makes slots 1..kSpawnTileNpcs, each a grid over columns 0..maxX and rows 0..maxY of default NPC
// instances.
void AttributeNpcTable::recreate(std::int32_t maxX, std::int32_t maxY) {
  slots_.recreate(1, kSpawnTileNpcs);
  for (Grid<NpcInstance>& grid : slots_) {
    grid.recreate(0, maxX, 0, maxY);
  }
}

// Reads the stored globals, so it must follow StoreLimits; each recreate discards the table's old
// contents.
void RecreateTables() {
  MapRecords.recreate(1, MaxMaps);
  AttributeNpcs.recreate(MaxMapX, MaxMapY);
  IncomingAttributeNpcs.recreate(MaxMapX, MaxMapY);
  Players.recreate(1, MaxPlayers);
  Items.recreate(1, MaxItems);
  Npcs.recreate(1, MaxNpcs);
  MapItems.recreate(1, MaxMapItems);
  Shops.recreate(1, MaxShops);
  Spells.recreate(1, MaxSpells);
  PlayerSpeechBubbles.recreate(1, MaxPlayers);
  Skills.recreate(1, MaxSkills);
  PlayerSkills.recreate(1, MaxSkills);
  Quests.recreate(1, MaxQuests);
  PlayerQuestStates.recreate(1, MaxQuests);
  IncomingMapItems.recreate(1, MaxMapItems);

  // MapRecords.recreate just made default maps, so each one's tile grid has to be sized here after
  // it.
  for (Map& map : MapRecords) {
    map.Tiles.recreate(0, MaxMapX, 0, MaxMapY);
  }

  DoorStates.recreate(0, MaxMapX, 0, MaxMapY);
  Emoticons.recreate(0, MaxEmoticons);

  // One slot per tile, counted as MaxMapX x MaxMapY, the same figure EstimatedTableBytes uses: 30
  // x 30 gives 900.
  SpellAnimSlotCount = MaxMapX * MaxMapY;
  ScreenTextLineCount = 6;
  ScreenTextLeft.recreate(1, ScreenTextLineCount);
  ScreenTextRight.recreate(1, ScreenTextLineCount);

  // Runs after Players.recreate, which replaced every player, so each new player's spell slots are
  // sized here.
  for (Player& player : Players) {
    player.SpellAnimSlots.recreate(1, SpellAnimSlotCount);
  }
  // The emoticons were just made with Pic 0 and an empty Command.
}

// Keeps the grid's size and sets every cell to 0; on a grid not yet recreated it does nothing.
void ClearDoorStates() { DoorStates.fill(0); }
