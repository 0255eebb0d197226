// Handlers of the server's messages: login, update and game start.
#include "dispatch/handlers.h"

#include "core/fieldreader.h"
#include "core/mapcache.h"
#include "core/recordlayouts.h"
#include "core/tables.h"
#include "dispatch/handlerservices.h"
#include "frontend/frmnewchar.h"
#include "frontend/frmsendgetdata.h"
#include "frontend/loginmenu.h"
#include "frontend/updater.h"
#include "frontend/windowservices.h"
#include "platform/dialogs.h"
#include "platform/eventpump.h"

#include <algorithm>

namespace {

// A whole class table: the highest class index, then every class; nothing is kept unless all of it is sound.
bool ReadClassTable(FieldReader& f, ClassLayout layout) {
  const Byte highest = f.byte();
  if (!f.requireCount(1 + ClassFieldCount(layout) * (highest + 1))) {
    return false;
  }
  Table<CharacterClass> classes(0, highest);
  for (int c = 0; c <= highest; ++c) {
    ReadClassFields(f, classes(c), layout);
  }
  if (!f.ok()) {
    return false;
  }
  MaxClasses = highest;
  Classes = std::move(classes);
  return true;
}

void ShowMessageBox(const QString& text) { platform::MsgBox(text, platform::vbOKOnly, GameTitle); }

// Whether the frame loop is running; a second "ingame" must not start another one inside it.
bool gameLoopRunning = false;

}  // namespace

bool HandleMensaje(FieldReader& fields) {
  const QString text = fields.text();
  if (!fields.ok()) {
    return false;
  }
  Handlers().showNotice(text);
  return true;
}

bool HandleKickear(FieldReader& /*fields*/) {
  GameDisplay().shutDown();
  return true;  // not reached: the program has ended
}

bool HandleUpdater(FieldReader& fields) {
  if (fields.text() != u"server") {
    return fields.ok();
  }
  const QString base = fields.text();
  const std::int16_t withoutInfo = fields.number16();
  const std::int16_t onFailures = fields.number16();
  const std::int16_t waitForButton = fields.number16();
  if (!fields.ok()) {
    return false;
  }
  // The whole update pass runs inside this message, often with the client start-up at its end.
  RunUpdate(base, withoutInfo, onFailures, waitForButton);
  return true;
}

bool HandleMaxInfo(FieldReader& fields) {
  GameLimits limits;
  // The first field that cannot be read, in words; the message is refused whole then.
  QString unread;
  const auto read = [&](const char* name, auto take) {
    const qsizetype at = fields.position();
    const auto value = take();
    if (unread.isEmpty() && !fields.ok()) {
      unread = at > fields.count()
                   ? QStringLiteral("it has %1 of its 14 fields").arg(std::min<qsizetype>(fields.count(), 14))
                   : QStringLiteral("%1 \"%2\" does not fit its width").arg(QLatin1StringView(name), fields.field(at));
    }
    return value;
  };
  limits.GameTitle = read("GameTitle", [&] { return fields.trimmedText(); });
  const struct {
    const char* name;
    double GameLimits::*limit;
  } counts[] = {{"MaxPlayers", &GameLimits::MaxPlayers},     {"MaxItems", &GameLimits::MaxItems},
                {"MaxNpcs", &GameLimits::MaxNpcs},           {"MaxShops", &GameLimits::MaxShops},
                {"MaxSpells", &GameLimits::MaxSpells},       {"MaxMaps", &GameLimits::MaxMaps},
                {"MaxMapItems", &GameLimits::MaxMapItems},   {"MaxMapX", &GameLimits::MaxMapX},
                {"MaxMapY", &GameLimits::MaxMapY},           {"MaxEmoticons", &GameLimits::MaxEmoticons},
                {"MaxQuests", &GameLimits::MaxQuests},       {"MaxSkills", &GameLimits::MaxSkills}};
  for (const auto& [name, limit] : counts) {
    // The counts are whole numbers by the field rule (nearest, halves to even); only the two extents are kept as
    // the floating values they came as.
    const bool extent = limit == &GameLimits::MaxMapX || limit == &GameLimits::MaxMapY;
    limits.*limit = read(name, [&] { return extent ? fields.floating() : static_cast<double>(fields.number()); });
  }
  limits.WebSiteText = read("WebSiteText", [&] { return fields.trimmedText(); });
  // Limits that cannot size the tables leave every table as it was. Before the game nothing else would tell why
  // the client goes no further (no map can be taken then), so whoever runs it from a terminal reads it here.
  const QString problem = unread.isEmpty() ? LimitsProblem(limits) : unread;
  if (!fields.require(problem.isEmpty())) {
    qWarning("limits of \"maxinfo\" refused, the tables keep their sizes: %s", qUtf8Printable(problem));
    return false;
  }
  StoreLimits(limits);
  RecreateTables();
  ClearDoorStates();
  for (std::int32_t i = 1; i <= MaxPlayers; ++i) {
    ClearPlayer(i);
  }
  LoadAllMapsFromCache();
  // The boxes without a title of their own show the game's title. It also becomes the program's name, which the
  // system shows for a window without a caption; a display name would be appended to every caption instead.
  platform::SetApplicationTitle(GameTitle);
  return true;
}

bool HandleAlertMsg(FieldReader& fields) {
  const QString text = fields.text();
  if (!fields.ok()) {
    return false;
  }
  GameWindow().window().hide();
  frmSendGetData& login = frmSendGetData::get();
  login.ShowPanel(login.Picture2);
  platform::DoEvents();
  ShowMessageBox(text);
  return true;
}

bool HandlePlainMsg(FieldReader& fields) {
  const QString text = fields.text();
  const std::int32_t panel = fields.number();
  if (!fields.ok()) {
    return false;
  }
  frmSendGetData& login = frmSendGetData::get();
  switch (panel) {
    case 2: login.ShowPanel(login.Picture5); break;
    case 3: login.ShowPanel(login.Picture2); break;
    case 4: frmNewChar::get().show(); break;
    case 5: login.ShowPanel(login.Picture4); break;
    default: break;
  }
  ShowMessageBox(text);
  return true;
}

bool HandleAllChars(FieldReader& fields) {
  QStringList lines;
  for (int slot = 1; slot <= kCharacterSlots; ++slot) {
    const QString name = fields.text();
    const QString kind = fields.text();
    const std::int32_t level = fields.number();
    lines << (name.trimmed().isEmpty()
                  ? kEmptySlot
                  : name + QStringLiteral(" nivel ") + QString::number(level) + u' ' + kind);
  }
  if (!fields.ok()) {
    return false;
  }
  frmSendGetData& login = frmSendGetData::get();
  login.Picture2->hide();
  login.Picture4->show();
  login.lstChars->clear();
  SetStatus(QStringLiteral("Datos cargados correctamente"));
  for (const QString& line : lines) {
    login.lstChars->addItem(line);
  }
  login.lstChars->setListIndex(0);
  return true;
}

bool HandleLoginOk(FieldReader& fields) {
  const std::int32_t index = fields.number();
  if (!fields.ok()) {
    return false;
  }
  LocalPlayerIndex = index;
  frmSendGetData& login = frmSendGetData::get();
  login.show();
  login.Picture4->hide();
  SetStatus(QStringLiteral("Cargando datos del juego..."));
  return true;
}

bool HandleNewCharClasses(FieldReader& fields) {
  if (!ReadClassTable(fields, ClassLayout::NewCharacter)) {
    return false;
  }
  frmSendGetData::get().Picture4->hide();
  frmNewChar& form = frmNewChar::get();
  form.show();
  SetStatus(QStringLiteral("Datos cargados correctamente"));
  form.FillClassList();
  // The values shown are those of the class the chosen entry stands for (class 0 when every class is locked).
  form.ShowClassValues(form.ChosenClass() >= 0 ? form.ChosenClass() : 0);
  return true;
}

bool HandleClassData(FieldReader& fields) {
  const std::int32_t c = fields.number();
  CharacterClass values;
  ReadClassFields(fields, values, ClassLayout::Full);
  if (!fields.require(Classes.contains(c) && c <= MaxClasses)) {
    return false;
  }
  Classes(c) = values;
  return true;
}

bool HandleClassesData(FieldReader& fields) { return ReadClassTable(fields, ClassLayout::Full); }

bool HandleInGame(FieldReader& /*fields*/) {
  if (gameLoopRunning) {
    return true;  // the loop already runs, further down this very stack
  }
  IsInGame = true;
  gameLoopRunning = true;
  ShowGameWindow();
  Handlers().runFrameLoop();
  gameLoopRunning = false;
  return true;
}

bool HandleHighIndex(FieldReader& fields) {
  const std::int32_t highest = fields.number();
  if (!fields.require(highest >= 0 && highest <= MaxPlayers)) {
    return false;
  }
  HighPlayerIndex = highest;
  return true;
}
