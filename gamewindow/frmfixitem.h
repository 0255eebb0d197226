#pragma once

#include "platform/label.h"
#include "platform/listbox.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"

// The repair window of a shop that repairs: the 24 inventory slots, and a request to repair the chosen one,
// which may be repeated for several slots. Shown modally over the shop.
class frmFixItem : public platform::LoadedForm<frmFixItem, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmFixItem, platform::PictureBox>;

 public:
  platform::Label* Label1;
  platform::ComboBox* cmbItem;
  platform::Label* chkFix;     // "Reparar items"
  platform::Label* picCancel;  // "Regresar al Juego"

  // One row per inventory slot, built afresh, the first selected.
  void FillItems();

 protected:
  void paintDesignedLook(QPainter& painter) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frmFixItem();
};
