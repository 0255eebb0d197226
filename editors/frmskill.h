#pragma once

#include "editors/localchooser.h"
#include "platform/listbox.h"
#include "platform/loadedform.h"

#include <QPushButton>

// The skill list of the skill editor: every skill of the client's own table, unnamed ones too (a new skill is
// made by editing one), one to open in the edit window. Modeless, without a close box.
class frmSkill : public platform::LoadedForm<frmSkill, LocalChooser> {
  Q_OBJECT
  friend class platform::LoadedForm<frmSkill, LocalChooser>;

 public:
  platform::ListBox* lstSkills;
  QPushButton* Command1;  // "Aceptar"
  QPushButton* Command2;  // "Cancelar"

  // Shows the list (loading it when it is not), rebuilt from the table with the first row selected.
  static void ShowList();
  // One row per skill, "i: " and its name as stored (blank-padded), then the first row selected.
  void fill();

 private:
  frmSkill();
  void Command1_Click();
};
