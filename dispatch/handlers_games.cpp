// Handlers of the server's messages: quests and the mining, casino and fishing games. Their names and
// sub-commands are compared exactly. An opening message shows its window modally and returns once it is
// closed; the status, fill and wait messages that arrive meanwhile act on the open window, and on no other: a
// window that is not open is not loaded by them (the fishing window's load would ask the server for its fish,
// and a mining wait the player closed would still send its token).
#include "dispatch/handlers.h"

#include "core/fieldreader.h"
#include "core/recordlayouts.h"
#include "core/tables.h"
#include "dispatch/gameservices.h"

#include <utility>

namespace {

bool IsOpen(GameForm window) {
  return GameWindows().isOpen(window);
}

// A status line of an open game window: the one text field as it came.
bool SetStatusOfOpen(FieldReader& fields, GameForm window) {
  fields.requireCount(1);
  const QString text = fields.text();
  if (!fields.ok()) {
    return false;
  }
  if (IsOpen(window)) {
    GameWindows().setStatus(window, text);
  }
  return true;
}

// --- "quest" sub-commands -----------------------------------------------------------------------------------------

bool QuestUpdate(FieldReader& fields) {
  fields.requireCount(2 + LayoutFieldCount<Quest>());  // the sub-command, the number, then the quest
  fields.seek(2);
  const std::int32_t q = fields.number();
  Quest staged;
  ReadQuestFields(fields, staged);
  if (!fields.require(Quests.contains(q))) {
    return false;
  }
  Quests(q) = std::move(staged);
  return true;
}

bool QuestPlayerInfo(FieldReader& fields) {
  fields.requireCount(3);
  fields.seek(2);
  const std::int32_t q = fields.number();
  const std::int16_t state = fields.number16();
  if (!fields.require(Quests.contains(q))) {
    return false;
  }
  PlayerQuestStates(q) = state;
  return true;
}

bool QuestAbrir(FieldReader& fields) {
  fields.requireCount(5);
  fields.seek(2);
  const std::int32_t q = fields.number();
  const QString title = fields.text();
  QString description = fields.text();
  const QString state = fields.text();
  if (!fields.require(Quests.contains(q))) {
    return false;
  }
  OpenQuestNum = q;
  // Quest texts mark their line breaks with this token, in this case only; the state text keeps it as typed.
  description.replace(QStringLiteral("[enter]"), QStringLiteral("\r\n"));
  GameWindows().showQuest(title, description, state);
  return true;
}

}  // namespace

bool HandleQuest(FieldReader& fields) {
  const QString command = fields.field(1);
  if (command == QStringLiteral("update")) {
    return QuestUpdate(fields);
  }
  if (command == QStringLiteral("playerinfo")) {
    return QuestPlayerInfo(fields);
  }
  if (command == QStringLiteral("abrir")) {
    return QuestAbrir(fields);
  }
  return true;
}

// --- Mining -------------------------------------------------------------------------------------------------------

bool HandleAbrirMineria(FieldReader& fields) {
  fields.requireCount(6);
  std::array<MiningPick, 3> picks;
  for (MiningPick& pick : picks) {
    const std::int32_t item = fields.number();
    pick.level = fields.text();
    if (!fields.require(Items.contains(item))) {
      return false;
    }
    pick.name = std::as_const(Items)(item).Name.raw();
  }
  GameWindows().showMining(picks);
  return true;
}

bool HandleMensajesMineria(FieldReader& fields) { return SetStatusOfOpen(fields, GameForm::Mining); }

bool HandleMineria1(FieldReader& fields) {
  fields.requireCount(1);
  const std::int32_t token = fields.number();
  if (!fields.ok()) {
    return false;
  }
  if (!IsOpen(GameForm::Mining)) {
    return true;
  }
  MiningToken = token;
  GameWindows().setStatus(GameForm::Mining, QStringLiteral("Comienzas a golpear las rocas con tu pico"));
  GameWindows().startMiningWait(MiningWaitMs());
  return true;
}

// --- Casino -------------------------------------------------------------------------------------------------------

bool HandleAbrirCasino(FieldReader& /*fields*/) {
  GameWindows().showCasino();
  return true;
}

bool HandleMensajesCasino(FieldReader& fields) { return SetStatusOfOpen(fields, GameForm::Casino); }

// --- Fishing ------------------------------------------------------------------------------------------------------

bool HandleAbrirPesca(FieldReader& /*fields*/) {
  GameWindows().showFishing();
  return true;
}

// Three fields per column: the fish item, the required luck level as text, the required item. A column with any
// of them empty is hidden; the items of a complete column must be in the item table.
bool HandlePesca2(FieldReader& fields) {
  fields.requireCount(12);
  std::array<std::optional<FishColumn>, 4> columns;
  for (qsizetype s = 0; s < 4; ++s) {
    const qsizetype first = 3 * s + 1;
    const QString level = fields.field(first + 1);
    if (fields.field(first).isEmpty() || level.isEmpty() || fields.field(first + 2).isEmpty()) {
      continue;
    }
    fields.seek(first);
    const std::int32_t fish = fields.number();
    fields.seek(first + 2);
    const std::int32_t required = fields.number();
    if (!fields.require(Items.contains(fish) && Items.contains(required))) {
      return false;
    }
    columns.at(static_cast<std::size_t>(s)) =
        FishColumn{std::as_const(Items)(fish).Name.raw(), level, std::as_const(Items)(required).Name.raw()};
  }
  if (!fields.ok()) {
    return false;
  }
  if (IsOpen(GameForm::Fishing)) {
    GameWindows().fillFish(columns);
  }
  return true;
}

bool HandleMensajesPesca(FieldReader& fields) { return SetStatusOfOpen(fields, GameForm::Fishing); }

bool HandlePescaAccionesGenerales(FieldReader& fields) {
  if (fields.field(1) != QStringLiteral("empezar")) {
    return true;
  }
  fields.requireCount(2);
  fields.seek(2);
  const std::int32_t token = fields.number();
  if (!fields.ok()) {
    return false;
  }
  if (!IsOpen(GameForm::Fishing)) {
    return true;
  }
  FishingToken = token;
  GameWindows().setStatus(GameForm::Fishing, QStringLiteral("Pescando..."));
  GameWindows().startFishingWait(FishingWaitMs(FishingRandom()));
  return true;
}
