#include "world/frameloop.h"

#include "core/connection.h"
#include "core/helpers.h"
#include "core/player.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "frontend/frmsendgetdata.h"
#include "frontend/loginmenu.h"
#include "frontend/windowservices.h"
#include "platform/eventpump.h"
#include "platform/keystate.h"
#include "platform/picturebox.h"
#include "platform/surfaceview.h"
#include "platform/tickcount.h"
#include "world/camera.h"
#include "world/characters.h"
#include "world/display.h"
#include "world/effects.h"
#include "world/minimap.h"
#include "world/movement.h"
#include "world/overlays.h"
#include "world/spawnnpcs.h"
#include "world/textoverlays.h"
#include "world/tiles.h"
#include "world/viewservices.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

bool MiniMapShown = false;
bool MiniMapDotsShown = false;
Byte AnimPhase = 0;
Tick AnimPhaseTimer = 0;
std::int32_t FramesPerSecond = 0;
platform::Surface* TextDC = nullptr;

namespace {

constexpr std::uint32_t kAnimPhaseMs = 250;
constexpr std::uint32_t kFpsWindowMs = 1000;
constexpr std::uint32_t kLevelUpMs = 3000;
// The banner: cells 32 to 34 of the overlay sheet, 96 x 32 pixels at (128, 64).
constexpr platform::Rect kLevelUpBanner{128, 64, 224, 96};
constexpr int kOverlayTileset = 6;

std::function<void(const std::string&)>& Observer() {
  static std::function<void(const std::string&)> observer;
  return observer;
}

void Record(const std::function<void(const std::string&)>& observer, const char* routine,
            std::initializer_list<std::int32_t> args) {
  std::string call = routine;
  call += '(';
  bool first = true;
  for (const std::int32_t a : args) {
    if (!first) {
      call += ',';
    }
    call += std::to_string(a);
    first = false;
  }
  call += ')';
  observer(call);
}

// Made for every tile of every pass: without an observer, only the test for one is left in the pass.
inline void Note(const char* routine, std::initializer_list<std::int32_t> args = {}) {
  if (const auto& observer = Observer()) {
    Record(observer, routine, args);
  }
}

// Looked up afresh at each use: an event handled inside the frame may replace the tables or move the player. A
// pass over the tiles is one use: what it does for a tile draws or walks, which handles no events and leaves the
// tables and the own player's map as they are.
const Map& CurrentMap() { return std::as_const(MapRecords)(GetPlayerMap(LocalPlayerIndex)); }

// Every tile of the current map, row by row.
template <typename Routine>
void ForEveryTile(Routine&& routine) {
  const Map& map = CurrentMap();
  for (std::int32_t y = 0; y <= MaxMapY; ++y) {
    for (std::int32_t x = 0; x <= MaxMapX; ++x) {
      routine(map, x, y);
    }
  }
}

// Every slot of every spawn tile of the current map.
template <typename Routine>
void ForEverySpawnSlot(Routine&& routine) {
  ForEveryTile([&routine](const Map& map, std::int32_t x, std::int32_t y) {
    if (map.Tiles(x, y).Type != TILE_TYPE_NPC_SPAWN) {
      return;
    }
    for (std::int32_t k = 1; k <= kSpawnTileNpcs; ++k) {
      routine(k, x, y);
    }
  });
}

// Whether a tile of the current map has none of the four upper layers, so nothing covers what stands on it.
bool IsOpenTile(std::int64_t x, std::int64_t y) {
  const Tile& tile = CurrentMap().Tiles(x, y);
  return tile.Fringe < 1 && tile.FAnim < 1 && tile.Fringe2 < 1 && tile.F2Anim < 1;
}

void ReleaseUnheldKeys() {
  const std::pair<int, bool*> keys[] = {{platform::VK_UP, &KeyUpHeld},       {platform::VK_DOWN, &KeyDownHeld},
                                        {platform::VK_LEFT, &KeyLeftHeld},   {platform::VK_RIGHT, &KeyRightHeld},
                                        {platform::VK_CONTROL, &CtrlHeld}, {platform::VK_SHIFT, &ShiftHeld}};
  for (const auto& [key, held] : keys) {
    if (!platform::KeyIsDown(key) && *held) {
      *held = false;
    }
  }
}

// Each slot picture shows its item's icon, drawn anew every frame; one that was given a picture of its own loses
// it and is drawn in the next frame.
void PaintInventory(GameViewService& view) {
  const QImage& sheet = view.itemSheet().picture();
  for (int i = 0; i < kInventorySlots; ++i) {
    platform::SurfaceView& slot = view.inventorySlot(i);
    const std::int32_t item = GetPlayerInvItemNum(LocalPlayerIndex, i + 1);
    if (slot.hasPicture()) {
      slot.clearPicture();
    } else if (item != 0 && Items.contains(item)) {  // a number the item table does not hold shows nothing
      const std::int64_t pic = std::as_const(Items)(item).Pic;
      const std::int64_t sx = 32 * (pic % 6);
      const std::int64_t sy = 32 * (pic / 6);
      if (sx >= 0 && sy >= 0 && sx < sheet.width() && sy < sheet.height()) {
        slot.bitBlt(0, 0, 32, 32, sheet, static_cast<int>(sx), static_cast<int>(sy));
      }
    } else {
      slot.clearPicture();
    }
  }
}

void DrawPasses() {
  const bool photo = PhotoMode != 0;
  ForEveryTile([](const Map& map, std::int32_t x, std::int32_t y) {
    Note("DrawLowerTile", {x, y});
    DrawLowerTile(map, x, y);
  });
  if (!photo) {
    for (std::int32_t i = 1; i <= MaxMapItems; ++i) {
      if (std::as_const(MapItems)(i).Num > 0) {
        Note("DrawMapItem", {i});
        DrawMapItem(i);
      }
    }
    if (ConfigSwitchOn(QStringLiteral("NpcBar"))) {
      for (std::int32_t n = 1; n <= kMapNpcSlots; ++n) {
        Note("DrawNpcHealthBar", {n});
        DrawNpcHealthBar(n);
      }
      ForEverySpawnSlot([](std::int32_t k, std::int32_t x, std::int32_t y) {
        Note("DrawAttributeNpcHPBar", {k, x, y});
        DrawAttributeNpcHPBar(k, x, y);
      });
    }
    if (ConfigSwitchOn(QStringLiteral("PlayerBar"))) {
      Note("DrawOwnHealthBar");
      DrawOwnHealthBar();
    }
    ForEveryTile([](const Map& map, std::int32_t x, std::int32_t y) {
      Note("DrawSpriteTileLower", {x, y});
      DrawSpriteTileLower(map, x, y);
    });
    for (std::int32_t i = 1; i <= LastPlayer(HighPlayerIndex); ++i) {
      if (IsShownPlayer(i)) {
        Note("DrawPlayerArrows", {i});
        DrawPlayerArrows(i);
      }
    }
    for (std::int32_t i = 1; i <= LastPlayer(MaxPlayers); ++i) {
      if (IsShownPlayer(i)) {
        Note("DrawPlayerLower", {i});
        DrawPlayerLower(i);
      }
    }
    for (std::int32_t n = 1; n <= kMapNpcSlots; ++n) {
      Note("DrawNpcLower", {n});
      DrawNpcLower(n);
    }
    for (std::int32_t i = 1; i <= LastPlayer(HighPlayerIndex); ++i) {
      if (IsShownPlayer(i)) {
        Note("DrawPlayerSpellAnims", {i});
        DrawPlayerSpellAnims(i);
      }
    }
    for (std::int32_t i = 1; i <= LastPlayer(MaxPlayers); ++i) {
      if (IsShownPlayer(i)) {
        Note("DrawPlayerUpper", {i});
        DrawPlayerUpper(i);
      }
    }
    ForEverySpawnSlot([](std::int32_t k, std::int32_t x, std::int32_t y) {
      Note("DrawAttributeNpc", {k, x, y});
      DrawAttributeNpc(k, x, y);
    });
    ForEveryTile([](const Map& map, std::int32_t x, std::int32_t y) {
      Note("DrawSpriteTileUpper", {x, y});
      DrawSpriteTileUpper(map, x, y);
    });
    for (std::int32_t n = 1; n <= kMapNpcSlots; ++n) {
      Note("DrawNpcUpper", {n});
      DrawNpcUpper(n);
    }
    ForEverySpawnSlot([](std::int32_t k, std::int32_t x, std::int32_t y) {
      Note("DrawAttributeNpcTop", {k, x, y});
      DrawAttributeNpcTop(k, x, y);
    });
  }
  ForEveryTile([](const Map& map, std::int32_t x, std::int32_t y) {
    Note("DrawUpperTile", {x, y});
    DrawUpperTile(map, x, y);
  });
  if (!photo) {
    // Characters on tiles without upper layers come back over the upper layers of the tile above them.
    for (std::int32_t n = 1; n <= kMapNpcSlots; ++n) {
      const NpcInstance& npc = std::as_const(MapNpcs)(n);
      if (IsOpenTile(npc.X, npc.Y)) {
        Note("DrawNpcUpper", {n});
        DrawNpcUpper(n);
      }
    }
    ForEverySpawnSlot([](std::int32_t k, std::int32_t x, std::int32_t y) {
      if (!AttributeNpcs.contains(k, x, y)) {
        return;
      }
      const NpcInstance& npc = std::as_const(AttributeNpcs)(k, x, y);
      if (IsOpenTile(npc.X, npc.Y)) {
        Note("DrawAttributeNpcTop", {k, x, y});
        DrawAttributeNpcTop(k, x, y);
      }
    });
  }
}

}  // namespace

std::int32_t LastPlayer(std::int64_t count) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, Players.last()));
}

bool IsShownPlayer(std::int32_t i) {
  return GetPlayerMap(i) == GetPlayerMap(LocalPlayerIndex) && IsPlayerOnline(i);
}

// On any map; the banner bobs between two and three pixels.
void DrawLevelUpBanners() {
  const Tick now = platform::TickCount();
  for (std::int32_t i = 1; i <= LastPlayer(HighPlayerIndex); ++i) {
    if (!IsPlayerOnline(i)) {
      continue;
    }
    Player& p = Players(i);
    // A tick of 0 is no level-up: this clock starts near 0 with the program, where Windows' counts from
    // the start of the machine, so "0 + 3000 ms" would show banners for everyone in the first seconds.
    if (p.LevelUpTick == 0 || platform::TicksBetween(p.LevelUpTick, now) >= kLevelUpMs) {
      p.LevelUpTick = 0;
      continue;
    }
    if (TilesetLoaded(kOverlayTileset) == 1) {
      std::int64_t x = 0;
      std::int64_t y = 0;
      if (i == LocalPlayerIndex) {
        x = std::int64_t{OwnScreenX} + ViewMargin - 32;
        y = std::int64_t{OwnScreenY} + ViewMargin - 10 - p.LevelUpOffset;
      } else {
        x = std::int64_t{ScreenX(p.X, p.XOffset)} - 32;
        y = std::int64_t{ScreenY(p.Y, p.YOffset)} - p.LevelUpOffset - 10;
      }
      SourceRect = kLevelUpBanner;
      if (x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX) {
        BackBuffer.bltFast(static_cast<int>(x), static_cast<int>(y), TilesetSurfaces(kOverlayTileset), SourceRect,
                           true);
      }
    }
    if (p.LevelUpOffset >= 3) {
      --p.LevelUpOffset;
    } else if (p.LevelUpOffset >= 1) {
      ++p.LevelUpOffset;
    }
  }
}

namespace {

void DrawNightAndWeather() {
  const bool outdoors = CurrentMap().Indoors == 0;
  if (outdoors && DayNight == 1 && !EditingMap) {
    Note("DrawNightOverlay");
    DrawNightOverlay();
  }
  // The check mark is read every frame, as the editor's menu is; reading it loads the editor window hidden.
  const bool editorNight = MapEditorView().dayNightChecked();
  if (EditingMap && editorNight) {
    Note("DrawNightOverlay");
    DrawNightOverlay();
  }
  if (CurrentMap().Indoors == 0) {
    Note("DrawWeather");
    DrawWeather();
  }
}

void DrawEditorGrid() {
  if (!ConfigSwitchOn(QStringLiteral("MapGrid")) || !EditingMap) {
    return;
  }
  ForEveryTile([](const Map&, std::int32_t x, std::int32_t y) {
    Note("BltOverlayCell", {32 * x, 32 * y, 0});
    BltOverlayCell(32 * x, 32 * y, 0);
  });
}

void WalkEveryone() {
  for (std::int32_t i = 1; i <= LastPlayer(HighPlayerIndex); ++i) {
    if (IsPlayerOnline(i)) {
      Note("StepPlayerWalk", {i});
      StepPlayerWalk(i);
    }
  }
  // The walks only slide figures towards their tiles: they handle no events and leave the tables and the own
  // player's map as they are.
  const Map& map = CurrentMap();
  for (std::int32_t n = 1; n <= kMapNpcSlots; ++n) {
    if (map.NpcNums(n) > 0) {
      Note("StepNpcWalk", {n});
      StepNpcWalk(n);
    }
  }
  for (std::int32_t x = 0; x <= MaxMapX; ++x) {
    for (std::int32_t y = 0; y <= MaxMapY; ++y) {
      if (map.Tiles(x, y).Type != TILE_TYPE_NPC_SPAWN) {
        continue;
      }
      for (std::int32_t k = 1; k <= kSpawnTileNpcs; ++k) {
        if (AttributeNpcs.contains(k, x, y) && std::as_const(AttributeNpcs)(k, x, y).Num > 0) {
          Note("MoveAttributeNpc", {k, x, y});
          MoveAttributeNpc(k, x, y);
        }
      }
    }
  }
}

void WaitForFrameEnd(FrameLoop& loop, Tick frameStart) {
  for (;;) {
    const std::uint32_t elapsed = platform::TicksBetween(frameStart, platform::TickCount());
    if (elapsed >= kFrameMs) {
      return;
    }
    if (loop.waitFor) {
      loop.waitFor(kFrameMs - elapsed);
    } else {
      platform::WaitFor(kFrameMs - elapsed);
    }
  }
}

}  // namespace

void BeginGameLoop(FrameLoop& loop) {
  platform::TrackKeyState();
  GameView().focusView();
  SetFont(QStringLiteral("Fixedsys"), 18);
  loop.fpsWindowStart = platform::TickCount();
  loop.frameCount = 0;
}

void RunFrame(FrameLoop& loop) {
  const Tick frameStart = platform::TickCount();
  ReleaseUnheldKeys();
  if (!IsConnected()) {
    IsInGame = false;
  }
  if (NeedsRestore()) {
    RestoreSurfaces();
  }

  std::optional<IniReadsOfOneFrame> oneRead(std::in_place);
  if (!IsMapLoading) {
    GameViewService& view = GameView();
    view.setStatPointLabelsVisible(GetPlayerPoints(LocalPlayerIndex) >= 1);
    if (view.inventoryPanelVisible()) {
      PaintInventory(view);
    }
    UpdateCamera();
    DrawPasses();
    DrawLevelUpBanners();
    // An event handled during the passes may have started a map transfer.
    if (!IsMapLoading) {
      DrawNightAndWeather();
    }
    DrawEditorGrid();
  }

  BackBuffer.getDC();
  TextDC = &BackBuffer;
  if (!IsMapLoading && PhotoMode == 0) {
    Note("DrawTextOverlays");
    DrawTextOverlays();
  }
  if (IsMapLoading) {
    Note("DrawLoadingText");
    DrawLoadingText();
    GameView().hideInventoryPanel();
  }
  if (TextDC != nullptr) {
    TextDC->releaseDC();
  }
  TextDC = nullptr;

  for (std::int32_t i = 1; i <= LastPlayer(HighPlayerIndex); ++i) {
    if (IsShownPlayer(i)) {
      Note("DrawPlayerEmoticon", {i});
      DrawPlayerEmoticon(i);
    }
  }
  if (MiniMapShown) {
    Note("DrawMiniMapFrame");
    DrawMiniMapFrame();
  }
  if (MiniMapDotsShown) {
    Note("DrawMiniMap");
    DrawMiniMap();
  }
  PresentBackBuffer();
  oneRead.reset();

  Note("StepOwnPlayer");
  StepOwnPlayer();
  Note("TryAttack");
  TryAttack();
  WalkEveryone();

  if (platform::TicksBetween(AnimPhaseTimer, platform::TickCount()) > kAnimPhaseMs) {
    AnimPhase = AnimPhase == 0 ? 1 : 0;
    AnimPhaseTimer = platform::TickCount();
  }
  WaitForFrameEnd(loop, frameStart);
  if (platform::TicksBetween(loop.fpsWindowStart, platform::TickCount()) > kFpsWindowMs) {
    FramesPerSecond = loop.frameCount;
    loop.fpsWindowStart = platform::TickCount();
    loop.frameCount = 0;
  } else {
    ++loop.frameCount;
  }
  RestartMusicIfStopped();
  platform::DoEvents();
  DispatchBufferedMessages();
  // No handler of this frame is running here, so windows unloaded and replies finished during it can go now.
  platform::FlushDeferredDeletes();
}

void EndGameLoop() {
  GameWindow().window().hide();
  frmSendGetData::get().show();
  SetStatus(QStringLiteral("Destruyendo datos del juego..."));
  ShutdownGame();
}

void RunGameLoop() {
  FrameLoop loop;
  BeginGameLoop(loop);
  while (IsInGame) {
    RunFrame(loop);
  }
  EndGameLoop();
}

void SetFrameCallObserver(std::function<void(const std::string& call)> observer) {
  Observer() = std::move(observer);
}
