/*
 * Lists the client's quests and, on OK, opens the chosen one in the quest editor. Command1_Click
 * reads the chosen row, unloads the chooser, then sets EditQuestNum and opens the editor.
 */
#include "editors/frmquestchooser.h"

#include "core/tables.h"
#include "editors/frmquesteditar.h"
#include "platform/controlname.h"

frmQuestChooser::frmQuestChooser()
    : LoadedForm(QStringLiteral("Elije un quest para editar"), 264, 135, Border::Sizable) {
  SET_CONTROL(lstQuest, makeList(8, 16, 249, 95));
  SET_CONTROL(Command1, makeButton(QStringLiteral("OK"), 56, 114, 65, 19));
  SET_CONTROL(Command2, makeButton(QStringLiteral("CANCELAR"), 128, 114, 65, 19));
  connect(Command1, &QPushButton::clicked, this, &frmQuestChooser::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, [] { Unload(); });
}

void frmQuestChooser::fill() {
  QStringList rows;
  // The list stops at the first number the table lacks: with quests 1, 2 and 4, only two rows
  // appear.
  for (std::int64_t n = 1; n <= MaxQuests && Quests.contains(n); ++n) {
    rows << QString::number(n) + QStringLiteral(": ") + std::as_const(Quests)(n).Name;
  }
  setRows(rows);
}

void frmQuestChooser::Command1_Click() {
  // The row is read before Unload; a negative row means nothing was chosen, and the chooser just
  // closes.
  const int row = chosenRow();
  Unload();
  if (row >= 0) {
    EditQuestNum = row + 1;
    OpenQuestEditor();
  }
}
