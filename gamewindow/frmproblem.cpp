/*
 * Builds a borderless 395 x 88 notice window, centred on the screen, with a bold, white,
 * word-wrapped message line and a close area. ShowProblemMessage reuses the single instance from
 * get(), so a newer message replaces the caption in the same window.
 */
#include "gamewindow/frmproblem.h"

#include "core/sound.h"
#include "frontend/designedlook.h"
#include "frontend/loginmenu.h"
#include "platform/controlname.h"
#include "platform/windowframe.h"

#include <QFont>
#include <QPainter>

frmProblem::frmProblem() {
  platform::SetFrame(*this, platform::Borderless(platform::StartUp::CenterOwner), {395, 88});
  CenterOnScreen(*this);
  NEW_CONTROL(lblMensaje, this)->setGeometry(56, 48, 321, 33);
  lblMensaje->setForeColor(0xFFFFFF);
  lblMensaje->setWordWrap(true);
  QFont bold = lblMensaje->font();
  bold.setBold(true);
  lblMensaje->setFont(bold);
  NEW_CONTROL(Label1, QStringLiteral("Cerrar"), this);
  Label1->setHotArea(true);
  Label1->setGeometry(256, 16, 121, 25);
  // The close area is drawn as part of the skin only while a skin picture is loaded; otherwise it
  // is drawn in the designed look.
  connect(this, &platform::PictureBox::pictureChanged, this, [this] { Label1->setSkinned(hasPicture()); });
  connect(Label1, &platform::Label::click, this, [this] {
    PlaySoundEffect(QStringLiteral("salir.wav"));
    // Only hidden, so the next ShowProblemMessage shows the same instance again.
    hide();
    SetStatus(QStringLiteral("Datos cargados correctamente"));
  });
}

void frmProblem::paintDesignedLook(QPainter& p) {
  p.fillRect(rect(), QColor(0, 0, 128));
  p.setPen(QPen(QColor(196, 158, 84), 2));
  p.drawRect(rect().adjusted(1, 1, -2, -2));
  QFont title = p.font();
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(236, 200, 120));
  p.drawText(QRect(16, 16, 230, 25), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Mensaje del servidor"));
}

void ShowProblemMessage(const QString& text) {
  frmProblem& box = frmProblem::get();
  box.lblMensaje->setCaption(text);
  box.show();
}
