/*
 * Runs a loopback TCP server for tests that frames, records and answers the game's messages. The
 * constructor listens at a port the system picks, and onNewConnection makes the newest socket the
 * current client. onReadyRead collects that client's bytes, cuts them into messages at each
 * terminator, decodes and records them, and hands their fields to the script. Every send goes to
 * the current client. Nothing moves unless the test lets events run, for instance through
 * WaitUntil.
 */
#include "scriptedserver.h"

#include "platform/codepage.h"
#include "platform/eventpump.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Put after the name and after each field by Frame; fields() splits at the same character.
constexpr char kSeparator = '\0';
// Ends each message: Frame appends it, and onReadyRead cuts the stream at it.
constexpr char kTerminator = '\xED';

}  // namespace

ScriptedServer::ScriptedServer() : server_(new QTcpServer(this)) {
  // Port 0 lets the system choose a free port; port() reports the one it picked.
  server_->listen(QHostAddress::LocalHost, 0);
  connect(server_, &QTcpServer::newConnection, this, &ScriptedServer::onNewConnection);
}

ScriptedServer::~ScriptedServer() = default;

quint16 ScriptedServer::port() const { return server_->serverPort(); }

void ScriptedServer::writeClientSettings() const {
  const QString config = platform::ResolvePath(QStringLiteral("\\config.ini"));
  platform::ini::WriteString(config, QStringLiteral("IPCONFIG"), QStringLiteral("IP"), host());
  platform::ini::WriteString(config, QStringLiteral("IPCONFIG"), QStringLiteral("PORT"), QString::number(port()));
}

bool ScriptedServer::hasClient() const {
  return client_ != nullptr && client_->state() == QAbstractSocket::ConnectedState;
}

bool ScriptedServer::waitForClient(std::uint32_t timeoutMs) {
  return platform::WaitUntil([this] { return hasClient(); }, timeoutMs);
}

void ScriptedServer::closeClient() {
  if (client_ != nullptr) {
    client_->disconnectFromHost();
  }
}

QStringList ScriptedServer::fields(qsizetype i) const {
  // An index out of range gives an empty list. For example, the text "go", NUL, "a", NUL gives
  // {"go", "a", ""}.
  return i >= 0 && i < messages_.size() ? messages_.at(i).split(QChar(0)) : QStringList();
}

bool ScriptedServer::waitForMessages(qsizetype count, std::uint32_t timeoutMs) {
  return platform::WaitUntil([this, count] { return messages_.size() >= count; }, timeoutMs);
}

void ScriptedServer::send(QByteArrayView bytes) {
  if (client_ == nullptr) {
    return;
  }
  client_->write(bytes.data(), bytes.size());
  client_->flush();
}

void ScriptedServer::sendMessage(const QString& name, const QStringList& fields) { send(Frame(name, fields)); }

void ScriptedServer::sendSplit(QByteArrayView bytes, const QList<qsizetype>& cuts,
                               const std::function<bool()>& taken) {
  qsizetype from = 0;
  for (const qsizetype cut : cuts) {
    // The cuts must rise and stay within the bytes. For 10 bytes and cuts {3, 7}, the writes hold
    // bytes 0-2, 3-6 and 7-9.
    send(bytes.sliced(from, cut - from));
    // The result is not checked, so after 3000 ms the next piece goes out anyway.
    platform::WaitUntil(taken, 3000);
    from = cut;
  }
  send(bytes.sliced(from));
}

QByteArray ScriptedServer::Frame(const QString& name, const QStringList& fields) {
  QByteArray bytes = platform::ToWindows1252(name);
  bytes.append(kSeparator);
  for (const QString& field : fields) {
    bytes.append(platform::ToWindows1252(field));
    bytes.append(kSeparator);
  }
  bytes.append(kTerminator);
  return bytes;
}

void ScriptedServer::onNewConnection() {
  // Drains every pending connection; when several are waiting, only the last one stays the client.
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    ++connectionCount_;
    if (client_ != nullptr) {
      client_->deleteLater();
    }
    client_ = socket;
    // received_ and pending_ start over for each connection, while messages_ keeps growing across
    // all of them.
    received_.clear();
    pending_.clear();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
  }
}

void ScriptedServer::onReadyRead(QTcpSocket* socket) {
  // A replaced socket can still deliver data until deleteLater takes effect; its bytes are read
  // and dropped.
  if (socket != client_) {
    socket->readAll();
    return;
  }
  const QByteArray bytes = socket->readAll();
  received_.append(bytes);
  pending_.append(bytes);
  // One arrival may hold several messages, or only part of one; an unfinished tail waits in
  // pending_ for the next arrival.
  for (qsizetype end = pending_.indexOf(kTerminator); end >= 0; end = pending_.indexOf(kTerminator)) {
    const QString message = platform::FromWindows1252(QByteArrayView(pending_).first(end));
    // end + 1 also removes the terminator itself.
    pending_.remove(0, end + 1);
    messages_.append(message);
    // The message is recorded before the script runs, so messages() already holds it while the
    // script answers.
    if (script_) {
      script_(message.split(QChar(0)));
    }
  }
}
