#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/loadedform.h"

#include <memory>

// The arena tile's dialog: the map and position of the arena. Its bars store as they move.
class frmArena : public platform::LoadedForm<frmArena, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmArena, EditorDialog>;

 public:
  platform::ScrollBar* scrlNum1;
  platform::Label* lblNum1;
  platform::ScrollBar* scrlNum2;
  platform::Label* lblNum2;
  platform::ScrollBar* scrlNum3;
  platform::Label* lblNum3;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  void takeParameters();

 private:
  frmArena();

  std::unique_ptr<StoringBars> bars_;
};
