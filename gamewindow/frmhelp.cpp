#include "gamewindow/frmhelp.h"

#include "core/sound.h"
#include "frontend/designedlook.h"
#include "gamewindow/bankwindows.h"
#include "gamewindow/frmsolvane.h"
#include "platform/eventpump.h"
#include "platform/windowing.h"

frmHelp::frmHelp() {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
  setWindowTitle(QStringLiteral("Help"));
  setFixedSize(500, 400);
  CenterOnScreen(*this);
  Label5 = new platform::Label(QStringLiteral("Cerrar"), this);
  Label5->setHotArea(true);
  Label5->setGeometry(407, 376, 76, 15);
  connect(this, &platform::PictureBox::pictureChanged, this, [this] { Label5->setSkinned(hasPicture()); });
  connect(Label5, &platform::Label::click, this, [this] {
    hide();
    GiveGameWindowBack();
  });
}

void frmHelp::paintDesignedLook(QPainter& painter) { PaintLoginFormLook(painter, rect(), QStringLiteral("Ayuda")); }

void OpenHelp() {
  PlaySoundEffect(QStringLiteral("salir.wav"));
  platform::SetWindowEnabled(frmSolvane::get(), false);
  platform::DoEvents();
  frmHelp& help = frmHelp::get();
  platform::SetOwner(help, &frmSolvane::get());
  help.show();
}
