#include "world/display.h"

#include "core/helpers.h"
#include "core/sound.h"
#include "core/tables.h"
#include "frontend/frmflash.h"
#include "frontend/frmsendgetdata.h"
#include "frontend/windowservices.h"
#include "platform/dialogs.h"
#include "platform/optionbutton.h"
#include "platform/paths.h"
#include "platform/shutdown.h"
#include "platform/surfaceview.h"
#include "world/viewservices.h"

#include <algorithm>
#include <array>

std::optional<platform::DisplayDevice> DirectDrawObject;
QPointer<platform::SurfaceView> PrimarySurface;
QSize ChosenDisplayMode;

platform::Surface BackBuffer;
platform::Surface SpriteSurface;
platform::Surface BigSpriteSurface;
platform::Surface ItemSurface;
platform::Surface EmoticonSurface;
platform::Surface SpellSurface;
platform::Surface ArrowSurface;
platform::Surface MiniMapSurface;
platform::Surface MiniMapFrameSurface;
Table<platform::Surface> TilesetSurfaces{0, kTilesetCount - 1};
Table<Byte> TilesetLoaded{0, kTilesetCount - 1};

platform::Rect SourceRect;
platform::Rect DestRect;

namespace {

// The sheets without which nothing can be drawn, in the order of the check.
const std::array<QString, 8> kRequiredSheets = {
    QStringLiteral("\\GFX\\items.bmp"),     QStringLiteral("\\GFX\\sprites.bmp"),
    QStringLiteral("\\GFX\\bigsprites.bmp"), QStringLiteral("\\GFX\\emoticons.bmp"),
    QStringLiteral("\\GFX\\arrows.bmp"),    QStringLiteral("\\GFX\\Parche.bmp"),
    QStringLiteral("\\GFX\\minimap.bmp"),   QStringLiteral("\\GFX\\spells.bmp")};

QString TilesetFile(int n) { return QStringLiteral("\\GFX\\tiles") + QString::number(n) + QStringLiteral(".bmp"); }

[[noreturn]] void MissingGraphics() {
  platform::MsgBox(QStringLiteral("Your missing some graphic files!"), platform::vbOKOnly, GameTitle);
  ShutdownGame();
}

// A sheet from GFX/, keyed by its top-left pixel; nothing when the file cannot be read as a bitmap.
std::optional<platform::Surface> LoadSheet(const QString& file) {
  std::optional<platform::Surface> sheet = platform::Surface::loadBitmap(platform::ResolvePath(file));
  if (sheet) {
    SetColorKeyFromPixel(*sheet, 0, 0);
  }
  return sheet;
}

// One extent of the back buffer: 32 pixels a tile, within the limit.
int BackBufferExtent(std::int32_t maxTile) {
  const std::int64_t pixels = 32 * (std::int64_t{maxTile} + 1);
  return static_cast<int>(std::clamp<std::int64_t>(pixels, 32, kBackBufferLimit));
}

}  // namespace

void InitDirectDraw() {
  DirectDrawObject.emplace();
  // Changing the desktop's resolution is not done: the choice is kept for what reads it.
  const bool small = frmSendGetData::get().chica->value();
  ChosenDisplayMode = small ? QSize(800, 600) : QSize(1024, 768);
  GameWindow().window().show();
  PrimarySurface = &GameView().picScreen();
  LoadSurfaces();
}

void LoadSurfaces() {
  for (const QString& file : kRequiredSheets) {
    if (!FileExists(file)) {
      MissingGraphics();
    }
  }
  BackBuffer = platform::Surface(BackBufferExtent(MaxMapX), BackBufferExtent(MaxMapY));

  // A required sheet that exists but cannot be read leaves nothing to draw with, as if it were missing.
  bool unreadable = false;
  const auto load = [&unreadable](platform::Surface& surface, const QString& file) {
    std::optional<platform::Surface> sheet = LoadSheet(file);
    unreadable = unreadable || !sheet;
    surface = sheet ? std::move(*sheet) : platform::Surface();
  };
  load(SpriteSurface, QStringLiteral("\\GFX\\sprites.bmp"));
  for (int n = 0; n < kTilesetCount; ++n) {
    std::optional<platform::Surface> sheet = FileExists(TilesetFile(n)) ? LoadSheet(TilesetFile(n)) : std::nullopt;
    if (sheet) {
      TilesetSurfaces(n) = std::move(*sheet);
      TilesetLoaded(n) = 1;
    } else {
      TilesetLoaded(n) = 0;  // the surface is left as it was, and never drawn from
    }
  }
  load(ItemSurface, QStringLiteral("\\GFX\\items.bmp"));
  load(BigSpriteSurface, QStringLiteral("\\GFX\\bigsprites.bmp"));
  load(EmoticonSurface, QStringLiteral("\\GFX\\emoticons.bmp"));
  load(SpellSurface, QStringLiteral("\\GFX\\spells.bmp"));
  load(ArrowSurface, QStringLiteral("\\GFX\\arrows.bmp"));
  load(MiniMapFrameSurface, QStringLiteral("\\GFX\\Parche.bmp"));
  load(MiniMapSurface, QStringLiteral("\\GFX\\minimap.bmp"));
  if (unreadable) {
    MissingGraphics();
  }
}

bool NeedsRestore() { return DirectDrawObject && DirectDrawObject->isLost(); }

void RestoreSurfaces() {
  if (DirectDrawObject) {
    DirectDrawObject->restoreAllSurfaces();
  }
  LoadSurfaces();
}

void SetColorKeyFromPixel(platform::Surface& surface, int x, int y) { surface.setColorKey(surface.pixel(x, y)); }

void DestroyDirectDraw() {
  DirectDrawObject.reset();
  PrimarySurface.clear();
  SpriteSurface = {};
  for (int n = 0; n < kTilesetCount; ++n) {
    if (TilesetLoaded(n) == 1) {
      TilesetSurfaces(n) = {};
    }
  }
  ItemSurface = {};
  BigSpriteSurface = {};
  EmoticonSurface = {};
  SpellSurface = {};
  ArrowSurface = {};
  MiniMapSurface = {};
  MiniMapFrameSurface = {};
  BackBuffer = {};
}

void ShutdownGame() {
  // A movie playing now has silenced the game in config.ini: the player's own settings go back first.
  RestoreMovieSettings();
  DestroyDirectDraw();
  StopBackgroundMusic();
  platform::EndProgram();
}

namespace {

class GameDisplayService final : public DisplayService {
 public:
  void open() override { InitDirectDraw(); }
  [[noreturn]] void shutDown() override { ShutdownGame(); }
};

}  // namespace

void RegisterDisplayService() {
  static GameDisplayService display;
  SetDisplayService(&display);
}
