#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/loadedform.h"

// The class-change tile's dialog: the class a tile gives and the class it asks for (-1: any).
class frmClassChange : public platform::LoadedForm<frmClassChange, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmClassChange, EditorDialog>;

 public:
  platform::Label* lblReqClass;
  platform::ScrollBar* scrlReqClass;
  platform::Label* lblClass;
  platform::ScrollBar* scrlClass;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  void takeParameters();

 private:
  frmClassChange();
  void showRequiredClass();
  void showClass();
};
