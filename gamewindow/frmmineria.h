#pragma once

#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"
#include "platform/timer.h"

#include <array>

// The mining window: three picks, each with its name and required level. Pressing on a pick asks the server to
// start; the server answers with a token, and after 2 to 7 seconds the window sends it back. Shown modally by the
// server; unloaded when closed, and a wait still running ends with it.
class frmMineria : public platform::LoadedForm<frmMineria, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmMineria, platform::PictureBox>;

 public:
  std::array<platform::PictureBox*, 3> picPico;        // the pick panels
  std::array<platform::PictureBox*, 3> picPicoImagen;  // the picks' pictures, 32 x 32
  std::array<platform::Label*, 3> lblPicoNombre;
  std::array<platform::Label*, 3> lblPicoNivel;
  platform::Label* lblEstado;
  platform::Label* lblCerrar;
  platform::Timer* tmrTiempo;

 protected:
  void paintDesignedLook(QPainter& painter) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frmMineria();
  void Form_Load();
  // The labels of pick k turn bright green; k = -1 turns every pick's silver.
  void Highlight(int k);
  void PickMouseDown(int k, int button);
  void tmrTiempo_Timer();
};
