/*
 * Declares the sign dialog: three edit boxes holding a sign's lines, plus Ok and Cancel, with
 * takeParameters filling the boxes before use.
 */
#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/editbox.h"
#include "platform/loadedform.h"

// The sign tile's dialog: the sign's three lines.
class frmSign : public platform::LoadedForm<frmSign, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmSign, EditorDialog>;

 public:
  platform::EditBox* Line1;
  platform::EditBox* Line2;
  platform::EditBox* Line3;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  void takeParameters();

 private:
  frmSign();
};
