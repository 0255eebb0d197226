/*
 * Builds the class-block dialog as three rows, each with a caption, a value label and a horizontal
 * bar. It hands the bars, their labels and the variables EditorClassBlock1 to 3 to a StoringBars,
 * whose captions show each value as its number and class name. The bars open with the range 0..0.
 * takeParameters gives each bar the range up to MaxClasses, so it must run before the bars can
 * move.
 */
#include "mapeditor/frmbclass.h"

#include "core/tables.h"
#include "mapeditor/attributeparams.h"
#include "platform/controlname.h"

frmBClass::frmBClass() : LoadedForm(QStringLiteral("Bloquear Razas"), 340, 180) {
  QWidget* page = SingleTab(*this, QStringLiteral("Configurar"));
  std::array<platform::Label*, 3> labels{};
  std::array<platform::ScrollBar*, 3> bars{};
  for (std::size_t row = 0; row < 3; ++row) {
    // Rows are 28 pixels apart, so row 2 sits at y = 12 + 2 × 28 = 68.
    const int y = 12 + static_cast<int>(row) * 28;
    DialogLabel(QStringLiteral("Permitir Raza %1:").arg(row + 1), page, 10, y, 96);
    labels.at(row) = DialogLabel(QStringLiteral("0"), page, 110, y, 100);
    bars.at(row) = HorizontalBar(page, 214, y, 100);
    SetBarRange(*bars.at(row), 0, 0);
  }
  SET_CONTROL(lblNum1, labels[0]);
  SET_CONTROL(lblNum2, labels[1]);
  SET_CONTROL(lblNum3, labels[2]);
  SET_CONTROL(scrlNum1, bars[0]);
  SET_CONTROL(scrlNum2, bars[1]);
  SET_CONTROL(scrlNum3, bars[2]);
  bars_ = std::make_unique<StoringBars>(
      bars, labels, std::array<Byte*, 3>{&EditorClassBlock1, &EditorClassBlock2, &EditorClassBlock3},
      [](std::int16_t n) { return NumberAndName(n, Classes(n).Name.raw()); });
  SET_CONTROL(cmdOk, DialogButton(QStringLiteral("Ok"), page, 10, 100));
  SET_CONTROL(cmdCancel, DialogButton(QStringLiteral("Cancelar"), page, 239, 100));
  bars_->closeWith(*cmdOk, *cmdCancel, [] { Unload(); });
}

void frmBClass::takeParameters() { bars_->take({MaxClasses, MaxClasses, MaxClasses}); }
