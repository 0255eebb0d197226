#include "mapeditor/frmmapwarp.h"

#include "core/tables.h"
#include "mapeditor/attributeparams.h"
#include "platform/controlname.h"
#include "platform/numbers.h"

namespace {

// The map box's number as it is stored: the leading number, rounded.
double MapNumber(const QString& text) { return platform::RoundHalfEven(platform::LeadingNumber(text)); }

}  // namespace

frmMapWarp::frmMapWarp() : LoadedForm(QStringLiteral("Ir al Mapa:"), 250, 176) {
  QWidget* page = SingleTab(*this, QStringLiteral("Configurar"));
  DialogLabel(QStringLiteral("Mapa :"), page, 10, 14, 40);
  NEW_CONTROL(txtMap, page)->setGeometry(56, 10, 90, 22);
  txtMap->setText(QStringLiteral("1"));
  DialogLabel(QStringLiteral("X"), page, 10, 46, 14);
  SET_CONTROL(scrlX, HorizontalBar(page, 28, 46, 150));
  SetBarRange(*scrlX, 0, 0);
  SET_CONTROL(lblX, DialogLabel(QStringLiteral("0"), page, 186, 46, 40));
  DialogLabel(QStringLiteral("Y"), page, 10, 72, 14);
  SET_CONTROL(scrlY, HorizontalBar(page, 28, 72, 150));
  SetBarRange(*scrlY, 0, 0);
  SET_CONTROL(lblY, DialogLabel(QStringLiteral("0"), page, 186, 72, 40));
  SET_CONTROL(cmdOk, DialogButton(QStringLiteral("Ok"), page, 10, 104));
  SET_CONTROL(cmdCancel, DialogButton(QStringLiteral("Cancelar"), page, 146, 104));

  connect(txtMap, &QLineEdit::textChanged, this, &frmMapWarp::txtMap_Change);
  connect(scrlX, &platform::ScrollBar::change, this, [this] { lblX->setCaption(QString::number(scrlX->value())); });
  connect(scrlY, &platform::ScrollBar::change, this, [this] { lblY->setCaption(QString::number(scrlY->value())); });
  connect(cmdOk, &QPushButton::clicked, this, &frmMapWarp::cmdOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, [] { Unload(); });
}

void frmMapWarp::takeParameters() {
  SetBarRange(*scrlX, 0, MaxMapX);
  SetBarRange(*scrlY, 0, MaxMapY);
  ShowParameter(*scrlX, EditorWarpX);
  ShowParameter(*scrlY, EditorWarpY);
  txtMap->setText(QString::number(EditorWarpMap));
}

void frmMapWarp::txtMap_Change() {
  // The rounded number is what "Ok" stores, so that is the one checked: "0.4" would store map 0, which no map is.
  const double map = MapNumber(txtMap->text());
  if (map <= 0 || map > MaxMaps) {
    txtMap->setText(QStringLiteral("1"));
  }
}

void frmMapWarp::cmdOk_Click() {
  // The box always holds a map of 1..MaxMaps, so the number fits.
  EditorWarpMap = platform::ToInt32(MapNumber(txtMap->text())).value_or(1);
  EditorWarpX = scrlX->value();
  EditorWarpY = scrlY->value();
  Unload();
}
