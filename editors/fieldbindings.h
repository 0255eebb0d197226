#pragma once

// The ties between a record's fields and an editor's controls. A record may hold a value that its control cannot
// (a bar clamps to its range, a list has no entry for it, a check box holds only 0 and 1). Each binding keeps the
// value it was shown as it came, and gives it back unchanged unless the control is changed afterwards; labels and
// the steps that follow a value see the record's value, not the clamped one.

#include "platform/listbox.h"
#include "platform/optionbutton.h"
#include "platform/scrollbar.h"

#include <cstdint>
#include <functional>

#include <QLabel>
#include <QObject>
#include <QString>

// How a number is written into a value label.
QString PlainNumber(std::int64_t value);
// A zero or positive number gets one blank before it, so that 30 reads " 30".
QString LeadingBlankNumber(std::int64_t value);

// A scroll bar with its value label. The label is written when the binding is made and whenever the value is
// shown or changes, from `format` (plain unless given).
class BarBinding : public QObject {
  Q_OBJECT

 public:
  using Format = std::function<QString(std::int32_t)>;
  BarBinding(platform::ScrollBar* bar, QLabel* label, Format format = PlainNumber);

  platform::ScrollBar* bar() const { return bar_; }
  // Shows a record's value: the bar at the nearest value it holds, the label and `onValue` with the value itself.
  // Not a change.
  void show(std::int32_t value);
  // The value shown, or the bar's once it has been moved since.
  std::int32_t value() const { return value_; }
  // Rewrites the label and runs `onValue` again (when what the format reads has changed).
  void refresh();

  // Runs whenever the value is shown or changes (labels and names that follow the value).
  std::function<void(std::int32_t)> onValue;
  // Runs only when the bar changes the value (the user, or code setting the bar itself).
  std::function<void(std::int32_t)> onChange;

 private:
  void changed();

  platform::ScrollBar* bar_;
  QLabel* label_;
  Format format_;
  std::int32_t value_;
  bool showing_ = false;
};

// A drop-down list whose position is the field's value; a value without an entry selects none.
class ListBinding : public QObject {
  Q_OBJECT

 public:
  explicit ListBinding(platform::ComboBox* list);

  void show(std::int32_t value);
  std::int32_t value() const { return value_; }

  // Runs when the value is shown or another entry is chosen.
  std::function<void(std::int32_t)> onValue;

 private:
  platform::ComboBox* list_;
  std::int32_t value_ = -1;
  bool showing_ = false;
};

// A check box for a 0/1 field; any other value shows unchecked (or ticked, for a field that the server reads as
// "not zero") and is kept until the box is clicked.
class CheckBinding : public QObject {
  Q_OBJECT

 public:
  enum class OtherValues { ShowUnchecked, ShowTicked };
  explicit CheckBinding(platform::CheckBox* box, OtherValues others = OtherValues::ShowUnchecked);

  void show(std::int32_t value);
  std::int32_t value() const { return value_; }

  // Runs when the box's mark changes, by a click or by a value shown.
  std::function<void(bool checked)> onValue;

 private:
  platform::CheckBox* box_;
  OtherValues others_;
  std::int32_t value_ = 0;
  bool showing_ = false;
};

// Marks code that sets a control to a record's value, so that the control's own signal is not taken for a change.
class ShowingScope {
 public:
  explicit ShowingScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ~ShowingScope() { flag_ = previous_; }
  ShowingScope(const ShowingScope&) = delete;
  ShowingScope& operator=(const ShowingScope&) = delete;

 private:
  bool& flag_;
  bool previous_;
};
