// Handlers of the server's messages: map transfer, items on the map and doors.
#include "dispatch/handlers.h"

#include "core/fieldreader.h"
#include "core/helpers.h"
#include "core/mapcache.h"
#include "core/messages.h"
#include "core/recordlayouts.h"
#include "core/sound.h"
#include "core/tables.h"
#include "dispatch/handlerservices.h"

#include <array>

namespace {

constexpr std::int64_t kSpawnNpcFields = 4;

// An item as the map lists carry it; refused unless it names an item of the table (0 for none) on the map.
MapItem ReadMapItem(FieldReader& f) {
  MapItem item;
  item.Num = f.number();
  item.Value = f.number();
  item.Dur = f.number();
  item.X = f.byte();
  item.Y = f.byte();
  f.require(item.Num >= 0 && item.Num <= MaxItems && IsOnMap(item.X, item.Y));
  return item;
}

// An NPC as the map lists carry it: number, position and facing (any byte, as every NPC message keeps it); its
// other fields start at 0.
NpcInstance ReadMapNpc(FieldReader& f) {
  NpcInstance npc;
  npc.Num = f.number();
  npc.X = f.byte();
  npc.Y = f.byte();
  npc.Dir = f.byte();
  f.require(npc.Num >= 0 && npc.Num <= MaxNpcs && IsOnMap(npc.X, npc.Y));
  return npc;
}

// Receives one of the map's lists whole into `incoming`, one slot after the other as `read` takes them. A list
// that cannot be read is received empty: "mapdone" would otherwise put the list of the map before onto this one.
template <typename T, typename Read>
bool ReceiveMapList(FieldReader& fields, qsizetype fieldsPerSlot, Table<T>& incoming, Read read) {
  Table<T> list(incoming.first(), incoming.last());
  if (fields.requireCount(fieldsPerSlot * static_cast<qsizetype>(list.last() - list.first() + 1))) {
    for (T& slot : list) {
      slot = read(fields);
    }
  }
  if (!fields.ok()) {
    list.recreate(incoming.first(), incoming.last());
  }
  incoming = std::move(list);
  return fields.ok();
}

bool TilesetsValid(const Map& map) {
  for (std::int64_t y = map.Tiles.firstY(); y <= map.Tiles.lastY(); ++y) {
    for (std::int64_t x = map.Tiles.firstX(); x <= map.Tiles.lastX(); ++x) {
      const Tile& t = map.Tiles(x, y);
      for (const Byte set : {t.GroundSet, t.MaskSet, t.AnimSet, t.Mask2Set, t.M2AnimSet, t.FringeSet, t.FAnimSet,
                             t.Fringe2Set, t.F2AnimSet}) {
        if (set >= kTilesetCount) {
          return false;
        }
      }
    }
  }
  return true;
}

}  // namespace

bool HandleCheckForMap(FieldReader& fields) {
  const std::int32_t mapNum = fields.number();
  const std::int32_t revision = fields.number();
  if (!fields.require(MapRecords.contains(mapNum))) {
    return false;
  }
  for (std::int32_t i = 1; i <= HighPlayerIndex; ++i) {
    if (i != LocalPlayerIndex) {
      SetPlayerMap(i, 0);
    }
  }
  ClearDoorStates();
  const bool cached = FileExists(MapCacheFileName(mapNum)) && GetCachedMapRevision(mapNum) == revision;
  SendNeedMap(!cached);
  return true;
}

bool HandleMapData(FieldReader& fields) {
  const std::int32_t mapNum = fields.number();
  if (!fields.require(MapRecords.contains(mapNum) &&
                      fields.count() == MapMessageFieldCount(MaxMapX, MaxMapY))) {
    return false;
  }
  // Read into a copy, so that a record that turns out damaged leaves the stored one (and its Spare) as it was.
  Map map;
  map.Spare = MapRecords(mapNum).Spare;
  map.Tiles.recreate(0, MaxMapX, 0, MaxMapY);
  ReadMapFields(fields, map);
  if (!fields.require(TilesetsValid(map))) {
    return false;
  }
  MapRecords(mapNum) = std::move(map);
  SaveMapToCache(mapNum);
  if (EditingMap) {
    MapEditorHandler().close();
  }
  return true;
}

bool HandleMapItemData(FieldReader& fields) {
  return ReceiveMapList(fields, 5, IncomingMapItems, ReadMapItem);
}

bool HandleMapNpcData(FieldReader& fields) {
  return ReceiveMapList(fields, kSpawnNpcFields, IncomingMapNpcs, ReadMapNpc);
}

bool HandleMapAttributeNpcData(FieldReader& fields) {
  const std::int32_t x = fields.number();
  const std::int32_t y = fields.number();
  if (!fields.require(IncomingAttributeNpcs.contains(1, x, y)) ||
      !fields.requireCount(2 + kSpawnNpcFields * kSpawnTileNpcs)) {
    return false;
  }
  std::array<NpcInstance, kSpawnTileNpcs> spawned;
  for (NpcInstance& npc : spawned) {
    npc = ReadMapNpc(fields);
  }
  if (!fields.ok()) {
    return false;
  }
  for (int s = 1; s <= kSpawnTileNpcs; ++s) {
    IncomingAttributeNpcs(s, x, y) = spawned[static_cast<std::size_t>(s - 1)];
  }
  return true;
}

bool HandleMapDone(FieldReader& /*fields*/) {
  MapItems = IncomingMapItems;
  MapNpcs = IncomingMapNpcs;
  const std::int32_t current = GetPlayerMap(LocalPlayerIndex);
  const Map& map = MapRecords(current);
  for (std::int64_t y = map.Tiles.firstY(); y <= map.Tiles.lastY(); ++y) {
    for (std::int64_t x = map.Tiles.firstX(); x <= map.Tiles.lastX(); ++x) {
      const Tile& tile = map.Tiles(x, y);
      if (tile.Type != TILE_TYPE_NPC_SPAWN) {
        continue;
      }
      for (int s = 1; s <= kSpawnTileNpcs && s <= tile.Param2; ++s) {
        AttributeNpcs(s, x, y) = IncomingAttributeNpcs(s, x, y);
      }
    }
  }
  IsMapLoading = false;
  const QString music = map.MusicFile.trimmed();
  if (music == u"None") {
    StopBackgroundMusic();
  } else {
    PlayBackgroundMusic(music);
  }
  MovementLocked = false;
  return true;
}

bool HandleSpawnItem(FieldReader& fields) {
  const std::int32_t slot = fields.number();
  const MapItem item = ReadMapItem(fields);
  if (!fields.require(MapItems.contains(slot))) {
    return false;
  }
  MapItems(slot) = item;
  return true;
}

bool HandleMapKey(FieldReader& fields) {
  const std::int32_t x = fields.number();
  const std::int32_t y = fields.number();
  const Byte state = fields.byte();
  if (!fields.require(DoorStates.contains(x, y))) {
    return false;
  }
  DoorStates(x, y) = state;
  return true;
}
