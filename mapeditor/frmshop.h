#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/loadedform.h"

// The shop tile's dialog: the shop a tile opens.
class frmShop : public platform::LoadedForm<frmShop, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmShop, EditorDialog>;

 public:
  platform::Label* lblNum;
  platform::ScrollBar* scrlNum;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  void takeParameters();

 private:
  frmShop();
  void showShop();
};
