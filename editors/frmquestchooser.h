#pragma once

#include "editors/localchooser.h"
#include "platform/listbox.h"
#include "platform/loadedform.h"

#include <QPushButton>

// The quest chooser: every quest of the client's own table, one to open in the quest editor. Modal over the admin
// panel; its close box is "CANCELAR".
class frmQuestChooser : public platform::LoadedForm<frmQuestChooser, LocalChooser> {
  Q_OBJECT
  friend class platform::LoadedForm<frmQuestChooser, LocalChooser>;

 public:
  platform::ListBox* lstQuest;
  QPushButton* Command1;  // "OK"
  QPushButton* Command2;  // "CANCELAR"

  // The load step: one line per quest, "n: " and its name as stored; line i is quest i + 1.
  void fill();

 protected:
  void closeRequested() override { Unload(); }

 private:
  frmQuestChooser();
  void Command1_Click();
};
