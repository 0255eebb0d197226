// Handlers of the server's messages: players and NPCs on the map.
#include "dispatch/handlers.h"

#include "core/fieldreader.h"
#include "core/player.h"
#include "core/tables.h"
#include "platform/tickcount.h"

#include <array>

namespace {

// The offset that points a character back to the tile it came from.
template <typename Character>
void SetStepOffset(Character& c, std::int64_t direction) {
  // Both offsets are cleared first so that only the step's axis holds the 32. A step up, for
  // example, leaves XOffset at 0 and YOffset at 32, which draws the character one tile below, on
  // the tile it left.
  c.XOffset = 0;
  c.YOffset = 0;
  switch (direction) {
    case DIR_UP: c.YOffset = 32; break;
    case DIR_DOWN: c.YOffset = -32; break;
    case DIR_LEFT: c.XOffset = 32; break;
    case DIR_RIGHT: c.XOffset = -32; break;
    // Any other direction value leaves both offsets at 0, so the character is drawn on its own
    // tile.
    default: break;
  }
}

// Stops a character on its tile: zero offsets and MOVING_STANDING, so no leftover walking offset
// is drawn.
template <typename Character>
void EndStep(Character& c) {
  c.XOffset = 0;
  c.YOffset = 0;
  c.Moving = MOVING_STANDING;
}

// A walking state the walking step can finish: anything else would leave the offset short of the tile forever.
bool IsMovingState(Byte state) { return state <= MOVING_RUNNING; }

// The NPC a message names: a map NPC slot, or a spawn-tile NPC by slot and the spawn tile's column and row read
// from the given fields. Null when the index lies outside its table.
NpcInstance* MapNpc(std::int64_t slot) { return MapNpcs.contains(slot) ? &MapNpcs(slot) : nullptr; }

// The slot, column and row are checked together against the three-index table, so any one of them
// out of range gives null.
NpcInstance* SpawnNpc(std::int64_t slot, std::int64_t tx, std::int64_t ty) {
  return AttributeNpcs.contains(slot, tx, ty) ? &AttributeNpcs(slot, tx, ty) : nullptr;
}

// The four bytes of an NPC move, in wire order: column, row, direction, walking state.
struct NpcMove {
  Byte x, y, dir, moving;
};

// All four bytes are read before the check, so the reader always ends past the move. The check's
// result is not returned; the reader keeps it, and the caller's require on the NPC lookup then
// refuses the whole message.
NpcMove ReadNpcMove(FieldReader& f) {
  NpcMove m{f.byte(), f.byte(), f.byte(), f.byte()};
  f.require(IsOnMap(m.x, m.y) && IsMovingState(m.moving));
  return m;
}

void ApplyNpcMove(NpcInstance& npc, const NpcMove& m) {
  npc.X = m.x;
  npc.Y = m.y;
  npc.Dir = m.dir;
  npc.Moving = m.moving;
  SetStepOffset(npc, m.dir);  // a direction outside 0..3 leaves both offsets at 0
}

// A turn also ends any step in progress. The direction is stored without a range check, unlike a
// player's turn.
void ApplyNpcTurn(NpcInstance& npc, Byte dir) {
  npc.Dir = dir;
  EndStep(npc);
}

// Sets the attack flag and stamps the tick the attack began.
void Attack(NpcInstance& npc) {
  npc.Attacking = 1;
  npc.AttackTick = platform::TickCount();
}

struct NpcSpawn {
  std::int32_t num;
  Byte x, y, dir;
};

// NPC number 0 passes the check; it stores the same Num that Remove leaves.
NpcSpawn ReadNpcSpawn(FieldReader& f) {
  NpcSpawn s{f.number(), f.byte(), f.byte(), f.byte()};
  f.byte();  // the spawn byte: checked, not used
  f.require(s.num >= 0 && s.num <= MaxNpcs && IsOnMap(s.x, s.y));
  return s;
}

// A spawn places the NPC standing still on its tile, facing the sent direction.
void ApplySpawn(NpcInstance& npc, const NpcSpawn& s) {
  npc.Num = s.num;
  npc.X = s.x;
  npc.Y = s.y;
  npc.Dir = s.dir;
  EndStep(npc);
}

// Clears the number, position and direction, then ends any step.
void Remove(NpcInstance& npc) {
  npc.Num = 0;
  npc.X = npc.Y = npc.Dir = 0;
  EndStep(npc);
}

struct NpcHealth {
  std::int32_t hp, maxHp;
};

// Neither value is checked, so a negative hp or an hp above maxHp is stored as sent.
NpcHealth ReadHealth(FieldReader& f) { return {f.number(), f.number()}; }

void ApplyHealth(NpcInstance& npc, const NpcHealth& h) {
  npc.HP = h.hp;
  npc.MaxHP = h.maxHp;
}

Byte ReadDirection(FieldReader& f) { return f.byte(); }

// An empty payload for messages that carry only the NPC's address, so every handler fits the same
// Read and Apply shape.
struct NoValues {};
NoValues ReadNothing(FieldReader&) { return {}; }

// A message about a map NPC: its slot, then the values `read` takes; `apply` runs only when all of it is sound.
template <typename Read, typename Apply>
bool ForMapNpc(FieldReader& f, Read read, Apply apply) {
  // The slot is read first but checked only after the values, so every field is read even when the
  // slot is bad.
  const std::int32_t n = f.number();
  const auto values = read(f);
  NpcInstance* npc = MapNpc(n);
  if (!f.require(npc != nullptr)) {
    return false;
  }
  apply(*npc, values);
  return true;
}

// The same for a spawn-tile NPC: its slot first, the spawn tile's column and row last.
template <typename Read, typename Apply>
bool ForSpawnNpc(FieldReader& f, Read read, Apply apply) {
  const std::int32_t s = f.number();
  const auto values = read(f);
  // On the wire the spawn tile comes last. A spawn-tile move, for example, reads the slot, the
  // four move bytes, then the column and the row.
  const std::int32_t tx = f.number();
  const std::int32_t ty = f.number();
  NpcInstance* npc = SpawnNpc(s, tx, ty);
  if (!f.require(npc != nullptr)) {
    return false;
  }
  apply(*npc, values);
  return true;
}

// These adapters drop the empty NoValues so that Attack and Remove keep a plain signature.
void ApplyAttack(NpcInstance& npc, NoValues) { Attack(npc); }
void ApplyRemoval(NpcInstance& npc, NoValues) { Remove(npc); }

}  // namespace

bool HandlePlayerMove(FieldReader& fields) {
  const std::int32_t p = fields.number();
  const Byte x = fields.byte();
  const Byte y = fields.byte();
  const std::int32_t dir = fields.number();
  const Byte moving = fields.byte();
  if (!fields.require(Players.contains(p) && IsOnMap(x, y) && IsMovingState(moving))) {
    return false;
  }
  // A direction outside DIR_UP..DIR_RIGHT does not fail the message: it returns true and ignores
  // the whole move, including x and y.
  if (dir < DIR_UP || dir > DIR_RIGHT) {
    return true;  // no such direction: the player stays as he is
  }
  SetPlayerX(p, x);
  SetPlayerY(p, y);
  SetPlayerDir(p, dir);
  Player& player = Players(p);
  player.Moving = moving;
  // The offset uses the direction just stored, read back through GetPlayerDir.
  SetStepOffset(player, GetPlayerDir(p));
  return true;
}

bool HandleNpcMove(FieldReader& fields) { return ForMapNpc(fields, ReadNpcMove, ApplyNpcMove); }

bool HandleAttributeNpcMove(FieldReader& fields) { return ForSpawnNpc(fields, ReadNpcMove, ApplyNpcMove); }

bool HandlePlayerDir(FieldReader& fields) {
  const std::int32_t p = fields.number();
  const std::int32_t dir = fields.number();
  if (!fields.require(Players.contains(p))) {
    return false;
  }
  // As in a move, an unknown direction is accepted and ignored; a valid one also ends any step in
  // progress.
  if (dir < DIR_UP || dir > DIR_RIGHT) {
    return true;
  }
  SetPlayerDir(p, dir);
  EndStep(Players(p));
  return true;
}

bool HandleNpcDir(FieldReader& fields) { return ForMapNpc(fields, ReadDirection, ApplyNpcTurn); }

bool HandleAttributeNpcDir(FieldReader& fields) { return ForSpawnNpc(fields, ReadDirection, ApplyNpcTurn); }

// Here the direction byte comes before the player number. It is stored directly, with no range
// check and without ending a step.
bool HandleChangeDir(FieldReader& fields) {
  const Byte dir = fields.byte();
  const std::int32_t p = fields.number();
  if (!fields.require(Players.contains(p))) {
    return false;
  }
  Players(p).Dir = dir;
  return true;
}

// The position always belongs to the local player, who is put standing on the new tile.
bool HandlePlayerXY(FieldReader& fields) {
  const Byte x = fields.byte();
  const Byte y = fields.byte();
  if (!fields.require(Players.contains(LocalPlayerIndex) && IsOnMap(x, y))) {
    return false;
  }
  SetPlayerX(LocalPlayerIndex, x);
  SetPlayerY(LocalPlayerIndex, y);
  EndStep(Players(LocalPlayerIndex));
  return true;
}

bool HandleAttack(FieldReader& fields) {
  const std::int32_t p = fields.number();
  if (!fields.require(Players.contains(p))) {
    return false;
  }
  Players(p).Attacking = 1;
  Players(p).AttackTick = platform::TickCount();
  return true;
}

bool HandleNpcAttack(FieldReader& fields) { return ForMapNpc(fields, ReadNothing, ApplyAttack); }

bool HandleAttributeNpcAttack(FieldReader& fields) { return ForSpawnNpc(fields, ReadNothing, ApplyAttack); }

bool HandleNpcHp(FieldReader& fields) { return ForMapNpc(fields, ReadHealth, ApplyHealth); }

bool HandleAttributeNpcHp(FieldReader& fields) { return ForSpawnNpc(fields, ReadHealth, ApplyHealth); }

bool HandleSpawnNpc(FieldReader& fields) { return ForMapNpc(fields, ReadNpcSpawn, ApplySpawn); }

bool HandleSpawnAttributeNpc(FieldReader& fields) { return ForSpawnNpc(fields, ReadNpcSpawn, ApplySpawn); }

bool HandleNpcDead(FieldReader& fields) { return ForMapNpc(fields, ReadNothing, ApplyRemoval); }

bool HandleAttributeNpcDead(FieldReader& fields) { return ForSpawnNpc(fields, ReadNothing, ApplyRemoval); }

bool HandlePlayerData(FieldReader& fields) {
  const std::int32_t p = fields.number();
  const QString name = fields.text();
  const std::int32_t sprite = fields.number();
  const std::int32_t map = fields.number();
  const Byte x = fields.byte();
  const Byte y = fields.byte();
  const Byte dir = fields.byte();
  const Byte access = fields.byte();
  const Byte pk = fields.byte();
  const QString guild = fields.text();
  const Byte guildAccess = fields.byte();
  const std::int32_t classNum = fields.number();
  // Map 0 is accepted alongside any map in MapRecords. Name, sprite, direction, access, guild and
  // class are stored unchecked.
  if (!fields.require(Players.contains(p) && (map == 0 || MapRecords.contains(map)) && IsOnMap(x, y))) {
    return false;
  }
  SetPlayerName(p, name);
  SetPlayerSprite(p, sprite);
  SetPlayerMap(p, map);
  SetPlayerX(p, x);
  SetPlayerY(p, y);
  SetPlayerDir(p, dir);
  SetPlayerAccess(p, access);
  SetPlayerPK(p, pk);
  SetPlayerGuild(p, guild);
  SetPlayerGuildAccess(p, guildAccess);
  SetPlayerClass(p, classNum);
  EndStep(Players(p));
  if (p == LocalPlayerIndex) {
    // For the own player, every held direction key is released, so no key held before this message
    // stays held at the new position.
    KeyUpHeld = KeyDownHeld = KeyLeftHeld = KeyRightHeld = false;
  }
  return true;
}

bool HandleItemWorn(FieldReader& fields) {
  const std::int32_t p = fields.number();
  std::array<std::int32_t, kEquipmentSlots> items{};
  for (std::int32_t& item : items) {
    item = fields.number();
    // The result is not checked here; a bad item stays in the reader and makes the player check
    // below refuse the message.
    fields.require(item >= 0 && item <= MaxItems);
  }
  if (!fields.require(Players.contains(p))) {
    return false;
  }
  // The wire order of the seven layers differs from the order they are kept in.
  constexpr std::array<int, kEquipmentSlots> kPosition = {0, 3, 1, 2, 4, 5, 6};
  // Wire item i goes to kPosition[i]. The second wire item goes to position 3, and the third and
  // fourth go to positions 1 and 2. Items 0, 4, 5 and 6 keep their places.
  for (std::size_t i = 0; i < items.size(); ++i) {
    Players(p).WornItems(kPosition[i]) = items[i];
  }
  return true;
}

bool HandleCheckSprite(FieldReader& fields) {
  const std::int32_t p = fields.number();
  const std::int32_t sprite = fields.number();
  if (!fields.require(Players.contains(p))) {
    return false;
  }
  // Only the player index is checked; the sprite number is stored as sent.
  SetPlayerSprite(p, sprite);
  return true;
}
