#pragma once

#include <cstdint>

#include <QTextEdit>

namespace platform {

// A rich text box: appended text keeps the colour it was inserted in, but what goes in is always plain text, never
// markup. Positions count characters from the start, as the Windows rich edit's SelStart does; a line break is one
// character. Edits keep no undo history, so a log that only grows does not hold every insertion twice.
class RichTextBox : public QTextEdit {
  Q_OBJECT

 public:
  explicit RichTextBox(QWidget* parent = nullptr);

  QString text() const { return toPlainText(); }
  int textLength() const;

  // Moving the caret drops the selection and scrolls the box so that the caret can be seen. Positions outside the
  // text are clamped to it.
  int selStart() const;
  void setSelStart(int position);

  // The colour of what `setSelText` inserts, with red in the low byte as in a Windows COLORREF.
  void setSelColor(std::uint32_t bgr);
  std::uint32_t selColor() const { return selColor_; }

  // Replaces the selection (nothing, after setSelStart) with plain text in the selection colour; the caret ends
  // after it. A carriage return with line feed, a lone carriage return and a lone line feed are each one break.
  // A text longer than a control lays out keeps its start (ShownText).
  void setSelText(const QString& text);

  // The colour of the character at `position` (red in the low byte), 0 outside the text.
  std::uint32_t colorAt(int position) const;

 private:
  std::uint32_t selColor_ = 0;
};

}  // namespace platform
