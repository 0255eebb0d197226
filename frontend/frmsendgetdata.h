#pragma once

#include "platform/editbox.h"
#include "platform/label.h"
#include "platform/listbox.h"
#include "platform/loadedform.h"
#include "platform/optionbutton.h"
#include "platform/picturebox.h"

// The login window: the login menu and the panels for logging in, deleting an account, choosing a character and
// choosing the display size, with a status line and the server-state label.
class frmSendGetData : public platform::LoadedForm<frmSendGetData, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmSendGetData, platform::PictureBox>;

 public:
  platform::Label* lblStatus;
  platform::Label* lblss;
  platform::Label* picQuit;

  platform::PictureBox* Picture1;  // login menu
  platform::Label* picLogin;
  platform::Label* picNewAccount;
  platform::Label* picDeleteAccount;
  platform::Label* picIpConfig;

  platform::PictureBox* Picture2;  // log in
  platform::EditBox* txtName;
  platform::EditBox* txtPassword;
  platform::Label* picConnect;
  platform::Label* Label4;

  platform::PictureBox* Picture3;  // never shown
  platform::Label* Label6;

  platform::PictureBox* Picture4;  // character list
  platform::ListBox* lstChars;
  platform::Label* picUseChar;
  platform::Label* picNewChar;
  platform::Label* picDelChar;
  platform::Label* Label7;

  platform::PictureBox* Picture5;  // delete account
  platform::EditBox* Text1;
  platform::EditBox* Text2;
  platform::Label* Label8;
  platform::Label* Label9;

  platform::PictureBox* Picture6;  // information
  platform::Label* Label10;

  platform::PictureBox* Picture9;  // opens the display-size options
  platform::PictureBox* Picture7;  // display-size options
  platform::OptionButton* chica;
  platform::OptionButton* grande;
  platform::Label* Label1;
  platform::PictureBox* Picture8;  // in the place of Picture7 while the options are closed

  // Makes `panel`, one of the panels that share the middle of the window (Picture1 to Picture6), the one shown
  // there: the others are hidden, so that no panel is drawn over another.
  void ShowPanel(platform::PictureBox* panel);

 protected:
  void paintDesignedLook(QPainter& painter) override;

 private:
  frmSendGetData();

  void buildPanels();
  void connectHandlers();
  // Applies the skins of the login screens (and of the other windows that take theirs from here).
  void LoadGuiPictures();
  // Hot areas become invisible where a skin draws them.
  void updateSkinnedHotAreas();

  void picLogin_Click();
  void picConnect_Click();
  void Label8_Click();
  void picNewChar_Click();
  void picDelChar_Click();
  void picUseChar_Click();
};
