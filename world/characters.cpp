#include "world/characters.h"

#include "core/player.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "platform/surface.h"
#include "platform/tickcount.h"
#include "world/camera.h"
#include "world/display.h"
#include "world/frameloop.h"

#include <array>
#include <limits>
#include <utility>

namespace {

constexpr std::int64_t kHalfHeight = 32;
constexpr std::int64_t kFrameWidth = 32;
constexpr std::int64_t kBigFrameWidth = 64;
constexpr std::int64_t kBigCutWidth = 48;

// Bare hands, and an NPC, strike once a second; an NPC shows its attack frame for the first half of it.
constexpr std::int64_t kUnarmedAttackInterval = 1000;
constexpr std::int64_t kNpcAttackInterval = 1000;
constexpr std::int64_t kNpcAttackFrameMs = 500;

enum class Half { Lower, Upper };

enum Frame : int { kStanding = 0, kWalking = 1, kAttacking = 2 };

bool FitsInt32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// The outlined-text routine takes plain ints; that far out a text lands off every surface whatever its place.
int TextCoordinate(std::int64_t v) {
  constexpr std::int64_t kFar = std::int64_t{1} << 30;
  return static_cast<int>(v < -kFar ? -kFar : v > kFar ? kFar : v);
}

// A map-pixel position (margin included) moved by the view.
std::int64_t ViewShiftedX(std::int64_t x) { return x - std::int64_t{32} * ViewTileX - ViewScrollX; }
std::int64_t ViewShiftedY(std::int64_t y) { return y - std::int64_t{32} * ViewTileY - ViewScrollY; }

// Whether the walking frame shows: in the second half of a step up or left, in the first half of a step down or
// right, so a figure standing still faces up and left in its walking frame.
bool WalkingFrameShown(Byte dir, std::int16_t xOffset, std::int16_t yOffset) {
  switch (dir) {
    case DIR_UP:
      return yOffset < 16;
    case DIR_DOWN:
      return yOffset < -16;
    case DIR_LEFT:
      return xOffset < 16;
    case DIR_RIGHT:
      return xOffset < -16;
    default:
      return false;
  }
}

// The frame of a character, and the end of its attack state once `interval` has passed: each body half asks
// afresh, so the half drawn after the state ended already walks. The ticks are compared by their difference,
// which stays right across the wrap of the 32-bit clock; an interval below 0 ends the state at once.
int ChooseFrame(Byte& attacking, Tick& attackTick, Byte dir, std::int16_t xOffset, std::int16_t yOffset,
                std::int64_t attackFrameMs, std::int64_t interval) {
  const std::int64_t elapsed = platform::TicksBetween(attackTick, platform::TickCount());
  int frame = kStanding;
  if (attacking != 0) {
    frame = elapsed < attackFrameMs ? kAttacking : kStanding;
  } else if (WalkingFrameShown(dir, xOffset, yOffset)) {
    frame = kWalking;
  }
  if (elapsed > interval) {
    attacking = 0;
    attackTick = 0;
  }
  return frame;
}


// The rows an upper half loses at the top of the back buffer: the head of a character stepping onto row 0 of a
// map without margin is cut there rather than refused whole. `y0` is the half's place before the view shift.
std::int64_t TopCut(std::int64_t y0) { return y0 > -kHalfHeight && y0 < 0 ? -y0 : 0; }

// The worn layers around the body, first drawn first: facing up, the figure turns its back, and layers 2 and 3
// go under the body so that it covers them. Layers 5 and 6 never show on the figure.
constexpr int kBody = -1;
constexpr std::array<int, 6> kFacingUpOrder = {2, 3, kBody, 4, 0, 1};
constexpr std::array<int, 6> kFacingOtherOrder = {kBody, 4, 0, 1, 2, 3};

void DrawPlayerHalf(std::int32_t i, Half half) {
  if (!Players.contains(i)) {
    return;
  }
  Player& p = Players(i);
  const std::int64_t interval = PlayerAttackInterval(i);
  const int frame = ChooseFrame(p.Attacking, p.AttackTick, p.Dir, p.XOffset, p.YOffset, interval / 2, interval);

  const bool upper = half == Half::Upper;
  const std::int64_t left = std::int64_t{96} * p.Dir + kFrameWidth * frame;
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t cut = 0;
  if (i == LocalPlayerIndex) {
    x = std::int64_t{OwnScreenX} + ViewMargin;
    y = std::int64_t{OwnScreenY} + ViewMargin - (upper ? kHalfHeight : 0);
    // Cut like everyone else's: on a map without margin the own head would otherwise vanish for the whole step
    // onto row 0.
    if (upper) {
      cut = TopCut(y);
      y += cut;
    }
  } else {
    x = ViewShiftedX(std::int64_t{32} * p.X + ViewMargin + p.XOffset);
    std::int64_t y0 = std::int64_t{32} * p.Y + ViewMargin + p.YOffset - (upper ? kHalfHeight : 0);
    if (upper) {
      cut = TopCut(y0);
      y0 += cut;
    }
    y = ViewShiftedY(y0);
  }

  const std::int64_t halfTop = (upper ? 0 : kHalfHeight) + cut;
  for (const int layer : p.Dir == DIR_UP ? kFacingUpOrder : kFacingOtherOrder) {
    if (layer == kBody) {
      CopyKeyedArea(SpriteSurface, left, std::int64_t{64} * p.Sprite + halfTop, kFrameWidth, kHalfHeight - cut, x, y);
      continue;
    }
    const std::int32_t worn = std::as_const(p.WornItems)(layer);
    if (worn > 0 && Items.contains(worn)) {
      const std::int64_t pic = std::as_const(Items)(worn).Pic;
      CopyKeyedArea(ItemSurface, left, 64 * pic + halfTop, kFrameWidth, kHalfHeight - cut, x, y);
    }
  }
}

void DrawNpcHalf(NpcInstance& npc, Half half) {
  if (npc.Num <= 0) {
    return;
  }
  const int frame = ChooseFrame(npc.Attacking, npc.AttackTick, npc.Dir, npc.XOffset, npc.YOffset, kNpcAttackFrameMs,
                                kNpcAttackInterval);
  // A number the NPC table does not hold has no figure to draw.
  if (!Npcs.contains(npc.Num)) {
    return;
  }
  const Npc& d = std::as_const(Npcs)(npc.Num);

  const bool upper = half == Half::Upper;
  std::int64_t top = std::int64_t{64} * d.Sprite + (upper ? 0 : kHalfHeight);
  std::int64_t height = kHalfHeight;
  std::int64_t y0 = std::int64_t{32} * npc.Y + ViewMargin + npc.YOffset - (upper ? kHalfHeight : 0);
  std::int64_t x0 = 0;
  std::int64_t left = 0;
  std::int64_t width = 0;
  if (d.Big == 0) {
    left = std::int64_t{96} * npc.Dir + kFrameWidth * frame;
    width = kFrameWidth;
    x0 = std::int64_t{32} * npc.X + ViewMargin + npc.XOffset;
    if (upper) {
      const std::int64_t cut = TopCut(y0);
      top += cut;
      height -= cut;
      y0 += cut;
    }
  } else {
    // Centred on its tile; at the map's side edges the figure loses the quarter that would hang outside.
    left = std::int64_t{192} * npc.Dir + kBigFrameWidth * frame;
    width = kBigFrameWidth;
    x0 = std::int64_t{32} * npc.X + ViewMargin + npc.XOffset - 16;
    if (x0 < 0) {
      left += 16;
      width = kBigCutWidth;
      x0 = std::int64_t{ViewMargin} + npc.XOffset;
    }
    if (x0 > std::int64_t{32} * MaxMapX) {
      width = kBigCutWidth;
      x0 = std::int64_t{32} * MaxMapX + ViewMargin - 16 + npc.XOffset;
    }
    if (upper && y0 < 0) {
      return;
    }
  }
  CopyKeyedArea(d.Big == 0 ? SpriteSurface : BigSpriteSurface, left, top, width, height, ViewShiftedX(x0),
            ViewShiftedY(y0));
}

// Where a text of `length` characters centred over player i starts, `rise` pixels above the top of its tile.
std::pair<int, int> PlayerLabelPlace(std::int32_t i, std::int64_t length, std::int64_t rise) {
  const std::int64_t centring = 16 - 4 * length;
  if (i == LocalPlayerIndex) {
    return {TextCoordinate(std::int64_t{OwnScreenX} + ViewMargin + centring),
            TextCoordinate(std::int64_t{OwnScreenY} + ViewMargin - rise)};
  }
  const Player& p = std::as_const(Players)(i);
  return {TextCoordinate(ViewShiftedX(std::int64_t{32} * p.X + ViewMargin + p.XOffset + centring)),
          TextCoordinate(ViewShiftedY(std::int64_t{32} * p.Y + ViewMargin + p.YOffset - rise))};
}

int PlayerNameColor(Byte pk, Byte access) {
  if (pk != 0) {
    return 12;
  }
  switch (access) {
    case 0:
      return 11;
    case 1:
      return 8;
    case 2:
      return 3;
    case 3:
      return 1;
    case 4:
      return 13;
    case 5:
      // The owner has no colour of its own and would be written in black on the dark outline; yellow reads on
      // any ground and is no other level's colour nor the killers' red.
      return 14;
    default:
      return 11;  // a level above the owner's is not one the server gives: shown as a plain player's
  }
}

QString AccessTitle(Byte access) {
  switch (access) {
    case 1:
      return QStringLiteral("Monitor");
    case 2:
    case 3:
      return QStringLiteral("GM");
    case 4:
      return QStringLiteral("Admin");
    case 5:
      return QStringLiteral("Owner");
    default:
      return {};
  }
}

int PlayerGuildColor(Byte pk, Byte guildAccess) {
  if (pk != 0) {
    return 12;
  }
  switch (guildAccess) {
    case 0:
      return 4;
    case 1:
      return 15;
    case 2:
      return 14;
    case 3:
      return 11;
    case 4:
      return 10;
    default:
      return 0;  // black
  }
}

constexpr std::int64_t kNameRise = 25;
constexpr std::int64_t kTitleRise = 37;
constexpr std::int64_t kGuildRise = 40;
constexpr std::int64_t kNpcNameRise = 36;
constexpr std::int64_t kBigNpcNameRise = 48;

}  // namespace

void CopyKeyedArea(const platform::Surface& sheet, std::int64_t left, std::int64_t top, std::int64_t width,
               std::int64_t height, std::int64_t x, std::int64_t y) {
  if (!FitsInt32(left) || !FitsInt32(top) || !FitsInt32(left + width) || !FitsInt32(top + height) ||
      !FitsInt32(x) || !FitsInt32(y)) {
    return;
  }
  SourceRect = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                static_cast<std::int32_t>(left + width), static_cast<std::int32_t>(top + height)};
  BackBuffer.bltFast(static_cast<int>(x), static_cast<int>(y), sheet, SourceRect, true);
}

std::int64_t PlayerAttackInterval(std::int32_t i) {
  const std::int32_t slot = GetPlayerWeaponSlot(i);
  if (slot < 1) {
    return kUnarmedAttackInterval;
  }
  // A weapon slot that holds nothing, or an item number the table does not have, strikes as bare hands do.
  const std::int32_t item = GetPlayerInvItemNum(i, slot);
  if (item == 0 || !Items.contains(item)) {
    return kUnarmedAttackInterval;
  }
  return std::as_const(Items)(item).AttackSpeed;
}

void DrawPlayerLower(std::int32_t i) { DrawPlayerHalf(i, Half::Lower); }
void DrawPlayerUpper(std::int32_t i) { DrawPlayerHalf(i, Half::Upper); }
void DrawNpcLower(std::int32_t n) {
  if (MapNpcs.contains(n)) {
    DrawNpcHalf(MapNpcs(n), Half::Lower);
  }
}
void DrawNpcUpper(std::int32_t n) {
  if (MapNpcs.contains(n)) {
    DrawNpcHalf(MapNpcs(n), Half::Upper);
  }
}
void DrawNpcFigureLower(NpcInstance& npc) { DrawNpcHalf(npc, Half::Lower); }
void DrawNpcFigureUpper(NpcInstance& npc) { DrawNpcHalf(npc, Half::Upper); }

void DrawNpcName(std::int32_t n) { DrawNpcFigureName(std::as_const(MapNpcs)(n)); }

void DrawNpcFigureName(const NpcInstance& npc) {
  if (TextDC == nullptr || npc.Num <= 0 || !Npcs.contains(npc.Num)) {
    return;
  }
  const Npc& d = std::as_const(Npcs)(npc.Num);
  const QString name = d.Name.trimmed();
  const std::int64_t x = std::int64_t{32} * npc.X + ViewMargin + npc.XOffset + 16 - 4 * std::int64_t{name.size()};
  const std::int64_t y =
      std::int64_t{32} * npc.Y + ViewMargin + npc.YOffset - (d.Big != 0 ? kBigNpcNameRise : kNpcNameRise);
  DrawOutlinedTextDark(*TextDC, TextCoordinate(ViewShiftedX(x)), TextCoordinate(ViewShiftedY(y)), name,
                       ConsoleColor(15));
}

void DrawPlayerName(std::int32_t i) {
  if (TextDC == nullptr || !Players.contains(i)) {
    return;
  }
  const QString name = GetPlayerName(i);
  const Byte pk = GetPlayerPK(i);
  const Byte access = GetPlayerAccess(i);
  const auto [nameX, nameY] = PlayerLabelPlace(i, name.size(), kNameRise);
  DrawOutlinedText(*TextDC, nameX, nameY, name, ConsoleColor(PlayerNameColor(pk, access)));
  const QString title = AccessTitle(access);
  if (!title.isEmpty()) {
    const auto [titleX, titleY] = PlayerLabelPlace(i, title.size(), kTitleRise);
    DrawOutlinedText(*TextDC, titleX, titleY, title, ConsoleColor(15));
  }
}

void DrawPlayerGuild(std::int32_t i) {
  if (TextDC == nullptr || !Players.contains(i)) {
    return;
  }
  const QString guild = GetPlayerGuild(i);
  if (guild.isEmpty()) {
    return;
  }
  const auto [x, y] = PlayerLabelPlace(i, guild.size(), kGuildRise);
  DrawOutlinedText(*TextDC, x, y, guild, ConsoleColor(PlayerGuildColor(GetPlayerPK(i), GetPlayerGuildAccess(i))));
}
