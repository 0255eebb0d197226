#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"

// The sprite-change tile's dialog: the sprite a tile gives and its price. It is made once, when the start-up loads
// the sprite sheet into picSprites, and lives hidden until the program ends: its buttons only hide it.
class frmSpriteChange : public platform::LoadedForm<frmSpriteChange, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmSpriteChange, EditorDialog>;

 public:
  platform::PictureBox* picSprites;  // the sprite sheet, hidden
  platform::ScrollBar* scrlSprite;
  platform::Label* lblSprite;
  platform::PictureBox* picSprite;  // the preview, 32 x 64
  platform::ScrollBar* scrlItem;
  platform::Label* lblItem;
  platform::ScrollBar* scrlCost;
  platform::Label* lblCost;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  // Each opening sets only the price item bar's range; the bars keep where they were left.
  void takeParameters();

 private:
  frmSpriteChange();
  void scrlSprite_Change();
  void scrlItem_Change();
  void cmdOk_Click();
};
