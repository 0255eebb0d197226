#pragma once

#include "platform/loadedform.h"
#include "platform/textbox.h"

// The message log of the "-debug" start option: one line for every message the server sent. It has no behaviour
// of its own and stays open once shown.
class frmDebug : public platform::LoadedForm<frmDebug> {
  Q_OBJECT
  friend class platform::LoadedForm<frmDebug>;

 public:
  platform::TextBox* txtDebug;

 private:
  frmDebug();
};
