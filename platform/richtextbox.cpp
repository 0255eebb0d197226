/*
 * Implements RichTextBox on a QTextEdit that takes only plain text and keeps no undo history,
 * storing the insertion colour as a BGR value and reading each character's colour back in the same
 * layout.
 */
#include "platform/richtextbox.h"

#include "platform/label.h"
#include "platform/showntext.h"

#include <algorithm>

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace platform {

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setUndoRedoEnabled(false);
}

// characterCount includes the document's closing paragraph separator, so one is taken off; an
// empty box gives 1 - 1 = 0.
int RichTextBox::textLength() const { return static_cast<int>(document()->characterCount()) - 1; }

int RichTextBox::selStart() const { return textCursor().selectionStart(); }

void RichTextBox::setSelStart(int position) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(std::clamp(position, 0, textLength()));
  setTextCursor(cursor);
}

// Masking drops the top byte and keeps only blue, green and red.
void RichTextBox::setSelColor(std::uint32_t bgr) { selColor_ = bgr & 0xFFFFFFu; }

void RichTextBox::setSelText(const QString& text) {
  QTextCharFormat format;
  format.setForeground(ColorFromBgr(selColor_));
  QTextCursor cursor = textCursor();
  // insertText takes "\n", "\r" and "\r\n" each as one paragraph break and never reads markup.
  cursor.insertText(ShownText(text), format);
  setTextCursor(cursor);
}

std::uint32_t RichTextBox::colorAt(int position) const {
  // textLength itself is past the last character, so it also gives 0.
  if (position < 0 || position >= textLength()) {
    return 0;
  }
  QTextCursor cursor(document());
  cursor.setPosition(position);
  // With one character selected, charFormat reports that character's format rather than the one
  // before the caret.
  cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
  const QColor c = cursor.charFormat().foreground().color();
  // Red goes in the low byte, so pure red comes back as 0x0000FF.
  return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
         static_cast<std::uint32_t>(c.blue()) << 16;
}

}  // namespace platform
