/*
 * Turns the toggled signal of Qt's radio button and check box into click: the option fires only
 * when it becomes chosen, the check box on every change.
 */
#include "platform/optionbutton.h"

namespace platform {

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
  connect(this, &QAbstractButton::toggled, this, [this](bool on) {
    if (on) {
      emit click();
    }
  });
}

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
  connect(this, &QAbstractButton::toggled, this, [this](bool) { emit click(); });
}

}  // namespace platform
