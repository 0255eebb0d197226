#pragma once

// What the handlers of the bank and shop messages use of the game window's layer: the bank window, the shop
// window and the rows both bank lists show. The handlers read and check every field and store it; the windows
// show it and send what the player chooses. The game window's layer registers the service; until then the
// handlers store what they read and show nothing.

#include <cstdint>

#include <QString>
#include <QStringList>

class BankWindowsService {
 public:
  virtual ~BankWindowsService() = default;

  // Whether the bank window is shown.
  virtual bool bankShown() = 0;
  // Titles the bank window with the map's name, fills both lists with their first rows selected and shows it
  // modally, returning once it is closed. While it is already shown it is refilled and the call returns.
  virtual void openBank(const QString& mapName) = 0;
  // Rebuilds both lists of the shown bank window.
  virtual void fillBankLists() = 0;
  // The bank window's message line; a window not yet loaded is loaded hidden and shows it at its opening.
  virtual void setBankMessage(const QString& text) = 0;

  // Shows the shop with the offers of TradePages, page 1 and its first offer chosen, the repair button only
  // when `repairs`; the game window takes no input until the shop is closed.
  virtual void openShop(bool repairs) = 0;
};

void SetBankWindowsService(BankWindowsService* service);
// The registered service; before one is registered, one that shows nothing and whose bank is never shown.
BankWindowsService& BankWindows();

// The row of one inventory or bank slot: "n> Vacio", "n> name (amount)" for currency, "n> name (Equip)" for a
// worn inventory slot, "n> name" otherwise. An item number that the item table does not hold reads "n> ?".
QString BankSlotRow(int slot, std::int32_t item, std::int32_t amount, bool worn);
// The 24 inventory rows and the 50 bank rows of the own player.
QStringList InventoryRows();
QStringList BankRows();
