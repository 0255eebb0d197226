#include "mapeditor/frmclasschange.h"

#include "core/tables.h"
#include "mapeditor/attributeparams.h"

namespace {

QString ClassText(std::int16_t n) {
  return n == -1 ? QStringLiteral("-1 - None") : NumberAndName(n, Classes(n).Name.raw());
}

}  // namespace

frmClassChange::frmClassChange() : LoadedForm(QStringLiteral("Cambiar atributos de Razas"), 320, 190) {
  QWidget* page = SingleTab(*this, QStringLiteral("Configurar"));
  DialogLabel(QStringLiteral("Raza requerida:"), page, 10, 10, 96);
  lblReqClass = DialogLabel(QStringLiteral("0"), page, 110, 10, 176);
  lblReqClass->setObjectName(QStringLiteral("lblReqClass"));
  scrlReqClass = HorizontalBar(page, 10, 32, 276);
  scrlReqClass->setObjectName(QStringLiteral("scrlReqClass"));
  SetBarRange(*scrlReqClass, -1, -1);
  DialogLabel(QStringLiteral("Raza:"), page, 10, 62, 96);
  lblClass = DialogLabel(QStringLiteral("0"), page, 110, 62, 176);
  lblClass->setObjectName(QStringLiteral("lblClass"));
  scrlClass = HorizontalBar(page, 10, 84, 276);
  scrlClass->setObjectName(QStringLiteral("scrlClass"));
  SetBarRange(*scrlClass, 0, 0);
  cmdOk = DialogButton(QStringLiteral("Ok"), page, 10, 114);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdCancel = DialogButton(QStringLiteral("Cancelar"), page, 211, 114);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

  connect(scrlReqClass, &platform::ScrollBar::change, this, &frmClassChange::showRequiredClass);
  connect(scrlClass, &platform::ScrollBar::change, this, &frmClassChange::showClass);
  connect(cmdOk, &QPushButton::clicked, this, [this] {
    EditorNewClass = scrlClass->value();
    EditorRequiredClass = scrlReqClass->value();
    Unload();
  });
  connect(cmdCancel, &QPushButton::clicked, this, [] { Unload(); });
}

void frmClassChange::takeParameters() {
  SetBarRange(*scrlReqClass, -1, MaxClasses);
  SetBarRange(*scrlClass, 0, MaxClasses);
  ShowParameter(*scrlReqClass, EditorRequiredClass);
  ShowParameter(*scrlClass, EditorNewClass);
  showRequiredClass();
  showClass();
}

void frmClassChange::showRequiredClass() { lblReqClass->setCaption(ClassText(scrlReqClass->value())); }

void frmClassChange::showClass() { lblClass->setCaption(ClassText(scrlClass->value())); }
