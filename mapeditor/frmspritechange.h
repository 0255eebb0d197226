#pragma once

#include "platform/loadedform.h"
#include "platform/picturebox.h"

// The sprite-change tile dialog of the map editor; its picture box holds the sprite sheet.
class frmSpriteChange : public platform::LoadedForm<frmSpriteChange> {
  Q_OBJECT
  friend class platform::LoadedForm<frmSpriteChange>;

 public:
  platform::PictureBox* picSprites;

 private:
  frmSpriteChange();
};
