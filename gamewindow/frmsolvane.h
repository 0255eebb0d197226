#pragma once

#include "platform/loadedform.h"

// The main game window. Created hidden the first time anything on it is touched.
class frmSolvane : public platform::LoadedForm<frmSolvane> {
  Q_OBJECT
  friend class platform::LoadedForm<frmSolvane>;

 private:
  frmSolvane();
};
