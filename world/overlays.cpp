#include "world/overlays.h"

#include "core/helpers.h"
#include "core/player.h"
#include "core/sound.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "platform/surface.h"
#include "platform/timer.h"
#include "world/camera.h"
#include "world/display.h"
#include "world/frameloop.h"
#include "world/viewservices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

std::int32_t RainSpawnIndex = 0;
std::int32_t SnowSpawnIndex = 0;

namespace {

constexpr int kOverlayTileset = 6;
constexpr int kCellsPerRow = 14;
constexpr std::int32_t kNightCell = 31;
constexpr std::int32_t kSnowCell = 14;
constexpr int kBubbleLineChars = 22;
constexpr QRgb kRed = 0xffff0000u;
constexpr QRgb kGreen = 0xff00ff00u;
constexpr QRgb kWhite = 0xffffffffu;
constexpr QRgb kRainColour = 0xff00c8ffu;  // RGB(0, 200, 255)

bool OverlaySheetLoaded() { return TilesetLoaded.contains(kOverlayTileset) && TilesetLoaded(kOverlayTileset) != 0; }

// The cell's area on the sheet; empty for a negative cell.
platform::Rect CellRect(std::int64_t cell) {
  if (cell < 0) {
    return {};
  }
  const std::int64_t left = 32 * (cell % kCellsPerRow);
  const std::int64_t top = 32 * (cell / kCellsPerRow);
  if (top > INT32_MAX - 32) {
    return {};
  }
  return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(left + 32),
          static_cast<std::int32_t>(top + 32)};
}

bool FitsInt(std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

std::int64_t ScreenOfMapX(std::int64_t mx) { return mx - 32 * std::int64_t{ViewTileX} + ViewMargin - ViewScrollX; }
std::int64_t ScreenOfMapY(std::int64_t my) { return my - 32 * std::int64_t{ViewTileY} + ViewMargin - ViewScrollY; }

// A pixel position far outside any back buffer, so that clipping per pixel gives the same picture.
int ClampedPixel(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -65536, 65536)); }

// Half to the even neighbour, as the game's rounding does.
std::int64_t RoundHalfEven(double v) {
  return static_cast<std::int64_t>(std::nearbyint(std::clamp(v, -65536.0, 65536.0)));
}

// A red background over the whole width, then the green health part from the same left edge.
void DrawBar(std::int64_t left, std::int64_t top, std::int64_t width, std::int32_t hp, std::int32_t maxHp) {
  const int y1 = ClampedPixel(top + 32);
  const int y2 = ClampedPixel(top + 36);
  BackBuffer.setFillColor(kRed);
  BackBuffer.drawBox(ClampedPixel(left), y1, ClampedPixel(left + width), y2);
  if (maxHp == 0) {
    return;  // no ratio to show: the background alone
  }
  const double edge = (hp / 100.0) / (maxHp / 100.0) * static_cast<double>(width) + static_cast<double>(left);
  BackBuffer.setFillColor(kGreen);
  BackBuffer.drawBox(ClampedPixel(left), y1, ClampedPixel(RoundHalfEven(edge)), y2);
}

// One row of the bubble: its left cell, its right cell, then the middle cells from left to right.
void DrawBubbleRow(std::int64_t bx, std::int64_t y, int width, std::array<std::int32_t, 3> cells) {
  const auto at = [&](int j, std::int32_t cell) {
    const std::int64_t x = bx + 32 * j;
    if (FitsInt(x) && FitsInt(y)) {
      BltOverlayCell(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), cell);
    }
  };
  at(0, cells[0]);
  at(width - 1, cells[2]);
  for (int j = 1; j <= width - 2; ++j) {
    at(j, cells[1]);
  }
}

void ReleaseText() {
  if (TextDC != nullptr) {
    TextDC->releaseDC();
  }
}

void TakeText() {
  BackBuffer.getDC();
  TextDC = &BackBuffer;
}

void StartTimerIfIdle(Table<WeatherDrop>& drops, platform::Timer& timer, std::int32_t& spawnIndex) {
  const std::int64_t last = std::min<std::int64_t>(WeatherDropCount, drops.last());
  for (std::int64_t i = 1; i <= last; ++i) {
    if (!drops(i).Active && !timer.enabled()) {
      spawnIndex = 1;
      timer.setEnabled(true);
      if (timer.tag().isEmpty()) {
        timer.setInterval(200);
        timer.setTag(QStringLiteral("123"));
      }
    }
  }
}

// Moves each started drop and shows it; a drop that left the back buffer keeps falling until it is started again.
template <typename Show>
void FallDrops(Table<WeatherDrop>& drops, Show&& show) {
  const std::int64_t width = 32 * (std::int64_t{MaxMapX} + 1);
  const std::int64_t height = 32 * (std::int64_t{MaxMapY} + 1);
  const std::int64_t last = std::min<std::int64_t>(WeatherDropCount, drops.last());
  for (std::int64_t i = 1; i <= last; ++i) {
    WeatherDrop& drop = drops(i);
    if (drop.X == 0 || drop.Y == 0) {
      continue;
    }
    // Far past the buffer a drop shows nothing; holding it there keeps the sum from overflowing.
    drop.X = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{drop.X} + drop.Speed, 1 << 20));
    drop.Y = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{drop.Y} + drop.Speed, 1 << 20));
    show(drop);
    if (drop.X > width || drop.Y > height) {
      drop.Active = false;
    }
  }
}

void SpawnDrop(Table<WeatherDrop>& drops, std::int32_t n) {
  if (!drops.contains(n)) {
    return;
  }
  const double width = 32.0 * (static_cast<double>(MaxMapX) + 1);
  const double height = 32.0 * (static_cast<double>(MaxMapY) + 1);
  WeatherDrop& drop = drops(n);
  // Drops fall towards the bottom right, so each starts in the left or the top quarter.
  do {
    drop.X = static_cast<std::int32_t>(std::floor(RandomFraction() * width + 1));
    drop.Y = static_cast<std::int32_t>(std::floor(RandomFraction() * height + 1));
  } while (drop.X > width / 4 && drop.Y > height / 4);
  drop.Speed = static_cast<Byte>(std::floor(RandomFraction() * 10 + 6));
  drop.Active = true;
}

}  // namespace

void BltOverlayCell(std::int32_t x, std::int32_t y, std::int32_t cell) {
  if (!OverlaySheetLoaded()) {
    return;
  }
  const std::int64_t sx = ScreenOfMapX(x);
  const std::int64_t sy = ScreenOfMapY(y);
  SourceRect = CellRect(cell);
  if (FitsInt(sx) && FitsInt(sy)) {
    BackBuffer.bltFast(static_cast<int>(sx), static_cast<int>(sy), TilesetSurfaces(kOverlayTileset), SourceRect,
                       true);
  }
}

void DrawSpeechBubble(std::int32_t p) {
  if (!Players.contains(p) || !PlayerSpeechBubbles.contains(p)) {
    return;
  }
  const QString& text = std::as_const(PlayerSpeechBubbles)(p).Text;
  const Player& player = std::as_const(Players)(p);
  const std::int64_t px = 32 * std::int64_t{GetPlayerX(p)} + player.XOffset;
  const std::int64_t py = 32 * std::int64_t{GetPlayerY(p)} + player.YOffset;

  const qsizetype length = text.size();
  const int width = length >= 23 ? 6 : static_cast<int>(std::min<qsizetype>(length * 9 / 32 + 2, 6));
  const std::int64_t bx = px + 16 - 16 * width;

  ReleaseText();
  DrawBubbleRow(bx, py + 26, width, {1, 16, 2});
  TakeText();

  // Words are cut at every blank, so two blanks make an empty word that still takes a place.
  std::array<QString, 3> lines;
  int u = 0;
  qsizetype n = 0;
  for (const QString& word : text.split(u' ')) {
    n += word.size() + 1;
    if (n <= kBubbleLineChars) {
      lines[u] += word + u' ';
      continue;
    }
    ++u;
    if (u == 3) {
      u = 2;
      break;
    }
    lines[u] = word + u' ';
    n = word.size() + 1;
  }

  ReleaseText();
  if (u == 2) {
    DrawBubbleRow(bx, py + 32, width, {19, 5, 17});
  }
  DrawBubbleRow(bx, py + 32 + 16 * u, width, {3, 15, 4});
  TakeText();

  std::int64_t ty = py + 36;
  for (const QString& line : lines) {
    if (line.isEmpty()) {
      continue;
    }
    DrawOutlinedText(*TextDC, ClampedPixel(ScreenOfMapX(px + 19 - 4 * line.size())), ClampedPixel(ScreenOfMapY(ty)),
                     line, ConsoleColor(15));
    ty += 16;
  }
}

void DrawHealthBar(std::int64_t left, std::int64_t top, std::int64_t width, std::int32_t hp, std::int32_t maxHp) {
  DrawBar(left, top, width, hp, maxHp);
}

void DrawOwnHealthBar() {
  const std::int32_t me = LocalPlayerIndex;
  if (GetPlayerHP(me) == 0) {
    return;
  }
  const Player& player = std::as_const(Players)(me);
  DrawBar(ScreenOfMapX(32 * std::int64_t{GetPlayerX(me)} + player.XOffset),
          ScreenOfMapY(32 * std::int64_t{GetPlayerY(me)} + player.YOffset), 32, GetPlayerHP(me), GetPlayerMaxHP(me));
}

void DrawNpcHealthBar(std::int32_t n) {
  if (!MapNpcs.contains(n)) {
    return;
  }
  const NpcInstance& npc = std::as_const(MapNpcs)(n);
  if (npc.HP == 0 || npc.Num < 1) {
    return;
  }
  const bool big = std::as_const(Npcs)(npc.Num).Big == 1;
  const std::int64_t left = ScreenOfMapX(32 * std::int64_t{npc.X} + npc.XOffset) - (big ? 9 : 0);
  DrawBar(left, ScreenOfMapY(32 * std::int64_t{npc.Y} + npc.YOffset), big ? 50 : 32, npc.HP, npc.MaxHP);
}

void BltTileGdi(const platform::Surface& surface, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, std::uint32_t rop, std::int32_t cell) {
  const platform::Rect r = CellRect(cell);
  // A cell that is not wholly on the sheet, a Light the sheet has no picture for, darkens nothing.
  if (rop != kSrcAnd || r.right == 0 || r.right > surface.width() || r.bottom > surface.height()) {
    return;
  }
  BackBuffer.andCopy(x, y, width, height, surface, r.left, r.top);
}

namespace {

// The tiles of one axis that the night covers around the player at `pos`: from `before` tiles ahead of it to
// `after` past it, moved to lie against the map's start or end, `span` + 1 tiles long there.
std::pair<std::int32_t, std::int32_t> NightSpan(std::int32_t pos, std::int32_t before, std::int32_t after,
                                                std::int32_t span, std::int32_t last) {
  if (pos - before < 0) {
    return {0, span};
  }
  if (pos + after > last) {
    return {last - span, last};
  }
  return {pos - before, pos + after};
}

}  // namespace

void DrawNightOverlay() {
  if (!OverlaySheetLoaded()) {
    return;
  }
  const std::int32_t px = GetPlayerX(LocalPlayerIndex);
  const std::int32_t py = GetPlayerY(LocalPlayerIndex);
  auto [x0, x1] = NightSpan(px, 11, 10, 20, MaxMapX);
  auto [y0, y1] = NightSpan(py, 8, 8, 15, MaxMapY);
  if (MaxMapX == 19) {
    x0 = 0;
    x1 = MaxMapX;
    y0 = 0;
    y1 = MaxMapY;
  }
  // On a map smaller than the view the window would reach past the map's edges, where there are no tiles.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, MaxMapX);
  y1 = std::min(y1, MaxMapY);

  const Map& map = std::as_const(MapRecords)(GetPlayerMap(LocalPlayerIndex));
  const platform::Surface& sheet = TilesetSurfaces(kOverlayTileset);
  for (std::int32_t y = y0; y <= y1; ++y) {
    for (std::int32_t x = x0; x <= x1; ++x) {
      const std::int32_t light = map.Tiles(x, y).Light;
      BltTileGdi(sheet, ScreenX(x, 0), ScreenY(y, 0), 32, 32, kSrcAnd, light > 0 ? light : kNightCell);
    }
  }
}

void DrawWeather() {
  BackBuffer.setLineColor(kRainColour);
  GameViewService& view = GameView();
  switch (WeatherKind) {
    case 1:
    case 3:
      StartTimerIfIdle(RainDrops, view.rainTimer(), RainSpawnIndex);
      break;
    case 2:
      StartTimerIfIdle(SnowDrops, view.snowTimer(), SnowSpawnIndex);
      break;
    default:
      if (RainSpawnIndex >= 1 && RainSpawnIndex <= WeatherIntensity) {
        ClearRainDrop(RainSpawnIndex);
      }
      view.rainTimer().setTag(QString());
      break;
  }

  FallDrops(RainDrops, [](const WeatherDrop& d) { BackBuffer.drawLine(d.X, d.Y, d.X + d.Speed, d.Y + d.Speed); });
  if (TilesetLoaded.contains(kOverlayTileset) && TilesetLoaded(kOverlayTileset) == 1) {
    SourceRect = CellRect(kSnowCell);
    const platform::Surface& sheet = TilesetSurfaces(kOverlayTileset);
    FallDrops(SnowDrops, [&sheet](const WeatherDrop& d) {
      BackBuffer.bltFast(d.X + d.Speed, d.Y + d.Speed, sheet, SourceRect, true);
    });
  }

  if (WeatherKind == 3 && static_cast<int>(std::floor(100 * RandomFraction())) + 1 == 8) {
    BackBuffer.setFillColor(kWhite);
    PlaySoundEffect(QStringLiteral("Thunder.wav"));
    BackBuffer.drawBox(0, 0, 32 * (MaxMapX + 1), 32 * (MaxMapY + 1));
  }
}

void SpawnRainDrop(std::int32_t n) { SpawnDrop(RainDrops, n); }
void SpawnSnowDrop(std::int32_t n) { SpawnDrop(SnowDrops, n); }

void ClearRainDrop(std::int32_t n) {
  if (!RainDrops.contains(n)) {
    return;
  }
  WeatherDrop& drop = RainDrops(n);
  drop.X = 0;
  drop.Y = 0;
  drop.Speed = 0;
  drop.Active = false;
}
