#pragma once

#include <QCheckBox>
#include <QRadioButton>

namespace platform {

// An option button: the options with one parent form a group. Choosing one, by the user or from code, fires its
// click.
class OptionButton : public QRadioButton {
  Q_OBJECT

 public:
  OptionButton(const QString& caption, QWidget* parent);

  bool value() const { return isChecked(); }
  void setValue(bool chosen) { setChecked(chosen); }

 signals:
  void click();
};

// A check box whose value is 0 or 1; a change of it, by the user or from code, fires click.
class CheckBox : public QCheckBox {
  Q_OBJECT

 public:
  CheckBox(const QString& caption, QWidget* parent);

  int value() const { return isChecked() ? 1 : 0; }
  void setValue(int value) { setChecked(value != 0); }

 signals:
  void click();
};

}  // namespace platform
