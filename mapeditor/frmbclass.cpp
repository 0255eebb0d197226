#include "mapeditor/frmbclass.h"

#include "core/tables.h"
#include "mapeditor/attributeparams.h"

frmBClass::frmBClass() : LoadedForm(QStringLiteral("Bloquear Razas"), 340, 180) {
  QWidget* page = SingleTab(*this, QStringLiteral("Configurar"));
  std::array<platform::Label*, 3> labels{};
  std::array<platform::ScrollBar*, 3> bars{};
  for (std::size_t row = 0; row < 3; ++row) {
    const int y = 12 + static_cast<int>(row) * 28;
    DialogLabel(QStringLiteral("Permitir Raza %1:").arg(row + 1), page, 10, y, 96);
    labels.at(row) = DialogLabel(QStringLiteral("0"), page, 110, y, 100);
    bars.at(row) = HorizontalBar(page, 214, y, 100);
    SetBarRange(*bars.at(row), 0, 0);
  }
  lblNum1 = labels[0];
  lblNum1->setObjectName(QStringLiteral("lblNum1"));
  lblNum2 = labels[1];
  lblNum2->setObjectName(QStringLiteral("lblNum2"));
  lblNum3 = labels[2];
  lblNum3->setObjectName(QStringLiteral("lblNum3"));
  scrlNum1 = bars[0];
  scrlNum1->setObjectName(QStringLiteral("scrlNum1"));
  scrlNum2 = bars[1];
  scrlNum2->setObjectName(QStringLiteral("scrlNum2"));
  scrlNum3 = bars[2];
  scrlNum3->setObjectName(QStringLiteral("scrlNum3"));
  bars_ = std::make_unique<StoringBars>(
      bars, labels, std::array<Byte*, 3>{&EditorClassBlock1, &EditorClassBlock2, &EditorClassBlock3},
      [](std::int16_t n) { return NumberAndName(n, Classes(n).Name.raw()); });
  cmdOk = DialogButton(QStringLiteral("Ok"), page, 10, 100);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdCancel = DialogButton(QStringLiteral("Cancelar"), page, 239, 100);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  bars_->closeWith(*cmdOk, *cmdCancel, [] { Unload(); });
}

void frmBClass::takeParameters() { bars_->take({MaxClasses, MaxClasses, MaxClasses}); }
