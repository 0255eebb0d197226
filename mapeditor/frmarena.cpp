/*
 * Builds the arena dialog's three rows (map, X, Y) and hands their bars, their labels and the
 * three arena Byte parameters to a StoringBars, which does all of the value handling.
 * takeParameters has to run before the dialog is shown, because it sets the bars' real ranges,
 * each capped at 255.
 */
#include "mapeditor/frmarena.h"

#include "core/tables.h"
#include "mapeditor/attributeparams.h"
#include "platform/controlname.h"

#include <algorithm>

namespace {

// The arena's map and position are bytes on the tile, so no bar goes beyond 255.
constexpr std::int64_t kByteMax = 255;

}  // namespace

frmArena::frmArena() : LoadedForm(QStringLiteral("Atributos de Arena"), 300, 180) {
  QWidget* page = SingleTab(*this, QStringLiteral("Configurar"));
  const char16_t* captions[] = {u"Mapa:", u"X:", u"Y:"};
  std::array<platform::Label*, 3> labels{};
  std::array<platform::ScrollBar*, 3> bars{};
  for (std::size_t row = 0; row < 3; ++row) {
    // The rows stand 28 pixels apart, at y 12, 40 and 68.
    const int y = 12 + static_cast<int>(row) * 28;
    DialogLabel(QString::fromUtf16(captions[row]), page, 10, y, 40);
    bars.at(row) = HorizontalBar(page, 54, y, 170);
    // A 0..0 range until takeParameters sets the real one.
    SetBarRange(*bars.at(row), 0, 0);
    labels.at(row) = DialogLabel(QStringLiteral("0"), page, 232, y, 40);
  }
  SET_CONTROL(scrlNum1, bars[0]);
  SET_CONTROL(scrlNum2, bars[1]);
  SET_CONTROL(scrlNum3, bars[2]);
  SET_CONTROL(lblNum1, labels[0]);
  SET_CONTROL(lblNum2, labels[1]);
  SET_CONTROL(lblNum3, labels[2]);
  bars_ = std::make_unique<StoringBars>(bars, labels,
                                        std::array<Byte*, 3>{&EditorArenaMap, &EditorArenaX, &EditorArenaY},
                                        [](std::int16_t n) { return QString::number(n); });
  SET_CONTROL(cmdOk, DialogButton(QStringLiteral("Ok"), page, 10, 100));
  SET_CONTROL(cmdCancel, DialogButton(QStringLiteral("Cancelar"), page, 199, 100));
  // Each button ends in Unload after StoringBars has stored or zeroed the parameters.
  bars_->closeWith(*cmdOk, *cmdCancel, [] { Unload(); });
}

void frmArena::takeParameters() {
  // Each top is the table's limit clamped to a byte; a MaxMaps of 500 would give a map bar of
  // 0..255.
  bars_->take({std::min<std::int64_t>(MaxMaps, kByteMax), std::min<std::int64_t>(MaxMapX, kByteMax),
               std::min<std::int64_t>(MaxMapY, kByteMax)});
}
