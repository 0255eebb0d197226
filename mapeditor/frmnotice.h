/*
 * Declares the notice dialog, whose takeParameters fills the controls and whose "Ok" lambda writes
 * them back.
 */
#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/editbox.h"
#include "platform/listbox.h"
#include "platform/loadedform.h"

// The notice tile's dialog: the notice's title, text and sound.
class frmNotice : public platform::LoadedForm<frmNotice, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmNotice, EditorDialog>;

 public:
  platform::EditBox* Title;
  platform::EditBox* Text;
  platform::ListBox* lstSound;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  void takeParameters();

 private:
  frmNotice();

  // The entry FillNameList matched to the stored sound; -1 until the first fill.
  int storedIndex_ = -1;
  // This flag is true while takeParameters fills lstSound.
  bool taking_ = false;
};
