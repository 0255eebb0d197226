/*
 * Edits one Arrows entry: its name, picture row and range, through two bound scroll bars. build
 * wires the controls and loads the arrow sheet once. fill reads Arrows(EditRecordNum) and must run
 * before the window is used. Ok writes the record back and sends it. Both Ok and Cancel clear
 * EditingArrows and unload.
 */
#include "editors/frmeditarrows.h"

#include "core/messages.h"
#include "core/tables.h"
#include "editors/editorlayout.h"
#include "platform/controlname.h"

#include <QTabWidget>

namespace {

constexpr int kCell = 32;

}  // namespace

frmEditArrows::frmEditArrows() : LoadedForm(QStringLiteral("Editar Flechas"), 260, 214, kFrameInTaskbar) { build(); }

void frmEditArrows::build() {
  auto* tabs = new QTabWidget(this);
  tabs->setGeometry(4, 4, 252, 206);
  auto* page = new QWidget;
  tabs->addTab(page, QStringLiteral("Editar"));

  Caption(QStringLiteral("Nombre:"), page, 8, 10, 56);
  NEW_CONTROL(txtName, page)->setGeometry(66, 8, 172, 22);

  SET_CONTROL(lblArrow, Caption(QString(), page, 8, 38, 110));
  NEW_CONTROL(scrlArrow, Qt::Horizontal, page)->setGeometry(8, 58, 180, 16);
  scrlArrow->setMin(1);
  scrlArrow->setMax(100);
  NEW_CONTROL(Picture1, page)->setGeometry(198, 40, kCell + 8, kCell + 8);
  Picture1->setAutoFillBackground(true);
  QPalette frame = Picture1->palette();
  frame.setColor(QPalette::Window, Qt::darkGray);
  Picture1->setPalette(frame);
  NEW_CONTROL(picArrows, kCell, kCell, Picture1)->move(4, 4);

  SET_CONTROL(lblRange, Caption(QString(), page, 8, 86, 110));
  NEW_CONTROL(scrlRange, Qt::Horizontal, page)->setGeometry(8, 106, 180, 16);
  scrlRange->setMin(1);
  scrlRange->setMax(30);

  NEW_CONTROL(cmdOk, QStringLiteral("Ok"), page)->setGeometry(8, 140, 110, 26);
  NEW_CONTROL(Command1, QStringLiteral("Cancelar"), page)->setGeometry(128, 140, 110, 26);
  for (QPushButton* button : {cmdOk, Command1}) {
    button->setAutoDefault(false);
  }

  arrow_ = new BarBinding(scrlArrow, lblArrow, [](std::int32_t n) { return QStringLiteral("Arrow: ") + PlainNumber(n); });
  // Row n is shown from y = 32 × n at column 0. For example, picture 3 shows y 96 to 127.
  arrow_->onValue = [this](std::int32_t row) { picArrows->showBlock(0, std::int64_t{kCell} * row); };
  range_ = new BarBinding(scrlRange, lblRange, [](std::int32_t n) { return QStringLiteral("Range: ") + PlainNumber(n); });

  connect(cmdOk, &QPushButton::clicked, this, &frmEditArrows::SaveArrowFromEditor);
  connect(Command1, &QPushButton::clicked, this, &frmEditArrows::CloseArrowEditor);
  picArrows->loadSheet(QStringLiteral("\\GFX\\arrows.bmp"));
}

void frmEditArrows::fill() {
  Arrow& arrow = Arrows(EditRecordNum);
  // A picture of 0 is raised to 1 in the record itself, to match the bar's minimum. The change
  // stays even if Cancel is pressed.
  if (arrow.Pic == 0) {
    arrow.Pic = 1;
  }
  arrow_->show(arrow.Pic);
  txtName->setText(arrow.Name);
  // The range gets the same treatment: 0 becomes 1 in the record, to match scrlRange's minimum of
  // 1.
  if (arrow.Range == 0) {
    arrow.Range = 1;
  }
  range_->show(arrow.Range);
}

void frmEditArrows::SaveArrowFromEditor() {
  Arrow& arrow = Arrows(EditRecordNum);
  arrow.Pic = arrow_->value();
  // The range bar tops out at 30, so the Byte cast keeps the value.
  arrow.Range = static_cast<Byte>(range_->value());
  arrow.Name = txtName->text();
  // The record is stored locally first and then sent by its index.
  SendSaveArrow(EditRecordNum);
  CloseArrowEditor();
}

void frmEditArrows::CloseArrowEditor() {
  EditingArrows = false;
  Unload();
}

void OpenArrowEditor() {
  // fill is the load step that RunEditor runs on the window.
  RunEditor<frmEditArrows>([](frmEditArrows& form) { form.fill(); }, EditorPlacement::BySystem);
}
