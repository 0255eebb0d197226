/*
 * Builds the staff guild-creation window: two captioned text boxes for the future leader and the
 * guild name, a "Crear" action that sends both to the server, and a return action. The actions are
 * labels that draw themselves skinned once the window has a picture. RegisterGuiPictures gives the
 * login window's loader a way to reach this window for GUI\Clanes.jpg.
 */
#include "gamewindow/frmguild.h"

#include "core/helpers.h"
#include "core/messages.h"
#include "frontend/designedlook.h"
#include "frontend/guipictures.h"
#include "platform/controlname.h"
#include "platform/windowframe.h"

#include <QCloseEvent>

namespace {

// Captions, boxes and actions share fixed x positions so the form reads as one column; only y
// varies.
platform::Label* Caption(const QString& text, int y, QWidget* parent) {
  auto* label = new platform::Label(text, parent);
  label->setGeometry(72, y, 257, 17);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

platform::EditBox* Box(int y, QWidget* parent) {
  auto* box = new platform::EditBox(parent);
  box->setGeometry(72, y, 257, 22);
  return box;
}

platform::Label* Action(const QString& caption, int y, QWidget* parent) {
  auto* label = new platform::Label(caption, parent);
  label->setHotArea(true, platform::Label::SkinnedCaption::Drawn);
  label->setGeometry(120, y, 161, 26);
  return label;
}

}  // namespace

frmGuild::frmGuild() {
  // A fixed tool window with no control box, minimise or maximise buttons and no task-bar entry,
  // 401 by 400.
  platform::SetFrame(*this, {.border = platform::Border::FixedToolWindow,
                             .controlBox = false,
                             .minButton = false,
                             .maxButton = false,
                             .showInTaskbar = false,
                             .startUp = platform::StartUp::CenterScreen}, {401, 400});
  setWindowTitle(QStringLiteral("Create Guild"));
  ApplyLoginPalette(*this);
  CenterOnScreen(*this);
  SET_CONTROL(Label2, Caption(QStringLiteral("Nombre del interesado :"), 112, this));
  SET_CONTROL(txtName, Box(132, this));
  SET_CONTROL(Label3, Caption(QStringLiteral("Nombre del Clan :"), 172, this));
  SET_CONTROL(txtGuild, Box(192, this));
  SET_CONTROL(Command1, Action(QStringLiteral("Crear"), 260, this));
  SET_CONTROL(picCancel, Action(QStringLiteral("Regresar al Juego"), 300, this));
  // Connected before the skin loads below, so the picture they set switches both actions to their
  // skinned drawing.
  connect(this, &platform::PictureBox::pictureChanged, this, [this] {
    Command1->setSkinned(hasPicture());
    picCancel->setSkinned(hasPicture());
  });
  // The texts go as typed: the server checks the player and the name.
  connect(Command1, &platform::Label::click, this, [this] {
    SendMakeGuild(txtName->text(), txtGuild->text());
  });
  connect(picCancel, &platform::Label::click, this, [] { Unload(); });
  // The picture is optional: without the file the actions stay unskinned, while LoadSkin runs
  // either way.
  if (FileExists(QStringLiteral("GUI\\Clanes.jpg"))) {
    platform::LoadSkinFile(*this, QStringLiteral("GUI\\Clanes.jpg"));
  }
  platform::LoadSkin(*this, QStringLiteral("GUI\\CreateGuild"));
}

void frmGuild::RegisterGuiPictures() {
  // Once only: the login window's loader would otherwise apply the skin once per registration.
  static const bool registered = [] {
    // frmGuild::get() runs when the loader calls this lambda, not at registration.
    RegisterGuiPicture(QStringLiteral("GUI\\Clanes.jpg"), []() -> platform::PictureBox& { return frmGuild::get(); });
    return true;
  }();
  static_cast<void>(registered);
}

void frmGuild::paintDesignedLook(QPainter& painter) { PaintLoginFormLook(painter, rect(), QStringLiteral("Clanes")); }

void frmGuild::closeEvent(QCloseEvent* event) {
  event->ignore();
  Unload();
}
