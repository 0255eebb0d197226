#include "platform/textbox.h"

#include "platform/showntext.h"

#include <algorithm>
#include <limits>

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace platform {

namespace {

bool IsLineBreak(QChar c) { return c == u'\n' || c == QChar::ParagraphSeparator || c == u'\r'; }

// The length of a text as the limit counts it: a line break is two characters.
qsizetype LimitLength(const QString& text) {
  return text.size() + std::count_if(text.begin(), text.end(), IsLineBreak);
}

// The longest start of `text` that fits in `room`; a CR LF pair counts once, as the break it is.
QString FittingStart(QString text, qsizetype room) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  qsizetype used = 0;
  qsizetype taken = 0;
  for (; taken < text.size(); ++taken) {
    used += IsLineBreak(text[taken]) ? 2 : 1;
    if (used > room) {
      break;
    }
  }
  if (taken > 0 && taken < text.size() && text[taken - 1].isHighSurrogate()) {
    --taken;
  }
  return text.left(taken);
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
  setUndoRedoEnabled(false);
}

void TextBox::setText(const QString& text) { setPlainText(ShownText(text)); }

void TextBox::appendText(const QString& text) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(ShownText(text));
}

void TextBox::setWholeText(const QString& text) { setPlainText(text); }

void TextBox::setTextCutToMaxLength(const QString& text) {
  // What fits is never longer than the limit, and one more character tells a CR LF pair from a lone CR.
  setText(maxLength_ == 0 ? text : FittingStart(text.left(maxLength_ + 1), maxLength_));
}

int TextBox::textLength() const { return static_cast<int>(document()->characterCount()) - 1; }

int TextBox::selStart() const { return textCursor().position(); }

void TextBox::setSelStart(int position) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(std::clamp(position, 0, static_cast<int>(document()->characterCount()) - 1));
  setTextCursor(cursor);
}

void TextBox::setMaxLength(int length) { maxLength_ = std::max(length, 0); }

qsizetype TextBox::room() const {
  if (maxLength_ == 0) {
    return std::numeric_limits<qsizetype>::max();
  }
  const qsizetype kept = LimitLength(toPlainText()) - LimitLength(textCursor().selectedText());
  return std::max<qsizetype>(maxLength_ - kept, 0);
}

void TextBox::keyPressEvent(QKeyEvent* event) {
  if (maxLength_ > 0 && !isReadOnly() && !event->matches(QKeySequence::Paste)) {
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = event->text();
    const bool printable =
        !typed.isEmpty() && (typed.front() >= u' ' || typed.front() == u'\t') && typed.front() != QChar(0x7F);
    const qsizetype needed = lineBreak ? 2 : printable ? typed.size() : 0;
    if (needed > room()) {
      event->accept();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TextBox::insertFromMimeData(const QMimeData* source) {
  if (maxLength_ == 0 || source == nullptr || !source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  insertPlainText(FittingStart(source->text(), room()));
}

}  // namespace platform
