#pragma once

#include <algorithm>
#include <cstdint>

#include <QScrollBar>

namespace platform {

// A scroll bar with the Windows control's rules: Min, Max and Value are signed 16-bit numbers, and change fires
// once the value has changed: when the thumb is let go, at each arrow or page step, and when code sets a new
// value. Dragging the thumb fires nothing until it is let go. A click gives it the focus and it is a tab stop; the
// arrow keys step as the arrows do (left and up towards Min), Page Up and Page Down by the page step, Home and End
// to the ends. A value set outside Min..Max is brought into it; a Max below Min is raised to Min.
class ScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  std::int16_t min() const { return static_cast<std::int16_t>(minimum()); }
  std::int16_t max() const { return static_cast<std::int16_t>(maximum()); }
  void setMin(std::int16_t value) { setMinimum(value); }
  void setMax(std::int16_t value) { setMaximum(std::max(value, min())); }
  std::int16_t value() const { return static_cast<std::int16_t>(QScrollBar::value()); }
  void setValue(std::int16_t value) { QScrollBar::setValue(value); }
  // The arrows' step and the page step.
  void setSmallChange(std::int16_t step) { setSingleStep(step); }
  void setLargeChange(std::int16_t step) { setPageStep(step); }

 signals:
  void change();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace platform
