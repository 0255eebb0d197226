/*
 * Builds the class-change dialog with two bar-and-label pairs: the required class, whose range
 * starts at -1, and the class given, whose range starts at 0. Each bar's change signal recaptions
 * its label through ClassText. Ok writes both bar values to EditorNewClass and EditorRequiredClass
 * and unloads, while Cancel unloads and leaves them as they were. takeParameters sets both ranges
 * up to MaxClasses, shows the stored values and captions both labels.
 */
#include "mapeditor/frmclasschange.h"

#include "core/tables.h"
#include "mapeditor/attributeparams.h"
#include "platform/controlname.h"

namespace {

// -1 gets a fixed caption and is never looked up in Classes. Any other value shows as its number
// and class name.
QString ClassText(std::int16_t n) {
  return n == -1 ? QStringLiteral("-1 - None") : NumberAndName(n, Classes(n).Name.raw());
}

}  // namespace

frmClassChange::frmClassChange() : LoadedForm(QStringLiteral("Cambiar atributos de Razas"), 320, 190) {
  QWidget* page = SingleTab(*this, QStringLiteral("Configurar"));
  DialogLabel(QStringLiteral("Raza requerida:"), page, 10, 10, 96);
  SET_CONTROL(lblReqClass, DialogLabel(QStringLiteral("0"), page, 110, 10, 176));
  SET_CONTROL(scrlReqClass, HorizontalBar(page, 10, 32, 276));
  SetBarRange(*scrlReqClass, -1, -1);
  DialogLabel(QStringLiteral("Raza:"), page, 10, 62, 96);
  SET_CONTROL(lblClass, DialogLabel(QStringLiteral("0"), page, 110, 62, 176));
  SET_CONTROL(scrlClass, HorizontalBar(page, 10, 84, 276));
  SetBarRange(*scrlClass, 0, 0);
  SET_CONTROL(cmdOk, DialogButton(QStringLiteral("Ok"), page, 10, 114));
  SET_CONTROL(cmdCancel, DialogButton(QStringLiteral("Cancelar"), page, 211, 114));

  connect(scrlReqClass, &platform::ScrollBar::change, this, &frmClassChange::showRequiredClass);
  connect(scrlClass, &platform::ScrollBar::change, this, &frmClassChange::showClass);
  connect(cmdOk, &QPushButton::clicked, this, [this] {
    // The bars are read only here, so Cancel leaves the stored classes unchanged.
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
