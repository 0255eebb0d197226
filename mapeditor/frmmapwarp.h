#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/editbox.h"
#include "platform/loadedform.h"

// The warp tile's dialog: the map and the position a warp tile sends to.
class frmMapWarp : public platform::LoadedForm<frmMapWarp, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmMapWarp, EditorDialog>;

 public:
  platform::EditBox* txtMap;
  platform::ScrollBar* scrlX;
  platform::Label* lblX;
  platform::ScrollBar* scrlY;
  platform::Label* lblY;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  void takeParameters();

 private:
  frmMapWarp();
  void txtMap_Change();
  void cmdOk_Click();
};
