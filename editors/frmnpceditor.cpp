/*
 * Builds and runs the NPC editor for Npcs(EditRecordNum). build lays out the general bars, drop
 * slots, presence, behaviour and skill controls and ties them to bindings. fill shows the record,
 * and SaveNpcFromEditor checks the three number boxes before writing anything, then sends the
 * record and unloads. The drop controls write into the record's current slot as soon as they
 * change, so those edits stay in the table after Cancel even though Cancel sends nothing. A timer
 * redraws the sprite preview from the sheet loaded for the normal or big size.
 */
#include "editors/frmnpceditor.h"

#include "core/messages.h"
#include "core/tables.h"
#include "editors/editorlayout.h"
#include "platform/controlname.h"
#include "platform/paths.h"
#include "world/display.h"

#include <algorithm>
#include <array>

namespace {

// Every sprite frame is 64 pixels tall in both sheets, so sprite n starts 64 * n pixels down.
constexpr int kSpriteHeight = 64;

// Big NPCs have their own sheet with its own expected pixel size; a failed load yields a default
// Surface.
platform::Surface LoadSheet(bool big) {
  const QString path = big ? QStringLiteral("\\GFX\\bigsprites.bmp") : QStringLiteral("\\GFX\\sprites.bmp");
  return platform::Surface::loadBitmap(platform::ResolvePath(path), big ? kBigSpriteSheetPixels : kSpriteSheetPixels)
      .value_or(platform::Surface());
}

const std::array<const char*, 5> kBehaviors = {"Attack on sight", "Attack when attacked", "Friendly", "Shop keeper",
                                               "Guard"};

}  // namespace

frmNpcEditor::frmNpcEditor() : LoadedForm(QStringLiteral("Editor de NPC"), 672, 386, kFrameBySystem) { build(); }

void frmNpcEditor::build() {
  Caption(QStringLiteral("Nombre:"), this, 8, 10, 60);
  NEW_CONTROL(txtName, this)->setGeometry(66, 8, 262, 22);
  Caption(QStringLiteral("Habla :"), this, 336, 10, 50);
  NEW_CONTROL(txtAttackSay, this)->setGeometry(388, 8, 276, 22);

  // "Informacion General": the preview on its black square, then the bars.
  SET_CONTROL(fraGeneral, Frame(QStringLiteral("Informacion General"), this, 8, 36, 320, 310));
  NEW_CONTROL(Picture1, fraGeneral)->setGeometry(73, 48, 75, 75);
  Picture1->setAutoFillBackground(true);
  QPalette black = Picture1->palette();
  black.setColor(QPalette::Window, Qt::black);
  Picture1->setPalette(black);
  NEW_CONTROL(picSprite, 32, kSpriteHeight, fraGeneral)->move(93, 56);
  const BarRowColumns columns{8, 96, 106, 140, 252, 62};
  // General rows stand 20 pixels apart from 132 down, so row 7 sits at 272.
  auto generalRow = [this, &columns](int index, const char* caption, std::int16_t max) {
    return MakeBarRow(fraGeneral, QString::fromUtf8(caption), 132 + 20 * index, 0, max, 0, columns);
  };
  BarRow row = generalRow(0, "Sprite :", 500);
  SET_CONTROL(scrlSprite, row.bar);
  SET_CONTROL(lblSprite, row.value);
  NEW_CONTROL(BigNpc, QStringLiteral("NPC grande"), fraGeneral)->setGeometry(8, 20, 120, 20);
  row = generalRow(1, "Pasos (Tiles):", 30);
  SET_CONTROL(scrlRange, row.bar);
  // The range bar starts at 1 step.
  scrlRange->setValue(1);
  SET_CONTROL(lblRange, row.value);
  row = generalRow(2, "Fuerza :", 10000);
  SET_CONTROL(scrlSTR, row.bar);
  SET_CONTROL(lblSTR, row.value);
  row = generalRow(3, "Defensa :", 10000);
  SET_CONTROL(scrlDEF, row.bar);
  SET_CONTROL(lblDEF, row.value);
  row = generalRow(4, "Inteligencia :", 10000);
  row.caption->setStyleSheet(QStringLiteral("color: red;"));
  SET_CONTROL(scrlSPEED, row.bar);
  SET_CONTROL(lblSPEED, row.value);
  row = generalRow(5, "Magia :", 10000);
  row.caption->setStyleSheet(QStringLiteral("color: red;"));
  SET_CONTROL(scrlMAGI, row.bar);
  SET_CONTROL(lblMAGI, row.value);
  // Shown, never moved: Ok stores the record's values back.
  scrlSPEED->setEnabled(false);
  scrlMAGI->setEnabled(false);
  row = generalRow(6, "Hp :", 32767);
  SET_CONTROL(StartHP, row.bar);
  SET_CONTROL(lblStartHP, row.value);
  row = generalRow(7, "Experiencia", 32767);
  SET_CONTROL(ExpGive, row.bar);
  SET_CONTROL(lblExpGiven, row.value);

  // "Opciones": the drop slots, presence, behaviour, respawn.
  SET_CONTROL(fraOptions, Frame(QStringLiteral("Opciones"), this, 336, 36, 328, 222));
  const BarRowColumns dropColumns{8, 84, 94, 150, 250, 70};
  // Picks which of drop slots 1 to 10 the three controls below show and edit.
  row = MakeBarRow(fraOptions, QStringLiteral("Arroja :"), 20, 1, 10, 1, dropColumns);
  SET_CONTROL(scrlDropItem, row.bar);
  SET_CONTROL(lblDropItem, row.value);
  Caption(QStringLiteral("Item :"), fraOptions, 8, 40, 84);
  SET_CONTROL(lblItemName, Caption(QString(), fraOptions, 94, 40, 226));
  // Item 0 means no drop item and leaves the name label empty.
  row = MakeBarRow(fraOptions, QStringLiteral("Numero :"), 60, 0, 500, 1, dropColumns);
  SET_CONTROL(scrlNum, row.bar);
  SET_CONTROL(lblNum, row.value);
  row = MakeBarRow(fraOptions, QStringLiteral("Cantidad :"), 80, 0, 10000, 1, dropColumns);
  SET_CONTROL(scrlValue, row.bar);
  SET_CONTROL(lblValue, row.value);
  SET_CONTROL(lblChance, Caption(QStringLiteral("Chances al arrojar 1 de :"), fraOptions, 8, 104, 160));
  NEW_CONTROL(txtChance, fraOptions)->setGeometry(170, 102, 100, 20);
  txtChance->setText(QStringLiteral("0"));
  Caption(QStringLiteral("Aparicion :"), fraOptions, 8, 130, 84);
  NEW_CONTROL(chkDay, QStringLiteral("Day"), fraOptions)->setGeometry(94, 128, 60, 20);
  // Both boxes start checked, which stands for spawning at all times.
  chkDay->setValue(1);
  NEW_CONTROL(chkNight, QStringLiteral("Night"), fraOptions)->setGeometry(160, 128, 70, 20);
  chkNight->setValue(1);
  Caption(QStringLiteral("Estado :"), fraOptions, 8, 158, 84);
  NEW_CONTROL(cmbBehavior, fraOptions)->setGeometry(94, 155, 180, 22);
  for (const char* behavior : kBehaviors) {
    cmbBehavior->addItem(QString::fromUtf8(behavior));
  }
  SET_CONTROL(lblSpawnSecs, Caption(QStringLiteral("Tarda en aparecer : (En segundos) :"), fraOptions, 8, 190, 230));
  NEW_CONTROL(txtSpawnSecs, fraOptions)->setGeometry(240, 188, 80, 20);
  txtSpawnSecs->setText(QStringLiteral("0"));

  // "Skill Exp"
  SET_CONTROL(fraSkill, Frame(QStringLiteral("Skill Exp"), this, 336, 262, 328, 84));
  Caption(QStringLiteral("Skill"), fraSkill, 8, 22, 40);
  NEW_CONTROL(scrlSkill, Qt::Horizontal, fraSkill)->setGeometry(50, 23, 90, 16);
  scrlSkill->setMin(0);
  // The maximum stays 0 until fill raises it to MaxSkills.
  scrlSkill->setMax(0);
  SET_CONTROL(lblSkill, Caption(QString(), fraSkill, 146, 22, 176));
  SET_CONTROL(Label20, Caption(QStringLiteral("Experiencia"), fraSkill, 8, 52, 80));
  NEW_CONTROL(txtSkillExp, fraSkill)->setGeometry(94, 50, 100, 20);
  txtSkillExp->setNumeric(true);

  NEW_CONTROL(cmdCancel, QStringLiteral("Cancelar"), this)->setGeometry(456, 352, 100, 26);
  NEW_CONTROL(cmdOk, QStringLiteral("Ok"), this)->setGeometry(564, 352, 100, 26);
  for (QPushButton* button : {cmdCancel, cmdOk}) {
    button->setAutoDefault(false);
  }

  sprite_ = new BarBinding(scrlSprite, lblSprite, LeadingBlankNumber);
  range_ = new BarBinding(scrlRange, lblRange, LeadingBlankNumber);
  str_ = new BarBinding(scrlSTR, lblSTR, LeadingBlankNumber);
  def_ = new BarBinding(scrlDEF, lblDEF, LeadingBlankNumber);
  speed_ = new BarBinding(scrlSPEED, lblSPEED, LeadingBlankNumber);
  magi_ = new BarBinding(scrlMAGI, lblMAGI, LeadingBlankNumber);
  startHP_ = new BarBinding(StartHP, lblStartHP);
  expGive_ = new BarBinding(ExpGive, lblExpGiven);
  big_ = new CheckBinding(BigNpc);
  // Ticking the big box reloads the matching sheet and resizes the preview.
  big_->onValue = [this](bool big) { sizeStep(big); };
  behavior_ = new ListBinding(cmbBehavior);

  // The drop controls work on the record itself.
  dropSlot_ = new BarBinding(scrlDropItem, lblDropItem);
  // Moving the slot bar reloads the chance, item and amount controls from that slot.
  dropSlot_->onChange = [this](std::int32_t slot) { slotStep(slot); };
  dropItem_ = new BarBinding(scrlNum, lblNum, LeadingBlankNumber);
  dropItem_->onValue = [this](std::int32_t n) {
    lblItemName->setText(n > 0 ? std::as_const(Items)(n).Name.trimmed() : QString());
  };
  // Each change of item number goes straight into the record's current slot.
  dropItem_->onChange = [this](std::int32_t n) { currentDrop().ItemNum = n; };
  dropItem_->refresh();
  dropValue_ = new BarBinding(scrlValue, lblValue, LeadingBlankNumber);
  dropValue_->onChange = [this](std::int32_t v) { currentDrop().ItemValue = v; };
  // Every text of the chance box is the slot's chance at once, the editor's own texts too; a number too large
  // for the field is not stored (Ok says so).
  connect(txtChance, &QLineEdit::textChanged, this, [this] {
    // A text that is not a number that fits leaves the stored chance as it was.
    if (const std::optional<std::int32_t> chance = NumberInBox(*txtChance)) {
      currentDrop().Chance = *chance;
    }
  });

  connect(chkDay, &platform::CheckBox::click, this, [this] { dayNightClicked(chkDay); });
  connect(chkNight, &platform::CheckBox::click, this, [this] { dayNightClicked(chkNight); });

  skill_ = new BarBinding(scrlSkill, nullptr);
  skill_->onValue = [this](std::int32_t n) { skillStep(n); };

  connect(cmdOk, &QPushButton::clicked, this, &frmNpcEditor::SaveNpcFromEditor);
  connect(cmdCancel, &QPushButton::clicked, this, &frmNpcEditor::CloseNpcEditor);

  // The load step.
  picSprites = LoadSheet(false);
  skill_->refresh();
  tmrSprite = new platform::Timer(50, true, this);
  connect(tmrSprite, &platform::Timer::timer, this, &frmNpcEditor::PreviewNpcSprite);
}

// Follows the slot bar, so every write lands in the slot being shown.
NpcDrop& frmNpcEditor::currentDrop() { return Npcs(EditRecordNum).Drops(scrlDropItem->value()); }

void frmNpcEditor::sizeStep(bool big) {
  picSprites = LoadSheet(big);
  picSprite->setBoxSize(big ? 64 : 32, kSpriteHeight);
  // The big preview moves 15 pixels left to stay roughly centred on the black square.
  picSprite->move(big ? 78 : 93, 53);
}

void frmNpcEditor::PreviewNpcSprite() {
  picSprite->setSheet(picSprites);
  // x is 96 for normal and 192 for big, three frame widths in either sheet; sprite 5 starts at y
  // 320.
  picSprite->showBlock(BigNpc->value() == 1 ? 192 : 96, std::int64_t{kSpriteHeight} * scrlSprite->value());
}

// Another slot shows that slot's drop; showing it writes nothing.
void frmNpcEditor::slotStep(std::int32_t slot) {
  const NpcDrop drop = std::as_const(Npcs)(EditRecordNum).Drops(slot);
  txtChance->setText(PlainNumber(drop.Chance));
  dropItem_->show(drop.ItemNum);
  dropValue_->show(drop.ItemValue);
}

void frmNpcEditor::skillStep(std::int32_t skill) {
  // Skill 0 means none; its experience box and caption are hidden.
  const bool none = skill == 0;
  if (none) {
    lblSkill->setText(QStringLiteral("Ninguna"));
    txtSkillExp->setText(QStringLiteral("0"));
  } else {
    // A skill number missing from the table shows as the number followed by ": " and nothing more.
    const QString name = Skills.contains(skill) ? std::as_const(Skills)(skill).Name.raw() : QString();
    lblSkill->setText(PlainNumber(skill) + QStringLiteral(": ") + name);
  }
  txtSkillExp->setVisible(!none);
  Label20->setVisible(!none);
}

// One of the two always stays checked.
void frmNpcEditor::dayNightClicked(platform::CheckBox* box) {
  if (showing_) {
    return;
  }
  // If a click would leave neither box checked, the clicked box is checked again and spawnTime_
  // stays as it was.
  if (chkDay->value() == 0 && chkNight->value() == 0) {
    box->setValue(1);
    return;
  }
  // Both boxes give always, day alone gives day, and night alone gives night.
  spawnTime_ = chkDay->value() == 1 && chkNight->value() == 1 ? NPC_SPAWN_ALWAYS
               : chkDay->value() == 1                         ? NPC_SPAWN_DAY
                                                              : NPC_SPAWN_NIGHT;
}

void frmNpcEditor::fill() {
  const Npc& npc = std::as_const(Npcs)(EditRecordNum);
  picSprites = LoadSheet(false);
  txtName->setText(npc.Name.trimmed());
  txtAttackSay->setText(npc.AttackSay.trimmed());
  sprite_->show(npc.Sprite);
  txtSpawnSecs->setText(LeadingBlankNumber(npc.SpawnSecs));
  behavior_->show(npc.Behavior);
  range_->show(npc.Range);
  str_->show(npc.Str);
  def_->show(npc.Def);
  speed_->show(npc.Speed);
  magi_->show(npc.Magi);
  big_->show(npc.Big);
  startHP_->show(npc.StartHP);
  expGive_->show(npc.ExpGive);
  // Shows drop slot 1, the slot bar's starting value.
  const NpcDrop drop = npc.Drops(1);
  txtChance->setText(LeadingBlankNumber(drop.Chance));
  dropItem_->show(drop.ItemNum);
  dropValue_->show(drop.ItemValue);
  // Fits MaxSkills into the bar's 16-bit range: 40000 becomes 32767 and a negative value becomes
  // 0.
  scrlSkill->setMax(static_cast<std::int16_t>(std::clamp<std::int32_t>(MaxSkills, 0, 32767)));
  const std::int16_t skill = npc.SkillNum;
  const std::int32_t skillExp = npc.SkillExp;
  skill_->show(skill);
  txtSkillExp->setText(PlainNumber(skillExp));
  {
    // With showing_ raised, dayNightClicked ignores these settings, so spawnTime_ is set only from
    // the record below.
    const ShowingScope showing(showing_);
    // Night unchecks day and day unchecks night; any other value checks both.
    chkDay->setValue(npc.SpawnTime == NPC_SPAWN_NIGHT ? 0 : 1);
    chkNight->setValue(npc.SpawnTime == NPC_SPAWN_DAY ? 0 : 1);
  }
  spawnTime_ = npc.SpawnTime;
  PreviewNpcSprite();
}

void frmNpcEditor::SaveNpcFromEditor() {
  // Every number box is checked before any field is written, so a refusal leaves the record
  // untouched.
  const std::optional<std::int32_t> spawnSecs = ReadNumberBox(*txtSpawnSecs, lblSpawnSecs->text());
  if (!spawnSecs) {
    return;
  }
  // The chance is only validated here; its edits already reached the drop slot as they were typed.
  if (!ReadNumberBox(*txtChance, lblChance->text())) {
    return;
  }
  const std::int32_t skill = skill_->value();
  std::optional<std::int32_t> skillExp;
  // Experience is read only when a skill is chosen; with skill 0 the record keeps its old
  // SkillExp.
  if (skill > 0) {
    skillExp = ReadNumberBox(*txtSkillExp, QStringLiteral("Experiencia"));
    if (!skillExp) {
      return;
    }
  }
  Npc& npc = Npcs(EditRecordNum);
  npc.Name = txtName->text();
  npc.AttackSay = txtAttackSay->text();
  npc.Sprite = sprite_->value();
  npc.SpawnSecs = *spawnSecs;
  npc.Behavior = static_cast<Byte>(behavior_->value());
  npc.Range = static_cast<Byte>(range_->value());
  npc.Str = str_->value();
  npc.Def = def_->value();
  npc.Speed = speed_->value();
  npc.Magi = magi_->value();
  npc.Big = big_->value();
  npc.StartHP = startHP_->value();
  npc.ExpGive = expGive_->value();
  npc.SkillNum = static_cast<std::int16_t>(skill);
  if (skillExp) {
    npc.SkillExp = *skillExp;
  }
  // spawnTime_ comes from fill or from the last accepted day or night click.
  npc.SpawnTime = spawnTime_;
  SendSaveNpc(EditRecordNum);
  EditingNpcs = false;
  Unload();
}

void frmNpcEditor::CloseNpcEditor() {
  EditingNpcs = false;
  Unload();
}

void OpenNpcEditor() {
  RunEditor<frmNpcEditor>([](frmNpcEditor& form) { form.fill(); });
}
