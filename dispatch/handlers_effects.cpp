// Handlers of the server's messages: effects and combat feedback. Each records what the view shows and the tick it
// started; the frame's drawing animates it and ends it.
#include "dispatch/handlers.h"

#include "core/effectstate.h"
#include "core/fieldreader.h"
#include "core/limitcaps.h"
#include "core/player.h"
#include "core/sound.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "platform/tickcount.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::int32_t kLastArrow = 100;
constexpr int kStepPixels = 15;

// The first free line of a list takes the text; the lines before it, all busy, move up a line. With none free,
// the highest line (the one written longest ago) takes it.
void PlaceScreenText(Table<ScreenTextLine>& list, const QString& text, Byte color) {
  const std::int64_t count = std::min<std::int64_t>(ScreenTextLineCount, list.last());
  if (count < 1) {
    return;
  }
  std::int64_t chosen = 0;
  for (std::int64_t l = 1; l <= count; ++l) {
    if (list(l).Active == 0) {
      chosen = l;
      break;
    }
    list(l).YOffset -= kStepPixels;
  }
  if (chosen == 0) {
    chosen = 1;
    for (std::int64_t m = 1; m <= count; ++m) {
      const std::int64_t next = m == count ? 1 : m + 1;
      if (list(m).YOffset < list(next).YOffset) {
        chosen = m;
      }
    }
  }
  ScreenTextLine& line = list(chosen);
  line.Active = 1;
  line.Text = text;
  line.Color = color;
  line.Tick = platform::TickCount();
  line.Shown = 1;
  line.YOffset = 0;
}

}  // namespace

bool HandleMapMsg2(FieldReader& fields) {
  const QString text = fields.text();
  const std::int32_t p = fields.number();
  if (!fields.require(Players.contains(p))) {
    return false;
  }
  PlayerSpeechBubbles(p).Text = text;
  PlayerSpeechBubbles(p).Tick = platform::TickCount();
  return true;
}

// An intensity of 0 empties both drop lists, which is how the server stops the weather.
bool HandleWeather(FieldReader& fields) {
  const std::int32_t kind = fields.number();
  const std::int32_t intensity = fields.number();
  if (!fields.require(intensity >= 0 && intensity <= limitcaps::kMaxWeatherIntensity)) {
    return false;
  }
  WeatherKind = kind;
  WeatherIntensity = intensity;
  if (intensity != WeatherDropCount) {
    WeatherDropCount = intensity;
    RainDrops.recreate(1, intensity);
    SnowDrops.recreate(1, intensity);
  }
  return true;
}

bool HandleTime(FieldReader& fields) {
  const std::int32_t value = fields.number();
  if (!fields.ok()) {
    return false;
  }
  DayNight = value;
  AddText(value != 0 ? QStringLiteral("La noche cae oscura y tenebrosa.")
                     : QStringLiteral("El clima varia muy seguido en el mundo exterior!."),
          15);
  return true;
}

// A slot of 0 or below is kept and never drawn.
bool HandleBlitPlayerDmg(FieldReader& fields) {
  const std::int32_t damage = fields.number();
  const std::int32_t slot = fields.number();
  if (!fields.require(slot <= kMapNpcSlots)) {
    return false;
  }
  DamageDealt = damage;
  DamageDealtNpc = slot;
  DamageDealtRise = 0;
  DamageDealtTick = platform::TickCount();
  return true;
}

bool HandleBlitNpcDmg(FieldReader& fields) {
  const std::int32_t damage = fields.number();
  if (!fields.ok()) {
    return false;
  }
  DamageTaken = damage;
  DamageTakenRise = 0;
  DamageTakenTick = platform::TickCount();
  return true;
}

// Only "magic" and "soundattribute" carry an argument; any other kind is whole without it.
bool HandleSound(FieldReader& fields) {
  const QString kind = fields.text().trimmed().toLower();
  if (!fields.ok()) {
    return false;
  }
  QString file;
  if (kind == u"magic") {
    const std::int32_t number = fields.number();
    file = QStringLiteral("magic") + QString::number(number) + QStringLiteral(".wav");
  } else if (kind == u"soundattribute") {
    file = fields.trimmedText();
  } else if (kind == u"attack") {
    file = QStringLiteral("sword.wav");
  } else if (kind == u"critical") {
    file = QStringLiteral("critical.wav");
  } else if (kind == u"miss") {
    file = QStringLiteral("miss.wav");
  } else if (kind == u"key") {
    file = QStringLiteral("key.wav");
  } else if (kind == u"warp") {
    file = QStringLiteral("warp.wav");
  } else if (kind == u"pain") {
    file = QStringLiteral("pain.wav");
  }
  if (!fields.ok()) {
    return false;
  }
  if (!file.isEmpty()) {
    PlaySoundEffect(file);
  }
  return true;
}

bool HandleCheckArrows(FieldReader& fields) {
  const std::int32_t p = fields.number();
  const std::int32_t a = fields.number();
  const std::int32_t direction = fields.number();
  if (!fields.require(Players.contains(p) && a >= 1 && a <= kLastArrow && direction >= DIR_UP &&
                      direction <= DIR_RIGHT)) {
    return false;
  }
  Player& shooter = Players(p);
  for (std::int64_t k = 1; k <= shooter.Projectiles.last(); ++k) {
    Projectile& arrow = shooter.Projectiles(k);
    if (arrow.Active != 0) {
      continue;
    }
    arrow.Active = 1;
    arrow.ArrowNum = a;
    arrow.Pic = std::as_const(Arrows)(a).Pic;
    arrow.MoveTick = platform::TickCount();
    arrow.ProgressX = 0;
    arrow.ProgressY = 0;
    arrow.StartY = GetPlayerY(p);
    arrow.StartX = GetPlayerX(p);
    switch (direction) {
      case DIR_UP: --arrow.StartY; arrow.Dir = PROJECTILE_UP; break;
      case DIR_DOWN: ++arrow.StartY; arrow.Dir = PROJECTILE_DOWN; break;
      case DIR_LEFT: --arrow.StartX; arrow.Dir = PROJECTILE_LEFT; break;
      default: ++arrow.StartX; arrow.Dir = PROJECTILE_RIGHT; break;
    }
    if (!IsOnMap(arrow.StartX, arrow.StartY)) {
      arrow.Active = 0;  // the first tile lies off the map: nothing flies
    }
    return true;
  }
  return true;
}

// The spell's animation fields change even when every slot of the caster is busy. A target of 0 or below is kept
// and never drawn.
bool HandleSpellAnim(FieldReader& fields) {
  const std::int32_t s = fields.number();
  const std::int32_t row = fields.number();
  const std::int32_t frameTime = fields.number();
  const std::int32_t cycles = fields.number();
  const std::int32_t p = fields.number();
  const std::int32_t targetIsNpc = fields.number();
  const std::int32_t target = fields.number();
  const std::int32_t lastTarget = targetIsNpc != 0 ? kMapNpcSlots : MaxPlayers;
  if (!fields.require(Spells.contains(s) && Players.contains(p) && target <= lastTarget)) {
    return false;
  }
  Spell& spell = Spells(s);
  spell.SpellAnim = row;
  spell.SpellTime = frameTime;
  spell.SpellDone = cycles;
  Player& caster = Players(p);
  caster.AnimSpell = s;
  for (std::int64_t i = 1; i <= std::min<std::int64_t>(SpellAnimSlotCount, caster.SpellAnimSlots.last()); ++i) {
    SpellAnimSlot& slot = caster.SpellAnimSlots(i);
    if (slot.Active != 0) {
      continue;
    }
    slot.CyclesDone = 0;
    slot.Frame = 0;
    slot.FrameTick = platform::TickCount();
    slot.TargetIsNpc = targetIsNpc;
    slot.TargetIndex = target;
    slot.Active = 1;
    break;
  }
  return true;
}

bool HandleCheckEmoticons(FieldReader& fields) {
  const std::int32_t p = fields.number();
  const std::int32_t number = fields.number();
  if (!fields.require(Players.contains(p))) {
    return false;
  }
  Player& player = Players(p);
  player.EmoticonNum = number;
  player.EmoticonTick = platform::TickCount();
  player.EmoticonFrame = 0;
  return true;
}

// The fanfare sounds for every player's level-up, not only the own one's.
bool HandleLevelUp(FieldReader& fields) {
  const std::int32_t p = fields.number();
  if (!fields.require(Players.contains(p))) {
    return false;
  }
  Players(p).LevelUpTick = platform::TickCount();
  Players(p).LevelUpOffset = 1;
  PlaySoundEffect(QStringLiteral("level.wav"));
  return true;
}

bool HandleDamageDisplay(FieldReader& fields) {
  const std::int32_t selector = fields.number();
  const QString text = fields.text();
  const Byte color = fields.byte();
  if (!fields.ok()) {
    return false;
  }
  PlaceScreenText(selector == 0 ? ScreenTextLeft : ScreenTextRight, text, color);
  return true;
}

// The server tells of a broken item; the inventory message that follows shows the change.
bool HandleItemBreak(FieldReader& /*fields*/) { return true; }
