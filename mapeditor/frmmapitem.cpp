/*
 * Builds the item tile's dialog, in which one bar picks an item number and another its amount,
 * with labels that follow each bar's change signal. takeParameters must run at each opening: it
 * widens the item bar to MaxItems and shows the stored amount. "Ok" copies both bar values into
 * EditorItemNum and EditorItemValue and unloads the dialog. "Cancelar" only unloads, so the stored
 * values stay as they were.
 */
#include "mapeditor/frmmapitem.h"

#include "core/tables.h"
#include "mapeditor/attributeparams.h"
#include "platform/controlname.h"

frmMapItem::frmMapItem() : LoadedForm(QStringLiteral("Elije el item a agregar en el mapa"), 300, 178) {
  QWidget* page = SingleTab(*this, QStringLiteral("Configurar"));
  DialogLabel(QStringLiteral("Item :"), page, 10, 12, 44);
  SET_CONTROL(lblName, DialogLabel(QString(), page, 58, 12, 200));
  DialogLabel(QStringLiteral("Item :"), page, 10, 42, 60);
  SET_CONTROL(scrlItem, HorizontalBar(page, 72, 42, 150));
  // The bar spans only item 1 here; takeParameters widens it to 1..MaxItems at each opening.
  SetBarRange(*scrlItem, 1, 1);
  SET_CONTROL(lblItem, DialogLabel(QStringLiteral("1"), page, 230, 42, 50));
  DialogLabel(QStringLiteral("Cantidad:"), page, 10, 70, 60);
  SET_CONTROL(scrlValue, HorizontalBar(page, 72, 70, 150));
  // The amount can range from 0 to 32759. Setting it to 1 makes the bar agree with the "1" already
  // in its label.
  SetBarRange(*scrlValue, 0, 32759);
  scrlValue->setValue(1);
  SET_CONTROL(lblValue, DialogLabel(QStringLiteral("1"), page, 230, 70, 50));
  SET_CONTROL(cmdOk, DialogButton(QStringLiteral("Ok"), page, 10, 104));
  SET_CONTROL(cmdCancel, DialogButton(QStringLiteral("Cancelar"), page, 196, 104));

  connect(scrlItem, &platform::ScrollBar::change, this, [this] {
    lblItem->setCaption(QString::number(scrlItem->value()));
    lblName->setCaption(Items(scrlItem->value()).Name.trimmed());
  });
  connect(scrlValue, &platform::ScrollBar::change, this,
          [this] { lblValue->setCaption(QString::number(scrlValue->value())); });
  connect(cmdOk, &QPushButton::clicked, this, &frmMapItem::cmdOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, [] { Unload(); });
}

void frmMapItem::takeParameters() {
  // The item bar starts at item 1 at every opening; only the amount shows what is stored.
  SetBarRange(*scrlItem, 1, MaxItems);
  // The name label is set for item 1 directly, not left to the bar's change handler.
  lblName->setCaption(Items(1).Name.trimmed());
  SetBarRange(*scrlValue, 0, 32759);
  ShowParameter(*scrlValue, EditorItemValue);
}

void frmMapItem::cmdOk_Click() {
  // Both values come straight from the bars, so they always lie within the ranges that
  // takeParameters set.
  EditorItemNum = scrlItem->value();
  EditorItemValue = scrlValue->value();
  Unload();
}
