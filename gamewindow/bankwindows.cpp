/*
 * Backs the bank-window service with the frmBank and frmTrade forms and registers it, along with
 * the shop, bank and repair skins. openBank refills the bank window and opens it modally over
 * frmSolvane only when it was not already shown. openShop disables the game window and shows the
 * shop without a modal loop. GiveGameWindowBack re-enables the game window once neither the shop
 * nor the help window is visible.
 */
#include "gamewindow/bankwindows.h"

#include "dispatch/bankservices.h"
#include "frontend/guipictures.h"
#include "gamewindow/frmbank.h"
#include "gamewindow/frmfixitem.h"
#include "gamewindow/frmhelp.h"
#include "gamewindow/frmsolvane.h"
#include "gamewindow/frmtrade.h"
#include "platform/windowing.h"

namespace {

// Because of the short-circuit, window() is called only for a loaded form.
bool Shown(bool loaded, const QWidget* (*window)()) { return loaded && window()->isVisible(); }

bool ShopOpen() { return Shown(frmTrade::isLoaded(), [] { return static_cast<const QWidget*>(&frmTrade::get()); }); }
bool HelpOpen() { return Shown(frmHelp::isLoaded(), [] { return static_cast<const QWidget*>(&frmHelp::get()); }); }

class BankWindowsImpl final : public BankWindowsService {
 public:
  bool bankShown() override { return frmBank::isLoaded() && frmBank::get().isVisible(); }

  void openBank(const QString& mapName) override {
    // Read before get(), which loads a hidden window; the flag then tells whether the modal loop
    // from an earlier open is still running.
    const bool shown = bankShown();
    frmBank& bank = frmBank::get();
    bank.lblBank->setCaption(mapName);
    bank.FillBankLists();
    // A second "openbank" refreshes the open window; its first one's modal loop is still running.
    if (shown) {
      return;
    }
    platform::SetOwner(bank, &frmSolvane::get());
    platform::CenterOnOwner(bank);
    platform::ShowModal(bank);
  }

  void fillBankLists() override {
    if (bankShown()) {
      frmBank::get().FillBankLists();
    }
  }

  // The message line belongs to the window: a message that comes before "openbank" loads it hidden and shows
  // at the opening.
  void setBankMessage(const QString& text) override { frmBank::get().lblMsg->setCaption(text); }

  void openShop(bool repairs) override {
    frmTrade& shop = frmTrade::get();
    shop.picFixItems->setVisible(repairs);
    shop.shopType->setGeometry(shop.Label[0]->geometry());
    shop.ShowTradeOffer(1, 1);
    for (platform::PictureBox* picture : shop.picItem) {
      picture->update();
    }
    frmSolvane& game = frmSolvane::get();
    platform::SetWindowEnabled(game, false);
    platform::SetOwner(shop, &game);
    shop.show();
  }
};

}  // namespace

void RegisterBankWindows() {
  // A function-local static keeps the registered pointer valid for the rest of the program.
  static BankWindowsImpl windows;
  SetBankWindowsService(&windows);
  // Getters are passed instead of forms, so registering creates no window.
  RegisterGuiPicture(QStringLiteral("GUI\\Tienda.jpg"), []() -> platform::PictureBox& { return frmTrade::get(); });
  RegisterGuiPicture(QStringLiteral("GUI\\Banco.jpg"), []() -> platform::PictureBox& { return frmBank::get(); });
  RegisterGuiPicture(QStringLiteral("GUI\\Arreglaritems.jpg"),
                     []() -> platform::PictureBox& { return frmFixItem::get(); });
}

void GiveGameWindowBack() {
  // Both windows must be hidden: closing the shop while help is still open leaves the game window
  // disabled.
  if (!ShopOpen() && !HelpOpen() && frmSolvane::isLoaded()) {
    platform::SetWindowEnabled(frmSolvane::get(), true);
  }
}
