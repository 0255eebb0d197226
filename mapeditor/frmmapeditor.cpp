#include "mapeditor/frmmapeditor.h"

#include "frontend/windowservices.h"
#include "mapeditor/frmspritechange.h"

frmMapEditor::frmMapEditor() {
  setWindowTitle(QStringLiteral("Editor de Mapas"));
  mnuMapGrid = new QAction(QStringLiteral("Poner Regla"), this);
  mnuMapGrid->setCheckable(true);
}

namespace {

class MapEditorForLogin final : public MapEditorService {
 public:
  void setMapGridChecked(bool checked) override { frmMapEditor::get().mnuMapGrid->setChecked(checked); }
  platform::PictureBox& spriteSheet() override { return *frmSpriteChange::get().picSprites; }
};

}  // namespace

void frmMapEditor::RegisterServices() {
  static MapEditorForLogin service;
  SetMapEditorService(&service);
}
