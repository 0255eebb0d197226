#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/loadedform.h"

// The quest tile's dialog: the quest a tile starts. "CANCELAR" leaves quest 0; its close box changes nothing.
class frmQuestEditor : public platform::LoadedForm<frmQuestEditor, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmQuestEditor, EditorDialog>;

 public:
  platform::ScrollBar* scrlQuest;
  platform::Label* lblNombre;
  QPushButton* Command2;  // "OK"
  QPushButton* Command1;  // "CANCELAR"

  void takeParameters();

 protected:
  void closeBox() override { Unload(); }

 private:
  frmQuestEditor();
  void showQuest();
};
