#include "world/effects.h"

#include "core/messages.h"
#include "core/player.h"
#include "core/tables.h"
#include "platform/tickcount.h"
#include "world/camera.h"
#include "world/characters.h"
#include "world/display.h"
#include "world/frameloop.h"

#include <utility>
#include <vector>

namespace {

constexpr std::int64_t kCell = 32;
constexpr std::int32_t kLastSpellFrame = 11;
constexpr std::int64_t kEmoticonMs = 1300;
constexpr std::int64_t kEmoticonFrames = 12;
constexpr std::uint32_t kArrowStepMs = 30;
constexpr std::int32_t kArrowStepPixels = 10;

// The back-buffer point of a map pixel.
std::int64_t ScreenOfMapX(std::int64_t mx) { return mx - kCell * ViewTileX + ViewMargin - ViewScrollX; }
std::int64_t ScreenOfMapY(std::int64_t my) { return my - kCell * ViewTileY + ViewMargin - ViewScrollY; }

// Cell (column, row) of a 32-pixel sheet to the back-buffer point (x, y).
void CopyCell(const platform::Surface& sheet, std::int64_t column, std::int64_t row, std::int64_t x,
              std::int64_t y) {
  CopyKeyedArea(sheet, kCell * column, kCell * row, kCell, kCell, x, y);
}

// Where player i stands in the back buffer: the own player where the camera put it, anyone else at its map pixel.
std::pair<std::int64_t, std::int64_t> PlayerPoint(std::int32_t i) {
  if (i == LocalPlayerIndex) {
    return {std::int64_t{ViewMargin} + OwnScreenX, std::int64_t{ViewMargin} + OwnScreenY};
  }
  const Player& p = std::as_const(Players)(i);
  return {ScreenOfMapX(kCell * p.X + p.XOffset), ScreenOfMapY(kCell * p.Y + p.YOffset)};
}

// --- Arrow hits ----------------------------------------------------------------------------------------------------

// Who stands on each tile, so that each hit test reads one cell instead of every player, NPC slot and map tile.
// Positions are bytes, so a grid of 256 x 256 holds every tile an arrow can share with a character, also past the
// map's edge. A cell belongs to the listing whose stamp it carries; older cells read as empty, so a listing touches
// only the cells of the characters it lists.
//
// The frame loop passes over the shown players' arrows one shooter after another, in rising order and within one
// tick, and nothing else runs between those calls but the events of an own hit's send. So the characters are
// listed once a frame: again when the tick moved on, when a shooter does not follow the last one listed for, or
// after a send.
class Occupancy {
 public:
  static constexpr std::int64_t kSide = 256;

  void listFor(std::int32_t shooter, Tick now) {
    if (!fresh_ || now != listedAt_ || shooter <= listedFor_) {
      list();
      fresh_ = true;
      listedAt_ = now;
    }
    listedFor_ = shooter;
  }
  // Events run during a send may move anyone.
  void forget() { fresh_ = false; }

  struct Cell {
    std::uint32_t stamp = 0;
    std::int32_t firstPlayer = 0;  // players on the own map stand in index order from here through nextPlayer
    Byte mapNpc = 0;               // the first map NPC slot, 0 for none
    Byte spawnSlot = 0;            // the first spawn-tile NPC in the order of the tiles, 0 for none
    Byte spawnX = 0;
    Byte spawnY = 0;
  };

  // The cell of tile (c, d) as listed; an empty one for a tile no character can stand on.
  const Cell& at(std::int64_t c, std::int64_t d) const {
    static const Cell none;
    if (c < 0 || d < 0 || c >= kSide || d >= kSide) {
      return none;
    }
    const Cell& cell = cells_[static_cast<std::size_t>(d * kSide + c)];
    return cell.stamp == stamp_ ? cell : none;
  }

  std::int32_t nextPlayer(std::int32_t j) const { return nextPlayer_[static_cast<std::size_t>(j)]; }

 private:
  void list() {
    if (cells_.empty()) {
      cells_.resize(static_cast<std::size_t>(kSide * kSide));
    }
    if (++stamp_ == 0) {  // after four billion listings the stamps start over
      for (Cell& c : cells_) {
        c.stamp = 0;
      }
      stamp_ = 1;
    }
    const std::int32_t ownMap = GetPlayerMap(LocalPlayerIndex);
    const std::int32_t lastPlayer = LastPlayer(MaxPlayers);
    if (nextPlayer_.size() < static_cast<std::size_t>(lastPlayer) + 1) {
      nextPlayer_.resize(static_cast<std::size_t>(lastPlayer) + 1);
    }
    // From the last to the first, each in front of those after it: every tile's list runs in index order.
    for (std::int32_t j = lastPlayer; j >= 1; --j) {
      const Player& player = std::as_const(Players)(j);
      if (player.MapNum != ownMap) {
        continue;
      }
      Cell& c = touch(player.X, player.Y);
      nextPlayer_[static_cast<std::size_t>(j)] = c.firstPlayer;
      c.firstPlayer = j;
    }
    for (std::int32_t k = kMapNpcSlots; k >= 1; --k) {
      const NpcInstance& npc = std::as_const(MapNpcs)(k);
      if (npc.Num > 0) {
        touch(npc.X, npc.Y).mapNpc = static_cast<Byte>(k);
      }
    }
    const Map& map = std::as_const(MapRecords)(ownMap);
    for (std::int32_t x = 0; x <= MaxMapX; ++x) {
      for (std::int32_t y = 0; y <= MaxMapY; ++y) {
        if (map.Tiles(x, y).Type != TILE_TYPE_NPC_SPAWN) {
          continue;
        }
        for (std::int32_t s = 1; s <= kSpawnTileNpcs; ++s) {
          const NpcInstance& npc = std::as_const(AttributeNpcs)(s, x, y);
          if (npc.Num <= 0) {
            continue;
          }
          Cell& c = touch(npc.X, npc.Y);
          if (c.spawnSlot == 0) {
            c.spawnSlot = static_cast<Byte>(s);
            c.spawnX = static_cast<Byte>(x);
            c.spawnY = static_cast<Byte>(y);
          }
        }
      }
    }
  }

  Cell& touch(Byte x, Byte y) {
    Cell& c = cells_[static_cast<std::size_t>(std::int64_t{y} * kSide + x)];
    if (c.stamp != stamp_) {
      c = Cell{};
      c.stamp = stamp_;
    }
    return c;
  }

  std::vector<Cell> cells_;
  std::vector<std::int32_t> nextPlayer_;
  std::uint32_t stamp_ = 0;
  bool fresh_ = false;
  Tick listedAt_ = 0;
  std::int32_t listedFor_ = 0;
};

Occupancy& Standing() {
  static Occupancy occupancy;
  return occupancy;
}

constexpr std::int32_t kNoHit = -1;  // the tile holds no character the arrow can hit

struct Hit {
  std::int32_t target = kNoHit;
  std::int32_t index = 0;  // player index, map NPC slot or spawn slot
  std::int32_t spawnX = 0;
  std::int32_t spawnY = 0;
};

// The first character that shooter p's arrow hits on tile (c, d): a player, then a map NPC, then an NPC of a
// spawn tile. The shooter stands in its own arrow's way only when it walked into the arrow's tile, and is no
// target of it: the players after it on that tile are.
Hit FirstHit(const Occupancy& standing, std::int32_t p, std::int64_t c, std::int64_t d) {
  const Occupancy::Cell& cell = standing.at(c, d);
  for (std::int32_t j = cell.firstPlayer; j != 0; j = standing.nextPlayer(j)) {
    if (j != p && IsPlayerOnline(j)) {
      return {kHitPlayer, j};
    }
  }
  if (cell.mapNpc != 0) {
    return {kHitMapNpc, cell.mapNpc};
  }
  if (cell.spawnSlot != 0) {
    return {kHitSpawnNpc, cell.spawnSlot, cell.spawnX, cell.spawnY};
  }
  return {};
}

// Where an arrow is in this frame and what becomes of it there.
struct Flight {
  std::int64_t c = 0;  // its tile
  std::int64_t d = 0;
  bool spent = false;  // past its range: dropped after this frame's drawing and hit test
  bool shown = false;  // inside the map along its way, so drawn
  std::int64_t mx = 0;  // the map pixel of the copy
  std::int64_t my = 0;
};

Flight FlightOf(const Projectile& a, std::int64_t range) {
  const std::int64_t sx = a.StartX;
  const std::int64_t sy = a.StartY;
  Flight f;
  switch (a.Dir) {
    case PROJECTILE_DOWN:
      f = {sx, sy + a.ProgressY / kCell, false, false, kCell * sx, kCell * sy + a.ProgressY};
      f.spent = f.d > sy + range - 2;
      f.shown = f.d <= MaxMapY;
      break;
    case PROJECTILE_UP:
      f = {sx, sy - a.ProgressY / kCell, false, false, kCell * sx, kCell * sy - a.ProgressY};
      f.spent = f.d < sy - range + 2;
      f.shown = f.d >= 0;
      break;
    case PROJECTILE_RIGHT:
      f = {sx + a.ProgressX / kCell, sy, false, false, kCell * sx + a.ProgressX, kCell * sy};
      f.spent = f.c > sx + range - 2;
      f.shown = f.c <= MaxMapX;
      break;
    case PROJECTILE_LEFT:
      f = {sx - a.ProgressX / kCell, sy, false, false, kCell * sx - a.ProgressX, kCell * sy};
      f.spent = f.c < sx - range + 2;
      f.shown = f.c >= 0;
      break;
    default:  // no direction: it goes nowhere
      f = {sx, sy, true, false, 0, 0};
      break;
  }
  return f;
}

}  // namespace

void DrawPlayerSpellAnims(std::int32_t p) {
  if (!Players.contains(p)) {
    return;
  }
  Player& caster = Players(p);
  const std::int32_t s = caster.AnimSpell;
  if (s < 1 || s > MaxSpells || !Spells.contains(s)) {
    return;
  }
  const Spell& spell = std::as_const(Spells)(s);
  if (spell.SpellAnim < 1) {
    return;
  }
  const Tick now = platform::TickCount();
  const std::int64_t last = std::min<std::int64_t>(SpellAnimSlotCount, caster.SpellAnimSlots.last());
  for (std::int64_t i = 1; i <= last; ++i) {
    SpellAnimSlot& slot = caster.SpellAnimSlots(i);
    if (slot.Active != 1) {
      continue;
    }
    if (slot.CyclesDone >= spell.SpellDone) {
      slot.Active = 0;
      continue;
    }
    if (slot.Frame > kLastSpellFrame - 1) {
      ++slot.CyclesDone;
      slot.Frame = 0;
    }
    if (std::int64_t{platform::TicksBetween(slot.FrameTick, now)} > spell.SpellTime) {
      slot.FrameTick = now;
      ++slot.Frame;
    }
    // A target of 0 or below keeps counting its cycles without being drawn.
    std::int64_t x = 0;
    std::int64_t y = 0;
    if (slot.TargetIsNpc != 0) {
      if (slot.TargetIndex < 1 || slot.TargetIndex > kMapNpcSlots) {
        continue;
      }
      const NpcInstance& npc = std::as_const(MapNpcs)(slot.TargetIndex);
      x = ScreenOfMapX(kCell * npc.X + npc.XOffset);
      y = ScreenOfMapY(kCell * npc.Y + npc.YOffset);
    } else {
      if (slot.TargetIndex < 1 || !Players.contains(slot.TargetIndex)) {
        continue;
      }
      std::tie(x, y) = PlayerPoint(slot.TargetIndex);
    }
    CopyCell(SpellSurface, slot.Frame, spell.SpellAnim, x, y);
  }
}

void DrawPlayerEmoticon(std::int32_t p) {
  if (!Players.contains(p)) {
    return;
  }
  Player& player = Players(p);
  const std::int64_t elapsed = platform::TicksBetween(player.EmoticonTick, platform::TickCount());
  if (player.EmoticonNum < 0 || elapsed >= kEmoticonMs) {
    return;  // still recorded, no longer shown
  }
  // Twelve frames over the emoticon's time, frame k ending at 1300 (k + 1) / 12 ms, the fraction dropped.
  std::int32_t frame = 0;
  while (frame < kEmoticonFrames - 1 && elapsed >= kEmoticonMs * (frame + 1) / kEmoticonFrames) {
    ++frame;
  }
  player.EmoticonFrame = frame;
  const auto [x, y] = PlayerPoint(p);
  CopyCell(EmoticonSurface, frame, player.EmoticonNum, x + 16, y - kCell);
}

void DrawPlayerArrows(std::int32_t p) {
  if (!Players.contains(p)) {
    return;
  }
  Occupancy& standing = Standing();
  bool listed = false;
  const Tick now = platform::TickCount();
  const Map& map = std::as_const(MapRecords)(GetPlayerMap(LocalPlayerIndex));
  Player& shooter = Players(p);
  for (std::int64_t i = 1; i <= shooter.Projectiles.last(); ++i) {
    Projectile& a = shooter.Projectiles(i);
    if (a.Active == 0) {
      continue;
    }
    if (platform::TicksBetween(a.MoveTick, now) > kArrowStepMs) {
      a.MoveTick = now;
      a.ProgressX += kArrowStepPixels;
      a.ProgressY += kArrowStepPixels;
    }
    const Flight f = FlightOf(a, std::as_const(Arrows)(a.ArrowNum).Range);
    if (f.spent) {
      a.Active = 0;
    }
    // Drawn even in the frame in which its range ends.
    if (f.shown) {
      CopyCell(ArrowSurface, a.Dir, a.Pic, ScreenOfMapX(f.mx), ScreenOfMapY(f.my));
    }
    if (IsOnMap(f.c, f.d) && map.Tiles(f.c, f.d).Type == TILE_TYPE_BLOCKED) {
      a.Active = 0;
    }
    // A character on the tile is hit whatever ended the flight: an arrow on a wall still reaches who stands there.
    if (!listed) {
      standing.listFor(p, now);
      listed = true;
    }
    const Hit hit = FirstHit(standing, p, f.c, f.d);
    if (hit.target == kNoHit) {
      continue;
    }
    // The first hit ends the pass over this shooter's arrows for the frame; the later ones fly on in the next.
    a.Active = 0;
    if (p == LocalPlayerIndex) {
      standing.forget();
      // The send lets events run, which may move the target, free the arrow's slot or re-create every table:
      // nothing is held across it.
      SendArrowHit(hit.target, hit.index, f.c, f.d, hit.spawnX, hit.spawnY);
    }
    return;
  }
}
