#pragma once

#include <QPlainTextEdit>

namespace platform {

// A multi-line plain text box. Text is always plain; the caret position is counted in characters from the
// start, as the original's SelStart.
class TextBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TextBox(QWidget* parent = nullptr);

  QString text() const { return toPlainText(); }
  void setText(const QString& text);
  void appendText(const QString& text);

  int selStart() const;
  void setSelStart(int position);
};

}  // namespace platform
