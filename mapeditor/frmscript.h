#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/loadedform.h"

// The scripted tile's dialog: the script a tile runs.
class frmScript : public platform::LoadedForm<frmScript, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmScript, EditorDialog>;

 public:
  platform::Label* lblScript;
  platform::ScrollBar* scrlScript;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  void takeParameters();

 private:
  frmScript();
};
