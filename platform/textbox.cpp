#include "platform/textbox.h"

#include <algorithm>

#include <QTextCursor>

namespace platform {

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
  setUndoRedoEnabled(false);
}

void TextBox::setText(const QString& text) { setPlainText(text); }

void TextBox::appendText(const QString& text) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
}

int TextBox::selStart() const { return textCursor().position(); }

void TextBox::setSelStart(int position) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(std::clamp(position, 0, static_cast<int>(document()->characterCount()) - 1));
  setTextCursor(cursor);
}

}  // namespace platform
