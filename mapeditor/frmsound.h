#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/listbox.h"
#include "platform/loadedform.h"

// The sound tile's dialog: the WAV file a tile plays.
class frmSound : public platform::LoadedForm<frmSound, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmSound, EditorDialog>;

 public:
  platform::ListBox* lstSound;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  void takeParameters();

 private:
  frmSound();

  int storedIndex_ = -1;
  bool taking_ = false;
};
