/*
 * Lists the client's classes in a fixed dialog. On Ok it opens the class editor on the chosen row,
 * then unloads itself.
 */
#include "editors/frmclasschooser.h"

#include "core/tables.h"
#include "editors/frmclasseditor.h"
#include "platform/controlname.h"

frmClassChooser::frmClassChooser() : LoadedForm(QStringLiteral("Elegir clase"), 243, 118, Border::Fixed) {
  SET_CONTROL(lstClass, makeList(8, 8, 225, 82));
  SET_CONTROL(cmdOk, makeButton(QStringLiteral("Ok"), 80, 95, 81, 19));
  connect(cmdOk, &QPushButton::clicked, this, &frmClassChooser::cmdOk_Click);
}

void frmClassChooser::fill() {
  QStringList rows;
  // The loop stops at the first index that Classes does not contain, so a gap hides every later
  // class. This keeps row i equal to class i, which lets cmdOk_Click pass the row straight on as
  // the class index.
  for (std::int64_t i = 0; i <= MaxClasses && Classes.contains(i); ++i) {
    rows << QString::number(i + 1) + QStringLiteral(": ") + std::as_const(Classes)(i).Name.trimmed();
  }
  setRows(rows);
}

void frmClassChooser::cmdOk_Click() {
  const int row = chosenRow();
  if (row >= 0) {
    OpenClassEditor(static_cast<std::int16_t>(row));
  }
  Unload();
}
