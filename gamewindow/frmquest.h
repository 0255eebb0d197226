#pragma once

#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"
#include "platform/textbox.h"

// The quest window: one quest's title, description and state, as the server opened it. Its cyan pixels are
// see-through. Shown modally by the server; unloaded when closed.
class frmQuest : public platform::LoadedForm<frmQuest, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmQuest, platform::PictureBox>;

 public:
  platform::Label* lblTitulo;
  platform::TextBox* txtDescripcion;  // read-only
  platform::Label* lblEstado;
  platform::Label* lblClose;

  // The colour the window's layer keys out.
  static constexpr QRgb kTransparentColor = 0xFF00FFFF;  // cyan

 protected:
  void paintEvent(QPaintEvent* event) override;
  void paintDesignedLook(QPainter& painter) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frmQuest();
};
