#pragma once

#include "platform/editbox.h"
#include "platform/label.h"
#include "platform/listbox.h"
#include "platform/loadedform.h"
#include "platform/optionbutton.h"
#include "platform/picturebox.h"

#include <QList>

// The new-character form: a name, a sex and one of the classes a new character may take, with the chosen class's
// starting values.
class frmNewChar : public platform::LoadedForm<frmNewChar, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmNewChar, platform::PictureBox>;

 public:
  platform::EditBox* txtName;
  platform::OptionButton* optMale;
  platform::OptionButton* optFemale;
  platform::ComboBox* cmbClass;
  platform::Label* lblHP;
  platform::Label* lblMP;
  platform::Label* lblSP;
  platform::Label* lblSTR;
  platform::Label* lblDEF;
  platform::Label* lblSPEED;
  platform::Label* lblMAGI;
  platform::Label* lblSuerte;
  platform::Label* picAddChar;
  platform::Label* picCancel;

  // Fills the class list with the classes that are not locked, in class order, and selects the first.
  void FillClassList();
  // Shows the starting values of a class.
  void ShowClassValues(int classNum);
  // The class number the chosen entry stands for, -1 when none is chosen.
  int ChosenClass() const;

 protected:
  void paintDesignedLook(QPainter& painter) override;

 private:
  frmNewChar();
  void picAddChar_Click();

  QList<int> listedClasses_;  // the class number of each entry of cmbClass
};
