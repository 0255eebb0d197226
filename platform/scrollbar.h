#pragma once

#include <algorithm>
#include <cstdint>

#include <QScrollBar>

class QTimer;

namespace platform {

// A scroll bar with the Windows control's rules: Min, Max and Value are signed 16-bit numbers, and change fires
// once the value has changed: when the thumb is let go, at each arrow or page step, and when code sets a new
// value. Dragging the thumb fires nothing until it is let go. A click gives it the focus and it is a tab stop; the
// arrow keys step as the arrows do (left and up towards Min), Page Up and Page Down by the page step, Home and End
// to the ends. A value set outside Min..Max is brought into it; a Max below Min is raised to Min.
//
// It looks as a Windows scroll bar does, in the system's colours whatever window holds it: raised grey arrow
// buttons with black arrows, each as long as the bar is thick, a square raised thumb and a dotted white and grey
// track; a pressed arrow is drawn flat and the pressed part of the track dark. While it has the focus its thumb
// flashes (drawn inverted, at the text cursor's rate), the Windows mark of a focused scroll bar.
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

  // Whether the focus mark is drawn now (the thumb inverted): on from the moment the bar takes the focus, then
  // every other flash.
  bool focusMarkShown() const { return focusMark_; }

 signals:
  void change();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QTimer* flash_;
  bool focusMark_ = false;
};

}  // namespace platform
