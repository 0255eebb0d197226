#pragma once

// The small world the test server offers: its limits, three classes, two items (a potion and gold), one spell and
// two NPC definitions, and two maps side by side (a village of three rooms joined by a door and two gaps, and a
// meadow to its right, joined by warp tiles in their walls). Nothing here changes while the server runs; what
// moves (players, NPCs, open doors) is the server's.

#include "core/records.h"

#include <cstdint>
#include <vector>

#include <QString>

namespace testserver {

// What "maxinfo" announces.
struct WorldLimits {
  QString GameTitle = QStringLiteral("Amberfall (servidor de prueba)");
  std::int32_t MaxPlayers = 20;
  std::int32_t MaxItems = 10;
  std::int32_t MaxNpcs = 10;
  std::int32_t MaxShops = 1;
  std::int32_t MaxSpells = 1;
  std::int32_t MaxMaps = 2;
  std::int32_t MaxMapItems = 20;
  // Larger than one view (20 x 15 tiles), so the camera scrolls both ways.
  std::int32_t MaxMapX = 29;
  std::int32_t MaxMapY = 19;
  std::int32_t MaxEmoticons = 0;
  std::int32_t MaxQuests = 1;
  std::int32_t MaxSkills = 1;
  QString WebSiteText = QStringLiteral("Servidor de prueba local");
};

// Every character of the test world starts at level 1, with no experience and no points to spend, knowing the
// first spell in its first slot.
constexpr std::int32_t kFirstLevelExperience = 100;

// Where an NPC of a map stands when the server starts; its slot is its place in the list, from 1.
struct NpcPlacement {
  std::int32_t Num = 0;
  Byte X = 0;
  Byte Y = 0;
  Byte Dir = DIR_DOWN;
};

struct NpcDefinition {
  QString Name;
  std::int32_t Sprite = 0;
  std::int32_t StartHP = 0;
};

struct WorldMap {
  Map Record;
  std::vector<NpcPlacement> Npcs;  // at most kMapNpcSlots
  std::vector<MapItem> Items;      // at most MaxMapItems
};

class TestWorld {
 public:
  TestWorld();

  const WorldLimits& limits() const { return limits_; }
  const Table<CharacterClass>& classes() const { return classes_; }  // 0..MaxClasses
  Byte maxClass() const { return static_cast<Byte>(classes_.last()); }
  const Table<Item>& items() const { return items_; }                // the items defined, from 1
  const Table<Spell>& spells() const { return spells_; }             // the spells defined, from 1
  const Table<NpcDefinition>& npcs() const { return npcs_; }         // the NPCs defined, from 1

  bool hasMap(std::int64_t map) const { return map >= 1 && map <= static_cast<std::int64_t>(maps_.size()); }
  const WorldMap& map(std::int64_t map) const { return maps_.at(static_cast<std::size_t>(map - 1)); }
  // An administrator's edit of a map replaces its record, under the revision of the new content.
  void replaceMapRecord(std::int64_t map, Map record);

  bool isOnMap(std::int64_t x, std::int64_t y) const {
    return x >= 0 && x <= limits_.MaxMapX && y >= 0 && y <= limits_.MaxMapY;
  }
  const Tile& tile(std::int64_t map, std::int64_t x, std::int64_t y) const { return this->map(map).Record.Tiles(x, y); }

 private:
  WorldLimits limits_;
  Table<CharacterClass> classes_;
  Table<Item> items_;
  Table<Spell> spells_;
  Table<NpcDefinition> npcs_;
  std::vector<WorldMap> maps_;
};

// Whether a tile keeps characters off: walls and signs always, doors while closed.
bool BlocksWalking(const Tile& tile, bool doorOpen);
bool IsDoor(const Tile& tile);

// The tile one step away in a direction (0 up, 1 down, 2 left, 3 right).
struct Step {
  std::int64_t x;
  std::int64_t y;
};
Step StepFrom(std::int64_t x, std::int64_t y, std::int64_t direction);

}  // namespace testserver
