/*
 * Builds one message as text. The name and each text field pass through AppendSafeText, and
 * numbers go in as QString::number writes them. Every field gets a leading separator, and the
 * final separator and terminator are added only when the text is taken or sent.
 */
#include "core/outgoingmessage.h"

#include "core/connection.h"
#include "core/framing.h"

namespace {

// Copies the runs between special characters: a separator is dropped and a terminator becomes 'i',
// so "a" SEP "b" gives "ab".
void AppendSafeText(QString& to, QStringView text) {
  qsizetype from = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == MessageTerminator || c == FieldSeparator) {
      to.append(text.sliced(from, i - from));
      if (c == MessageTerminator) {
        to.append(u'i');
      }
      from = i + 1;
    }
  }
  to.append(text.sliced(from));
}

}  // namespace

OutgoingMessage::OutgoingMessage(QStringView name) { AppendSafeText(text_, name); }

OutgoingMessage& OutgoingMessage::addText(QStringView text) {
  text_.append(FieldSeparator);
  AppendSafeText(text_, text);
  return *this;
}

OutgoingMessage& OutgoingMessage::addNumber(std::int64_t value) {
  text_.append(FieldSeparator);
  text_.append(QString::number(value));
  return *this;
}

QString OutgoingMessage::text() const { return text_ + FieldSeparator + MessageTerminator; }

QString OutgoingMessage::textWithoutFinalSeparator() const { return text_ + MessageTerminator; }

void OutgoingMessage::send() const { SendPacket(text()); }

void OutgoingMessage::sendWithoutFinalSeparator() const { SendPacket(textWithoutFinalSeparator()); }
