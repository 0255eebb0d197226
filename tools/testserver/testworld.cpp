#include "tools/testserver/testworld.h"

#include "core/outgoingmessage.h"
#include "core/recordlayouts.h"

#include <array>
#include <utility>

#include <QCryptographicHash>

namespace testserver {

namespace {

// Cells of the placeholder tilesets: rows 0..3 are opaque ground, rows 4..7 keyed objects.
constexpr std::int32_t kVillageFloor = 1;
constexpr std::int32_t kWall = 18;
constexpr std::int32_t kDoor = 58;
constexpr std::int32_t kGrass = 29;
constexpr std::int32_t kTree = 70;
constexpr Byte kVillageSet = 0;
constexpr Byte kMeadowSet = 1;

constexpr std::int32_t kVillage = 1;
constexpr std::int32_t kMeadow = 2;

CharacterClass MakeClass(const char* name, const char* desc, std::int32_t hp, std::int32_t mp, std::int32_t sp,
                         std::array<std::int32_t, 5> stats, std::int32_t maleSprite) {
  CharacterClass c;
  c.Name = QString::fromUtf8(name);
  c.Desc = QString::fromUtf8(desc);
  c.HP = hp;
  c.MP = mp;
  c.SP = sp;
  c.Str = stats[0];
  c.Def = stats[1];
  c.Speed = stats[2];
  c.Magi = stats[3];
  c.Luck = stats[4];
  c.MaleSprite = maleSprite;
  c.FemaleSprite = maleSprite + 1;
  c.StartMap = kVillage;
  c.StartX = 5;
  c.StartY = 5;
  return c;
}

Tile Ground(std::int32_t cell, Byte set) {
  Tile t;
  t.Ground = cell;
  t.GroundSet = set;
  return t;
}

Tile Wall(Byte set) {
  Tile t = Ground(kWall, set);
  t.Type = TILE_TYPE_BLOCKED;
  return t;
}

// The revision follows the content, so a client that cached an older layout of a map asks for it again.
std::int32_t RevisionOf(const Map& map) {
  Map unrevised = map;
  unrevised.Revision = 0;
  OutgoingMessage fields(u"map");
  AddMapFields(fields, unrevised);
  const QByteArray digest = QCryptographicHash::hash(fields.text().toUtf8(), QCryptographicHash::Sha1);
  const std::uint32_t bits = (static_cast<std::uint32_t>(static_cast<Byte>(digest[0])) << 24) |
                             (static_cast<std::uint32_t>(static_cast<Byte>(digest[1])) << 16) |
                             (static_cast<std::uint32_t>(static_cast<Byte>(digest[2])) << 8) |
                             static_cast<std::uint32_t>(static_cast<Byte>(digest[3]));
  const auto revision = static_cast<std::int32_t>(bits & 0x7FFFFFFFu);
  return revision == 0 ? 1 : revision;
}

Map EmptyMap(const WorldLimits& limits, const char* name) {
  Map map;
  map.Name = QString::fromUtf8(name);
  map.Tiles.recreate(0, limits.MaxMapX, 0, limits.MaxMapY);
  return map;
}

// The camera never shows a map's last column and only the top half of its last row, so each map keeps them walled
// and closes itself one column and one row further in, where the walls and the way out can be seen.
constexpr std::int32_t kHiddenEdge = 1;

// A gap in a map's outer wall whose two tiles take a player to the same rows of another map.
constexpr std::int32_t kExitTopRow = 9;

Tile Warp(std::int32_t cell, Byte set, std::int32_t map, std::int32_t x, std::int32_t y) {
  Tile t = Ground(cell, set);
  t.Type = TILE_TYPE_WARP;
  t.Param1 = map;
  t.Param2 = x;
  t.Param3 = y;
  return t;
}

bool IsExitRow(std::int32_t y) { return y == kExitTopRow || y == kExitTopRow + 1; }

// Three rooms: the start room at the top left, a cellar room below it (through a gap) and a hall on the right,
// reached through the door or a gap further down; the hall's right wall has the way out to the meadow, which
// lies to its right.
WorldMap Village(const WorldLimits& limits) {
  WorldMap w;
  Map& map = w.Record;
  map = EmptyMap(limits, "Aldea de prueba");
  map.Moral = MAP_MORAL_SAFE;
  map.Right = kMeadow;
  map.MusicFile = QStringLiteral("Town.mid");
  map.BootMap = kVillage;
  map.BootX = 5;
  map.BootY = 5;
  const std::int32_t right = limits.MaxMapX - kHiddenEdge;
  const std::int32_t bottom = limits.MaxMapY - kHiddenEdge;
  for (std::int32_t y = 0; y <= limits.MaxMapY; ++y) {
    for (std::int32_t x = 0; x <= limits.MaxMapX; ++x) {
      const bool border = x == 0 || y == 0 || y >= bottom || x >= right;
      const bool innerColumn = x == 12 && y != 6 && y != 15;
      const bool innerRow = y == 10 && x < 12 && x != 6;
      map.Tiles(x, y) = border || innerColumn || innerRow ? Wall(kVillageSet) : Ground(kVillageFloor, kVillageSet);
    }
  }
  for (std::int32_t y = kExitTopRow; IsExitRow(y); ++y) {
    map.Tiles(right, y) = Warp(kVillageFloor, kVillageSet, kMeadow, 1, y);
  }
  Tile& door = map.Tiles(12, 6);
  door.Type = TILE_TYPE_DOOR;
  door.Mask = kDoor;
  door.MaskSet = kVillageSet;

  Tile& wardrobe = map.Tiles(3, 3);
  wardrobe.Type = TILE_TYPE_SPRITE_CHANGE;
  wardrobe.Param1 = 6;  // the sprite offered

  MapItem potion;
  potion.Num = 1;
  potion.Value = 1;
  potion.X = 8;
  potion.Y = 3;
  w.Items.push_back(potion);

  w.Npcs.push_back(NpcPlacement{1, 20, 5, DIR_DOWN});
  w.Npcs.push_back(NpcPlacement{2, 5, 15, DIR_LEFT});
  for (std::size_t i = 0; i < w.Npcs.size(); ++i) {
    map.NpcNums(static_cast<std::int64_t>(i) + 1) = w.Npcs[i].Num;
  }
  map.Revision = RevisionOf(map);
  return w;
}

// An open field with a few trees, walled but for the way back to the village in its left wall.
WorldMap Meadow(const WorldLimits& limits) {
  WorldMap w;
  Map& map = w.Record;
  map = EmptyMap(limits, "Pradera");
  map.Left = kVillage;
  map.MusicFile = QStringLiteral("None");
  map.BootMap = kVillage;
  map.BootX = 5;
  map.BootY = 5;
  const std::int32_t right = limits.MaxMapX - kHiddenEdge;
  const std::int32_t bottom = limits.MaxMapY - kHiddenEdge;
  for (std::int32_t y = 0; y <= limits.MaxMapY; ++y) {
    for (std::int32_t x = 0; x <= limits.MaxMapX; ++x) {
      const bool border = y == 0 || y >= bottom || x >= right || x == 0;
      map.Tiles(x, y) = border ? Wall(kMeadowSet) : Ground(kGrass, kMeadowSet);
    }
  }
  for (std::int32_t y = kExitTopRow; IsExitRow(y); ++y) {
    // Next to the village's way out, facing into the village.
    map.Tiles(0, y) = Warp(kGrass, kMeadowSet, kVillage, right - 1, y);
  }
  constexpr std::array<std::pair<int, int>, 6> kTrees{{{6, 4}, {7, 4}, {15, 12}, {20, 6}, {22, 14}, {10, 15}}};
  for (const auto& [x, y] : kTrees) {
    Tile& tree = map.Tiles(x, y);
    tree.Type = TILE_TYPE_BLOCKED;
    tree.Mask = kTree;
    tree.MaskSet = kMeadowSet;
  }
  map.Revision = RevisionOf(map);
  return w;
}

}  // namespace

TestWorld::TestWorld() {
  classes_.recreate(0, 2);
  classes_(0) = MakeClass("Guerrero", "Fuerte y resistente.[nl]Lucha cuerpo a cuerpo.", 30, 5, 20, {8, 6, 4, 1, 2}, 1);
  classes_(1) = MakeClass("Mago", "Debil de cuerpo.[nl]Domina la magia.", 18, 30, 10, {2, 3, 5, 9, 3}, 3);
  classes_(2) = MakeClass("Arquero", "Rapido y certero.[nl]Ataca desde lejos.", 22, 10, 25, {5, 4, 8, 2, 5}, 5);

  items_.recreate(1, 2);
  Item& potion = items_(1);
  potion.Name = QStringLiteral("Pocion roja");
  potion.Desc = QStringLiteral("Devuelve 10 puntos de vida.");
  potion.Pic = 1;
  potion.Type = ITEM_TYPE_POTIONADDHP;
  potion.Param1 = 10;
  potion.AddHP = 10;
  potion.ShopPrice = 5;
  Item& gold = items_(2);
  gold.Name = QStringLiteral("Oro");
  gold.Desc = QStringLiteral("Monedas de oro.");
  gold.Pic = 2;
  gold.Type = ITEM_TYPE_CURRENCY;

  spells_.recreate(1, 1);
  Spell& heal = spells_(1);
  heal.Name = QStringLiteral("Curar");
  heal.Type = SPELL_TYPE_ADDHP;
  heal.Param1 = 10;
  heal.Cost = 5;

  npcs_.recreate(1, 2);
  npcs_(1) = NpcDefinition{QStringLiteral("Guardia"), 0, 20};
  npcs_(2) = NpcDefinition{QStringLiteral("Aldeano"), 7, 10};

  maps_.push_back(Village(limits_));
  maps_.push_back(Meadow(limits_));
}

void TestWorld::replaceMapRecord(std::int64_t map, Map record) {
  record.Revision = RevisionOf(record);
  maps_.at(static_cast<std::size_t>(map - 1)).Record = std::move(record);
}

bool IsDoor(const Tile& tile) { return tile.Type == TILE_TYPE_DOOR || tile.Type == TILE_TYPE_KEY; }

bool BlocksWalking(const Tile& tile, bool doorOpen) {
  return tile.Type == TILE_TYPE_BLOCKED || tile.Type == TILE_TYPE_SIGN || (IsDoor(tile) && !doorOpen);
}

Step StepFrom(std::int64_t x, std::int64_t y, std::int64_t direction) {
  switch (direction) {
    case DIR_UP: return {x, y - 1};
    case DIR_DOWN: return {x, y + 1};
    case DIR_LEFT: return {x - 1, y};
    case DIR_RIGHT: return {x + 1, y};
    default: return {x, y};
  }
}

}  // namespace testserver
