#pragma once

// Building blocks of the editors' designed layouts: captioned rows of bars, boxes and lists at fixed places.

#include "platform/editbox.h"
#include "platform/scrollbar.h"

#include <cstdint>

#include <QGroupBox>
#include <QLabel>
#include <QString>

// The places of a bar row inside its frame: caption, bar, value label.
struct BarRowColumns {
  int caption = 8;
  int captionWidth = 132;
  int bar = 144;
  int barWidth = 136;
  int label = 288;
  int labelWidth = 150;
};

QLabel* Caption(const QString& text, QWidget* parent, int x, int y, int width, int height = 18);
QGroupBox* Frame(const QString& caption, QWidget* parent, int x, int y, int width, int height);

// A horizontal bar with its caption in front and its value label behind, on the row at `y`.
struct BarRow {
  QLabel* caption;
  platform::ScrollBar* bar;
  QLabel* value;
};
BarRow MakeBarRow(QWidget* frame, const QString& caption, int y, std::int16_t min, std::int16_t max,
                  std::int16_t initial, const BarRowColumns& columns = {});
