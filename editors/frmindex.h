#pragma once

#include "platform/listbox.h"
#include "platform/loadedform.h"

#include <QPushButton>
#include <QWidget>

// The record picker: the records of the kind the server listed, one to pick for editing. Modeless, without an
// owner; Ok and Cancel are its only ways out (no close box, and Esc, Enter and a close request do nothing).
class frmIndex : public platform::LoadedForm<frmIndex> {
  Q_OBJECT
  friend class platform::LoadedForm<frmIndex>;

 public:
  platform::ListBox* lstIndex;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  frmIndex();
  void cmdOk_Click();
  void cmdCancel_Click();
};
