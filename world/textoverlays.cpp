/*
 * Draws the frame's floating texts onto the device context TextDC, in this order: damage taken,
 * damage dealt, player guild and name labels, speech bubbles, NPC names, the editor's attribute
 * letters, the map's name and the left and right screen text lines. DrawTextOverlays reads the
 * config switches once into a Switches value and takes one tick count, which every step shares, so
 * all timed texts in a frame are judged against the same moment. Later steps draw over earlier
 * ones.
 */
#include "world/textoverlays.h"

#include "core/effectstate.h"
#include "core/player.h"
#include "core/settings.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "core/tileattributes.h"
#include "platform/surfaceview.h"
#include "platform/tickcount.h"
#include "world/camera.h"
#include "world/characters.h"
#include "world/frameloop.h"
#include "world/overlays.h"
#include "world/spawnnpcs.h"
#include "world/viewservices.h"

#include <utility>

namespace {

constexpr std::uint32_t kDamageMs = 2000;
constexpr std::uint32_t kBubbleMs = 2000;
constexpr std::uint32_t kScreenTextMs = 7000;

// The switches, read once a frame: each read parses config.ini, and a change made in the options shows from the
// next frame on.
struct Switches {
  bool npcDamage = ConfigSwitchOn(QStringLiteral("NPCDamage"));
  bool playerDamage = ConfigSwitchOn(QStringLiteral("PlayerDamage"));
  bool playerName = ConfigSwitchOn(QStringLiteral("PlayerName"));
  bool playerNameNotZero = ConfigNumberIsNotZero(QStringLiteral("PlayerName"));
  bool speechBubbles = ConfigSwitchOn(QStringLiteral("SpeechBubbles"));
  bool npcName = ConfigSwitchOn(QStringLiteral("NPCName"));
  bool npcNameNotZero = ConfigNumberIsNotZero(QStringLiteral("NPCName"));
};

// Clamps to ±65536 so the 64-bit sums of offsets narrow to int without wrapping; e.g. 70000 draws
// at 65536, far outside the view.
int Pixel(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -65536, 65536)); }

// A tick of 0 was never set: this clock starts near 0 with the program, so "0 + 2000 ms" would show a number
// nobody was dealt in the first seconds.
bool Within(Tick since, Tick now, std::uint32_t ms) { return since != 0 && platform::TicksBetween(since, now) < ms; }

const Map& CurrentMap() { return std::as_const(MapRecords)(GetPlayerMap(LocalPlayerIndex)); }

void Draw(std::int64_t x, std::int64_t y, const QString& text, int color) {
  DrawOutlinedText(*TextDC, Pixel(x), Pixel(y), text, ConsoleColor(color));
}

void DrawDamageTaken(const Switches& on, Tick now) {
  if (!on.npcDamage) {
    return;
  }
  if (Within(DamageTakenTick, now, kDamageMs)) {
    const bool guild = on.playerNameNotZero && !GetPlayerGuild(LocalPlayerIndex).trimmed().isEmpty();
    // With a guild shown under the player's name the number starts 20 pixels higher (42 against
    // 22) to clear it.
    const std::int64_t h = guild ? 42 : 22;
    Draw(std::int64_t{OwnScreenX} + ViewMargin + 6, std::int64_t{OwnScreenY} + ViewMargin - DamageTakenRise - h,
         QString::number(DamageTaken), 12);
  }
  // The rise is subtracted from y, so the number climbs one pixel for each frame the switch is on.
  ++DamageTakenRise;
}

void DrawDamageDealt(const Switches& on, Tick now) {
  const std::int32_t n = DamageDealtNpc;
  // Nothing for an unset slot (0 or below), a slot MapNpcs lacks, or a slot whose Num is 0 or
  // less.
  if (!on.playerDamage || n <= 0 || !MapNpcs.contains(n) || std::as_const(MapNpcs)(n).Num <= 0) {
    return;
  }
  const NpcInstance& npc = std::as_const(MapNpcs)(n);
  if (Within(DamageDealtTick, now, kDamageMs)) {
    const bool big = std::as_const(Npcs)(npc.Num).Big != 0;
    // The offset above the NPC's tile is 57 or 30 with names shown and 47 or 20 without, the
    // larger for a big NPC; the extra 10 pixels clear the name.
    const std::int64_t h = on.npcNameNotZero ? (big ? 57 : 30) : (big ? 47 : 20);
    // Tile to screen: the tile's distance from the view's first tile times 32, plus the walk
    // offset, minus the scroll; e.g. X 12, ViewTileX 10, margin 0, no offsets: 64 + 6 = 70.
    Draw((std::int64_t{npc.X} - ViewTileX) * 32 + ViewMargin + 6 + npc.XOffset - ViewScrollX,
         (std::int64_t{npc.Y} - ViewTileY) * 32 + ViewMargin - h + npc.YOffset - ViewScrollY - DamageDealtRise,
         QString::number(DamageDealt), 15);
  }
  ++DamageDealtRise;
}

// The guild goes first: the name's title, drawn after it, lies over the guild's lower rows.
void DrawPlayerLabels(const Switches& on) {
  if (!on.playerName) {
    return;
  }
  for (std::int32_t i = 1; i <= LastPlayer(HighPlayerIndex); ++i) {
    if (IsShownPlayer(i)) {
      DrawPlayerGuild(i);
      DrawPlayerName(i);
    }
  }
}

// A bubble expires only in a frame that shows its player, so one over a player on another map waits.
void DrawSpeechBubbles(const Switches& on, Tick now) {
  if (!on.speechBubbles) {
    return;
  }
  for (std::int32_t i = 1; i <= LastPlayer(HighPlayerIndex); ++i) {
    if (!IsShownPlayer(i) || !PlayerSpeechBubbles.contains(i)) {
      continue;
    }
    if (!std::as_const(PlayerSpeechBubbles)(i).Text.isEmpty()) {
      DrawSpeechBubble(i);
    }
    SpeechBubble& bubble = PlayerSpeechBubbles(i);
    // More than 2000 ms since the bubble's tick empties it, after it was already drawn this frame;
    // an empty bubble keeps its slot but is no longer drawn.
    if (platform::TicksBetween(bubble.Tick, now) > kBubbleMs) {
      bubble.Text.clear();
    }
  }
}

void DrawNpcNames(const Switches& on) {
  if (!on.npcName) {
    return;
  }
  // Every occupied map NPC slot is named, then every NPC slot of each spawn tile;
  // DrawAttributeNpcName draws nothing for a slot without an NPC.
  for (std::int32_t n = 1; n <= kMapNpcSlots; ++n) {
    if (std::as_const(MapNpcs)(n).Num > 0) {
      DrawNpcName(n);
    }
  }
  const Map& map = CurrentMap();
  // Both bounds are inclusive, so MaxMapX and MaxMapY are real columns and rows.
  for (std::int32_t y = 0; y <= MaxMapY; ++y) {
    for (std::int32_t x = 0; x <= MaxMapX; ++x) {
      if (map.Tiles(x, y).Type != TILE_TYPE_NPC_SPAWN) {
        continue;
      }
      for (std::int32_t k = 1; k <= kSpawnTileNpcs; ++k) {
        DrawAttributeNpcName(k, x, y);
      }
    }
  }
}

void DrawAttributeLetters() {
  if (!EditingMap) {
    return;
  }
  const Map& map = CurrentMap();
  for (std::int32_t y = 0; y <= MaxMapY; ++y) {
    for (std::int32_t x = 0; x <= MaxMapX; ++x) {
      const Tile& tile = map.Tiles(x, y);
      // The tile's top-left corner on screen, kept in 64 bits so Pixel clamps rather than the sum
      // wrapping.
      const std::int64_t sx = 32 * std::int64_t{x} + ViewMargin - 32 * std::int64_t{ViewTileX} - ViewScrollX;
      const std::int64_t sy = 32 * std::int64_t{y} + ViewMargin - 32 * std::int64_t{ViewTileY} - ViewScrollY;
      if (const TileAttribute* a = TileAttributeOf(tile.Type)) {
        Draw(sx + 8, sy + 8, QString::fromUtf16(a->letter), a->letterColor);
      }
      // A lit tile also gets an L, 10 pixels right of and 6 pixels below the attribute letter.
      if (tile.Light > 0) {
        Draw(sx + 18, sy + 14, QStringLiteral("L"), 14);
      }
    }
  }
}

void DrawMapName() {
  const Map& map = CurrentMap();
  int color = 0;
  switch (map.Moral) {
    case MAP_MORAL_NONE: color = 12; break;
    case MAP_MORAL_SAFE: color = 15; break;
    case MAP_MORAL_NO_PENALTY: color = 10; break;
    default: return;  // a moral without a colour shows no name
  }
  const QString name = map.Name.trimmed();
  // Centred on margin + 328 at eight pixels a character: a ten-character name starts at margin +
  // 288.
  Draw(std::int64_t{ViewMargin} + 328 - 8 * (name.size() / 2), std::int64_t{ViewMargin} + 2, name, color);
}

void DrawScreenLine(ScreenTextLine& line, bool right, Tick now, int viewWidth, int viewHeight) {
  if (line.Active == 0) {
    return;
  }
  // An expired line, or one whose tick is 0, is marked unshown but keeps Active, so it is checked
  // again each frame.
  if (!Within(line.Tick, now, kScreenTextMs)) {
    line.Shown = 0;
    return;
  }
  // Lines are placed from the view's bottom edge, moved by their own YOffset.
  const std::int64_t y = std::int64_t{viewHeight} + line.YOffset - 15 + ViewMargin;
  // Right-hand lines end at the view's right edge at eight pixels a character, counted on the
  // untrimmed text.
  const std::int64_t x = right ? std::int64_t{viewWidth} - 8 * line.Text.size() + ViewMargin : ViewMargin + 1;
  Draw(x, y, line.Text.trimmed(), line.Color);
}

void DrawScreenText(Tick now) {
  const int width = GameView().picScreen().width();
  const int height = GameView().picScreen().height();
  // Slots 1 to ScreenTextLineCount; a number missing from either side is skipped for that side
  // only.
  for (std::int32_t i = 1; i <= ScreenTextLineCount; ++i) {
    if (ScreenTextLeft.contains(i)) {
      DrawScreenLine(ScreenTextLeft(i), false, now, width, height);
    }
    if (ScreenTextRight.contains(i)) {
      DrawScreenLine(ScreenTextRight(i), true, now, width, height);
    }
  }
}

}  // namespace

void DrawAttributeNpcName(std::int32_t k, std::int32_t x, std::int32_t y) {
  if (const NpcInstance* npc = ShownAttributeNpc(k, x, y)) {
    DrawNpcFigureName(*npc);
  }
}

void DrawTextOverlays() {
  // Without a device context nothing is drawn and config.ini is not read.
  if (TextDC == nullptr) {
    return;
  }
  const Switches on;
  const Tick now = platform::TickCount();
  DrawDamageTaken(on, now);
  DrawDamageDealt(on, now);
  DrawPlayerLabels(on);
  DrawSpeechBubbles(on, now);
  DrawNpcNames(on);
  DrawAttributeLetters();
  DrawMapName();
  DrawScreenText(now);
}

void DrawLoadingText() {
  if (TextDC == nullptr) {
    return;
  }
  DrawOutlinedText(*TextDC, 36, 36, QStringLiteral("Cargando mapa..."), ConsoleColor(11));
}
