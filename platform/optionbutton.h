#pragma once

#include <QCheckBox>
#include <QRadioButton>

namespace platform {

// An option button: the options with one parent form a group. Choosing one, by the user or from code, fires its
// click. A click anywhere on its area chooses it, not only on the dot and the caption, as on the game's other
// controls.
class OptionButton : public QRadioButton {
  Q_OBJECT

 public:
  OptionButton(const QString& caption, QWidget* parent);

  bool value() const { return isChecked(); }
  void setValue(bool chosen) { setChecked(chosen); }

 signals:
  void click();

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A check box whose value is 0 or 1; a change of it, by the user or from code, fires click. A click anywhere on its
// area switches it.
class CheckBox : public QCheckBox {
  Q_OBJECT

 public:
  CheckBox(const QString& caption, QWidget* parent);

  int value() const { return isChecked() ? 1 : 0; }
  void setValue(int value) { setChecked(value != 0); }

 signals:
  void click();

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace platform
