#pragma once

// A game client reduced to its wire, for driving the test server: it frames what the test sends as the client
// frames it and splits what the server sends into messages, and does nothing else.

#include "platform/codepage.h"
#include "platform/eventpump.h"
#include "scriptedserver.h"

#include <QHostAddress>
#include <QList>
#include <QStringList>
#include <QTcpSocket>

class WireClient {
 public:
  // Waits are bounded so that a broken server fails a test instead of hanging it; nothing depends on their length.
  static constexpr std::uint32_t kWaitMs = 5000;

  explicit WireClient(quint16 port) {
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] { onReadyRead(); });
    socket_.connectToHost(QHostAddress::LocalHost, port);
  }

  bool connected() {
    return platform::WaitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; }, kWaitMs);
  }
  void close() { socket_.disconnectFromHost(); }

  void send(const QString& name, const QStringList& fields = {}) { socket_.write(ScriptedServer::Frame(name, fields)); }

  // Every message after the ones already taken, up to and including the next one named `name`, waiting for it;
  // empty when it does not come. Each message is its name and then its fields, without the empty element after
  // the final separator.
  QList<QStringList> until(const QString& name) {
    qsizetype found = -1;
    platform::WaitUntil(
        [&] {
          for (qsizetype i = taken_; i < messages_.size(); ++i) {
            if (messages_[i].value(0) == name) {
              found = i;
              return true;
            }
          }
          return false;
        },
        kWaitMs);
    if (found < 0) {
      return {};
    }
    const QList<QStringList> got = messages_.mid(taken_, found - taken_ + 1);
    taken_ = found + 1;
    return got;
  }

  // The next message of that name; the ones before it are passed over.
  QStringList next(const QString& name) {
    const QList<QStringList> got = until(name);
    return got.isEmpty() ? QStringList() : got.last();
  }

  // Everything the server sent before it answered a question asked now: the server handles one connection's
  // messages in order, so nothing that an earlier message caused can come later.
  QList<QStringList> drain() {
    send(QStringLiteral("getupdaterserver"));
    QList<QStringList> got = until(QStringLiteral("updater"));
    if (!got.isEmpty()) {
      got.removeLast();
    }
    return got;
  }

  static QStringList Names(const QList<QStringList>& messages) {
    QStringList names;
    for (const QStringList& m : messages) {
      names << m.value(0);
    }
    return names;
  }

 private:
  void onReadyRead() {
    pending_.append(socket_.readAll());
    for (qsizetype end = pending_.indexOf('\xED'); end >= 0; end = pending_.indexOf('\xED')) {
      QStringList fields = platform::FromWindows1252(QByteArrayView(pending_).first(end)).split(QChar(0));
      pending_.remove(0, end + 1);
      if (fields.size() > 1 && fields.last().isEmpty()) {
        fields.removeLast();
      }
      messages_.append(fields);
    }
  }

  QTcpSocket socket_;
  QByteArray pending_;
  QList<QStringList> messages_;
  qsizetype taken_ = 0;
};
