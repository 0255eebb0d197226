#pragma once

#include "platform/loadedform.h"

// The small window the program shows while it starts.
class StartWindow : public platform::LoadedForm<StartWindow> {
  Q_OBJECT
  friend class platform::LoadedForm<StartWindow>;

 private:
  StartWindow();
};
