#pragma once

// The display objects of the game and the one way the program ends.

#include "core/records.h"
#include "platform/displaydevice.h"
#include "platform/surface.h"

#include <optional>

#include <QPointer>
#include <QSize>

namespace platform {
class PictureBox;
class SurfaceView;
}  // namespace platform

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

// How many pixels each sheet may have: what its layout and the game's numbers can address, and never fewer than
// any sheet may (platform::Surface::kSheetPixels). All of them together stay within Surface::kSheetBudget.
constexpr int kHighestSprite = 500;  // the NPC and class editors' sprite bars run 0 to 500
// The item editor's picker reaches row 464 with its bar and shows five rows of six: its last cell is 468 x 6 + 5.
constexpr int kHighestItemPic = 468 * 6 + 5;
// Twelve frames of 32 x 64 a sprite: 384 x 32064.
constexpr std::int64_t kSpriteSheetPixels = std::int64_t{12 * 32} * 64 * (kHighestSprite + 1);
// Twelve frames of 64 x 64: 768 x 32064.
constexpr std::int64_t kBigSpriteSheetPixels = std::int64_t{12 * 64} * 64 * (kHighestSprite + 1);
// The worn layer of picture p is the 64-pixel row at 64p, twelve frames wide: 384 x 180096 (the icons, 32 x 32
// six to a row, lie within it).
constexpr std::int64_t kItemSheetPixels = std::int64_t{12 * 32} * 64 * (kHighestItemPic + 1);
// A layer's 32-bit number names cells far past any sheet that memory holds: a tileset is bound by the budget alone.
constexpr std::int64_t kTilesetPixels = platform::Surface::kSheetBudget / 4;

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
// is missing or cannot be read (also one beyond its bound or the budget); a tileset missing or refused only leaves
// its TilesetLoaded entry at 0. Tilesets never take the room that the required sheets read after them need.
void LoadSurfaces();

// Whether the display was lost and the surfaces must be restored and made again.
bool NeedsRestore();

// Restores the surfaces after a lost display and makes them again from the files.
void RestoreSurfaces();

// Gives a window's hidden item sheet GFX\items.bmp as ItemSurface reads it: within kItemSheetPixels and the sheets'
// budget, sharing one copy of its pixels with the display. A file refused, said in one line, keeps the box's picture.
bool LoadItemSheet(platform::PictureBox& box);

// Makes the value of the surface's pixel (x, y) its transparent colour.
void SetColorKeyFromPixel(platform::Surface& surface, int x, int y);

// Drops every display object; dropping one that was never made does nothing.
void DestroyDirectDraw();

// Releases the display objects, stops the music and ends the process at once; never returns.
[[noreturn]] void ShutdownGame();

// Registers the display with the login screens.
void RegisterDisplayService();
