// Handlers of the server's messages: the bank, the shop and the server's dialogs (a new appearance, a movie and
// a yes/no question).
#include "dispatch/handlers.h"

#include "core/fieldreader.h"
#include "core/messages.h"
#include "core/player.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/tables.h"
#include "dispatch/bankservices.h"
#include "frontend/frmflash.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QFileInfo>

#include <array>
#include <utility>

namespace {

// A bank slot may name no item (0 or less) but never one beyond the item table.
bool ItemFits(std::int32_t item) { return item <= MaxItems; }

}  // namespace

bool HandlePlayerBank(FieldReader& fields) {
  fields.requireCount(3 * kBankSlots);
  std::array<ItemSlot, kBankSlots> received{};
  for (ItemSlot& slot : received) {
    slot.Num = fields.number();
    slot.Value = fields.number();
    slot.Dur = fields.number();
    fields.require(ItemFits(slot.Num));
  }
  if (!fields.require(Players.contains(LocalPlayerIndex))) {
    return false;
  }
  for (int s = 1; s <= kBankSlots; ++s) {
    const ItemSlot& slot = received[static_cast<std::size_t>(s - 1)];
    SetPlayerBankItemNum(LocalPlayerIndex, s, slot.Num);
    SetPlayerBankItemValue(LocalPlayerIndex, s, slot.Value);
    SetPlayerBankItemDur(LocalPlayerIndex, s, slot.Dur);
  }
  if (BankWindows().bankShown()) {
    BankWindows().fillBankLists();
  }
  return true;
}

bool HandlePlayerBankUpdate(FieldReader& fields) {
  fields.requireCount(4);
  const std::int32_t s = fields.number();
  const std::int32_t item = fields.number();
  const std::int32_t amount = fields.number();
  const std::int32_t durability = fields.number();
  if (!fields.require(s >= 1 && s <= kBankSlots && ItemFits(item) && Players.contains(LocalPlayerIndex))) {
    return false;
  }
  SetPlayerBankItemNum(LocalPlayerIndex, s, item);
  SetPlayerBankItemValue(LocalPlayerIndex, s, amount);
  SetPlayerBankItemDur(LocalPlayerIndex, s, durability);
  return true;
}

bool HandleOpenBank(FieldReader& /*fields*/) {
  BankWindows().openBank(std::as_const(MapRecords)(GetPlayerMap(LocalPlayerIndex)).Name.trimmed());
  return true;
}

bool HandleBankMsg(FieldReader& fields) {
  fields.requireCount(1);
  const QString text = fields.trimmedText();
  if (!fields.ok()) {
    return false;
  }
  BankWindows().setBankMessage(text);
  return true;
}

bool HandleTrade(FieldReader& fields) {
  fields.requireCount(2 + 4 * kShopPages * kShopOffersPerPage);
  fields.number();  // not used by the client, but a number all the same
  const bool repairs = fields.number() == 1;
  Table<TradePage> pages(1, kShopPages);
  for (int p = 1; p <= kShopPages; ++p) {
    for (int k = 1; k <= kShopOffersPerPage; ++k) {
      TradeOffer& offer = pages(p).Offers(k);
      offer.GiveItem = fields.number();
      offer.GiveValue = fields.number();
      offer.GetItem = fields.number();
      offer.GetValue = fields.number();
    }
  }
  if (!fields.ok()) {
    return false;
  }
  for (int p = 1; p <= kShopPages; ++p) {
    pages(p).Selected = p == 1 ? 1 : 0;
    // The other pages keep the offer they showed last; a tab click starts them at 1 again.
    pages(p).SelectedOffer = p == 1 ? 1 : std::as_const(TradePages)(p).SelectedOffer;
  }
  TradePages = std::move(pages);
  BankWindows().openShop(repairs);
  return true;
}

bool HandleSpriteChange(FieldReader& fields) {
  fields.requireCount(1);
  const std::int32_t ask = fields.number();
  if (!fields.ok()) {
    return false;
  }
  if (ask == 1 && platform::MsgBox(QStringLiteral("Quieres cambiar de apariencia?"), platform::vbYesNo,
                                   QStringLiteral("Apariencias")) != platform::vbYes) {
    return true;
  }
  SendBuySprite();
  return true;
}

bool HandleFlashEvent(FieldReader& fields) {
  fields.requireCount(1);
  const QString movie = fields.trimmedText();
  if (!fields.ok()) {
    return false;
  }
  QString source;
  if (movie.left(7).toLower() == QStringLiteral("http://")) {
    source = movie;
  } else {
    // A path from the server: plain parts that stay inside Flashs (its subfolders too, as the game's files lay
    // them out), or no movie at all.
    const std::optional<QString> file = platform::ResolvePathInFolder(QStringLiteral("Flashs"), movie);
    if (!file || !QFileInfo(*file).isFile()) {
      return true;
    }
    source = *file;
  }
  // Nothing is heard while the movie plays; the movie window gives both settings back from the option boxes.
  SetConfigSwitch(QStringLiteral("Music"), false);
  SetConfigSwitch(QStringLiteral("Sound"), false);
  StopBackgroundMusic();
  StopSoundEffect();
  PlayMovieInWindow(source);
  return true;
}

bool HandlePrompt(FieldReader& fields) {
  fields.requireCount(2);
  const QString question = fields.trimmedText();
  const std::int32_t value = fields.number();
  if (!fields.ok()) {
    return false;
  }
  SendPromptReply(platform::MsgBox(question, platform::vbYesNo), value);
  return true;
}
