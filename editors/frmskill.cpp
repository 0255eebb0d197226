/*
 * Builds the skill list window and fills it from the client's skill table. ShowList gives it the
 * frmSolvane window as owner when that one is loaded, and centres it only when it is not already
 * visible. Aceptar opens the edit window on the chosen skill and unloads the list.
 */
#include "editors/frmskill.h"

#include "core/tables.h"
#include "editors/frmeditskill.h"
#include "gamewindow/frmsolvane.h"
#include "gamewindow/skillreads.h"
#include "platform/controlname.h"
#include "platform/windowing.h"

frmSkill::frmSkill() : LoadedForm(QStringLiteral("Editor de Skills"), 262, 154, Border::FixedNoCloseBox) {
  SET_CONTROL(lstSkills, makeList(8, 8, 246, 106));
  SET_CONTROL(Command1, makeButton(QStringLiteral("Aceptar"), 36, 120, 89, 26));
  SET_CONTROL(Command2, makeButton(QStringLiteral("Cancelar"), 137, 120, 89, 26));
  connect(Command1, &QPushButton::clicked, this, &frmSkill::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, [] { Unload(); });
}

void frmSkill::ShowList() {
  frmSkill& list = get();
  list.fill();
  if (frmSolvane::isLoaded()) {
    platform::SetOwner(list, &frmSolvane::get());
  }
  if (!list.isVisible()) {
    platform::CenterOnOwner(list);
  }
  list.show();
  list.raise();
}

void frmSkill::fill() {
  QStringList rows;
  // The loop stops at the first number missing from Skills as well as at MaxSkills, so a gap ends
  // the list: with skills 1, 2 and 4, only rows 1 and 2 appear.
  for (std::int64_t i = 1; i <= MaxSkills && Skills.contains(i); ++i) {
    rows << QString::number(i) + QStringLiteral(": ") + GetSkillName(static_cast<std::int32_t>(i));
  }
  setRows(rows);
  // setRows leaves no row chosen, so the first row is selected here.
  lstSkills->setListIndex(0);
}

void frmSkill::Command1_Click() {
  // Row 0 is skill 1. With no row chosen, chosenRow gives -1 and Open receives 0.
  frmEditSkill::Open(chosenRow() + 1);
  Unload();
}
