/*
 * Edits one Skills entry in a modeless window: name, description, ExpRange and maximum level. Open
 * unloads any current window, sets SkillID and fills. A skill of 0, or one that is missing,
 * unloads again without showing anything. Aceptar checks every field first, then writes the entry
 * and sends SAVESKILL. Cancelar goes back to the skill list. Both buttons reset SkillID to 0
 * before unloading.
 */
#include "editors/frmeditskill.h"

#include "core/messages.h"
#include "core/tables.h"
#include "editors/editorlayout.h"
#include "editors/frmskill.h"
#include "gamewindow/frmsolvane.h"
#include "platform/controlname.h"
#include "platform/dialogs.h"
#include "platform/windowing.h"

#include <optional>

namespace {

// A skill's description holds its line breaks as this token, in a field of this many characters.
const QString kBreakToken = QStringLiteral("[][]");
// The limit applies to the stored text, after each newline has become the four-character token.
// The box's own maximum length alone cannot keep within it.
constexpr int kDescriptionWidth = 100;

}  // namespace

frmEditSkill::frmEditSkill() : LoadedForm(QStringLiteral("Editar Skill"), 184, 203, kFrameInTaskbar) {
  NEW_CONTROL(txtNombre, this)->setGeometry(8, 8, 168, 21);
  txtNombre->setMaxLength(25);
  NEW_CONTROL(txtDescripcion, this)->setGeometry(8, 34, 168, 70);
  txtDescripcion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtDescripcion->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txtDescripcion->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  txtDescripcion->setMaxLength(kDescriptionWidth);
  SET_CONTROL(Label1, Caption(QStringLiteral("Exp. Range"), this, 8, 112, 80, 18));
  NEW_CONTROL(txtRange, this)->setGeometry(92, 110, 56, 21);
  txtRange->setNumeric(true);
  NEW_CONTROL(Command2, QStringLiteral("?"), this)->setGeometry(152, 110, 24, 21);
  SET_CONTROL(Label2, Caption(QStringLiteral("Nivel Maximo"), this, 8, 138, 84, 18));
  NEW_CONTROL(txtMaxLevel, this)->setGeometry(92, 136, 56, 21);
  txtMaxLevel->setNumeric(true);
  NEW_CONTROL(cmdAceptar, QStringLiteral("Aceptar"), this)->setGeometry(8, 168, 80, 26);
  NEW_CONTROL(Command1, QStringLiteral("Cancelar"), this)->setGeometry(96, 168, 80, 26);
  for (QPushButton* button : {Command2, cmdAceptar, Command1}) {
    button->setAutoDefault(false);
  }
  connect(Command2, &QPushButton::clicked, this, &frmEditSkill::Command2_Click);
  connect(cmdAceptar, &QPushButton::clicked, this, &frmEditSkill::cmdAceptar_Click);
  connect(Command1, &QPushButton::clicked, this, &frmEditSkill::Command1_Click);
}

void frmEditSkill::Open(std::int32_t skill) {
  // Unloading first means each call starts from a fresh window rather than the fields of one
  // already loaded.
  Unload();
  frmEditSkill& window = get();
  window.SkillID = skill;
  if (!window.fill()) {
    // A failed fill unloads the window that was just created, so no empty editor stays loaded.
    Unload();
    return;
  }
  if (frmSolvane::isLoaded()) {
    platform::SetOwner(window, &frmSolvane::get());
  }
  platform::CenterOnOwner(window);
  window.show();
  window.raise();
}

bool frmEditSkill::fill() {
  // SkillID 0 means no skill.
  if (SkillID == 0 || !Skills.contains(SkillID)) {
    return false;
  }
  const Skill& skill = std::as_const(Skills)(SkillID);
  txtNombre->setText(skill.Name.trimmed());
  txtDescripcion->setWholeText(skill.Desc.trimmed().replace(kBreakToken, QStringLiteral("\n")));
  txtRange->setText(QString::number(skill.ExpRange));
  // A stored ExpRange of 0 is shown as 1 only in the box. The record changes only if Aceptar is
  // pressed.
  if (txtRange->text() == QStringLiteral("0")) {
    txtRange->setText(QStringLiteral("1"));
  }
  txtMaxLevel->setText(QString::number(skill.MaxLevel));
  return true;
}

void frmEditSkill::Command2_Click() {
  platform::MsgBox(QStringLiteral("Escribir en esta casilla la cantidad de experiencia necesitada para subir de "
                                  "nivel en el skill\n"
                                  "La experiencia necesaria será calculada como: [ExpRange*Nivel] donde ExpRange "
                                  "es lo escrito\n"
                                  "en esta caja de texto y Nivel el nivel actual del skill"));
}

void frmEditSkill::cmdAceptar_Click() {
  // An empty description or name returns silently, and the window stays open.
  if (txtDescripcion->text().isEmpty() || txtNombre->text().isEmpty()) {
    return;
  }
  // Everything is checked before the table changes: the entry changes only when SAVESKILL goes out.
  const QString description = txtDescripcion->text().replace(u'\n', kBreakToken);
  // For example, 90 typed characters with 4 line breaks become 90 + 4 × 3 = 102 stored characters.
  // That is over 100, so the save is refused.
  if (description.size() > kDescriptionWidth) {
    platform::MsgBox(QStringLiteral("La descripcion no cabe: con cada salto de linea escrito como [][] ocupa %1 "
                                    "caracteres y el skill guarda %2. Acortala para continuar.")
                         .arg(description.size())
                         .arg(kDescriptionWidth),
                     platform::vbExclamation);
    return;
  }
  const std::optional<std::int32_t> range = ReadNumberBox(*txtRange, Label1->text());
  if (!range) {
    return;
  }
  const std::optional<std::int32_t> maxLevel = ReadNumberBox(*txtMaxLevel, Label2->text());
  if (!maxLevel) {
    return;
  }
  // Both numbers are read before either is checked against its minimum of 1.
  if (*range < 1) {
    platform::MsgBox(QStringLiteral("El skill necesita un ExpRange de al menos 1 para continuar"));
    return;
  }
  if (*maxLevel < 1) {
    platform::MsgBox(QStringLiteral("El skill debe tener un nivel maximo de al menos 1!"));
    return;
  }
  // The entry is checked again here, since it may have gone from the table after fill.
  if (!Skills.contains(SkillID)) {
    return;
  }
  Skill& skill = Skills(SkillID);
  skill.Name = txtNombre->text();
  skill.Desc = description;
  skill.ExpRange = *range;
  skill.MaxLevel = *maxLevel;
  SendSaveSkill(SkillID);
  // SkillID is cleared before the unload, as Cancelar also does.
  SkillID = 0;
  Unload();
}

void frmEditSkill::Command1_Click() {
  SkillID = 0;
  // Only Cancelar brings the skill list back; Aceptar does not.
  frmSkill::ShowList();
  Unload();
}
