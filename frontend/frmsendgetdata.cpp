/*
 * Builds the login window and drives its panels. Six panels share one area in the middle of the
 * window, and each click handler hides the current one and shows the next. A separate pair of
 * panels below them toggles the display-size options, whose choice goes straight into the config
 * file. Menu actions check their inputs and then hand over to MenuState with a state constant.
 * Skins for these panels and for other windows are applied once the controls exist, and hot areas
 * follow whether their panel has a picture.
 */
#include "frontend/frmsendgetdata.h"

#include "core/helpers.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/tables.h"
#include "frontend/designedlook.h"
#include "frontend/frmnewaccount.h"
#include "frontend/frmnewchar.h"
#include "frontend/guipictures.h"
#include "frontend/loginmenu.h"
#include "frontend/windowservices.h"
#include "platform/controlname.h"
#include "platform/dialogs.h"
#include "platform/keypreview.h"
#include "platform/windowframe.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Every middle panel, Picture1 to Picture6, is built in this one rectangle, so only one of them
// may be visible at a time.
constexpr QRect kPanelArea(170, 130, 300, 250);

// Panels start hidden, and nothing in the constructor shows one.
platform::PictureBox* Panel(QWidget* parent, const QRect& area = kPanelArea) {
  auto* panel = new platform::PictureBox(parent);
  panel->setGeometry(area);
  panel->setDesignedPanel(true);
  panel->hide();
  return panel;
}

platform::Label* HotArea(QWidget* parent, const QString& caption, const QRect& area) {
  auto* label = new platform::Label(caption, parent);
  label->setHotArea(true);
  label->setGeometry(area);
  return label;
}

platform::Label* Caption(QWidget* parent, const QString& text, const QRect& area) {
  auto* label = new platform::Label(text, parent);
  label->setGeometry(area);
  label->setForeColor(0xC8ECFA);
  return label;
}

platform::EditBox* Field(QWidget* parent, const QRect& area, bool password) {
  auto* box = new platform::EditBox(parent);
  box->setGeometry(area);
  box->setMaxLength(20);
  if (password) {
    box->setPasswordChar(u'*');
  }
  return box;
}

void Click() { PlaySoundEffect(QStringLiteral("salir.wav")); }

}  // namespace

frmSendGetData::frmSendGetData() {
  platform::SetFrame(*this, platform::Borderless(platform::StartUp::CenterScreen), {kWidth, kHeight});
  setWindowTitle(QStringLiteral("Amberfall"));
  CenterOnScreen(*this);
  ApplyLoginPalette(*this);
  // buildPanels must come first, because connectHandlers and LoadGuiPictures use the controls it
  // creates, which are unset before it runs.
  buildPanels();
  connectHandlers();
  // Keys reach the window before its controls: Esc anywhere ends the program.
  new platform::KeyPreview(this, [](QKeyEvent& key) {
    if (key.key() == Qt::Key_Escape) {
      GameDisplay().shutDown();
    }
    return false;
  });
  // Last, so the panels whose skins it loads and whose hot areas it updates already exist.
  LoadGuiPictures();
}

void frmSendGetData::buildPanels() {
  SET_CONTROL(lblStatus, Caption(this, QString(), QRect(20, 440, 600, 20)));
  lblStatus->setAlignment(Qt::AlignCenter);
  SET_CONTROL(lblss, Caption(this, QString(), QRect(20, 14, 120, 20)));
  SET_CONTROL(picQuit, HotArea(this, QStringLiteral("Salir"), QRect(560, 12, 64, 26)));

  SET_CONTROL(Picture1, Panel(this));
  SET_CONTROL(picLogin, HotArea(Picture1, QStringLiteral("Entrar"), QRect(50, 30, 200, 36)));
  SET_CONTROL(picNewAccount, HotArea(Picture1, QStringLiteral("Crear cuenta"), QRect(50, 80, 200, 36)));
  SET_CONTROL(picDeleteAccount, HotArea(Picture1, QStringLiteral("Borrar cuenta"), QRect(50, 130, 200, 36)));
  SET_CONTROL(picIpConfig, HotArea(Picture1, QStringLiteral("Información"), QRect(50, 180, 200, 36)));

  SET_CONTROL(Picture2, Panel(this));
  Caption(Picture2, QStringLiteral("Cuenta"), QRect(40, 30, 220, 18));
  SET_CONTROL(txtName, Field(Picture2, QRect(40, 50, 220, 26), false));
  Caption(Picture2, QStringLiteral("Contraseña"), QRect(40, 90, 220, 18));
  SET_CONTROL(txtPassword, Field(Picture2, QRect(40, 110, 220, 26), true));
  SET_CONTROL(picConnect, HotArea(Picture2, QStringLiteral("Conectar"), QRect(40, 160, 220, 34)));
  SET_CONTROL(Label4, HotArea(Picture2, QStringLiteral("Volver"), QRect(100, 206, 100, 28)));

  SET_CONTROL(Picture3, Panel(this));
  SET_CONTROL(Label6, HotArea(Picture3, QStringLiteral("Volver"), QRect(100, 206, 100, 28)));

  SET_CONTROL(Picture4, Panel(this));
  Caption(Picture4, QStringLiteral("Personajes"), QRect(20, 12, 260, 18));
  NEW_CONTROL(lstChars, Picture4)->setGeometry(20, 34, 260, 64);
  SET_CONTROL(picUseChar, HotArea(Picture4, QStringLiteral("Usar personaje"), QRect(20, 110, 260, 30)));
  SET_CONTROL(picNewChar, HotArea(Picture4, QStringLiteral("Nuevo personaje"), QRect(20, 146, 260, 30)));
  SET_CONTROL(picDelChar, HotArea(Picture4, QStringLiteral("Borrar personaje"), QRect(20, 182, 260, 30)));
  SET_CONTROL(Label7, HotArea(Picture4, QStringLiteral("Volver"), QRect(100, 218, 100, 26)));

  SET_CONTROL(Picture5, Panel(this));
  Caption(Picture5, QStringLiteral("Cuenta"), QRect(40, 30, 220, 18));
  SET_CONTROL(Text1, Field(Picture5, QRect(40, 50, 220, 26), false));
  Caption(Picture5, QStringLiteral("Contraseña"), QRect(40, 90, 220, 18));
  SET_CONTROL(Text2, Field(Picture5, QRect(40, 110, 220, 26), true));
  SET_CONTROL(Label8, HotArea(Picture5, QStringLiteral("Borrar cuenta"), QRect(40, 160, 220, 34)));
  SET_CONTROL(Label9, HotArea(Picture5, QStringLiteral("Volver"), QRect(100, 206, 100, 28)));

  SET_CONTROL(Picture6, Panel(this));
  auto* info = Caption(Picture6, QStringLiteral("Amberfall\nversión 3.1.141"), QRect(20, 40, 260, 120));
  info->setAlignment(Qt::AlignCenter);
  SET_CONTROL(Label10, HotArea(Picture6, QStringLiteral("Volver"), QRect(100, 206, 100, 28)));

  NEW_CONTROL(Picture9, this)->setGeometry(20, 400, 110, 28);
  // The caption ignores the mouse, so a click anywhere on Picture9 reaches the box's own click
  // signal, which opens the options.
  HotArea(Picture9, QStringLiteral("Resolución"), Picture9->rect())->setAttribute(Qt::WA_TransparentForMouseEvents);
  Picture9->hide();

  // Picture7 and Picture8 occupy the same rectangle. The handlers show one and hide the other, and
  // the empty Picture8 stands in while the options are closed.
  SET_CONTROL(Picture7, Panel(this, QRect(140, 392, 300, 44)));
  NEW_CONTROL(chica, QStringLiteral("800x600"), Picture7)->setGeometry(12, 10, 90, 24);
  // The 800x600 option starts chosen; nothing here reads the config file to match it.
  chica->setValue(true);
  NEW_CONTROL(grande, QStringLiteral("1024x768"), Picture7)->setGeometry(108, 10, 100, 24);
  SET_CONTROL(Label1, HotArea(Picture7, QStringLiteral("Cerrar"), QRect(220, 9, 70, 26)));

  NEW_CONTROL(Picture8, this)->setGeometry(140, 392, 300, 44);
  Picture8->hide();
}

void frmSendGetData::connectHandlers() {
  connect(picLogin, &platform::Label::click, this, [this] { picLogin_Click(); });
  connect(picConnect, &platform::Label::click, this, [this] { picConnect_Click(); });
  connect(Label4, &platform::Label::click, this, [this] {
    Click();
    Picture1->show();
    Picture2->hide();
  });
  connect(picNewAccount, &platform::Label::click, this, [this] {
    Click();
    // The new-account form is a separate window. The menu panel is hidden here and comes back when
    // that form's back click shows Picture1.
    frmNewAccount::get().show();
    Picture1->hide();
  });
  connect(picDeleteAccount, &platform::Label::click, this, [this] {
    Click();
    Picture5->show();
    Picture1->hide();
    // Unlike the other menu actions, this one also shows the window itself.
    show();
  });
  connect(Label8, &platform::Label::click, this, [this] { Label8_Click(); });
  connect(Label9, &platform::Label::click, this, [this] {
    Click();
    Picture2->hide();
    Picture5->hide();
    Picture1->show();
  });
  connect(picIpConfig, &platform::Label::click, this, [this] {
    Click();
    Picture6->show();
    Picture1->hide();
    // The display-size controls are hidden while the information panel is open. Label10 brings
    // back only Picture9, so the options come back closed.
    Picture9->hide();
    Picture7->hide();
    Picture8->hide();
  });
  connect(Label10, &platform::Label::click, this, [this] {
    Click();
    Picture6->hide();
    Picture1->show();
    Picture9->show();
  });
  connect(Label6, &platform::Label::click, this, [this] {
    Click();
    Picture3->hide();
    Picture1->show();
  });
  connect(Label7, &platform::Label::click, this, [this] {
    Click();
    // Leaving the character list also cancels the connection attempt before the menu returns.
    CancelConnecting();
    Picture1->show();
    Picture4->hide();
  });
  connect(picNewChar, &platform::Label::click, this, [this] { picNewChar_Click(); });
  connect(picDelChar, &platform::Label::click, this, [this] { picDelChar_Click(); });
  connect(picUseChar, &platform::Label::click, this, [this] { picUseChar_Click(); });
  connect(Picture9, &platform::PictureBox::click, this, [this] {
    Picture8->hide();
    Picture7->show();
    Click();
  });
  connect(Label1, &platform::Label::click, this, [this] {
    Picture8->show();
    Picture7->hide();
    Click();
  });
  connect(chica, &platform::OptionButton::click, this, [] {
    // Each option zeroes the other key before setting its own, so after either click the config
    // file holds exactly one of chica and grande at 1.
    WriteIni(QStringLiteral("CONFIG"), QStringLiteral("grande"), QStringLiteral("0"), kConfigFile);
    WriteIni(QStringLiteral("CONFIG"), QStringLiteral("chica"), QStringLiteral("1"), kConfigFile);
  });
  connect(grande, &platform::OptionButton::click, this, [] {
    WriteIni(QStringLiteral("CONFIG"), QStringLiteral("chica"), QStringLiteral("0"), kConfigFile);
    WriteIni(QStringLiteral("CONFIG"), QStringLiteral("grande"), QStringLiteral("1"), kConfigFile);
  });
  connect(picQuit, &platform::Label::click, this, [] { GameDisplay().shutDown(); });
}

void frmSendGetData::ShowPanel(platform::PictureBox* panel) {
  // Hides every other middle panel before showing panel, so a panel that is not among the six,
  // such as Picture7, is shown with all six hidden.
  for (platform::PictureBox* other : {Picture1, Picture2, Picture3, Picture4, Picture5, Picture6}) {
    if (other != panel) {
      other->hide();
    }
  }
  panel->show();
}

void frmSendGetData::picLogin_Click() {
  Click();
  Picture2->show();
  Picture1->hide();
  // Prefills the account saved by picConnect_Click and any remembered password, both trimmed, and
  // puts the caret after the name so typing continues it.
  txtName->setText(ReadIni(QStringLiteral("CONFIG"), QStringLiteral("Account"), kConfigFile).trimmed());
  txtPassword->setText(RememberedPassword().value_or(QString()).trimmed());
  txtName->setSelStart(static_cast<int>(txtName->text().size()));
}

void frmSendGetData::picConnect_Click() {
  Click();
  // The untrimmed text is checked here, unlike the new-account form, which trims before checking.
  if (!CheckNameAndPassword(txtName->text(), txtPassword->text())) {
    return;
  }
  MenuState(MENU_STATE_LOGIN);
  // The name is saved once the checks pass, so the next picLogin_Click offers it again.
  WriteIni(QStringLiteral("CONFIG"), QStringLiteral("Account"), txtName->text(), kConfigFile);
}

void frmSendGetData::Label8_Click() {
  Click();
  if (CheckNameAndPassword(Text1->text(), Text2->text())) {
    MenuState(MENU_STATE_DELACCOUNT);
  }
}

void frmSendGetData::picNewChar_Click() {
  Picture2->hide();
  Click();
  // Only an empty slot can take a new character; the selected entry's text is compared with
  // kEmptySlot.
  if (lstChars->text() == kEmptySlot) {
    MenuState(MENU_STATE_GETCLASSES);
  } else {
    SetStatus(QStringLiteral("Ya existe un personaje!"));
  }
}

void frmSendGetData::picDelChar_Click() {
  Picture2->hide();
  Click();
  if (lstChars->text() == kEmptySlot) {
    SetStatus(QStringLiteral("No existe un personaje!"));
    return;
  }
  // Deletion needs a Yes first; any other answer leaves the character.
  if (platform::MsgBox(QStringLiteral("Seguro quieres borrar tu personaje?"), platform::vbYesNo, GameTitle) ==
      platform::vbYes) {
    MenuState(MENU_STATE_DELCHAR);
  }
}

void frmSendGetData::picUseChar_Click() {
  Click();
  if (lstChars->text() != kEmptySlot) {
    MenuState(MENU_STATE_USECHAR);
  } else {
    SetStatus(QStringLiteral("No existe un personaje!"));
  }
}

void frmSendGetData::LoadGuiPictures() {
  const struct {
    const char* file;
    // Capture-free lambdas convert to this function pointer. Those returning a window rather than
    // a panel member state PictureBox* so all entries share one type.
    platform::PictureBox* (*target)(frmSendGetData&);
  } skins[] = {
      {"GUI\\Main.jpg", [](frmSendGetData& f) -> platform::PictureBox* { return &f; }},
      {"GUI\\Botonera.jpg", [](frmSendGetData& f) { return f.Picture1; }},
      {"GUI\\CrearPersonaje.jpg", [](frmSendGetData&) -> platform::PictureBox* { return &frmNewChar::get(); }},
      {"GUI\\Intro.jpg", [](frmSendGetData& f) { return f.Picture2; }},
      {"GUI\\UsarPersonaje.jpg", [](frmSendGetData& f) { return f.Picture4; }},
      {"GUI\\Borrar.jpg", [](frmSendGetData& f) { return f.Picture5; }},
      {"GUI\\Info.jpg", [](frmSendGetData& f) { return f.Picture6; }},
      {"GUI\\Interfaz.jpg", [](frmSendGetData&) -> platform::PictureBox* { return &GameWindow().window(); }},
      {"GUI\\Nuevacuenta.jpg", [](frmSendGetData&) -> platform::PictureBox* { return &frmNewAccount::get(); }},
  };
  for (const auto& skin : skins) {
    // Only a file that is there is applied; looking a window up loads it, so look only then.
    if (FileExists(QLatin1StringView(skin.file))) {
      platform::LoadSkinFile(*skin.target(*this), QLatin1StringView(skin.file));
    }
  }
  // The windows of the game window's layer that register a picture: the shop, bank, repair, guild and private
  // chat windows.
  for (const GuiPicture& picture : RegisteredGuiPictures()) {
    if (FileExists(picture.file)) {
      platform::LoadSkinFile(picture.window(), picture.file);
    }
  }
  // Applied unconditionally, after the files above, to the same window that GUI\\Main.jpg targets.
  platform::LoadSkin(*this, QStringLiteral("GUI\\Loading"));
  // Run after every skin above, so each label follows the picture its panel ended with.
  updateSkinnedHotAreas();
}

void frmSendGetData::updateSkinnedHotAreas() {
  // Covers the window itself and panels Picture1 to Picture7; Picture8 and Picture9, and with it
  // the Resolución caption, are left as built.
  for (platform::PictureBox* panel : {static_cast<platform::PictureBox*>(this), Picture1, Picture2, Picture3,
                                      Picture4, Picture5, Picture6, Picture7}) {
    // Direct children only, so each label follows its own panel's picture, not the window's. Every
    // direct Label is set, not only hot areas: captions such as lblStatus are included.
    for (platform::Label* label : panel->findChildren<platform::Label*>(Qt::FindDirectChildrenOnly)) {
      label->setSkinned(panel->hasPicture());
    }
  }
}

void frmSendGetData::paintDesignedLook(QPainter& p) {
  QLinearGradient sky(0, 0, 0, height());
  sky.setColorAt(0, QColor(24, 34, 58));
  sky.setColorAt(0.6, QColor(58, 44, 38));
  sky.setColorAt(1, QColor(30, 22, 18));
  p.fillRect(rect(), sky);
  p.setPen(QPen(QColor(196, 158, 84), 2));
  // Inset by one pixel at the top-left and two at the bottom-right, so on 640x480 the 2-pixel
  // border is drawn around QRect(1, 1, 637, 477) and stays within the window.
  p.drawRect(rect().adjusted(1, 1, -2, -2));
  QFont title = font();
  title.setPointSize(28);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(236, 200, 120));
  p.drawText(QRect(0, 40, width(), 70), Qt::AlignCenter, QStringLiteral("Amberfall"));
}
