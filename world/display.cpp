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
#include "platform/picturebox.h"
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

// The required sheets read after the tilesets, with their bounds, in the order of loading.
struct BoundSheet {
  platform::Surface* surface;
  QString file;
  std::int64_t maxPixels;
};
std::array<BoundSheet, 7> SheetsAfterTilesets() {
  return {{{&ItemSurface, QStringLiteral("\\GFX\\items.bmp"), kItemSheetPixels},
           {&BigSpriteSurface, QStringLiteral("\\GFX\\bigsprites.bmp"), kBigSpriteSheetPixels},
           {&EmoticonSurface, QStringLiteral("\\GFX\\emoticons.bmp"), platform::Surface::kSheetPixels},
           {&SpellSurface, QStringLiteral("\\GFX\\spells.bmp"), platform::Surface::kSheetPixels},
           {&ArrowSurface, QStringLiteral("\\GFX\\arrows.bmp"), platform::Surface::kSheetPixels},
           {&MiniMapFrameSurface, QStringLiteral("\\GFX\\Parche.bmp"), platform::Surface::kSheetPixels},
           {&MiniMapSurface, QStringLiteral("\\GFX\\minimap.bmp"), platform::Surface::kSheetPixels}}};
}

// A sheet from GFX/, keyed by its top-left pixel; nothing when the file cannot be read as a bitmap, is larger than
// its bound or would take the sheets past their budget with `keepFree` bytes to spare.
std::optional<platform::Surface> LoadSheet(const QString& file, std::int64_t maxPixels, std::int64_t keepFree = 0) {
  std::optional<platform::Surface> sheet =
      platform::Surface::loadBitmap(platform::ResolvePath(file), maxPixels, keepFree);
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

bool LoadItemSheet(platform::PictureBox& box) {
  return box.loadSheetPicture(platform::ResolvePath(QStringLiteral("\\GFX\\items.bmp")), kItemSheetPixels);
}

void LoadSurfaces() {
  for (const QString& file : kRequiredSheets) {
    if (!FileExists(file)) {
      MissingGraphics();
    }
  }
  BackBuffer = platform::Surface(BackBufferExtent(MaxMapX), BackBufferExtent(MaxMapY));

  // The sheets about to be made again go first, so that a restore never holds a sheet's old and new pictures
  // together; a tileset whose file is missing keeps its surface, never drawn from.
  SpriteSurface = {};
  for (int n = 0; n < kTilesetCount; ++n) {
    if (FileExists(TilesetFile(n))) {
      TilesetSurfaces(n) = {};
    }
  }
  const std::array<BoundSheet, 7> later = SheetsAfterTilesets();
  for (const BoundSheet& sheet : later) {
    *sheet.surface = {};
  }

  // A required sheet that exists but cannot be read leaves nothing to draw with, as if it were missing.
  bool unreadable = false;
  const auto load = [&unreadable](platform::Surface& surface, const QString& file, std::int64_t maxPixels) {
    std::optional<platform::Surface> sheet = LoadSheet(file, maxPixels);
    unreadable = unreadable || !sheet;
    surface = sheet ? std::move(*sheet) : platform::Surface();
  };
  load(SpriteSurface, QStringLiteral("\\GFX\\sprites.bmp"), kSpriteSheetPixels);
  // The tilesets leave room for every required sheet still to come, and for reading the largest of them.
  std::int64_t keepFree = 0;
  std::int64_t reading = 0;
  for (const BoundSheet& sheet : later) {
    const platform::SheetBytes bytes =
        platform::Surface::bytesToRead(platform::ResolvePath(sheet.file), sheet.maxPixels);
    keepFree += bytes.kept;
    reading = std::max(reading, bytes.whileReading);
  }
  for (int n = 0; n < kTilesetCount; ++n) {
    std::optional<platform::Surface> sheet =
        FileExists(TilesetFile(n)) ? LoadSheet(TilesetFile(n), kTilesetPixels, keepFree + reading) : std::nullopt;
    if (sheet) {
      TilesetSurfaces(n) = std::move(*sheet);
      TilesetLoaded(n) = 1;
    } else {
      TilesetLoaded(n) = 0;  // never drawn from
    }
  }
  for (const BoundSheet& sheet : later) {
    load(*sheet.surface, sheet.file, sheet.maxPixels);
  }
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
