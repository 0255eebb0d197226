#pragma once

#include "platform/label.h"
#include "platform/listbox.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"
#include "platform/timer.h"

// The bank window: the own inventory on the left, the bank's 50 slots on the right. Each click asks the server to
// deposit or withdraw one slot; a currency slot asks for the amount first. After a click both action labels stay
// locked until the next tick of the 3-second timer. Shown modally by the server; unloaded when closed.
class frmBank : public platform::LoadedForm<frmBank, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmBank, platform::PictureBox>;

 public:
  platform::Label* lblBank;  // the map's name
  platform::ListBox* lstInventory;
  platform::ListBox* lstBank;
  platform::Label* Label1;  // "Depositar"
  platform::Label* Label3;  // "Retirar"
  platform::Label* Label2;  // "Cerrar"
  platform::Label* lblMsg;
  platform::Timer* Timer1;

  // Both lists rebuilt whole from the own player, their first rows selected. No events run meanwhile, so a
  // message handled during a fill cannot interleave its rows with these.
  void FillBankLists();
  // Deposits the selected inventory slot; withdraws the selected bank slot.
  void BankItems();
  void InvItems();

 protected:
  void paintDesignedLook(QPainter& painter) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frmBank();
  void Lock();
  void Close();
  // One request: nothing for an empty or unknown slot, amount "0" for a plain item, the typed amount for currency.
  void Request(platform::ListBox& list, bool deposit);
};
