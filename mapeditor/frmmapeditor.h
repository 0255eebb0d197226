#pragma once

#include "platform/loadedform.h"

#include <QAction>

// The map editor window.
class frmMapEditor : public platform::LoadedForm<frmMapEditor> {
  Q_OBJECT
  friend class platform::LoadedForm<frmMapEditor>;

 public:
  QAction* mnuMapGrid;  // "Poner Regla": the tile grid over the map
  QAction* mnuDayNight;  // "Ver Dia o Noche": the night over the map while editing

  // Registers what the login screens reach of the map editor.
  static void RegisterServices();

 private:
  frmMapEditor();
};
