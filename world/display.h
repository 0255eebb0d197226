#pragma once

// The display objects of the game and the one way the program ends.

#include "core/records.h"
#include "platform/displaydevice.h"
#include "platform/surface.h"

#include <optional>

#include <QPointer>
#include <QSize>

namespace platform {
class SurfaceView;
}

// The display, made by InitDirectDraw; lost and restored as a DirectDraw display is.
extern std::optional<platform::DisplayDevice> DirectDrawObject;
// The screen as the game sees it: the view picScreen, which every copy to the screen is cut to.
extern QPointer<platform::SurfaceView> PrimarySurface;
// The display mode chosen in the login window when the game was entered: 800 x 600 or 1024 x 768. The desktop's
// own mode is never changed; the game window keeps its size whichever was chosen.
extern QSize ChosenDisplayMode;

// All world drawing goes here: 32 x (MaxMapX + 1) by 32 x (MaxMapY + 1) pixels, at most kBackBufferLimit each way.
extern platform::Surface BackBuffer;
// The view shows the back buffer from (ViewMargin, ViewMargin) for its own 607 x 465 pixels, and no copy that
// reaches those pixels ends beyond this limit; a larger buffer would only hold pixels that are never seen (a map of
// 256 x 256 tiles would need 256 MiB).
constexpr int kBackBufferLimit = 2048;

// The picture sheets of GFX/, each keyed by its top-left pixel.
extern platform::Surface SpriteSurface;        // sprites.bmp
extern platform::Surface BigSpriteSurface;     // bigsprites.bmp
extern platform::Surface ItemSurface;          // items.bmp
extern platform::Surface EmoticonSurface;      // emoticons.bmp
extern platform::Surface SpellSurface;         // spells.bmp
extern platform::Surface ArrowSurface;         // arrows.bmp
extern platform::Surface MiniMapSurface;       // minimap.bmp
extern platform::Surface MiniMapFrameSurface;  // Parche.bmp
extern Table<platform::Surface> TilesetSurfaces;  // 0..10: tiles0.bmp .. tiles10.bmp
// 1 where the tileset's file was found and its surface made; a tileset at 0 is never drawn from.
extern Table<Byte> TilesetLoaded;  // 0..10

// The two rectangles a drawing routine fills before each copy: the cell of the sheet, and the target of the
// copies that take one.
extern platform::Rect SourceRect;
extern platform::Rect DestRect;

// Sets up the display for the game window: shows the window, binds the view and makes every surface.
void InitDirectDraw();

// Makes the back buffer and every sheet anew. Ends the program, after telling the player, when a required sheet
// is missing or cannot be read; a missing tileset only leaves its TilesetLoaded entry at 0.
void LoadSurfaces();

// Whether the display was lost and the surfaces must be restored and made again.
bool NeedsRestore();

// Restores the surfaces after a lost display and makes them again from the files.
void RestoreSurfaces();

// Makes the value of the surface's pixel (x, y) its transparent colour.
void SetColorKeyFromPixel(platform::Surface& surface, int x, int y);

// Drops every display object; dropping one that was never made does nothing.
void DestroyDirectDraw();

// Releases the display objects, stops the music and ends the process at once; never returns.
[[noreturn]] void ShutdownGame();

// Registers the display with the login screens.
void RegisterDisplayService();
