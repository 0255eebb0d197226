#pragma once

#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"

// The notice window: one line of text from the server, shown modeless until its close area is clicked.
class frmProblem : public platform::LoadedForm<frmProblem, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmProblem, platform::PictureBox>;

 public:
  platform::Label* lblMensaje;
  platform::Label* Label1;  // close area

 protected:
  void paintDesignedLook(QPainter& painter) override;

 private:
  frmProblem();
};

// Shows a line of text in the notice window; a new one replaces the text in place.
void ShowProblemMessage(const QString& text);
