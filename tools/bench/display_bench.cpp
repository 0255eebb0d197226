// The display's cost, headless under the offscreen platform:
//   BM_Frame        one frame's worth of drawing on a 31 x 31 map and its copy to the view, per-frame median and
//                   99th percentile and their share of the 35 ms frame budget;
//   BM_MapFrame     the frame loop's own frames (RunFrame on a driven clock) over a 31 x 31 map with all nine
//                   layers in every tile and every map-item slot in use, and everything over it: 50 players
//                   with names, guilds and three-line bubbles, 15 NPCs with bars and names, night with lit
//                   tiles, rain with thunder, both damage numbers, twelve screen lines and the map name, each
//                   player with three spell animations, an emoticon and ten arrows in flight (100 in the last
//                   run), the minimap with its dots and five spawn tiles of 25 walking NPCs with bars and names;
//                   the same figures;
//   BM_TilePasses   the tile passes of that frame (every layer of every tile, lower then upper) against a reference
//                   loop making the same keyed copies over plain arrays, timed in turns in one run: both medians
//                   and their ratio;
//   BM_LoopAtRest   the real frame loop in game, nobody moving, tiles animating, for a few seconds: the CPU it
//                   takes and its rate.
#include "core/connection.h"
#include "core/effectstate.h"
#include "core/helpers.h"
#include "core/player.h"
#include "core/settings.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "frontend/frmsendgetdata.h"
#include "gamewindow/frmsolvane.h"
#include "mapeditor/frmmapeditor.h"
#include "platform/faces.h"
#include "platform/paths.h"
#include "platform/session.h"
#include "platform/shutdown.h"
#include "platform/surface.h"
#include "platform/surfaceview.h"
#include "platform/tickcount.h"
#include "world/camera.h"
#include "world/display.h"
#include "world/frameloop.h"
#include "world/overlays.h"
#include "world/tiles.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using platform::Rect;
using platform::Surface;

Surface Sheet(const char* name) {
  std::optional<Surface> sheet =
      Surface::loadBitmap(QStringLiteral(AMBERFALL_GAMEDATA_DIR "/GFX/") + QString::fromUtf8(name));
  if (!sheet) {
    qFatal("missing generated sheet %s", name);
  }
  sheet->setColorKey(sheet->pixel(0, 0));
  return *sheet;
}

Rect Cell(int cell) {
  const int x = 32 * (cell % 14);
  const int y = 32 * (cell / 14);
  return {x, y, x + 32, y + 32};
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void BM_Frame(benchmark::State& state) {
  const Surface tiles = Sheet("tiles1.bmp");
  const Surface overlay = Sheet("tiles6.bmp");
  const Surface sprites = Sheet("sprites.bmp");
  Surface back(32 * 31, 32 * 31);
  SetFont(QStringLiteral("Fixedsys"), 18);
  platform::SurfaceView view;
  view.resize(607, 465);
  view.show();
  QCoreApplication::processEvents();

  // The view of a player at the middle of the map: 20 x 15 tiles and the one-tile margin around them.
  constexpr int margin = 32;
  const int viewTileX = 5;
  const int viewTileY = 8;
  std::vector<double> frameMs;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int y = viewTileY - 1; y <= viewTileY + 15; ++y) {
      for (int x = viewTileX - 1; x <= viewTileX + 20; ++x) {
        const int sx = 32 * (x - viewTileX) + margin;
        const int sy = 32 * (y - viewTileY) + margin;
        for (int layer = 0; layer < 9; ++layer) {
          back.bltFast(sx, sy, tiles, Cell((x * 7 + y * 3 + layer * 11) % 112), true);
        }
      }
    }
    for (int c = 0; c < 50; ++c) {
      const int sx = 64 + 11 * c;
      const int sy = 80 + 7 * c;
      const int frame = 96 * (c % 4) + 32 * (c % 3);
      const int row = 64 * (c % 8);
      back.bltFast(sx, sy - 32, sprites, Rect{frame, row, frame + 32, row + 32}, true);
      back.bltFast(sx, sy, sprites, Rect{frame, row + 32, frame + 32, row + 64}, true);
    }
    const Rect night = Cell(31);
    for (int y = 0; y < 17; ++y) {
      for (int x = 0; x < 22; ++x) {
        back.andCopy(32 * x, 32 * y, 32, 32, overlay, night.left, night.top);
      }
    }
    back.getDC();
    for (int t = 0; t < 100; ++t) {
      DrawOutlinedText(back, 40 + 5 * t, 40 + 4 * t, QStringLiteral("Jugador %1").arg(t), ConsoleColor(t % 16));
    }
    back.releaseDC();
    view.present(back, margin, margin);
    view.repaint();
    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(back.image().constBits());
  }
  const double median = Percentile(frameMs, 0.5);
  const double p99 = Percentile(frameMs, 0.99);
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = p99;
  state.counters["median_budget_pct"] = 100.0 * median / kFrameMs;
  state.counters["p99_budget_pct"] = 100.0 * p99 / kFrameMs;
}
BENCHMARK(BM_Frame)->Iterations(2000)->Unit(benchmark::kMillisecond);

// A program folder holding the generated game files and the default settings.
void UseGameHome(const QTemporaryDir& home) {
  platform::SetProgramFolder(home.path());
  QDirIterator it(QStringLiteral(AMBERFALL_GAMEDATA_DIR), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString to = home.filePath(QDir(QStringLiteral(AMBERFALL_GAMEDATA_DIR)).relativeFilePath(from));
    if (it.fileInfo().isDir()) {
      QDir().mkpath(to);
    } else {
      QFile::copy(from, to);
    }
  }
  WriteDefaultSettings();
}

// The map the frame loop draws in BM_MapFrame: every tile with all nine layers from the loaded tilesets (the
// overlay sheet aside), varied so that neighbouring tiles differ, and `items` items lying on it.
// A 31 x 31 map as "maxinfo" leaves the tables, the own player online in its middle.
void UseWorld(std::int32_t maxItems, std::int32_t maxMapItems) {
  GameLimits limits;
  limits.MaxPlayers = 50;
  limits.MaxItems = maxItems;
  limits.MaxNpcs = limits.MaxShops = limits.MaxSpells = limits.MaxQuests = limits.MaxSkills = 10;
  limits.MaxMaps = 5;
  limits.MaxMapItems = maxMapItems;
  limits.MaxMapX = limits.MaxMapY = 30;
  StoreLimits(limits);
  RecreateTables();
  LocalPlayerIndex = 1;
  HighPlayerIndex = 1;
  SetPlayerName(1, QStringLiteral("Ana"));
  SetPlayerMap(1, 1);
  SetPlayerX(1, 15);
  SetPlayerY(1, 15);
}

void FillBusyMap(std::int32_t items) {
  static constexpr Byte kSets[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10};
  std::int32_t Tile::*const layers[] = {&Tile::Ground, &Tile::Mask,    &Tile::Anim,
                                        &Tile::Mask2,  &Tile::M2Anim,  &Tile::Fringe,
                                        &Tile::FAnim,  &Tile::Fringe2, &Tile::F2Anim};
  Byte Tile::*const sets[] = {&Tile::GroundSet, &Tile::MaskSet,    &Tile::AnimSet,
                              &Tile::Mask2Set,  &Tile::M2AnimSet,  &Tile::FringeSet,
                              &Tile::FAnimSet,  &Tile::Fringe2Set, &Tile::F2AnimSet};
  Map& map = MapRecords(1);
  for (std::int32_t y = 0; y <= MaxMapY; ++y) {
    for (std::int32_t x = 0; x <= MaxMapX; ++x) {
      Tile& tile = map.Tiles(x, y);
      for (int k = 0; k < 9; ++k) {
        tile.*layers[k] = 1 + (x * 7 + y * 3 + k * 11) % 111;  // above 0: every base layer is drawn
        tile.*sets[k] = kSets[(k + x + y) % 10];
      }
    }
  }
  for (std::int32_t n = 1; n <= MaxItems; ++n) {
    Items(n).Pic = n % 96;
  }
  for (std::int32_t i = 1; i <= items; ++i) {
    MapItems(i) = MapItem{1 + i % MaxItems, 1, 0, static_cast<Byte>(i % (MaxMapX + 1)),
                          static_cast<Byte>((i / (MaxMapX + 1)) % (MaxMapY + 1))};
  }
}

// Everything the frame draws over the map, on screen at once. The timed texts are started again before each frame
// (`Restart`), so that none of them expires during the run.
void FillEffects() {
  HighPlayerIndex = MaxPlayers;
  for (std::int32_t i = 1; i <= MaxPlayers; ++i) {
    SetPlayerName(i, QStringLiteral("Jugador%1").arg(i));
    SetPlayerGuild(i, QStringLiteral("Clan%1").arg(i % 7));
    SetPlayerMap(i, 1);
    if (i != LocalPlayerIndex) {
      SetPlayerX(i, static_cast<std::int32_t>(5 + (i * 7) % 20));
      SetPlayerY(i, static_cast<std::int32_t>(8 + (i * 3) % 15));
    }
    SetPlayerHP(i, 70);
    Players(i).MaxHP = 100;
    PlayerSpeechBubbles(i).Text = QStringLiteral("hola a todos los que pasan por este camino del bosque hoy");
  }
  for (std::int32_t n = 1; n <= MaxNpcs; ++n) {
    Npcs(n).Name = QStringLiteral("Lobo %1").arg(n);
    Npcs(n).Big = n % 3 == 0 ? 1 : 0;
  }
  for (std::int32_t n = 1; n <= kMapNpcSlots; ++n) {
    NpcInstance& npc = MapNpcs(n);
    npc.Num = 1 + n % MaxNpcs;
    npc.X = static_cast<Byte>(6 + n);
    npc.Y = static_cast<Byte>(9 + n % 12);
    npc.HP = 10 * n;
    npc.MaxHP = 150;
  }
  Map& map = MapRecords(1);
  map.Name = QStringLiteral("Bosque de Ambar");
  map.Moral = MAP_MORAL_SAFE;
  for (std::int32_t y = 0; y <= MaxMapY; y += 3) {
    for (std::int32_t x = 0; x <= MaxMapX; x += 4) {
      map.Tiles(x, y).Light = 40;
    }
  }
  DayNight = 1;
  WeatherKind = 3;
  WeatherIntensity = WeatherDropCount = 300;
  RainDrops.recreate(1, WeatherDropCount);
  SnowDrops.recreate(1, WeatherDropCount);
  for (std::int32_t i = 1; i <= WeatherDropCount; ++i) {
    SpawnRainDrop(i);
  }
  DamageTaken = 12;
  DamageDealt = 31;
  DamageDealtNpc = 4;
  for (std::int32_t l = 1; l <= 6; ++l) {
    ScreenTextLeft(l) = ScreenTextLine{QStringLiteral("Has golpeado al Lobo %1").arg(l), 1, 10, 0, 1, -15 * (6 - l)};
    ScreenTextRight(l) = ScreenTextLine{QStringLiteral("Ganaste %1 de experiencia").arg(l), 1, 14, 0, 1, -15 * (6 - l)};
  }
}

// Where the spawn tiles lie, in the view around the map's middle.
constexpr std::array<std::array<std::int32_t, 2>, 5> kSpawnTiles = {{{6, 10}, {12, 12}, {18, 14}, {22, 18}, {9, 20}}};

// The spawn NPC k of a spawn tile, one of a five by five block around it.
std::pair<Byte, Byte> SpawnNpcTile(std::int32_t tileX, std::int32_t tileY, std::int32_t k) {
  return {static_cast<Byte>(tileX - 2 + (k - 1) % 5), static_cast<Byte>(tileY - 2 + (k - 1) / 5)};
}

// The tiles of the view where no character stands, for arrows that stay in flight. An arrow that hits ends its
// shooter's pass for the frame, so the figures would otherwise measure fewer arrows than asked.
std::vector<std::array<std::int32_t, 2>> FreeTiles() {
  std::vector<std::vector<bool>> taken(static_cast<std::size_t>(MaxMapX) + 1,
                                       std::vector<bool>(static_cast<std::size_t>(MaxMapY) + 1, false));
  const auto take = [&](std::int64_t x, std::int64_t y) {
    if (x >= 0 && y >= 0 && x <= MaxMapX && y <= MaxMapY) {
      taken[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = true;
    }
  };
  for (std::int32_t i = 1; i <= MaxPlayers; ++i) {
    take(GetPlayerX(i), GetPlayerY(i));
  }
  for (std::int32_t n = 1; n <= kMapNpcSlots; ++n) {
    take(MapNpcs(n).X, MapNpcs(n).Y);
  }
  for (const auto& [tx, ty] : kSpawnTiles) {
    for (std::int32_t k = 1; k <= kSpawnTileNpcs; ++k) {
      const auto [x, y] = SpawnNpcTile(tx, ty, k);
      take(x, y);
    }
  }
  std::vector<std::array<std::int32_t, 2>> free;
  for (std::int32_t y = 8; y <= 22; ++y) {
    for (std::int32_t x = 5; x <= 24; ++x) {
      if (!taken[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) {
        free.push_back({x, y});
      }
    }
  }
  return free;
}

// The spell animations, emoticons, arrows, minimap and spawn NPCs over the rest, `arrows` arrows a player.
void FillSpellsAndSpawns(std::int32_t arrows) {
  for (std::int32_t s = 1; s <= MaxSpells; ++s) {
    Spells(s).SpellAnim = 1 + s % 4;
    Spells(s).SpellTime = 40;
    Spells(s).SpellDone = 1000000;
  }
  for (std::int32_t n = 1; n <= kMaxArrows; ++n) {
    Arrows(n).Range = 30;
  }
  const std::vector<std::array<std::int32_t, 2>> free = FreeTiles();
  for (std::int32_t i = 1; i <= MaxPlayers; ++i) {
    Player& p = Players(i);
    p.AnimSpell = 1 + i % MaxSpells;
    for (std::int32_t slot = 1; slot <= 3; ++slot) {
      SpellAnimSlot& anim = p.SpellAnimSlots(slot);
      anim.Active = 1;
      anim.TargetIsNpc = slot == 3 ? 1 : 0;
      anim.TargetIndex = slot == 3 ? 1 + i % kMapNpcSlots : 1 + (i + slot) % MaxPlayers;
    }
    p.EmoticonNum = i % 4;
    for (std::int32_t a = 1; a <= arrows && a <= kProjectileSlots; ++a) {
      Projectile& arrow = p.Projectiles(a);
      const auto& [x, y] = free[static_cast<std::size_t>(i * arrows + a) % free.size()];
      arrow = Projectile{1, 1 + a % kMaxArrows, a % 4, 0, 0, 0, x, y, PROJECTILE_RIGHT};
    }
  }
  Map& map = MapRecords(1);
  for (const auto& [tx, ty] : kSpawnTiles) {
    Tile& tile = map.Tiles(tx, ty);
    tile.Type = TILE_TYPE_NPC_SPAWN;
    tile.Param2 = kSpawnTileNpcs;
    for (std::int32_t k = 1; k <= kSpawnTileNpcs; ++k) {
      NpcInstance& npc = AttributeNpcs(k, tx, ty);
      const auto [x, y] = SpawnNpcTile(tx, ty, k);
      npc.Num = 1 + k % MaxNpcs;
      npc.X = x;
      npc.Y = y;
      npc.HP = 4 * k;
      npc.MaxHP = 100;
    }
  }
  MiniMapShown = true;
  MiniMapDotsShown = true;
}

void Restart(Tick now) {
  for (std::int32_t i = 1; i <= MaxPlayers; ++i) {
    PlayerSpeechBubbles(i).Tick = now;
  }
  DamageTakenTick = DamageDealtTick = now;
  DamageTakenRise = DamageDealtRise = 0;
  for (std::int32_t l = 1; l <= 6; ++l) {
    ScreenTextLeft(l).Tick = ScreenTextRight(l).Tick = now;
  }
  // Drops that left the buffer start again at once, as the timers would start them.
  for (std::int32_t i = 1; i <= WeatherDropCount; ++i) {
    if (!RainDrops(i).Active) {
      SpawnRainDrop(i);
    }
  }
  // Spells go on casting, emoticons start again, arrows are back at their start, spawn NPCs set off once more.
  for (std::int32_t i = 1; i <= MaxPlayers; ++i) {
    Player& p = Players(i);
    for (std::int32_t slot = 1; slot <= 3; ++slot) {
      p.SpellAnimSlots(slot).Active = 1;
      p.SpellAnimSlots(slot).CyclesDone = 0;
    }
    p.EmoticonTick = now;
    for (Projectile& arrow : p.Projectiles) {
      if (arrow.ArrowNum > 0) {
        arrow.Active = 1;
        arrow.ProgressX = 0;
      }
    }
  }
  for (const auto& [tx, ty] : kSpawnTiles) {
    for (std::int32_t k = 1; k <= kSpawnTileNpcs; ++k) {
      NpcInstance& npc = AttributeNpcs(k, tx, ty);
      npc.Moving = MOVING_WALKING;
      npc.Dir = DIR_LEFT;
      npc.XOffset = 16;
    }
  }
}

// Whole frames of the frame loop, on a clock that the frame cap moves instead of sleeping: the camera, the draw
// passes over every tile and item, the texts, the copy to the view and the event pump. Arguments: MaxMapItems and
// the arrows each player has in flight.
void BM_MapFrame(benchmark::State& state) {
  QTemporaryDir home;
  UseGameHome(home);
  frmSolvane::RegisterServices();
  frmMapEditor::RegisterServices();
  RegisterDisplayService();
  UseWorld(100, static_cast<std::int32_t>(state.range(0)));
  FillBusyMap(MaxMapItems);
  FillEffects();
  FillSpellsAndSpawns(static_cast<std::int32_t>(state.range(1)));
  InitDirectDraw();
  for (int n = 0; n < kTilesetCount; ++n) {
    if (TilesetLoaded(n) != 1) {
      state.SkipWithError("a generated tileset did not load");
      return;
    }
  }

  std::vector<double> frameMs;
  {
    platform::ManualTickSource clock(100000);
    AnimPhaseTimer = clock.now();
    FrameLoop loop;
    loop.waitFor = [&clock](std::uint32_t ms) { clock.advance(ms); };
    BeginGameLoop(loop);
    for (auto _ : state) {
      Restart(clock.now());
      const auto start = std::chrono::steady_clock::now();
      RunFrame(loop);
      frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      benchmark::DoNotOptimize(BackBuffer.image().constBits());
    }
  }
  if (ViewTileX != 5 || ViewTileY != 8) {
    state.SkipWithError("the view is not where the map's middle puts it");
  }
  const double median = Percentile(frameMs, 0.5);
  const double p99 = Percentile(frameMs, 0.99);
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = p99;
  state.counters["median_budget_pct"] = 100.0 * median / kFrameMs;
  state.counters["p99_budget_pct"] = 100.0 * p99 / kFrameMs;
  DayNight = 0;
  WeatherKind = WeatherIntensity = WeatherDropCount = 0;
  MiniMapShown = MiniMapDotsShown = false;
  DestroyDirectDraw();
  frmSolvane::get().hide();
  platform::SetProgramFolder({});
}
BENCHMARK(BM_MapFrame)
    ->Args({20, 10})
    ->Args({961, 10})
    ->Args({961, 100})
    ->Iterations(2000)
    ->Unit(benchmark::kMillisecond);

// One copy of the tile passes, as the reference loop makes it.
struct PlainCopy {
  int sheet;
  int sourceX, sourceY;
  int targetX, targetY;
  bool keyed;
};

// A sheet's pixels as a plain array.
struct PlainSheet {
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  std::uint32_t key = 0;
};

// The copies the tile passes make on the busy map with the animation phase off: the ground, then the mask and the
// second mask of every tile, then its two fringes; only those wholly on the buffer and the sheet and not wholly
// beside the shown part of the buffer, which the passes skip.
std::vector<PlainCopy> TilePassCopies(const platform::Rect& shown) {
  std::vector<PlainCopy> copies;
  const Map& map = MapRecords(1);
  const auto add = [&](std::int32_t x, std::int32_t y, std::int32_t cell, Byte set, bool keyed) {
    const int tx = ScreenX(x, 0);
    const int ty = ScreenY(y, 0);
    const int sx = 32 * (cell % kTilesetColumns);
    const int sy = 32 * (cell / kTilesetColumns);
    const platform::Surface& sheet = TilesetSurfaces(set);
    const bool fits = tx >= 0 && ty >= 0 && tx + 32 <= BackBuffer.width() && ty + 32 <= BackBuffer.height() &&
                      sx + 32 <= sheet.width() && sy + 32 <= sheet.height();
    const bool beside = tx >= shown.right || ty >= shown.bottom || tx + 32 <= shown.left || ty + 32 <= shown.top;
    if (fits && !beside) {
      copies.push_back({set, sx, sy, tx, ty, keyed});
    }
  };
  for (std::int32_t y = 0; y <= MaxMapY; ++y) {
    for (std::int32_t x = 0; x <= MaxMapX; ++x) {
      const Tile& t = map.Tiles(x, y);
      add(x, y, t.Ground, t.GroundSet, false);
      add(x, y, t.Mask, t.MaskSet, true);
      add(x, y, t.Mask2, t.Mask2Set, true);
    }
  }
  for (std::int32_t y = 0; y <= MaxMapY; ++y) {
    for (std::int32_t x = 0; x <= MaxMapX; ++x) {
      const Tile& t = map.Tiles(x, y);
      add(x, y, t.Fringe, t.FringeSet, true);
      add(x, y, t.Fringe2, t.Fringe2Set, true);
    }
  }
  return copies;
}

void PlainCopies(std::vector<std::uint32_t>& target, int targetWidth, const std::vector<PlainSheet>& sheets,
                 const std::vector<PlainCopy>& copies) {
  for (const PlainCopy& c : copies) {
    const PlainSheet& sheet = sheets[static_cast<std::size_t>(c.sheet)];
    for (int row = 0; row < 32; ++row) {
      std::uint32_t* __restrict d = target.data() + static_cast<std::ptrdiff_t>(c.targetY + row) * targetWidth + c.targetX;
      const std::uint32_t* __restrict s =
          sheet.pixels.data() + static_cast<std::ptrdiff_t>(c.sourceY + row) * sheet.width + c.sourceX;
      if (c.keyed) {
        for (int i = 0; i < 32; ++i) {
          d[i] = s[i] != sheet.key ? s[i] : d[i];
        }
      } else {
        std::memcpy(d, s, 32 * sizeof(std::uint32_t));
      }
    }
  }
}

void BM_TilePasses(benchmark::State& state) {
  QTemporaryDir home;
  UseGameHome(home);
  frmSolvane::RegisterServices();
  frmMapEditor::RegisterServices();
  RegisterDisplayService();
  UseWorld(100, 20);
  FillBusyMap(MaxMapItems);
  InitDirectDraw();
  AnimPhase = 0;
  UpdateCamera();
  const platform::SurfaceView* screen = PrimarySurface.data();
  if (screen == nullptr) {
    state.SkipWithError("no game view to draw for");
    return;
  }
  const platform::Rect shown{ViewMargin, ViewMargin, ViewMargin + screen->width(), ViewMargin + screen->height()};
  const std::vector<PlainCopy> copies = TilePassCopies(shown);
  std::vector<PlainSheet> sheets(kTilesetCount);
  for (int n = 0; n < kTilesetCount; ++n) {
    const QImage& image = TilesetSurfaces(n).image();
    PlainSheet& sheet = sheets[static_cast<std::size_t>(n)];
    sheet.width = image.width();
    sheet.height = image.height();
    sheet.key = TilesetSurfaces(n).colorKey();
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
      sheet.pixels.insert(sheet.pixels.end(), row, row + image.width());
    }
  }
  std::vector<std::uint32_t> target(static_cast<std::size_t>(BackBuffer.width()) * BackBuffer.height(), 0xff000000u);
  const Map& map = MapRecords(1);

  std::vector<double> passMs;
  std::vector<double> referenceMs;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (std::int32_t y = 0; y <= MaxMapY; ++y) {
      for (std::int32_t x = 0; x <= MaxMapX; ++x) {
        DrawLowerTile(map, x, y);
      }
    }
    for (std::int32_t y = 0; y <= MaxMapY; ++y) {
      for (std::int32_t x = 0; x <= MaxMapX; ++x) {
        DrawUpperTile(map, x, y);
      }
    }
    const auto middle = std::chrono::steady_clock::now();
    PlainCopies(target, BackBuffer.width(), sheets, copies);
    const auto end = std::chrono::steady_clock::now();
    passMs.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
    referenceMs.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
    benchmark::DoNotOptimize(BackBuffer.image().constBits());
    benchmark::DoNotOptimize(target.data());
  }
  const double passes = Percentile(passMs, 0.5);
  const double reference = Percentile(referenceMs, 0.5);
  state.counters["copies"] = static_cast<double>(copies.size());
  state.counters["passes_median_ms"] = passes;
  state.counters["reference_median_ms"] = reference;
  state.counters["ratio_to_reference"] = passes / reference;
  DestroyDirectDraw();
  frmSolvane::get().hide();
  platform::SetProgramFolder({});
}
BENCHMARK(BM_TilePasses)->Iterations(2000)->Unit(benchmark::kMillisecond);

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The real loop, entered as "ingame" enters it, with a server that sends nothing; it ends after `seconds` by
// letting go of the game, and the program's end is caught.
void BM_LoopAtRest(benchmark::State& state) {
  struct Ended {};
  QTemporaryDir home;
  UseGameHome(home);
  QTcpServer server;
  server.listen(QHostAddress::LocalHost);
  WriteIni(QStringLiteral("IPCONFIG"), QStringLiteral("IP"), QStringLiteral("127.0.0.1"), kConfigFile);
  WriteIni(QStringLiteral("IPCONFIG"), QStringLiteral("PORT"), QString::number(server.serverPort()), kConfigFile);
  frmSolvane::RegisterServices();
  frmMapEditor::RegisterServices();
  RegisterDisplayService();
  InitConnectionSettings();
  if (!ConnectToServer()) {
    state.SkipWithError("no loopback connection");
    return;
  }
  UseWorld(10, 20);
  platform::SetEndProgramHandler([] { throw Ended{}; });

  const int seconds = static_cast<int>(state.range(0));
  for (auto _ : state) {
    frmSolvane::get().show();
    frmSendGetData::get().hide();
    InitDirectDraw();
    IsInGame = true;
    QTimer::singleShot(seconds * 1000, [] { IsInGame = false; });
    const double cpuBefore = CpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    try {
      RunGameLoop();
    } catch (const Ended&) {
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    state.counters["cpu_of_one_core_pct"] = 100.0 * (CpuSeconds() - cpuBefore) / wall;
    state.counters["frames_per_second"] = FramesPerSecond;
  }
  platform::SetEndProgramHandler({});
  CloseSocket();
  platform::SetProgramFolder({});
}
BENCHMARK(BM_LoopAtRest)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  // As the program does: QT_SCALE_FACTOR=2 gives the figures of a screen scaled by 2, with the raster faces made
  // for it.
  platform::PrepareSessionEnvironment();
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::LoadDesignedFaces();
  benchmark::AddCustomContext("device_pixel_ratio", QString::number(app.devicePixelRatio()).toStdString());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
