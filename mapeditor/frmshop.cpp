/*
 * Builds the shop tile's dialog: a bar over shop numbers whose label shows the number and that
 * shop's name from the Shops table. takeParameters widens the bar to 1..MaxShops, shows
 * EditorShopNum and refreshes the label. Ok writes the bar back to EditorShopNum, and Cancel
 * writes nothing.
 */
#include "mapeditor/frmshop.h"

#include "core/tables.h"
#include "mapeditor/attributeparams.h"
#include "platform/controlname.h"

frmShop::frmShop() : LoadedForm(QStringLiteral("Tienda"), 300, 146) {
  QWidget* page = SingleTab(*this, QStringLiteral("Editar"));
  DialogLabel(QStringLiteral("Tienda Numero:"), page, 10, 12, 90);
  SET_CONTROL(lblNum, DialogLabel(QStringLiteral("1"), page, 104, 12, 170));
  SET_CONTROL(scrlNum, HorizontalBar(page, 10, 38, 266));
  // The range is 1..1 here and becomes 1..MaxShops only in takeParameters, which reads MaxShops
  // again at each opening.
  SetBarRange(*scrlNum, 1, 1);
  SET_CONTROL(cmdOk, DialogButton(QStringLiteral("Ok"), page, 10, 70));
  SET_CONTROL(cmdCancel, DialogButton(QStringLiteral("Cancelar"), page, 201, 70));

  connect(scrlNum, &platform::ScrollBar::change, this, &frmShop::showShop);
  connect(cmdOk, &QPushButton::clicked, this, [this] {
    EditorShopNum = scrlNum->value();
    Unload();
  });
  connect(cmdCancel, &QPushButton::clicked, this, [] { Unload(); });
}

void frmShop::takeParameters() {
  SetBarRange(*scrlNum, 1, MaxShops);
  ShowParameter(*scrlNum, EditorShopNum);
  // The label is refreshed here as well as on change, so it matches the shown shop when the dialog
  // opens.
  showShop();
}

void frmShop::showShop() { lblNum->setCaption(NumberAndName(scrlNum->value(), Shops(scrlNum->value()).Name.raw())); }
