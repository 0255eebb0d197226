#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/loadedform.h"

// The NPC-spawn tile's dialog: the NPC, how many of it and the range they spawn in. Its close box stores nothing.
class frmNPCSpawn : public platform::LoadedForm<frmNPCSpawn, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmNPCSpawn, EditorDialog>;

 public:
  platform::ScrollBar* scrlNum;
  platform::Label* lblNum;
  platform::ScrollBar* scrlNum2;
  platform::Label* lblNum2;
  platform::ScrollBar* scrlNum3;
  platform::Label* lblNum3;
  QPushButton* Command2;  // "Cancel"
  QPushButton* Command1;  // "Ok"

  void takeParameters();

 protected:
  void closeBox() override { Unload(); }

 private:
  frmNPCSpawn();
};
