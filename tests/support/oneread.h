#pragma once

// Several messages arriving in one read, handed to the receive side as the socket's arrival hands them on, and a
// record of the messages the dispatcher was handed, in order. Header only, like gameclient.h.

#include "core/connection.h"
#include "core/framing.h"
#include "dispatch/dispatcher.h"

#include <QStringList>

// A message written with "|" for the separator (or with the separator itself), without its terminator.
inline QString Unframed(const QString& message) { return QString(message).replace(u'|', FieldSeparator); }

// The messages, framed one after the other.
inline QString OneRead(const QStringList& messages) {
  QString read;
  for (const QString& message : messages) {
    read += Unframed(message) + MessageTerminator;
  }
  return read;
}

// The names of the messages, in the same order.
inline QStringList Names(const QStringList& messages) {
  QStringList names;
  for (const QString& message : messages) {
    names << Unframed(message).section(FieldSeparator, 0, 0);
  }
  return names;
}

// While it lives, each message handed to the dispatcher is noted by name just before it is handled.
class HandledMessages {
 public:
  HandledMessages() {
    SetServerMessageHandler([this](const QString& message) {
      names_ << message.section(FieldSeparator, 0, 0);
      HandleServerMessage(message);
    });
  }
  ~HandledMessages() { InstallServerMessageHandler(); }
  HandledMessages(const HandledMessages&) = delete;
  HandledMessages& operator=(const HandledMessages&) = delete;

  const QStringList& names() const { return names_; }

 private:
  QStringList names_;
};
