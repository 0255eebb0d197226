#include "mapeditor/frmspritechange.h"

frmSpriteChange::frmSpriteChange() {
  setWindowTitle(QStringLiteral("Sprite"));
  picSprites = new platform::PictureBox(this);
  picSprites->hide();
}
