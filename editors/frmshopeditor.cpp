/*
 * Edits one shop record, Shops(EditRecordNum), in place. The name, greetings and repair flag are
 * stored on Ok, while a trade slot is written into the record as soon as Actualizar is pressed.
 * Each of the six tabs lists one page of trade slots. Actualizar takes the selected tab and slot,
 * checks that the received item's type belongs on that page, reads both amounts, writes the slot
 * and redraws every page. Ok sends the record and clears EditingShops; Cancel only clears the flag
 * and unloads, so slot changes stay in the record.
 */
#include "editors/frmshopeditor.h"

#include "core/helpers.h"
#include "core/messages.h"
#include "core/tables.h"
#include "editors/editorlayout.h"
#include "platform/controlname.h"
#include "platform/dialogs.h"

#include <optional>

#include <QStringList>

namespace {

constexpr std::array<const char*, frmShopEditor::kPages> kPageCaptions = {"Armas",  "Escudos", "Armad.",
                                                                        "Cascos", "Magias",  "Otros"};
// The item type that each of the first five pages takes; the last page takes every other type.
constexpr std::array<int, frmShopEditor::kPages - 1> kPageTypes = {ITEM_TYPE_WEAPON, ITEM_TYPE_SHIELD, ITEM_TYPE_ARMOR,
                                                                   ITEM_TYPE_HELMET, ITEM_TYPE_SPELL};

// Pages 0 to 4 take exactly their own type. Page 5 takes any type that none of those five pages
// takes, so a weapon is refused there.
bool PageTakes(int page, int type) {
  if (page < static_cast<int>(kPageTypes.size())) {
    return kPageTypes[static_cast<std::size_t>(page)] == type;
  }
  for (int taken : kPageTypes) {
    if (taken == type) {
      return false;
    }
  }
  return true;
}

// Which page a refused item belongs on; boots are sent to the "Botas" page from the first two pages.
QString WrongPageText(int page, int type) {
  // From pages 2 to 5, boots fall through to the "other" text.
  switch (type) {
    case ITEM_TYPE_WEAPON:
      return QStringLiteral("Please click the tab that says weapon to add this!");
    case ITEM_TYPE_SHIELD:
      return QStringLiteral("Please click the tab that says shield to add this!");
    case ITEM_TYPE_ARMOR:
      return QStringLiteral("Please click the tab that says armor to add this!");
    case ITEM_TYPE_HELMET:
      return QStringLiteral("Please click the tab that says helmet to add this!");
    case ITEM_TYPE_SPELL:
      return QStringLiteral("Please click the tab that says spell to add this!");
    case ITEM_TYPE_BOTAS:
      if (page <= 1) {
        return QStringLiteral("Please click the tab that says Botas to add this!");
      }
      break;
    default:
      break;
  }
  return QStringLiteral("Please click the tab that says other to add this!");
}

// An item number the table lacks has no name.
QString ItemName(std::int32_t n) { return Items.contains(n) ? std::as_const(Items)(n).Name.trimmed() : QString(); }

}  // namespace

frmShopEditor::frmShopEditor() : LoadedForm(QStringLiteral("Editor de tiendas"), 520, 620) { build(); }

void frmShopEditor::build() {
  SET_CONTROL(fraGeneral, Frame(QStringLiteral("Propiedades Generales"), this, 8, 6, 504, 104));
  Caption(QStringLiteral("Nombre :"), fraGeneral, 8, 24, 110);
  NEW_CONTROL(txtName, fraGeneral)->setGeometry(120, 22, 200, 22);
  Caption(QStringLiteral("Al entrar dice :"), fraGeneral, 8, 50, 110);
  NEW_CONTROL(txtJoinSay, fraGeneral)->setGeometry(120, 48, 376, 22);
  Caption(QStringLiteral("Al salir dice :"), fraGeneral, 8, 76, 110);
  NEW_CONTROL(txtLeaveSay, fraGeneral)->setGeometry(120, 74, 376, 22);

  NEW_CONTROL(chkFixesItems, QStringLiteral("Esta tienda arregla Items"), this)->setGeometry(16, 114, 240, 20);

  SET_CONTROL(fraTrade, Frame(QStringLiteral("Propiedades de la tienda"), this, 8, 138, 504, 122));
  Caption(QStringLiteral("Item a dar :"), fraTrade, 8, 24, 100);
  NEW_CONTROL(cmbItemGive, fraTrade)->setGeometry(110, 21, 240, 22);
  Caption(QStringLiteral("Cantidad :"), fraTrade, 360, 24, 66);
  NEW_CONTROL(txtItemGiveValue, fraTrade)->setGeometry(428, 22, 68, 22);
  Caption(QStringLiteral("Item a cambio :"), fraTrade, 8, 54, 100);
  NEW_CONTROL(cmbItemGet, fraTrade)->setGeometry(110, 51, 240, 22);
  Caption(QStringLiteral("Cantidad :"), fraTrade, 360, 54, 66);
  NEW_CONTROL(txtItemGetValue, fraTrade)->setGeometry(428, 52, 68, 22);
  // Both amounts start at 1, so a fresh trade is one for one.
  for (platform::EditBox* amount : {txtItemGiveValue, txtItemGetValue}) {
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->setText(QStringLiteral("1"));
  }
  NEW_CONTROL(cmdPrecioDefecto, QStringLiteral("Precio del item por defecto"), fraTrade)->setGeometry(110, 84, 200, 26);
  NEW_CONTROL(cmdUpdate, QStringLiteral("Actualizar"), fraTrade)->setGeometry(320, 84, 176, 26);

  NEW_CONTROL(tabPages, this)->setGeometry(8, 268, 504, 308);
  // Each list is made without a parent, and addTab reparents it into the tab widget. The object
  // name carries the page index, e.g. lstTradeItem(0).
  for (std::size_t page = 0; page < lstTradeItem.size(); ++page) {
    auto* list = new platform::ListBox;
    lstTradeItem[page] = list;
    list->setObjectName(QStringLiteral("lstTradeItem(%1)").arg(page));
    tabPages->addTab(list, QString::fromUtf8(kPageCaptions[page]));
  }

  NEW_CONTROL(cmdOk, QStringLiteral("Ok"), this)->setGeometry(304, 586, 100, 26);
  NEW_CONTROL(cmdCancel, QStringLiteral("Cancelar"), this)->setGeometry(412, 586, 100, 26);
  for (QPushButton* button : {cmdPrecioDefecto, cmdUpdate, cmdOk, cmdCancel}) {
    button->setAutoDefault(false);
  }

  fixesItems_ = new CheckBinding(chkFixesItems, CheckBinding::OtherValues::ShowTicked);
  connect(cmdUpdate, &QPushButton::clicked, this, &frmShopEditor::cmdUpdateClick);
  connect(cmdPrecioDefecto, &QPushButton::clicked, this, &frmShopEditor::cmdPrecioDefectoClick);
  connect(cmdOk, &QPushButton::clicked, this, &frmShopEditor::SaveShopFromEditor);
  connect(cmdCancel, &QPushButton::clicked, this, &frmShopEditor::CloseShopEditor);

  // The load step.
  CurrencyItem = FindCurrencyItem();
}

void frmShopEditor::fill() {
  // EditRecordNum must name a shop in the table before fill runs; nothing here checks it.
  const Shop& shop = std::as_const(Shops)(EditRecordNum);
  txtName->setText(shop.Name.trimmed());
  txtJoinSay->setText(shop.JoinSay.trimmed());
  txtLeaveSay->setText(shop.LeaveSay.trimmed());
  fixesItems_->show(shop.FixesItems);
  // A game may have thousands of items: each list gets its lines at once.
  QStringList items{QStringLiteral("None")};
  for (std::int64_t n = 1; n <= MaxItems && Items.contains(n); ++n) {
    items << QStringLiteral("%1: %2").arg(n).arg(std::as_const(Items)(n).Name.trimmed());
  }
  for (platform::ComboBox* list : {cmbItemGive, cmbItemGet}) {
    list->clear();
    list->addItems(items);
    // Both choices go back to None on each fill.
    list->setListIndex(0);
  }
  FillShopTradeLists();
}

void frmShopEditor::FillShopTradeLists() {
  const Shop& shop = std::as_const(Shops)(EditRecordNum);
  // Page p shows Trades(p + 1, slot) for slots 1 to kShopOffersPerPage, so line i of a list is
  // slot i + 1.
  for (std::size_t page = 0; page < lstTradeItem.size(); ++page) {
    QStringList lines;
    for (std::int64_t slot = 1; slot <= kShopOffersPerPage; ++slot) {
      const ShopTrade& trade = shop.Trades(static_cast<std::int64_t>(page) + 1, slot);
      // A slot whose give or get item is 0 or less counts as empty, whatever its amounts.
      if (trade.ItemGive <= 0 || trade.ItemGet <= 0) {
        lines << QStringLiteral("Empty Trade Slot");
      } else {
        // Example: slot 3 giving 2 of Potion for 50 of Gold reads "3: 2 Potion for 50 Gold".
        lines << QStringLiteral("%1: %2 %3 for %4 %5")
                     .arg(slot)
                     .arg(trade.ItemGiveValue)
                     .arg(ItemName(trade.ItemGive), QString::number(trade.ItemGetValue), ItemName(trade.ItemGet));
      }
    }
    platform::ListBox* list = lstTradeItem[page];
    list->clear();
    list->addItems(lines);
    // Selection returns to the first slot on every refill, including the one after Actualizar.
    list->setListIndex(0);
  }
}

void frmShopEditor::cmdUpdateClick() {
  // The selected line plus one is the slot; with no selection, the index fails the range check and
  // nothing is written.
  const int page = tabPages->currentIndex();
  const int slot = lstTradeItem[static_cast<std::size_t>(page)]->listIndex() + 1;
  if (slot < 1 || slot > kShopOffersPerPage) {
    return;
  }
  // The combo index is the item number. Only a real item is checked against the page, so None on
  // the received side is never refused.
  const int get = cmbItemGet->listIndex();
  if (get > 0 && Items.contains(get)) {
    const int type = std::as_const(Items)(get).Type;
    if (!PageTakes(page, type)) {
      platform::MsgBox(WrongPageText(page, type), platform::vbOKOnly);
      return;
    }
  }
  // The amounts are read in turn, and a failed read returns before the slot is touched.
  const std::optional<std::int32_t> giveValue =
      ReadNumberBox(*txtItemGiveValue, QStringLiteral("Item a dar : Cantidad :"));
  if (!giveValue) {
    return;
  }
  const std::optional<std::int32_t> getValue =
      ReadNumberBox(*txtItemGetValue, QStringLiteral("Item a cambio : Cantidad :"));
  if (!getValue) {
    return;
  }
  // Written straight into the table, so the change stays even if the editor is cancelled; Ok sends
  // it with the rest.
  ShopTrade& trade = Shops(EditRecordNum).Trades(page + 1, slot);
  // The give item is not checked against the page; None stores 0, which the lists show as an empty
  // slot.
  trade.ItemGive = cmbItemGive->listIndex();
  trade.ItemGiveValue = *giveValue;
  trade.ItemGet = get;
  trade.ItemGetValue = *getValue;
  FillShopTradeLists();
}

// Sets the give amount to the ShopPrice of the item chosen under "Item a cambio", and the give
// item to CurrencyItem.
void frmShopEditor::cmdPrecioDefectoClick() {
  const int get = cmbItemGet->listIndex();
  if (get > 0 && Items.contains(get)) {
    txtItemGiveValue->setText(QString::number(std::as_const(Items)(get).ShopPrice));
  }
  // CurrencyItem is used as a combo index, which works because index n is item n. A value outside
  // the list leaves the choice unchanged.
  if (CurrencyItem >= 0 && CurrencyItem < cmbItemGive->listCount()) {
    cmbItemGive->setListIndex(CurrencyItem);
  }
}

void frmShopEditor::SaveShopFromEditor() {
  Shop& shop = Shops(EditRecordNum);
  shop.Name = txtName->text();
  shop.JoinSay = txtJoinSay->text();
  shop.LeaveSay = txtLeaveSay->text();
  shop.FixesItems = static_cast<Byte>(fixesItems_->value());
  // The fields are stored before sending, so SendSaveShop, given only the number, sends the record
  // as now edited.
  SendSaveShop(EditRecordNum);
  EditingShops = false;
  Unload();
}

void frmShopEditor::CloseShopEditor() {
  EditingShops = false;
  Unload();
}

void OpenShopEditor() {
  // fill is handed to RunEditor as the step run on the form.
  RunEditor<frmShopEditor>([](frmShopEditor& form) { form.fill(); });
}
