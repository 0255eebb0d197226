#pragma once

#include <cstdint>

#include <QString>

// One message to the server, built field by field in wire order and handed to SendPacket. Every rule of the
// outgoing syntax lives here: a separator after the name and after every field, the terminator at the end,
// numbers as plain decimal text. A text field can never end the message or a field early: "í" (the terminator's
// character) becomes "i" and NUL characters are dropped.
class OutgoingMessage {
 public:
  explicit OutgoingMessage(QStringView name);

  OutgoingMessage& addText(QStringView text);
  OutgoingMessage& addNumber(std::int64_t value);

  // The framed message: name SEP field SEP ... SEP END.
  QString text() const;
  // The form two messages use ("writeprofile", "bugsuggest"): no separator after the last field.
  QString textWithoutFinalSeparator() const;

  void send() const;
  void sendWithoutFinalSeparator() const;

 private:
  QString text_;  // the name and each field, every one preceded by a separator except the name
};
