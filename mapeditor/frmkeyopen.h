#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/editbox.h"
#include "platform/loadedform.h"

// The key-open tile's dialog: the tile it opens and its message.
class frmKeyOpen : public platform::LoadedForm<frmKeyOpen, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmKeyOpen, EditorDialog>;

 public:
  platform::ScrollBar* scrlX;
  platform::Label* lblX;
  platform::ScrollBar* scrlY;
  platform::Label* lblY;
  platform::EditBox* txtMsg;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  void takeParameters();

 private:
  frmKeyOpen();
  void cmdOk_Click();
};
