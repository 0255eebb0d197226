/*
 * Declares the new-account form: the edit boxes and hot areas its constructor builds, and the
 * create-click handler.
 */
#pragma once

#include "platform/editbox.h"
#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"

// The new-account form: an account name and the password twice.
class frmNewAccount : public platform::LoadedForm<frmNewAccount, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmNewAccount, platform::PictureBox>;

 public:
  platform::EditBox* txtName;
  platform::EditBox* txtPassword;
  platform::EditBox* txtPassword2;
  platform::Label* picConnect;
  platform::Label* picCancel;

 protected:
  void paintDesignedLook(QPainter& painter) override;

 private:
  // Private: the friend LoadedForm base constructs it, and callers reach it through get().
  frmNewAccount();
  void picConnect_Click();
};
