/*
 * Builds the spell editor's single tab and ties each bar, list and check box to its label and
 * value through binding objects. fill copies Spells(EditRecordNum) into the bindings, and Ok
 * copies them back and sends the record. A timer steps the animation preview using three fields:
 * the column frame_, the finished cycles_, and the tick of the last column step, lastAdvance_.
 * Moving the animation, time or cycle bars, or pressing Refrescar, resets cycles_ so the preview
 * plays again from its current column.
 */
#include "editors/frmspelleditor.h"

#include "core/messages.h"
#include "core/sound.h"
#include "core/tables.h"
#include "editors/editorlayout.h"
#include "platform/controlname.h"
#include "platform/tickcount.h"
#include "world/display.h"

#include <array>

#include <QTabWidget>

namespace {

// Each animation frame is a 32 by 32 block of the spells sheet, with the column chosen by frame
// and the row by animation number. The preview box is built to the same size.
constexpr int kCell = 32;
// Beyond column 10 a cycle is complete.
constexpr int kLastFrame = 10;

const std::array<const char*, 8> kSpellTypes = {"Cure (Add HP)",    "Warmth (Add MP)", "Burst (Add SP)", "Death (Sub HP)",
                                                "Physche (Sub MP)", "Slow (Sub SP)",   "Dar Item",       "Scripteado"};

}  // namespace

frmSpellEditor::frmSpellEditor() : LoadedForm(QStringLiteral("Editor de Magias"), 450, 470) { build(); }

void frmSpellEditor::build() {
  auto* tabs = new QTabWidget(this);
  tabs->setGeometry(4, 4, 442, 462);
  auto* page = new QWidget;
  tabs->addTab(page, QStringLiteral("Magias"));

  SET_CONTROL(fraInfo, Frame(QStringLiteral("Informacion"), page, 8, 6, 420, 78));
  Caption(QStringLiteral("Nombre"), fraInfo, 8, 22, 110);
  NEW_CONTROL(txtName, fraInfo)->setGeometry(120, 20, 290, 22);
  Caption(QStringLiteral("Raza requerida"), fraInfo, 8, 50, 110);
  NEW_CONTROL(cmbClassReq, fraInfo)->setGeometry(120, 47, 290, 22);

  const BarRowColumns columns{8, 170, 180, 120, 306, 110};
  SET_CONTROL(fraQualities, Frame(QStringLiteral("Cualidades de la Magia"), page, 8, 90, 420, 66));
  BarRow row = MakeBarRow(fraQualities, QStringLiteral("Nivel requerido:"), 20, 0, 500, 0, columns);
  SET_CONTROL(scrlLevelReq, row.bar);
  SET_CONTROL(lblLevelReq, row.value);
  row = MakeBarRow(fraQualities, QStringLiteral("MP que necesita:"), 42, 0, 1000, 0, columns);
  SET_CONTROL(scrlCost, row.bar);
  SET_CONTROL(lblCost, row.value);

  // Below the frames the rows sit on the page itself, with the bars in the same column as the frame's.
  const BarRowColumns pageColumns{16, 170, 188, 120, 314, 76};
  Caption(QStringLiteral("Tipo de Magia"), page, 16, 166, 170);
  NEW_CONTROL(cmbType, page)->setGeometry(188, 163, 240, 22);
  for (const char* name : kSpellTypes) {
    cmbType->addItem(QString::fromUtf8(name));
  }
  row = MakeBarRow(page, QStringLiteral("Puntos que quita o script:"), 194, 0, 1000, 0, pageColumns);
  SET_CONTROL(scrlVitalMod, row.bar);
  SET_CONTROL(lblVitalMod, row.value);
  row = MakeBarRow(page, QStringLiteral("Sounido:"), 216, 0, 100, 0, pageColumns);
  SET_CONTROL(scrlSound, row.bar);
  SET_CONTROL(lblSound, row.value);
  // The range bar starts at 1, which is why fill turns a stored 0 into 1 before showing it.
  row = MakeBarRow(page, QStringLiteral("Rango:"), 238, 1, 30, 1, pageColumns);
  SET_CONTROL(scrlRange, row.bar);
  SET_CONTROL(lblRange, row.value);

  // The animation: its row, the preview beside it, then its frame time and cycles.
  SET_CONTROL(lblSpellAnim, Caption(QString(), page, 16, 266, 120));
  // An animation of 0 shows no preview, because Timer1Timer returns at once when the animation is
  // 0 or less.
  NEW_CONTROL(scrlSpellAnim, Qt::Horizontal, page)->setGeometry(16, 286, 220, 16);
  scrlSpellAnim->setMin(0);
  scrlSpellAnim->setMax(2000);
  NEW_CONTROL(Command1, QStringLiteral("Refrescar"), page)->setGeometry(260, 276, 100, 26);
  Command1->setAutoDefault(false);
  NEW_CONTROL(picSpell, kCell, kCell, page)->move(384, 272);
  SET_CONTROL(lblSpellTime, Caption(QString(), page, 16, 312, 220));
  NEW_CONTROL(scrlSpellTime, Qt::Horizontal, page)->setGeometry(16, 332, 220, 16);
  // The frame time is compared against the ticks since the last column step, so a larger value
  // slows the preview.
  scrlSpellTime->setMin(40);
  scrlSpellTime->setMax(500);
  SET_CONTROL(lblSpellDone, Caption(QString(), page, 16, 356, 220));
  NEW_CONTROL(scrlSpellDone, Qt::Horizontal, page)->setGeometry(16, 376, 220, 16);
  scrlSpellDone->setMin(1);
  scrlSpellDone->setMax(10);

  NEW_CONTROL(cmdOk, QStringLiteral("Ok"), page)->setGeometry(16, 402, 100, 26);
  NEW_CONTROL(chkArea, QStringLiteral("Efecto de Area"), page)->setGeometry(150, 405, 150, 20);
  NEW_CONTROL(cmdCancel, QStringLiteral("Cancelar"), page)->setGeometry(320, 402, 100, 26);
  for (QPushButton* button : {cmdOk, cmdCancel}) {
    button->setAutoDefault(false);
  }

  // A required level of 0 is shown as "God's Only Spell" rather than as a number.
  level_ = new BarBinding(scrlLevelReq, lblLevelReq, [](std::int32_t level) {
    return level == 0 ? QStringLiteral("God's Only Spell") : LeadingBlankNumber(level);
  });
  cost_ = new BarBinding(scrlCost, lblCost, LeadingBlankNumber);
  vitalMod_ = new BarBinding(scrlVitalMod, lblVitalMod, LeadingBlankNumber);
  sound_ = new BarBinding(scrlSound, lblSound, [](std::int32_t sound) {
    return sound == 0 ? QStringLiteral("No Sound") : LeadingBlankNumber(sound);
  });
  // Each sound chosen is heard at once, the spell's own when the window opens.
  sound_->onValue = [](std::int32_t sound) {
    if (sound != 0) {
      PlaySoundEffect(QStringLiteral("magic") + PlainNumber(sound) + QStringLiteral(".wav"));
    }
  };
  range_ = new BarBinding(scrlRange, lblRange, LeadingBlankNumber);
  anim_ = new BarBinding(scrlSpellAnim, lblSpellAnim,
                         [](std::int32_t anim) { return QStringLiteral("Anim: ") + PlainNumber(anim); });
  time_ = new BarBinding(scrlSpellTime, lblSpellTime,
                         [](std::int32_t time) { return QStringLiteral("Time: ") + PlainNumber(time); });
  done_ = new BarBinding(scrlSpellDone, lblSpellDone, [](std::int32_t done) {
    return QStringLiteral("Cycle Animation ") + PlainNumber(done) +
           (done == 1 ? QStringLiteral(" Time") : QStringLiteral(" Times"));
  });
  // Resetting only cycles_ replays the preview from wherever frame_ stands, without rewinding it
  // to column 0.
  for (BarBinding* preview : {anim_, time_, done_}) {
    preview->onValue = [this](std::int32_t) { restartPreview(); };
  }
  classReq_ = new ListBinding(cmbClassReq);
  type_ = new ListBinding(cmbType);
  area_ = new CheckBinding(chkArea);

  connect(Command1, &QPushButton::clicked, this, &frmSpellEditor::restartPreview);
  connect(cmdOk, &QPushButton::clicked, this, &frmSpellEditor::SaveSpellFromEditor);
  connect(cmdCancel, &QPushButton::clicked, this, &frmSpellEditor::CloseSpellEditor);
  Timer1 = new platform::Timer(50, true, this);
  connect(Timer1, &platform::Timer::timer, this, &frmSpellEditor::Timer1Timer);
}

void frmSpellEditor::fill() {
  // The class list is built at fill time from the current Classes table, with "All Classes" placed
  // as its first row.
  cmbClassReq->addItem(QStringLiteral("All Classes"));
  for (std::int64_t n = Classes.first(); n <= Classes.last(); ++n) {
    cmbClassReq->addItem(std::as_const(Classes)(n).Name.trimmed());
  }
  Spell& spell = Spells(EditRecordNum);
  txtName->setText(spell.Name.trimmed());
  classReq_->show(spell.ClassReq);
  level_->show(spell.LevelReq);
  type_->show(spell.Type);
  vitalMod_->show(spell.Param1);
  cost_->show(spell.Cost);
  sound_->show(spell.SoundNum);
  // The 1 is written into the record itself, since the bar cannot show 0. Cancel therefore leaves
  // that 1 in the table.
  if (spell.Range == 0) {
    spell.Range = 1;
  }
  range_->show(spell.Range);
  anim_->show(spell.SpellAnim);
  time_->show(spell.SpellTime);
  done_->show(spell.SpellDone);
  area_->show(spell.Area);
}

// cycles_ counts wraps past column 10. The equality test is enough because any change to the cycle
// bar resets cycles_ to 0. With Cycle Animation 2, the preview stops updating once the column has
// wrapped twice.
void frmSpellEditor::Timer1Timer() {
  const std::int32_t anim = anim_->value();
  const std::int32_t time = time_->value();
  const std::int32_t done = done_->value();
  if (anim <= 0 || cycles_ == done) {
    return;
  }
  if (frame_ > kLastFrame) {
    frame_ = 0;
    ++cycles_;
  }
  const std::uint32_t now = platform::TickCount();
  // The column moves only after more ticks than the Time bar's value have passed. For example,
  // with Time 100 and ticks 50 apart, a step 120 ticks after the last one advances the column.
  if (std::int64_t{platform::TicksBetween(lastAdvance_, now)} > time) {
    lastAdvance_ = now;
    ++frame_;
  }
  // Without a spells sheet the column still advances, but nothing is drawn.
  if (SpellSurface.isNull()) {
    return;
  }
  // The sheet is set again on every tick, so the preview follows whatever SpellSurface currently
  // holds.
  picSpell->setSheet(SpellSurface);
  picSpell->showBlock(std::int64_t{frame_} * kCell, std::int64_t{anim} * kCell);
}

void frmSpellEditor::SaveSpellFromEditor() {
  Spell& spell = Spells(EditRecordNum);
  spell.Name = txtName->text();
  spell.ClassReq = classReq_->value();
  spell.LevelReq = level_->value();
  spell.Type = type_->value();
  spell.Param1 = vitalMod_->value();
  // Param3 has no control in this window, so every save writes it as 0.
  spell.Param3 = 0;
  spell.Cost = cost_->value();
  spell.SoundNum = sound_->value();
  // Range is narrowed to a Byte; the bar's maximum of 30 fits within it.
  spell.Range = static_cast<Byte>(range_->value());
  spell.SpellAnim = anim_->value();
  spell.SpellTime = time_->value();
  spell.SpellDone = done_->value();
  spell.Area = area_->value();
  SendSaveSpell(EditRecordNum);
  EditingSpells = false;
  Unload();
}

void frmSpellEditor::CloseSpellEditor() {
  EditingSpells = false;
  Unload();
}

void OpenSpellEditor() {
  RunEditor<frmSpellEditor>([](frmSpellEditor& form) { form.fill(); });
}
