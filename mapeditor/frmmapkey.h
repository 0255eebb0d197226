#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/loadedform.h"
#include "platform/optionbutton.h"

// The key tile's dialog: the key item a tile asks for and whether the key goes once used.
class frmMapKey : public platform::LoadedForm<frmMapKey, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmMapKey, EditorDialog>;

 public:
  platform::Label* lblName;
  platform::ScrollBar* scrlItem;
  platform::Label* lblItem;
  platform::CheckBox* chkTake;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  void takeParameters();

 private:
  frmMapKey();
  void cmdOk_Click();
};
