#pragma once

#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"

// The quit dialog: "si" ends the program, the other answer hides the dialog. Shown modeless over the game
// window by its exit label and by Escape; hidden, never unloaded, on cancel.
class frmSalir : public platform::LoadedForm<frmSalir, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmSalir, platform::PictureBox>;

 public:
  platform::Label* Label1;  // "si"
  platform::Label* Label2;  // "no"

 protected:
  void paintDesignedLook(QPainter& painter) override;
  void showEvent(QShowEvent* event) override;

 private:
  frmSalir();
};
