#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/loadedform.h"

// The item tile's dialog: the item lying on the tile and its amount.
class frmMapItem : public platform::LoadedForm<frmMapItem, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmMapItem, EditorDialog>;

 public:
  platform::Label* lblName;
  platform::ScrollBar* scrlItem;
  platform::Label* lblItem;
  platform::ScrollBar* scrlValue;
  platform::Label* lblValue;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  void takeParameters();

 private:
  frmMapItem();
  void cmdOk_Click();
};
