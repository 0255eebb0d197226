/*
 * Edits the map-wide fields of the map record the local player stands on. takeParameters copies
 * that record into the controls: the name, four neighbour maps, boot position, moral, music, the
 * indoors flag and fifteen NPC slots. cmdOk_Click checks every number box first and only then
 * writes the record. Morals, NPCs and songs that no list entry shows are kept in held members, so
 * "Ok" does not overwrite them unless the user picks an entry. The music preview started by "Play"
 * is stopped on opening, on "Ok" and on "Cancelar".
 */
#include "mapeditor/frmmapproperties.h"

#include "core/filelists.h"
#include "core/player.h"
#include "core/sound.h"
#include "core/tables.h"
#include "platform/controlname.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"

#include <limits>
#include <optional>

#include <QGroupBox>
#include <QStringListModel>
#include <QTabWidget>

namespace {

// The vertical spacing of the NPC tab's rows: row k sits at y = 8 + 24k, so the fifteenth row (k =
// 14) is at 344.
constexpr int kRow = 24;

// takeParameters and cmdOk_Click both reach the record through this function, so they read and
// write the map the local player is on at that moment.
Map& CurrentMap() { return MapRecords(GetPlayerMap(LocalPlayerIndex)); }

// A right-aligned box for whole numbers that starts at "0". Its text is checked only when "Ok" is
// pressed, by BoxNumber.
platform::EditBox* NumberBox(QWidget* parent, int x, int y, int width = 70) {
  auto* box = new platform::EditBox(parent);
  box->setGeometry(x, y, width, 21);
  box->setAlignment(Qt::AlignRight);
  box->setText(QStringLiteral("0"));
  return box;
}

// A box's number, rounded, when it fits between low and high; otherwise a message names the box and nothing comes
// back, so "Ok" stores nothing and the dialog stays open.
std::optional<std::int64_t> BoxNumber(const platform::EditBox& box, const QString& caption, std::int64_t low,
                                      std::int64_t high) {
  // Rounding is half to even, so "2.5" gives 2 and "3.5" gives 4. For Boot X, with a range of
  // 0..255, "300" is refused and "255.4" rounds to 255 and is accepted.
  const double number = platform::RoundHalfEven(platform::LeadingNumber(box.text()));
  if (number >= static_cast<double>(low) && number <= static_cast<double>(high)) {
    return static_cast<std::int64_t>(number);
  }
  platform::MsgBox(QStringLiteral("El número de \"%1\" debe estar entre %2 y %3.").arg(caption).arg(low).arg(high),
                   platform::vbExclamation);
  return std::nullopt;
}

}  // namespace

frmMapProperties::frmMapProperties() : LoadedForm(QStringLiteral("Propiedades del mapa"), 470, 478) {
  auto* tabs = new QTabWidget(this);
  tabs->setGeometry(6, 6, 458, 432);
  auto* general = new QWidget;
  tabs->addTab(general, QStringLiteral("General"));
  auto* npcs = new QWidget;
  tabs->addTab(npcs, QStringLiteral("NPC"));
  buildGeneralTab(general);
  buildNpcTab(npcs);
  SET_CONTROL(cmdOk, DialogButton(QStringLiteral("Ok"), this, 6, 446, 100));
  SET_CONTROL(cmdCancel, DialogButton(QStringLiteral("Cancelar"), this, 364, 446, 100));

  connect(cmdOk, &QPushButton::clicked, this, &frmMapProperties::cmdOk_Click);
  // Cancelling writes nothing to the record; it only stops any song that "Play" may have started.
  connect(cmdCancel, &QPushButton::clicked, this, [] {
    StopBackgroundMusic();
    Unload();
  });
}

void frmMapProperties::buildGeneralTab(QWidget* page) {
  NEW_CONTROL(txtName, page)->setGeometry(10, 10, 330, 21);
  txtName->setMaxLength(40);
  DialogLabel(QStringLiteral("Nombre"), page, 348, 12, 80);

  auto* switchovers = new QGroupBox(QStringLiteral("Map Switchovers"), page);
  switchovers->setGeometry(10, 40, 210, 160);
  // The order of the captions matches the order of the boxes: Norte goes with txtUp, Este with
  // txtRight, Sur with txtDown and Oeste with txtLeft.
  const char16_t* directions[] = {u"Norte", u"Este", u"Sur", u"Oeste"};
  platform::EditBox** boxes[] = {&txtUp, &txtRight, &txtDown, &txtLeft};
  for (int n = 0; n < 4; ++n) {
    // The rows are 26 px apart from y = 22 (22, 48, 74, 100), which leaves room for the indoors
    // box at 128.
    const int y = 22 + n * 26;
    DialogLabel(QString::fromUtf16(directions[n]), switchovers, 12, y + 2, 60);
    *boxes[n] = NumberBox(switchovers, 126, y);
  }
  // The boxes are named only after the loop, because it creates them through the pointer array.
  NAME_CONTROL(txtUp);
  NAME_CONTROL(txtRight);
  NAME_CONTROL(txtDown);
  NAME_CONTROL(txtLeft);
  NEW_CONTROL(chkIndoors, QStringLiteral("Mapa con techo"), switchovers)->setGeometry(12, 128, 180, 20);

  auto* global = new QGroupBox(QStringLiteral("Global (within current map)"), page);
  global->setGeometry(230, 40, 210, 70);
  DialogLabel(QStringLiteral("Estado del mapa"), global, 12, 22, 180);
  NEW_CONTROL(cmbMoral, global)->setGeometry(12, 40, 186, 22);
  // The entry's index is the stored Moral value: 0 is None, 1 is Safe Zone and 2 is No Death
  // Penalty.
  for (const char16_t* moral : {u"None", u"Safe Zone", u"No Death Penalty"}) {
    cmbMoral->addItem(QString::fromUtf16(moral));
  }

  auto* dungeon = new QGroupBox(QStringLiteral("Dungeon"), page);
  dungeon->setGeometry(230, 116, 210, 108);
  const char16_t* boot[] = {u"Boot Mapa", u"Boot X", u"Boot Y"};
  platform::EditBox** bootBoxes[] = {&txtBootMap, &txtBootX, &txtBootY};
  for (int n = 0; n < 3; ++n) {
    const int y = 22 + n * 26;
    DialogLabel(QString::fromUtf16(boot[n]), dungeon, 12, y + 2, 80);
    *bootBoxes[n] = NumberBox(dungeon, 126, y);
  }
  NAME_CONTROL(txtBootMap);
  NAME_CONTROL(txtBootX);
  NAME_CONTROL(txtBootY);

  auto* music = new QGroupBox(QStringLiteral("Musica"), page);
  music->setGeometry(10, 230, 430, 166);
  NEW_CONTROL(lstMusic, music)->setGeometry(12, 22, 316, 132);
  SET_CONTROL(Command2, DialogButton(QStringLiteral("Play"), music, 340, 22, 78));
  SET_CONTROL(Command3, DialogButton(QStringLiteral("Stop"), music, 340, 54, 78));
  connect(Command2, &QPushButton::clicked, this, [this] {
    // Any song already playing is stopped first. An empty choice or "None" then plays nothing.
    StopBackgroundMusic();
    const QString song = lstMusic->text();
    if (!song.isEmpty() && song != QStringLiteral("None")) {
      PlayBackgroundMusic(song);
    }
  });
  connect(Command3, &QPushButton::clicked, this, [] { StopBackgroundMusic(); });
}

void frmMapProperties::buildNpcTab(QWidget* page) {
  // One list of entries behind all fifteen lists: a game may have thousands of NPCs.
  npcEntries_ = new QStringListModel(this);
  for (std::size_t k = 0; k < kNpcSlots; ++k) {
    const int y = 8 + static_cast<int>(k) * kRow;
    auto* list = new platform::ComboBox(page);
    list->setGeometry(10, y, 280, 22);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setModel(npcEntries_);
    cmbNpc.at(k) = list;
    list->setObjectName(QStringLiteral("cmbNpc(%1)").arg(k));
    // Row 0 has no copy button. The button on row k, named Copy(k-1), copies row k-1 into row k.
    if (k >= 1) {
      QPushButton* copy = DialogButton(QStringLiteral("Copiar"), page, 298, y, 60, 22);
      Copy.at(k - 1) = copy;
      copy->setObjectName(QStringLiteral("Copy(%1)").arg(k - 1));
      connect(copy, &QPushButton::clicked, this, [this, k] { Copy_Click(k - 1); });
    }
  }
  const int lastRow = 8 + static_cast<int>(kNpcSlots - 1) * kRow;
  SET_CONTROL(Command1, DialogButton(QStringLiteral("Quitar todos"), page, 364, lastRow, 80, 22));
  connect(Command1, &QPushButton::clicked, this, &frmMapProperties::Command1_Click);
}

void frmMapProperties::takeParameters() {
  const Map& map = CurrentMap();
  txtName->setText(map.Name.trimmed());
  txtUp->setText(QString::number(map.Up));
  txtDown->setText(QString::number(map.Down));
  txtLeft->setText(QString::number(map.Left));
  txtRight->setText(QString::number(map.Right));
  txtBootMap->setText(QString::number(map.BootMap));
  txtBootX->setText(QString::number(map.BootX));
  txtBootY->setText(QString::number(map.BootY));
  heldMoral_ = map.Moral;
  // A Moral with no entry, such as 5 against three entries, shows no selection; heldMoral_ keeps
  // the value for "Ok".
  cmbMoral->setListIndex(map.Moral < cmbMoral->listCount() ? map.Moral : -1);

  storedMusicIndex_ = FillNameList(*lstMusic, ListMusicFiles(QStringLiteral("\\Music\\")), map.MusicFile);
  chkIndoors->setValue(map.Indoors == 1 ? 1 : 0);

  QStringList entries;
  // Entry 0 is "No NPC" and entry i is NPC i, so a list index equals the NPC number.
  entries.reserve(static_cast<qsizetype>(MaxNpcs) + 1);
  entries.append(QStringLiteral("No NPC"));
  for (std::int32_t i = 1; i <= MaxNpcs; ++i) {
    entries.append(QString::number(i) + QStringLiteral(": ") + Npcs(i).Name.trimmed());
  }
  npcEntries_->setStringList(entries);
  for (std::size_t k = 0; k < kNpcSlots; ++k) {
    // The record's NPC numbers count from 1, so slot k reads NpcNums(k + 1).
    const std::int32_t npc = map.NpcNums(static_cast<std::int64_t>(k) + 1);
    heldNpc_.at(k) = npc;
    // A number outside 0..MaxNpcs shows no entry and survives only through heldNpc_.
    cmbNpc.at(k)->setListIndex(npc >= 0 && npc <= MaxNpcs ? npc : -1);
  }
  StopBackgroundMusic();
}

// Both the shown entry and the held number are copied. A row that shows nothing therefore passes
// on the NPC it holds.
void frmMapProperties::Copy_Click(std::size_t k) {
  cmbNpc.at(k + 1)->setListIndex(cmbNpc.at(k)->listIndex());
  heldNpc_.at(k + 1) = heldNpc_.at(k);
}

// Index 0 is "No NPC". Because it counts as a chosen entry, "Ok" then writes 0 to every slot, held
// numbers included.
void frmMapProperties::Command1_Click() {
  for (platform::ComboBox* list : cmbNpc) {
    list->setListIndex(0);
  }
}

void frmMapProperties::cmdOk_Click() {
  // The neighbour maps and the boot map are stored as 32-bit integers, so their boxes accept the
  // full range of that type.
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  // Every number is read before anything is written, so a refused box leaves the record as it was.
  const auto up = BoxNumber(*txtUp, QStringLiteral("Norte"), kLow, kHigh);
  if (!up) return;
  const auto right = BoxNumber(*txtRight, QStringLiteral("Este"), kLow, kHigh);
  if (!right) return;
  const auto down = BoxNumber(*txtDown, QStringLiteral("Sur"), kLow, kHigh);
  if (!down) return;
  const auto left = BoxNumber(*txtLeft, QStringLiteral("Oeste"), kLow, kHigh);
  if (!left) return;
  const auto bootMap = BoxNumber(*txtBootMap, QStringLiteral("Boot Mapa"), kLow, kHigh);
  if (!bootMap) return;
  // Boot X and Y are stored as Byte, hence the 0..255 range.
  const auto bootX = BoxNumber(*txtBootX, QStringLiteral("Boot X"), 0, 255);
  if (!bootX) return;
  const auto bootY = BoxNumber(*txtBootY, QStringLiteral("Boot Y"), 0, 255);
  if (!bootY) return;

  Map& map = CurrentMap();
  map.Name = txtName->text();
  map.Up = static_cast<std::int32_t>(*up);
  map.Down = static_cast<std::int32_t>(*down);
  map.Left = static_cast<std::int32_t>(*left);
  map.Right = static_cast<std::int32_t>(*right);
  // With no entry chosen, the Moral that takeParameters held is written back unchanged.
  map.Moral = static_cast<Byte>(cmbMoral->listIndex() >= 0 ? cmbMoral->listIndex() : heldMoral_);
  // A song this machine does not list, or spelt other than its entry, stays as the map has it.
  if (lstMusic->listIndex() >= 0) {
    map.MusicFile = ChosenName(*lstMusic, storedMusicIndex_, map.MusicFile);
  }
  map.BootMap = static_cast<std::int32_t>(*bootMap);
  map.BootX = static_cast<Byte>(*bootX);
  map.BootY = static_cast<Byte>(*bootY);
  map.Indoors = static_cast<Byte>(chkIndoors->value());
  for (std::size_t k = 0; k < kNpcSlots; ++k) {
    const int chosen = cmbNpc.at(k)->listIndex();
    // An NPC slot with no entry chosen keeps the number that takeParameters held.
    map.NpcNums(static_cast<std::int64_t>(k) + 1) = chosen >= 0 ? chosen : heldNpc_.at(k);
  }
  StopBackgroundMusic();
  Unload();
}
