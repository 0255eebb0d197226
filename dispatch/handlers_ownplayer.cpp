// Handlers of the server's messages: the own character and its status panel. Each reads the whole message and
// checks it before it stores anything or touches the window.
#include "dispatch/handlers.h"

#include "core/fieldreader.h"
#include "core/player.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "dispatch/handlerservices.h"
#include "platform/numbers.h"

#include <algorithm>
#include <array>

namespace {

using Caption = OwnPlayerWindowService::Caption;
using Bar = OwnPlayerWindowService::Bar;
using ProfilePart = OwnPlayerWindowService::ProfilePart;

constexpr double kVitalBarWidth = 126;
constexpr double kExperienceBarWidth = 127;
// No bar is drawn wider than this: a vital may pass its frame (a value beyond the maximum), but a width must stay a
// width the window can hold.
constexpr double kWidestBar = 800;
constexpr std::uint32_t kVitalFill = RgbColor(208, 11, 0);

bool HasOwnPlayer() { return Players.contains(LocalPlayerIndex); }

// A bar's share of its full width in pixels: a negative share draws an empty bar.
int BarWidth(double fullWidth, double value, double total) {
  return static_cast<int>(platform::RoundHalfEven(std::clamp(fullWidth * value / total, 0.0, kWidestBar)));
}

bool IsInventorySlot(std::int64_t slot) { return slot >= 1 && slot <= kInventorySlots; }

// The three numbers of an inventory slot, in wire order.
ItemSlot ReadItemSlot(FieldReader& f) {
  ItemSlot s;
  s.Num = f.number();
  s.Value = f.number();
  s.Dur = f.number();
  return s;
}

void StoreItemSlot(std::int32_t p, std::int32_t slot, const ItemSlot& s) {
  SetPlayerInvItemNum(p, slot, s.Num);
  SetPlayerInvItemValue(p, slot, s.Value);
  SetPlayerInvItemDur(p, slot, s.Dur);
}

void RefreshIfOwn(std::int32_t p) {
  if (p == LocalPlayerIndex) {
    OwnPlayerWindow().showWornItems();
  }
}

// One of the three vitals: where its maximum lives, its setter, its bar and label, and whether its bar is filled.
struct Vital {
  std::int32_t Player::*maximum;
  void (*setCurrent)(std::int64_t, std::int32_t);
  std::int32_t (*current)(std::int64_t);
  Bar bar;
  Caption label;
  bool filled;
};

constexpr Vital kHp{&Player::MaxHP, &SetPlayerHP, &GetPlayerHP, Bar::HP, Caption::HP, true};
constexpr Vital kMp{&Player::MaxMP, &SetPlayerMP, &GetPlayerMP, Bar::MP, Caption::MP, true};
constexpr Vital kSp{&Player::MaxSP, &SetPlayerSP, &GetPlayerSP, Bar::SP, Caption::SP, false};

// Stores the maximum and the current value (lowered to the maximum); while there is a maximum, shows both.
bool HandleVital(FieldReader& fields, const Vital& vital) {
  const std::int32_t maximum = fields.number();
  const std::int32_t value = fields.number();
  if (!fields.require(HasOwnPlayer())) {
    return false;
  }
  Players(LocalPlayerIndex).*vital.maximum = maximum;
  vital.setCurrent(LocalPlayerIndex, value);
  if (maximum <= 0) {
    return true;  // no share to show: the bar and the label keep what they showed
  }
  const std::int32_t current = vital.current(LocalPlayerIndex);
  OwnPlayerWindowService& window = OwnPlayerWindow();
  if (vital.filled) {
    window.setBarFillColor(vital.bar, kVitalFill);
  }
  window.setBarWidth(vital.bar, BarWidth(kVitalBarWidth, current, maximum));
  window.setCaption(vital.label, QStringLiteral("%1 / %2").arg(current).arg(maximum));
  return true;
}

// A stat as the status area shows it: the number alone, or the base without the worn items' bonus and the bonus.
QString StatCaption(std::int32_t stat, std::int64_t bonus) {
  if (bonus < 1) {
    return QString::number(stat);
  }
  return QStringLiteral("%1 (+%2)").arg(std::int64_t{stat} - bonus).arg(bonus);
}

struct Bonuses {
  std::int64_t str = 0;
  std::int64_t def = 0;
  std::int64_t magi = 0;
  std::int64_t speed = 0;
};

// What the items worn by the own player add; a worn slot whose item the table does not hold adds nothing.
Bonuses WornBonuses() {
  const std::int32_t me = LocalPlayerIndex;
  const std::array<std::int32_t, kEquipmentSlots> worn = {
      GetPlayerWeaponSlot(me), GetPlayerArmorSlot(me),  GetPlayerShieldSlot(me), GetPlayerHelmetSlot(me),
      GetPlayerBootsSlot(me),  GetPlayerAmuletSlot(me), GetPlayerFairySlot(me)};
  Bonuses sum;
  for (const std::int32_t slot : worn) {
    if (slot < 1) {
      continue;
    }
    const std::int32_t item = GetPlayerInvItemNum(me, slot);
    if (!Items.contains(item)) {
      continue;
    }
    const Item& it = std::as_const(Items)(item);
    sum.str += it.AddStr;
    sum.def += it.AddDef;
    sum.magi += it.AddMagi;
    sum.speed += it.AddSpeed;
  }
  return sum;
}

}  // namespace

bool HandlePlayerInv(FieldReader& fields) {
  const std::int32_t p = fields.number();
  std::array<ItemSlot, kInventorySlots> inventory{};
  for (ItemSlot& s : inventory) {
    s = ReadItemSlot(fields);
  }
  if (!fields.require(Players.contains(p))) {
    return false;
  }
  for (std::int32_t k = 1; k <= kInventorySlots; ++k) {
    StoreItemSlot(p, k, inventory[static_cast<std::size_t>(k - 1)]);
  }
  RefreshIfOwn(p);
  return true;
}

bool HandlePlayerInvUpdate(FieldReader& fields) {
  const std::int32_t slot = fields.number();
  const std::int32_t p = fields.number();
  const ItemSlot s = ReadItemSlot(fields);
  if (!fields.require(Players.contains(p) && IsInventorySlot(slot))) {
    return false;
  }
  StoreItemSlot(p, slot, s);
  RefreshIfOwn(p);
  return true;
}

bool HandlePlayerWornEq(FieldReader& fields) {
  const std::int32_t p = fields.number();
  // In wire order: armour, weapon, helmet, shield, boots, amulet, fairy; 0 wears nothing there.
  std::array<std::int32_t, kEquipmentSlots> worn{};
  for (std::int32_t& slot : worn) {
    slot = fields.number();
    fields.require(slot == 0 || IsInventorySlot(slot));
  }
  if (!fields.require(Players.contains(p))) {
    return false;
  }
  SetPlayerArmorSlot(p, worn[0]);
  SetPlayerWeaponSlot(p, worn[1]);
  SetPlayerHelmetSlot(p, worn[2]);
  SetPlayerShieldSlot(p, worn[3]);
  SetPlayerBootsSlot(p, worn[4]);
  SetPlayerAmuletSlot(p, worn[5]);
  SetPlayerFairySlot(p, worn[6]);
  // The markers of the worn items follow the slots just set.
  RefreshIfOwn(p);
  return true;
}

bool HandlePlayerPoints(FieldReader& fields) {
  const std::int32_t points = fields.number();
  if (!fields.require(HasOwnPlayer())) {
    return false;
  }
  Players(LocalPlayerIndex).Points = points;
  OwnPlayerWindow().setCaption(Caption::Points, QString::number(points));
  return true;
}

bool HandlePlayerHp(FieldReader& fields) {
  if (!HandleVital(fields, kHp)) {
    return false;
  }
  const std::int32_t c = GetPlayerClass(LocalPlayerIndex);
  if (GetPlayerMaxHP(LocalPlayerIndex) > 0 && Classes.contains(c)) {
    OwnPlayerWindow().setCaption(Caption::ClassName, std::as_const(Classes)(c).Name.trimmed());
  }
  return true;
}

bool HandlePlayerMp(FieldReader& fields) { return HandleVital(fields, kMp); }

bool HandlePlayerSp(FieldReader& fields) { return HandleVital(fields, kSp); }

bool HandlePlayerStatsPacket(FieldReader& fields) {
  const std::int32_t str = fields.number();
  const std::int32_t def = fields.number();
  const std::int32_t speed = fields.number();
  const std::int32_t magi = fields.number();
  const std::int32_t luck = fields.number();
  const std::int32_t needed = fields.number();
  const std::int32_t experience = fields.number();
  const std::int32_t level = fields.number();
  if (!fields.require(HasOwnPlayer())) {
    return false;
  }
  const Bonuses bonus = WornBonuses();
  OwnPlayerWindowService& window = OwnPlayerWindow();
  window.setCaption(Caption::STR, StatCaption(str, bonus.str));
  window.setCaption(Caption::DEF, StatCaption(def, bonus.def));
  window.setCaption(Caption::SPEED, StatCaption(speed, bonus.speed));
  window.setCaption(Caption::MAGI, StatCaption(magi, bonus.magi));
  window.setCaption(Caption::Suerte, QString::number(luck));
  window.setCaption(Caption::EXP, QStringLiteral("%1 / %2").arg(experience).arg(needed));
  // Without a total for the level there is no share to show; the bar keeps what it showed.
  if (needed > 0) {
    // Experience beyond the level's total fills the bar, no further: a longer bar would run out of its frame.
    window.setBarWidth(Bar::EXP, std::min(BarWidth(kExperienceBarWidth, experience, needed),
                                          static_cast<int>(kExperienceBarWidth)));
  }
  window.setCaption(Caption::Level, QString::number(level));
  return true;
}

bool HandleSpells(FieldReader& fields) {
  std::array<std::int32_t, kKnownSpellSlots> spells{};
  for (std::int32_t& spell : spells) {
    spell = fields.number();
    fields.require(spell == 0 || Spells.contains(spell));
  }
  if (!fields.require(HasOwnPlayer())) {
    return false;
  }
  QStringList rows;
  for (std::int32_t i = 1; i <= kKnownSpellSlots; ++i) {
    const std::int32_t spell = spells[static_cast<std::size_t>(i - 1)];
    Players(LocalPlayerIndex).KnownSpells(i) = spell;
    rows << (spell == 0 ? QStringLiteral("<vacio>")
                        : QStringLiteral("%1: %2").arg(i).arg(std::as_const(Spells)(spell).Name.trimmed()));
  }
  OwnPlayerWindow().showSpells(rows);
  return true;
}

bool HandleUpdateSkill(FieldReader& fields) {
  const std::int32_t s = fields.number();
  Skill skill;
  skill.Name = fields.text();
  skill.Desc = fields.text();
  skill.ExpRange = fields.number();
  skill.MaxLevel = fields.number();
  if (!fields.require(Skills.contains(s))) {
    return false;
  }
  Skills(s) = skill;
  OwnPlayerWindow().FillSkillsListView();
  return true;
}

bool HandleUpdatePlayerSkill(FieldReader& fields) {
  const std::int32_t s = fields.number();
  PlayerSkill progress;
  progress.Level = fields.number();
  progress.Exp = fields.number();
  if (!fields.require(PlayerSkills.contains(s))) {
    return false;
  }
  PlayerSkills(s) = progress;
  OwnPlayerWindowService& window = OwnPlayerWindow();
  window.UpdateSkillRow(s);
  if (window.skillInfoVisible()) {
    window.lblSkillInfo_Click();
  }
  return true;
}

// Flag 0 opens the own profile for editing, flag 1 another player's to read; any other flag shows the editable
// box and leaves the save label and the read-only box as they were.
bool HandleProfile(FieldReader& fields) {
  const QString name = fields.text();
  const QString text = fields.text();
  const Byte readOnly = fields.byte();
  if (!fields.ok()) {
    return false;
  }
  OwnPlayerWindowService& window = OwnPlayerWindow();
  if (readOnly == 0) {
    window.setProfileVisible(ProfilePart::SaveLabel, true);
    window.setProfileVisible(ProfilePart::ReadOnlyText, false);
    window.setProfileVisible(ProfilePart::EditableText, true);
  }
  window.setProfileVisible(ProfilePart::Panel, true);
  window.setProfile(name, text);
  window.setProfileVisible(ProfilePart::EditableText, true);
  if (readOnly == 1) {
    window.setProfileVisible(ProfilePart::SaveLabel, false);
    window.setProfileVisible(ProfilePart::ReadOnlyText, true);
    window.setProfileVisible(ProfilePart::EditableText, false);
  }
  return true;
}

// The count, then two fields per player, of which the second of each pair is the name.
bool HandleOnlineList(FieldReader& fields) {
  const std::int32_t n = fields.number();
  QStringList names;
  for (std::int64_t i = 1; i <= n && fields.ok(); ++i) {
    fields.seek(2 * i);
    names << fields.trimmedText();
  }
  if (!fields.ok()) {
    return false;
  }
  OwnPlayerWindow().showOnlineList(names);
  return true;
}
