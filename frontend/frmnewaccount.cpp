/*
 * Builds and checks the new-account form. The constructor lays out three captioned edit boxes and
 * two hot areas, wires their clicks and then loads the skin. The create click tests the trimmed
 * name and passwords in a fixed order and shows a message box for the first rule that fails. Only
 * when all pass does it hand over to the new-account menu state; the back click returns to the
 * login window's menu panel.
 */
#include "frontend/frmnewaccount.h"

#include "core/sound.h"
#include "core/tables.h"
#include "frontend/designedlook.h"
#include "frontend/frmsendgetdata.h"
#include "frontend/loginmenu.h"
#include "frontend/windowservices.h"
#include "platform/controlname.h"
#include "platform/dialogs.h"
#include "platform/windowframe.h"

namespace {

// Places a caption at y and its edit box 20 pixels below, both 280 wide from x 60; with y 116 the
// box covers 136 to 162. Only the box is returned, and the caption stays as a child of parent.
platform::EditBox* Field(QWidget* parent, const QString& caption, int y, bool password) {
  auto* label = new platform::Label(caption, parent);
  label->setGeometry(60, y, 280, 18);
  label->setForeColor(0xC8ECFA);
  auto* box = new platform::EditBox(parent);
  box->setGeometry(60, y + 20, 280, 26);
  box->setMaxLength(20);
  if (password) {
    box->setPasswordChar(u'*');
  }
  return box;
}

}  // namespace

frmNewAccount::frmNewAccount() {
  platform::SetFrame(*this, platform::kBorderless, {400, 320});
  setWindowTitle(QStringLiteral("New Account"));
  CenterOnScreen(*this);
  ApplyLoginPalette(*this);
  SET_CONTROL(txtName, Field(this, QStringLiteral("Nombre de Cuenta"), 60, false));
  SET_CONTROL(txtPassword, Field(this, QStringLiteral("Pasword"), 116, true));
  SET_CONTROL(txtPassword2, Field(this, QStringLiteral("Repetir Pasword"), 172, true));
  NEW_CONTROL(picConnect, QStringLiteral("Crear Nueva Cuenta"), this);
  picConnect->setHotArea(true, platform::Label::SkinnedCaption::Drawn);
  picConnect->setGeometry(60, 234, 180, 34);
  NEW_CONTROL(picCancel, QStringLiteral("Volver"), this);
  picCancel->setHotArea(true, platform::Label::SkinnedCaption::Drawn);
  picCancel->setGeometry(250, 234, 90, 34);

  connect(picConnect, &platform::Label::click, this, [this] { picConnect_Click(); });
  connect(picCancel, &platform::Label::click, this, [this] {
    PlaySoundEffect(QStringLiteral("salir.wav"));
    frmSendGetData::get().Picture1->show();
    hide();
  });
  // Connected before the skin is loaded, so a picture change raised while loading it already
  // switches both hot areas between skinned and drawn.
  connect(this, &platform::PictureBox::pictureChanged, this, [this] {
    picConnect->setSkinned(hasPicture());
    picCancel->setSkinned(hasPicture());
  });
  platform::LoadSkin(*this, QStringLiteral("GUI\\NewAccount"));
}

void frmNewAccount::picConnect_Click() {
  const QString name = txtName->text().trimmed();
  const QString password = txtPassword->text().trimmed();
  const QString repeated = txtPassword2->text().trimmed();
  // An empty field, after trimming, ends the click without a message. The passwords are compared
  // before the lengths are checked, so name "ab" with "abc" twice gets the length message, while "
  // abc" and "abc" match.
  if (name.isEmpty() || password.isEmpty() || repeated.isEmpty()) {
    return;
  }
  if (repeated != password) {
    platform::MsgBox(QStringLiteral("Passwords dont match!"));
    return;
  }
  if (name.size() < 3 || password.size() < 3) {
    platform::MsgBox(QStringLiteral("Your name and password must be at least three characters in length"));
    return;
  }
  if (!IsPrintableAscii(name)) {
    platform::MsgBox(QStringLiteral("You cannot use high ascii chars in your name, please reenter."),
                     platform::vbOKOnly, GameTitle);
    // Only the name is cleared; the passwords stay for the next try.
    txtName->clear();
    return;
  }
  // The name is plain ASCII by now; the password may hold any character, but not one that ends a field.
  if (password.contains(QChar(0)) || password.contains(QChar(0xED))) {
    platform::MsgBox(QStringLiteral("Tu contraseña no puede contener el caracter \"í\""));
    return;
  }
  MenuState(MENU_STATE_NEWACCOUNT);
}

void frmNewAccount::paintDesignedLook(QPainter& painter) {
  PaintLoginFormLook(painter, rect(), QStringLiteral("Nueva cuenta"));
}
