#pragma once

#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"

// The help window. While it shows, the game window takes no input, so that it behaves like a modal window
// although the game goes on under it.
class frmHelp : public platform::LoadedForm<frmHelp, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmHelp, platform::PictureBox>;

 public:
  platform::Label* Label5;  // "Cerrar"

 protected:
  void paintDesignedLook(QPainter& painter) override;

 private:
  frmHelp();
};

// The game window's help label: disables the game window and shows the help.
void OpenHelp();
