#pragma once

#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"

// The guild-creation window for staff, shown modeless over the game window by F4.
class frmGuild : public platform::LoadedForm<frmGuild, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmGuild, platform::PictureBox>;

 public:
  platform::Label* picCancel;  // "Regresar al Juego": unloads the window

 protected:
  void paintDesignedLook(QPainter& painter) override;

 private:
  frmGuild();
};
