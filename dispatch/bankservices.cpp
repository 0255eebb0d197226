/*
 * Builds the rows shown by the bank window's two lists, one per slot of the own player's inventory
 * or bank, and holds the bank window service the handlers call. Until SetBankWindowsService stores
 * a service, BankWindows returns a default that does nothing and reports the bank as never shown.
 * Each row goes through BankSlotRow, and only inventory rows can be marked worn.
 */
#include "dispatch/bankservices.h"

#include "core/player.h"
#include "core/records.h"
#include "core/tables.h"
#include "platform/services.h"

#include <utility>

namespace {

// Stored as given by SetBankWindowsService and never deleted here; null until then.
BankWindowsService* bankWindows = nullptr;

class NoBankWindows final : public BankWindowsService {
 public:
  bool bankShown() override { return false; }
  void openBank(const QString&) override {}
  void fillBankLists() override {}
  void setBankMessage(const QString&) override {}
  void openShop(bool) override {}
};

// The item type whose rows show the slot's amount.
constexpr int kCurrency = 12;

// True when the slot equals any of the local player's seven equipment slots.
bool IsWornSlot(int slot) {
  const std::int64_t me = LocalPlayerIndex;
  for (std::int32_t worn : {GetPlayerArmorSlot(me), GetPlayerWeaponSlot(me), GetPlayerHelmetSlot(me),
                            GetPlayerShieldSlot(me), GetPlayerBootsSlot(me), GetPlayerAmuletSlot(me),
                            GetPlayerFairySlot(me)}) {
    if (worn == slot) {
      return true;
    }
  }
  return false;
}

}  // namespace

void SetBankWindowsService(BankWindowsService* service) { bankWindows = service; }
BankWindowsService& BankWindows() { return platform::ServiceOrDefault<NoBankWindows>(bankWindows); }

QString BankSlotRow(int slot, std::int32_t item, std::int32_t amount, bool worn) {
  const QString number = QString::number(slot);
  if (item < 1) {
    return number + QStringLiteral("> Vacio");
  }
  if (!Items.contains(item)) {
    return number + QStringLiteral("> ?");
  }
  const Item& record = std::as_const(Items)(item);
  const QString name = record.Name.trimmed();
  // Currency is tested before the worn mark, so a worn currency item still shows its amount: slot
  // 2 holding Gold with amount 150 reads "2> Gold (150)".
  if (record.Type == kCurrency) {
    return number + QStringLiteral("> ") + name + QStringLiteral(" (") + QString::number(amount) + u')';
  }
  if (worn) {
    return number + QStringLiteral("> ") + name + QStringLiteral(" (Equip)");
  }
  return number + QStringLiteral("> ") + name;
}

QStringList InventoryRows() {
  QStringList rows;
  for (int s = 1; s <= kInventorySlots; ++s) {
    rows.append(BankSlotRow(s, GetPlayerInvItemNum(LocalPlayerIndex, s), GetPlayerInvItemValue(LocalPlayerIndex, s),
                            IsWornSlot(s)));
  }
  return rows;
}

QStringList BankRows() {
  QStringList rows;
  // Bank slots are never marked worn.
  for (int s = 1; s <= kBankSlots; ++s) {
    rows.append(BankSlotRow(s, GetPlayerBankItemNum(LocalPlayerIndex, s),
                            GetPlayerBankItemValue(LocalPlayerIndex, s), false));
  }
  return rows;
}
