#include "mapeditor/frmmapeditor.h"

#include "core/tables.h"
#include "dispatch/handlerservices.h"
#include "frontend/windowservices.h"
#include "gamewindow/gamewindowservices.h"
#include "platform/picturebox.h"
#include "mapeditor/frmspritechange.h"
#include "world/viewservices.h"

frmMapEditor::frmMapEditor() {
  setWindowTitle(QStringLiteral("Editor de Mapas"));
  mnuMapGrid = new QAction(QStringLiteral("Poner Regla"), this);
  mnuMapGrid->setCheckable(true);
  // A checkable entry turns its mark over on every click by itself.
  mnuDayNight = new QAction(QStringLiteral("Ver Dia o Noche"), this);
  mnuDayNight->setCheckable(true);
}

namespace {

class MapEditorForLogin final : public MapEditorService {
 public:
  void setMapGridChecked(bool checked) override { frmMapEditor::get().mnuMapGrid->setChecked(checked); }
  platform::PictureBox& spriteSheet() override { return *frmSpriteChange::get().picSprites; }
};

// A map record that arrives while the editor is open ends the editing: the editor gives way to the game window.
class MapEditorForHandlers final : public MapEditorHandlerService {
 public:
  // The editor's window, tools and painting are not there yet, so an allowed edit opens nothing and the game
  // goes on as it was.
  void OpenMapEditor() override {}
  void CloseMapEditor() override {
    EditingMap = false;
    if (frmMapEditor::isLoaded()) {
      frmMapEditor::get().hide();
    }
    GameWindow().window().show();
  }
};

// The frame loop reads the night entry's mark every frame; the first read loads the editor hidden.
class MapEditorForWorld final : public MapEditorViewService {
 public:
  bool dayNightChecked() override { return frmMapEditor::get().mnuDayNight->isChecked(); }
};

// The game window's view hands the editor its mouse; painting comes with the editor's tools.
class MapEditorForGameWindow final : public MapEditorWindowService {
 public:
  void HandleMapEditorMouse(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) override {}
  void setCaption(const QString& caption) override { frmMapEditor::get().setWindowTitle(caption); }
};

}  // namespace

void frmMapEditor::RegisterServices() {
  static MapEditorForGameWindow gameWindow;
  SetMapEditorWindowService(&gameWindow);
  static MapEditorForLogin login;
  SetMapEditorService(&login);
  static MapEditorForHandlers handlers;
  SetMapEditorHandlerService(&handlers);
  static MapEditorForWorld world;
  SetMapEditorViewService(&world);
}
