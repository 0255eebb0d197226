#pragma once

#include <QLineEdit>

namespace platform {

// A one-line text box with the Windows text box's rules: the maximum length limits typing only (text set from code may be
// longer), a password character masks the text, a numeric box takes only digits and Backspace, and Esc and Enter
// do nothing of their own.
class EditBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit EditBox(QWidget* parent = nullptr);

  void setMaxLength(int length);  // 0: no limit
  int maxLength() const { return maxLength_; }
  void setPasswordChar(QChar c);  // a null character shows the text
  void setNumeric(bool numeric) { numeric_ = numeric; }

  int selStart() const { return cursorPosition(); }
  void setSelStart(int position) { setCursorPosition(position); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // How many of `typed` characters still fit.
  int roomFor(qsizetype typed) const;

  int maxLength_ = 0;
  bool numeric_ = false;
};

}  // namespace platform
