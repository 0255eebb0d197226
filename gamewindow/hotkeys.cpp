// The game window's hot keys, read on key release: quick potions, the panels, the admin and guild windows,
// casting the memorised spell, screenshots and turning on the spot.
#include "gamewindow/frmsolvane.h"

#include "core/helpers.h"
#include "core/messages.h"
#include "core/player.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "gamewindow/frmguild.h"
#include "gamewindow/gamewindowservices.h"
#include "platform/keystate.h"
#include "platform/paths.h"
#include "platform/screencapture.h"
#include "platform/tickcount.h"
#include "platform/windowing.h"

namespace {

constexpr int kF1 = platform::VK_F1;
constexpr int kF2 = platform::VK_F1 + 1;
constexpr int kF3 = platform::VK_F1 + 2;
constexpr int kF4 = platform::VK_F1 + 3;
constexpr int kF6 = platform::VK_F1 + 5;
constexpr int kF7 = platform::VK_F1 + 6;
constexpr int kF8 = platform::VK_F1 + 7;
constexpr int kF11 = platform::VK_F1 + 10;
constexpr int kF12 = platform::VK_F1 + 11;

constexpr std::uint32_t kCastPauseMs = 1000;

struct QuickPotion {
  int key;
  std::uint8_t itemType;
  const char* used;
  const char* none;
};

constexpr QuickPotion kQuickPotions[] = {
    {kF6, ITEM_TYPE_POTIONADDHP, "Restauras puntos de vida, te sientes mas fuerte!",
     "No tienes ningun item que restaure puntos de vida!"},
    {kF7, ITEM_TYPE_POTIONADDMP, "Restauras puntos de mana!", "No tienes ningun item que restaure puntos de mana!"},
    {kF8, ITEM_TYPE_POTIONADDSP, "Restauras puntos de SP", "No tienes ningun item que restaure puntos de SP!"},
};

bool OwnPlayerIsStaff() { return GetPlayerAccess(LocalPlayerIndex) > 0; }

}  // namespace

void frmSolvane::HandleHotKey(int key) {
  for (const QuickPotion& potion : kQuickPotions) {
    if (key == potion.key && UseFirstPotion(potion.itemType, potion.used, potion.none)) {
      return;
    }
  }
  if (key == kF2) {
    ShowOptionsPanel();
  }
  if (key == kF3) {
    OpenGuildPanel();
  }
  if (key == kF1 && OwnPlayerIsStaff()) {
    AdminPanel().ReshowAdminPanel();
  }
  if (key == kF4 && OwnPlayerIsStaff()) {
    frmGuild& guild = frmGuild::get();
    platform::SetOwner(guild, this);
    guild.show();
  }
  if (key == platform::VK_INSERT) {
    CastMemorizedSpell();
  }
  if (key == kF11 || key == kF12) {
    TakeScreenShot(key == kF11);
  }
  if (key == platform::VK_END) {
    TurnOnTheSpot();
  }
}

// The first of the 24 slots, from slot 1, that holds a known item of the potion's type is used.
bool frmSolvane::UseFirstPotion(int itemType, const char* used, const char* none) {
  for (std::int32_t slot = 1; slot <= kInventorySlots; ++slot) {
    const std::int32_t item = GetPlayerInvItemNum(LocalPlayerIndex, slot);
    if (item >= 1 && item <= MaxItems && std::as_const(Items)(item).Type == itemType) {
      SendUseItem(slot);
      AddText(QString::fromUtf8(used), 10);
      return true;
    }
  }
  AddText(QString::fromUtf8(none), 12);
  return false;
}

void frmSolvane::CastMemorizedSpell() {
  if (MemorizedSpell < 1) {
    AddText(QStringLiteral("Elige una magia aprendida."), 12);
    return;
  }
  CastSpell(MemorizedSpell);
}

// A spell slot is cast only while standing, and no sooner than a second after the last attack or cast.
void frmSolvane::CastSpell(std::int32_t slot) {
  if (!Players.contains(LocalPlayerIndex)) {
    return;
  }
  const Player& own = std::as_const(Players)(LocalPlayerIndex);
  const std::uint32_t now = platform::TickCount();
  if (platform::TicksBetween(own.AttackTick, now) <= kCastPauseMs) {
    return;
  }
  if (own.Moving != 0) {
    AddText(QStringLiteral("No puedes lanzar la magia al caminar!"), 12);
    return;
  }
  SendCast(slot);
  // The send lets events run; the own record is looked up again in case the tables were made anew meanwhile.
  if (Players.contains(LocalPlayerIndex)) {
    Player& caster = Players(LocalPlayerIndex);
    caster.Attacking = 1;
    caster.AttackTick = now;
    caster.JustCast = 1;
  }
}

// Down, left, up, right, and round again; only while standing.
void frmSolvane::TurnOnTheSpot() {
  if (!Players.contains(LocalPlayerIndex) || std::as_const(Players)(LocalPlayerIndex).Moving != 0) {
    return;
  }
  const std::int32_t next[] = {DIR_RIGHT, DIR_LEFT, DIR_UP, DIR_DOWN};  // after up, down, left, right
  const int dir = GetPlayerDir(LocalPlayerIndex);
  if (dir < 0 || dir > 3) {
    return;
  }
  SetPlayerDir(LocalPlayerIndex, next[dir]);
  SendPlayerDir();
}

// F11 takes the whole window, F12 the map view alone. The picture is numbered and saved at once, without
// letting events run between, so that two screenshots never share a number.
void frmSolvane::TakeScreenShot(bool wholeWindow) {
  const QImage picture = wholeWindow ? platform::GrabFormImage(*this)
                                     : platform::GrabClientArea(*this, picScreen->x(), picScreen->y(),
                                                                picScreen->width(), picScreen->height());
  if (picture.isNull()) {
    return;
  }
  ScreenShot->setPicture(picture);
  int n = 0;
  while (FileExists(QStringLiteral("\\Screenshot%1.bmp").arg(n))) {
    ++n;
  }
  ScreenShot->picture().save(platform::ProgramFolder() + QStringLiteral("/Screenshot%1.bmp").arg(n), "BMP");
}
