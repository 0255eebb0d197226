/*
 * Ties scroll bars, lists and check boxes to record fields. Each binding keeps the field's own
 * value in value_. show() sets the control inside a ShowingScope, so the signal the control fires
 * during the set is ignored, and then runs onValue itself. Only a change of the control outside
 * show() replaces value_ with what the control holds, and only BarBinding also runs onChange then.
 */
#include "editors/fieldbindings.h"

#include <algorithm>

QString PlainNumber(std::int64_t value) { return QString::number(value); }

QString LeadingBlankNumber(std::int64_t value) {
  // Negative numbers already carry their sign: 30 gives " 30", -30 gives "-30".
  return value >= 0 ? QStringLiteral(" ") + QString::number(value) : QString::number(value);
}

BarBinding::BarBinding(platform::ScrollBar* bar, QLabel* label, Format format)
    : QObject(bar), bar_(bar), label_(label), format_(std::move(format)), value_(bar->value()) {
  if (label_ != nullptr) {
    label_->setText(format_(value_));
  }
  connect(bar_, &platform::ScrollBar::change, this, &BarBinding::changed);
}

void BarBinding::show(std::int32_t value) {
  {
    const ShowingScope showing(showing_);
    // The bar holds only its own 16-bit range: with a range of 0 to 100, show(250) puts the bar at
    // 100 while value_ and the label keep 250.
    bar_->setValue(static_cast<std::int16_t>(std::clamp<std::int32_t>(value, bar_->min(), bar_->max())));
  }
  // Set after the scope, so that the ignored change signal cannot leave the clamped value behind.
  value_ = value;
  refresh();
}

void BarBinding::refresh() {
  if (label_ != nullptr) {
    label_->setText(format_(value_));
  }
  if (onValue) {
    onValue(value_);
  }
}

void BarBinding::changed() {
  if (showing_) {
    return;
  }
  // From here on the bar's clamped value replaces any out-of-range value that was shown.
  value_ = bar_->value();
  refresh();
  if (onChange) {
    onChange(value_);
  }
}

ListBinding::ListBinding(platform::ComboBox* list) : QObject(list), list_(list), value_(list->listIndex()) {
  connect(list_, &platform::ComboBox::click, this, [this] {
    // Qt also reports -1 while a list is emptied; that chooses nothing.
    if (showing_ || list_->listIndex() < 0) {
      return;
    }
    value_ = list_->listIndex();
    if (onValue) {
      onValue(value_);
    }
  });
}

void ListBinding::show(std::int32_t value) {
  {
    const ShowingScope showing(showing_);
    // A value with no entry selects none, while value_ still keeps it.
    list_->setListIndex(value);
  }
  value_ = value;
  if (onValue) {
    onValue(value_);
  }
}

CheckBinding::CheckBinding(platform::CheckBox* box, OtherValues others)
    : QObject(box), box_(box), others_(others), value_(box->value()) {
  connect(box_, &platform::CheckBox::click, this, [this] {
    if (showing_) {
      return;
    }
    value_ = box_->value();
    if (onValue) {
      onValue(value_ == 1);
    }
  });
}

void CheckBinding::show(std::int32_t value) {
  const std::int32_t before = box_->value();
  {
    const ShowingScope showing(showing_);
    // With ShowUnchecked a value of 2 shows unchecked; with ShowTicked it shows ticked. Either way
    // value_ keeps 2 until the box is clicked.
    const bool ticked = others_ == OtherValues::ShowTicked ? value != 0 : value == 1;
    box_->setValue(ticked ? 1 : 0);
  }
  value_ = value;
  // As the box's own click, only a change of its mark runs the step: a box shown as it stood leaves the window
  // as it was laid out.
  if (onValue && box_->value() != before) {
    onValue(box_->value() == 1);
  }
}
