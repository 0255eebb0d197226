/*
 * Builds captions, frames and bar rows at fixed coordinates, each widget parented to the given
 * widget so that Qt deletes it with that parent. MakeBarRow lays its three widgets out from the x
 * positions and widths in BarRowColumns.
 */
#include "editors/editorlayout.h"

QLabel* Caption(const QString& text, QWidget* parent, int x, int y, int width, int height) {
  auto* label = new QLabel(text, parent);
  // Plain text, so a caption shows exactly as typed even when it looks like markup.
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(x, y, width, height);
  return label;
}

QGroupBox* Frame(const QString& caption, QWidget* parent, int x, int y, int width, int height) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setGeometry(x, y, width, height);
  return frame;
}

BarRow MakeBarRow(QWidget* frame, const QString& caption, int y, std::int16_t min, std::int16_t max,
                  std::int16_t initial, const BarRowColumns& columns) {
  BarRow row{};
  row.caption = Caption(caption, frame, columns.caption, y, columns.captionWidth);
  row.bar = new platform::ScrollBar(Qt::Horizontal, frame);
  // One pixel below the caption's row top and 16 pixels high, inside the caption's default 18.
  row.bar->setGeometry(columns.bar, y + 1, columns.barWidth, 16);
  row.bar->setMin(min);
  row.bar->setMax(max);
  row.bar->setValue(initial);
  // Starts empty; a BarBinding made on this row writes the value into it.
  row.value = Caption(QString(), frame, columns.label, y, columns.labelWidth);
  return row;
}
