/*
 * Builds the borderless 394 x 87 quit dialog. "si" plays the exit sound and calls ShutdownGame,
 * and "no" only hides the dialog. Both answers switch between their skinned and drawn looks
 * whenever the window's picture changes.
 */
#include "gamewindow/frmsalir.h"

#include "core/sound.h"
#include "frontend/designedlook.h"
#include "platform/controlname.h"
#include "platform/windowing.h"
#include "world/display.h"
#include "platform/windowframe.h"

#include <QPainter>

frmSalir::frmSalir() {
  platform::SetFrame(*this, platform::Borderless(platform::StartUp::CenterOwner), {394, 87});
  NEW_CONTROL(Label1, QStringLiteral("si"), this);
  Label1->setHotArea(true, platform::Label::SkinnedCaption::Drawn);
  Label1->setGeometry(256, 16, 121, 17);
  NEW_CONTROL(Label2, QStringLiteral("no"), this);
  Label2->setHotArea(true);
  Label2->setGeometry(256, 56, 129, 17);
  connect(this, &platform::PictureBox::pictureChanged, this, [this] {
    Label1->setSkinned(hasPicture());
    Label2->setSkinned(hasPicture());
  });
  connect(Label1, &platform::Label::click, this, [] {
    PlaySoundEffect(QStringLiteral("salir.wav"));
    ShutdownGame();
  });
  connect(Label2, &platform::Label::click, this, &QWidget::hide);
}

void frmSalir::paintDesignedLook(QPainter& p) {
  // An empty title goes to the shared login look, and the question is drawn over it in its place.
  PaintLoginFormLook(p, rect(), QString());
  QFont question = p.font();
  question.setBold(true);
  question.setPixelSize(14);
  p.setFont(question);
  p.setPen(QColor(250, 236, 200));
  p.drawText(QRect(16, 12, 228, 63), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
             QStringLiteral("¿Seguro que quieres salir del juego?"));
}

// Centred on the game window, which owns it.
void frmSalir::showEvent(QShowEvent* event) {
  // The base handler runs first and the dialog is then centred on its owner each time it is shown.
  // The callers set that owner just before calling show().
  platform::PictureBox::showEvent(event);
  platform::CenterOnOwner(*this);
}
