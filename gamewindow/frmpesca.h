#pragma once

#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"
#include "platform/timer.h"

#include <array>

// The fishing window: up to four fish, each with the luck level and the item it needs. A click on a fish asks the
// server to start; the server answers with a token, and after a random wait the window sends it back. Shown
// modally by the server; unloaded when closed, and a wait still running ends with it.
class frmPesca : public platform::LoadedForm<frmPesca, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmPesca, platform::PictureBox>;

 public:
  std::array<platform::PictureBox*, 4> Pez;
  std::array<platform::Label*, 4> Nombre;
  std::array<platform::Label*, 4> Requerido;
  std::array<platform::Label*, 4> itemRequerido;
  platform::Label* lblEstado;
  platform::Label* Label1;  // close
  platform::Timer* tmrPesca;

  // The load step: the window becomes 150/255 opaque and asks the server for its fish ("pesca1").
  void Form_Load();

 protected:
  void paintDesignedLook(QPainter& painter) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frmPesca();
  void Pez_Click(int k);
  void tmrPesca_Timer();
};
