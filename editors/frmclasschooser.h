#pragma once

#include "editors/localchooser.h"
#include "platform/listbox.h"
#include "platform/loadedform.h"

#include <QPushButton>

// The class chooser: every class of the client's own table, one to open in the class editor. Modal over the admin
// panel; it stays open beneath the editor until the editor has closed. Its close box opens nothing.
class frmClassChooser : public platform::LoadedForm<frmClassChooser, LocalChooser> {
  Q_OBJECT
  friend class platform::LoadedForm<frmClassChooser, LocalChooser>;

 public:
  platform::ListBox* lstClass;
  QPushButton* cmdOk;

  // The load step: line i is class i, numbered i + 1, with its trimmed name.
  void fill();

 protected:
  void closeRequested() override { Unload(); }

 private:
  frmClassChooser();
  void cmdOk_Click();
};
