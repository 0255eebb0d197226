/*
 * Builds the key tile's dialog, in which a bar picks the key item and a check box says whether the
 * key is used up. takeParameters widens the bar to MaxItems and shows the stored EditorKeyItem and
 * EditorKeyTake. "Ok" writes both values back and unloads the dialog. "Cancelar" only unloads.
 */
#include "mapeditor/frmmapkey.h"

#include "core/tables.h"
#include "mapeditor/attributeparams.h"
#include "platform/controlname.h"

frmMapKey::frmMapKey() : LoadedForm(QStringLiteral("Tile Lllave"), 300, 172) {
  QWidget* page = SingleTab(*this, QStringLiteral("Info"));
  DialogLabel(QStringLiteral("Item"), page, 10, 12, 40);
  SET_CONTROL(lblName, DialogLabel(QString(), page, 58, 12, 200));
  DialogLabel(QStringLiteral("Item"), page, 10, 40, 40);
  SET_CONTROL(scrlItem, HorizontalBar(page, 58, 40, 164));
  // A placeholder range of 1..1, widened to MaxItems by takeParameters.
  SetBarRange(*scrlItem, 1, 1);
  SET_CONTROL(lblItem, DialogLabel(QStringLiteral("1"), page, 230, 40, 50));
  NEW_CONTROL(chkTake, QStringLiteral("Desaparecer llave una vez usada"), page)->setGeometry(10, 66, 260, 20);
  SET_CONTROL(cmdOk, DialogButton(QStringLiteral("Ok"), page, 10, 98));
  SET_CONTROL(cmdCancel, DialogButton(QStringLiteral("Cancelar"), page, 196, 98));

  connect(scrlItem, &platform::ScrollBar::change, this, [this] {
    lblItem->setCaption(QString::number(scrlItem->value()));
    lblName->setCaption(Items(scrlItem->value()).Name.trimmed());
  });
  connect(cmdOk, &QPushButton::clicked, this, &frmMapKey::cmdOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, [] { Unload(); });
}

void frmMapKey::takeParameters() {
  SetBarRange(*scrlItem, 1, MaxItems);
  ShowParameter(*scrlItem, EditorKeyItem);
  // The name is read back from the bar after ShowParameter, so it names whatever item the bar now
  // shows.
  lblName->setCaption(Items(scrlItem->value()).Name.trimmed());
  // Any stored value other than 1 shows the box unchecked.
  chkTake->setValue(EditorKeyTake == 1 ? 1 : 0);
}

void frmMapKey::cmdOk_Click() {
  EditorKeyItem = scrlItem->value();
  EditorKeyTake = chkTake->value();
  Unload();
}
