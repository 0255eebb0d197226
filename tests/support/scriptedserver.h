#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// A game server on loopback for integration tests. It accepts the client's connections, records every message
// it receives (over all connections, in order), answers through a script, sends messages whole or split into
// several writes, and can close the connection. It runs on the test's thread: it only makes progress while the
// client or the test lets events run.
class ScriptedServer : public QObject {
  Q_OBJECT

 public:
  ScriptedServer();  // listens on 127.0.0.1 at a free port
  ~ScriptedServer() override;

  QString host() const { return QStringLiteral("127.0.0.1"); }
  quint16 port() const;
  // Points config.ini of the program folder ([IPCONFIG] IP and PORT) at this server.
  void writeClientSettings() const;

  int connectionCount() const { return connectionCount_; }
  bool hasClient() const;
  bool waitForClient(std::uint32_t timeoutMs = 3000);
  void closeClient();

  // Each message received: the text before its terminator, decoded from Windows-1252.
  const QStringList& messages() const { return messages_; }
  // The fields of message i, the name first, split at every separator (so a framed message ends in "").
  QStringList fields(qsizetype i) const;
  // Every byte received on the current connection.
  const QByteArray& received() const { return received_; }
  bool waitForMessages(qsizetype count, std::uint32_t timeoutMs = 3000);

  // Called with the fields of every message as it arrives; it may send answers.
  void setScript(std::function<void(const QStringList& fields)> script) { script_ = std::move(script); }

  // One write to the current client, handed to the system at once.
  void send(QByteArrayView bytes);
  void sendMessage(const QString& name, const QStringList& fields = {});
  // The bytes in several writes, cut before each offset in `cuts`; after every write but the last it lets events
  // run until `taken` holds, so that the client receives each piece as an arrival of its own.
  void sendSplit(QByteArrayView bytes, const QList<qsizetype>& cuts, const std::function<bool()>& taken);

  // A message framed as the game frames it: name SEP field SEP ... SEP END, in Windows-1252.
  static QByteArray Frame(const QString& name, const QStringList& fields = {});

 private:
  void onNewConnection();
  void onReadyRead(QTcpSocket* socket);

  QTcpServer* server_;
  QTcpSocket* client_ = nullptr;
  int connectionCount_ = 0;
  QByteArray received_;
  QByteArray pending_;
  QStringList messages_;
  std::function<void(const QStringList&)> script_;
};
