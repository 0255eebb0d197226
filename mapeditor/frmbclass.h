#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/loadedform.h"

#include <memory>

// The class-block tile's dialog: the three classes a tile lets through. Its bars store as they move.
class frmBClass : public platform::LoadedForm<frmBClass, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmBClass, EditorDialog>;

 public:
  platform::Label* lblNum1;
  platform::Label* lblNum2;
  platform::Label* lblNum3;
  platform::ScrollBar* scrlNum1;
  platform::ScrollBar* scrlNum2;
  platform::ScrollBar* scrlNum3;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  void takeParameters();

 private:
  frmBClass();

  std::unique_ptr<StoringBars> bars_;
};
