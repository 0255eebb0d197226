#include "world/textoverlays.h"

#include "core/player.h"
#include "core/settings.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "world/characters.h"
#include "world/frameloop.h"

#include <utility>

namespace {

// The guild goes first: the name's title, drawn after it, lies over the guild's lower rows.
void DrawPlayerLabels() {
  if (!ConfigSwitchOn(QStringLiteral("PlayerName"))) {
    return;
  }
  for (std::int32_t i = 1; i <= LastPlayer(HighPlayerIndex); ++i) {
    if (IsShownPlayer(i)) {
      DrawPlayerGuild(i);
      DrawPlayerName(i);
    }
  }
}

void DrawNpcNames() {
  if (!ConfigSwitchOn(QStringLiteral("NPCName"))) {
    return;
  }
  for (std::int32_t n = 1; n <= kMapNpcSlots; ++n) {
    if (std::as_const(MapNpcs)(n).Num > 0) {
      DrawNpcName(n);
    }
  }
  // The names of the spawn tiles' NPCs come here, after the map's own: every spawn tile of the current map, rows
  // outside and columns inside, slots 1 to 25.
}

}  // namespace

// In this order, each behind its own switch: the damage taken, the damage dealt, the players' labels, the speech
// bubbles, the NPCs' names, the editor's attribute letters, the map's name and the screen text lines.
void DrawTextOverlays() {
  // The damage numbers come first, the own player's then the NPC's.
  DrawPlayerLabels();
  // The speech bubbles come here.
  DrawNpcNames();
  // The editor's attribute letters, the map's name and the screen text lines follow here.
}

void DrawLoadingText() {
  if (TextDC == nullptr) {
    return;
  }
  DrawOutlinedText(*TextDC, 36, 36, QStringLiteral("Cargando mapa..."), ConsoleColor(11));
}
