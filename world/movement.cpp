#include "world/movement.h"

#include "core/messages.h"
#include "core/player.h"
#include "core/tables.h"
#include "platform/keystate.h"
#include "platform/tickcount.h"
#include "world/characters.h"
#include "world/frameloop.h"
#include "world/spawnnpcs.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

constexpr std::uint32_t kCastLockMs = 1000;
constexpr std::uint32_t kPickUpIntervalMs = 250;
constexpr std::int16_t kWalkPixels = 4;
constexpr std::int16_t kRunPixels = 8;

struct Step {
  int key;
  Direction dir;
  bool* held;
  std::int32_t dx;
  std::int32_t dy;
};

// In the order the held flags are looked at.
constexpr Step kSteps[] = {{platform::VK_UP, DIR_UP, &KeyUpHeld, 0, -1},
                           {platform::VK_DOWN, DIR_DOWN, &KeyDownHeld, 0, 1},
                           {platform::VK_LEFT, DIR_LEFT, &KeyLeftHeld, -1, 0},
                           {platform::VK_RIGHT, DIR_RIGHT, &KeyRightHeld, 1, 0}};

// Looked up afresh at each use: every send lets events run, and a message may replace the tables meanwhile.
Player& Own() { return Players(LocalPlayerIndex); }
const Map& OwnMap() { return std::as_const(MapRecords)(GetPlayerMap(LocalPlayerIndex)); }

std::int32_t Neighbour(const Map& map, Direction dir) {
  switch (dir) {
    case DIR_UP: return map.Up;
    case DIR_DOWN: return map.Down;
    case DIR_LEFT: return map.Left;
    case DIR_RIGHT: return map.Right;
  }
  return 0;
}

bool PlayerStandsOn(std::int64_t x, std::int64_t y) {
  const std::int32_t ownMap = GetPlayerMap(LocalPlayerIndex);
  for (std::int32_t i = 1; i <= LastPlayer(HighPlayerIndex); ++i) {
    if (IsPlayerOnline(i) && GetPlayerMap(i) == ownMap && GetPlayerX(i) == x && GetPlayerY(i) == y) {
      return true;
    }
  }
  return false;
}

bool MapNpcStandsOn(std::int64_t x, std::int64_t y) {
  for (std::int32_t n = 1; n <= kMapNpcSlots; ++n) {
    const NpcInstance& npc = std::as_const(MapNpcs)(n);
    if (npc.Num > 0 && npc.X == x && npc.Y == y) {
      return true;
    }
  }
  return false;
}

enum class Verdict { Allowed, Refused, AtEdge };

// The tests of the tile ahead, in their order.
Verdict TestTileAhead(const Step& step) {
  const std::int64_t x = GetPlayerX(LocalPlayerIndex);
  const std::int64_t y = GetPlayerY(LocalPlayerIndex);
  const std::int64_t tx = x + step.dx;
  const std::int64_t ty = y + step.dy;
  if (!IsOnMap(tx, ty)) {
    return Verdict::AtEdge;
  }
  const Tile& tile = OwnMap().Tiles(tx, ty);
  switch (tile.Type) {
    case TILE_TYPE_BLOCKED:
    case TILE_TYPE_SIGN:
      return Verdict::Refused;
    case TILE_TYPE_CBLOCK: {
      const std::int32_t own = GetPlayerClass(LocalPlayerIndex);
      // The admitted class passes even onto an occupied tile.
      return tile.Param1 == own || tile.Param2 == own || tile.Param3 == own ? Verdict::Allowed : Verdict::Refused;
    }
    case TILE_TYPE_KEY:
    case TILE_TYPE_DOOR:
      if (std::as_const(DoorStates)(tx, ty) == 0) {
        return Verdict::Refused;
      }
      break;
    default:
      break;
  }
  if (PlayerStandsOn(tx, ty) || MapNpcStandsOn(tx, ty) || !NoAttributeNpcAhead(step.dir)) {
    return Verdict::Refused;
  }
  return Verdict::Allowed;
}

// Moves an offset `pixels` towards 0 without passing it, so that an odd offset from the server or a turn in the
// middle of a step still ends on the tile.
std::int16_t TowardsZero(std::int16_t offset, std::int16_t pixels) {
  if (offset > 0) {
    return static_cast<std::int16_t>(offset - std::min(offset, pixels));
  }
  if (offset < 0) {
    return static_cast<std::int16_t>(offset + std::min<std::int16_t>(static_cast<std::int16_t>(-offset), pixels));
  }
  return 0;
}

// One frame of a step: both offsets slide back to the tile, and the step ends there.
template <typename Character>
void Slide(Character& c, std::int16_t pixels) {
  c.XOffset = TowardsZero(c.XOffset, pixels);
  c.YOffset = TowardsZero(c.YOffset, pixels);
  if (c.XOffset == 0 && c.YOffset == 0) {
    c.Moving = MOVING_STANDING;
  }
}

}  // namespace

void HandleGameKey(std::int32_t isDown, std::int32_t key) {
  if (IsMapLoading) {
    return;
  }
  const bool press = isDown == 1;
  switch (key) {
    case platform::VK_RETURN:
      if (press) {
        RequestPickUpItem();
      }
      return;
    case platform::VK_SHIFT:
      ShiftHeld = press;
      return;
    case platform::VK_CONTROL:
      CtrlHeld = press;
      return;
    default:
      break;
  }
  for (const Step& step : kSteps) {
    if (key != step.key) {
      continue;
    }
    if (press) {
      // One direction at a time: the latest pressed arrow wins.
      for (const Step& other : kSteps) {
        *other.held = false;
      }
    }
    *step.held = press;
    return;
  }
}

bool AnyDirectionHeld() { return KeyUpHeld || KeyDownHeld || KeyLeftHeld || KeyRightHeld; }

bool MoveAllowed() {
  if (Own().Moving != MOVING_STANDING) {
    return false;
  }
  if (Own().JustCast == 1) {
    // Right after a spell the character neither walks nor turns.
    if (platform::TicksBetween(Own().AttackTick, platform::TickCount()) <= kCastLockMs) {
      return false;
    }
    Own().JustCast = 0;
  }
  const Byte previous = GetPlayerDir(LocalPlayerIndex);
  for (const Step& step : kSteps) {
    if (!*step.held) {
      continue;
    }
    SetPlayerDir(LocalPlayerIndex, step.dir);
    switch (TestTileAhead(step)) {
      case Verdict::Allowed:
        return true;
      case Verdict::AtEdge:
        if (Neighbour(OwnMap(), step.dir) > 0) {
          IsMapLoading = true;
          SendRequestNewMap();
        }
        return false;
      case Verdict::Refused:
        if (previous != step.dir) {
          SendPlayerDir();  // the server learns of the turn
        }
        return false;
    }
  }
  return true;
}

void StepOwnPlayer() {
  if (MovementLocked || IsMapLoading || !AnyDirectionHeld() || !MoveAllowed()) {
    return;
  }
  if (!Players.contains(LocalPlayerIndex)) {
    return;
  }
  Own().Moving = ShiftHeld ? MOVING_RUNNING : MOVING_WALKING;
  const Byte dir = Own().Dir;
  const Byte moving = Own().Moving;
  const auto map = Own().MapNum;
  SendPlayerMove();
  // The send lets events run. The server takes the step from where it has the player, so a correction handled
  // meanwhile ("playerxy", a turn) is where the step starts; a new map is no place for a step of the old one.
  if (!Players.contains(LocalPlayerIndex) || Own().MapNum != map) {
    return;
  }
  std::int64_t x = Own().X;
  std::int64_t y = Own().Y;
  std::int16_t xOffset = 0;
  std::int16_t yOffset = 0;
  switch (dir) {
    case DIR_UP: yOffset = 32; --y; break;
    case DIR_DOWN: yOffset = -32; ++y; break;
    case DIR_LEFT: xOffset = 32; --x; break;
    case DIR_RIGHT: xOffset = -32; ++x; break;
    default: return;
  }
  if (!IsOnMap(x, y)) {
    return;  // the server refuses such a step as well
  }
  SetPlayerDir(LocalPlayerIndex, dir);
  Own().Moving = moving;
  Own().XOffset = xOffset;
  Own().YOffset = yOffset;
  SetPlayerX(LocalPlayerIndex, x);
  SetPlayerY(LocalPlayerIndex, y);
  if (OwnMap().Tiles(x, y).Type == TILE_TYPE_WARP) {
    IsMapLoading = true;  // the server moves the player to another map
  }
}

void TryAttack() {
  if (!Players.contains(LocalPlayerIndex)) {
    return;
  }
  const std::int64_t interval = PlayerAttackInterval(LocalPlayerIndex);
  Player& own = Own();
  const Tick now = platform::TickCount();
  if (own.Attacking == 0 && platform::TicksBetween(own.AttackTick, now) > interval && CtrlHeld) {
    own.Attacking = 1;
    own.AttackTick = now;
    SendAttack();
  }
}

void RequestPickUpItem() {
  if (!Players.contains(LocalPlayerIndex)) {
    return;
  }
  const Tick now = platform::TickCount();
  if (platform::TicksBetween(Own().PickUpTick, now) > kPickUpIntervalMs && ChatLine.trimmed().isEmpty()) {
    Own().PickUpTick = now;
    SendMapGetItem();
  }
}

void StepPlayerWalk(std::int32_t i) {
  if (!Players.contains(i)) {
    return;
  }
  Player& p = Players(i);
  if (p.Moving == MOVING_WALKING) {
    Slide(p, kWalkPixels);
  } else if (p.Moving == MOVING_RUNNING) {
    Slide(p, kRunPixels);
  }
}

void StepNpcWalk(std::int32_t n) {
  if (MapNpcs.contains(n)) {
    StepNpcFigureWalk(MapNpcs(n));
  }
}

void StepNpcFigureWalk(NpcInstance& npc) {
  if (npc.Moving == MOVING_WALKING) {
    Slide(npc, kWalkPixels);
  } else if (npc.Moving == MOVING_RUNNING) {
    // A running NPC would otherwise stay a tile off its place until its next move.
    Slide(npc, kRunPixels);
  }
}

void SearchTileAt(std::int32_t /*button*/, std::int32_t /*shift*/, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    return;
  }
  const double tx = std::floor(x / 32);
  const double ty = std::floor(y / 32);
  if (tx < 0 || ty < 0 || tx > MaxMapX || ty > MaxMapY) {
    return;
  }
  SendSearch(static_cast<std::int64_t>(tx), static_cast<std::int64_t>(ty));
}
