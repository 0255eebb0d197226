/*
 * Builds the key-open dialog: X and Y bars whose labels echo their values, and a message box of at
 * most 100 characters. takeParameters widens the bars to the map bounds MaxMapX and MaxMapY and
 * loads the stored coordinates and message. cmdOk_Click writes all three back to EditorKeyOpenX,
 * EditorKeyOpenY and EditorKeyOpenMsg and unloads. Cancel unloads without writing anything.
 */
#include "mapeditor/frmkeyopen.h"

#include "core/tables.h"
#include "mapeditor/attributeparams.h"
#include "platform/controlname.h"

frmKeyOpen::frmKeyOpen() : LoadedForm(QStringLiteral("Abrir con Llave"), 300, 200) {
  QWidget* page = SingleTab(*this, QStringLiteral("Configurar"));
  DialogLabel(QStringLiteral("X"), page, 10, 12, 14);
  SET_CONTROL(scrlX, HorizontalBar(page, 28, 12, 200));
  // The range stays 0..0 until takeParameters sets the map bounds.
  SetBarRange(*scrlX, 0, 0);
  SET_CONTROL(lblX, DialogLabel(QStringLiteral("0"), page, 236, 12, 40));
  DialogLabel(QStringLiteral("Y"), page, 10, 38, 14);
  SET_CONTROL(scrlY, HorizontalBar(page, 28, 38, 200));
  SetBarRange(*scrlY, 0, 0);
  SET_CONTROL(lblY, DialogLabel(QStringLiteral("0"), page, 236, 38, 40));
  DialogLabel(QStringLiteral("Mensaje (Dejar en blanco por default)"), page, 10, 64, 260);
  NEW_CONTROL(txtMsg, page)->setGeometry(10, 84, 266, 22);
  txtMsg->setMaxLength(100);
  SET_CONTROL(cmdOk, DialogButton(QStringLiteral("Ok"), page, 10, 122));
  SET_CONTROL(cmdCancel, DialogButton(QStringLiteral("Cancelar"), page, 201, 122));

  connect(scrlX, &platform::ScrollBar::change, this, [this] { lblX->setCaption(QString::number(scrlX->value())); });
  connect(scrlY, &platform::ScrollBar::change, this, [this] { lblY->setCaption(QString::number(scrlY->value())); });
  connect(cmdOk, &QPushButton::clicked, this, &frmKeyOpen::cmdOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, [] { Unload(); });
}

void frmKeyOpen::takeParameters() {
  SetBarRange(*scrlX, 0, MaxMapX);
  SetBarRange(*scrlY, 0, MaxMapY);
  ShowParameter(*scrlX, EditorKeyOpenX);
  ShowParameter(*scrlY, EditorKeyOpenY);
  // An empty message is kept as it is; the caption above asks for a blank to get the default.
  txtMsg->setText(EditorKeyOpenMsg);
}

void frmKeyOpen::cmdOk_Click() {
  EditorKeyOpenX = scrlX->value();
  EditorKeyOpenY = scrlY->value();
  EditorKeyOpenMsg = txtMsg->text();
  Unload();
}
