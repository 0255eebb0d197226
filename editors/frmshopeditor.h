#pragma once

#include "editors/editorwindow.h"
#include "editors/fieldbindings.h"
#include "platform/editbox.h"
#include "platform/listbox.h"
#include "platform/loadedform.h"
#include "platform/optionbutton.h"

#include <array>
#include <cstdint>

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

// The shop editor: one shop's name, sayings, repair flag and its trades on six pages of 66 slots. "Actualizar"
// writes a trade into the shop's record at once, so Ok sends the trades as they stand and Cancel keeps them.
class frmShopEditor : public platform::LoadedForm<frmShopEditor, EditorWindow> {
  Q_OBJECT
  friend class platform::LoadedForm<frmShopEditor, EditorWindow>;

 public:
  static constexpr int kPages = 6;

  // "Propiedades Generales"
  QGroupBox* fraGeneral;
  platform::EditBox* txtName;
  platform::EditBox* txtJoinSay;
  platform::EditBox* txtLeaveSay;
  platform::CheckBox* chkFixesItems;
  // "Propiedades de la tienda"
  QGroupBox* fraTrade;
  platform::ComboBox* cmbItemGive;
  platform::EditBox* txtItemGiveValue;
  platform::ComboBox* cmbItemGet;
  platform::EditBox* txtItemGetValue;
  QPushButton* cmdPrecioDefecto;
  QPushButton* cmdUpdate;
  // The pages "Armas" to "Otros", each with its list of slots.
  QTabWidget* tabPages;
  std::array<platform::ListBox*, kPages> lstTradeItem{};
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  // The number of the first currency item when the window loaded, 0 without one.
  std::int32_t CurrencyItem = 0;

  // Fills the window from Shops(EditRecordNum).
  void fill();
  // Rebuilds the six page lists from the record, each with its first slot selected.
  void FillShopTradeLists();
  // "Actualizar": the trade inputs into the selected slot of the open page, when the page takes the item.
  void cmdUpdateClick();
  // "Precio del item por defecto": the item's shop price, paid in the currency item.
  void cmdPrecioDefectoClick();
  // Ok: stores, sends, clears the flag and unloads.
  void SaveShopFromEditor();
  // Cancel: clears the flag and unloads; stored trades stay in the record.
  void CloseShopEditor();

 private:
  frmShopEditor();
  void build();

  CheckBinding* fixesItems_;
};

// The shop kind's open routine.
void OpenShopEditor();
