#pragma once

#include "platform/listbox.h"
#include "platform/loadedform.h"

#include <QWidget>

// The administrator's list of every map; a double click on a row warps there. Modeless, owned by the game
// window; it stays open after a warp until its close box.
class frmMapReport : public platform::LoadedForm<frmMapReport> {
  Q_OBJECT
  friend class platform::LoadedForm<frmMapReport>;

 public:
  platform::ListBox* lstIndex;

 private:
  frmMapReport();
};
