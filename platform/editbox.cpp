/*
 * Puts the header's typing rules onto a QLineEdit by filtering key presses before QLineEdit sees
 * them. A paste loses its line breaks, and its non-digits in a numeric box, and is cut to the room
 * left. A printable key that breaks the numeric rule or does not fit is swallowed. Esc and Enter
 * are handed back ignored.
 */
#include "platform/editbox.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace platform {

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {
  // Pasting goes through the keys only, where the length limit is applied.
  setContextMenuPolicy(Qt::NoContextMenu);
}

void EditBox::setMaxLength(int length) { maxLength_ = length; }

void EditBox::setPasswordChar(QChar c) {
  if (c.isNull()) {
    setEchoMode(Normal);
    setStyleSheet(QString());
    return;
  }
  setEchoMode(Password);
  // The style property takes the mask character as its numeric code point.
  setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(c.unicode()));
}

// Room is the limit minus the text that stays after the selection is replaced. For example, with a
// limit of 10, 8 characters and 3 selected, 5 fit. Text set longer than the limit clamps to 0.
int EditBox::roomFor(qsizetype typed) const {
  if (maxLength_ <= 0) {
    return static_cast<int>(typed);
  }
  const qsizetype after = text().size() - selectedText().size();
  return static_cast<int>(std::clamp<qsizetype>(maxLength_ - after, 0, typed));
}

void EditBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    QString pasted = QGuiApplication::clipboard()->text();
    pasted.remove(u'\r').remove(u'\n');
    if (numeric_) {
      pasted.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
    }
    insert(pasted.left(roomFor(pasted.size())));
    event->accept();
    return;
  }
  const QString typed = event->text();
  // Control characters (below space, and DEL) pass through so Backspace and editing shortcuts keep
  // working.
  const bool printable = !typed.isEmpty() && typed.front() >= u' ' && typed.front() != QChar(0x7F);
  if (printable) {
    const bool digits = std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // A key whose text does not fit whole is dropped entirely, not cut.
    if ((numeric_ && !digits) || roomFor(typed.size()) < typed.size()) {
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Nothing of their own: the key goes on to the window.
    event->ignore();
  }
}

}  // namespace platform
