/*
 * Serves canned HTTP answers on loopback: routes_ maps an exact request path to a Route, and
 * registering the same path again replaces it. Each new connection gets a buffer in pending_.
 * onReadyRead waits for the end of the request head, records the head, and passes the request
 * line's path to respond. respond writes the status, the headers and all or part of the body, then
 * closes the connection unless the route stalls, ignores, or is paced. Paced responses wait in
 * paced_ for sendNextPiece.
 */
#include "httpfixture.h"

#include <algorithm>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

// Port 0 lets the system choose a free port, which port() reads back.
HttpFixture::HttpFixture() : server_(new QTcpServer(this)) {
  server_->listen(QHostAddress::LocalHost, 0);
  connect(server_, &QTcpServer::newConnection, this, &HttpFixture::onNewConnection);
}

HttpFixture::~HttpFixture() = default;

quint16 HttpFixture::port() const { return server_->serverPort(); }

QString HttpFixture::url(const QString& path) const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void HttpFixture::serve(const QByteArray& path, const QByteArray& body, int status, const QByteArray& reason,
                        const QList<QByteArray>& headers) {
  routes_.insert(path, Route{Kind::Whole, status, reason, headers, body, 0});
}

void HttpFixture::serveUntilClose(const QByteArray& path, const QByteArray& body) {
  routes_.insert(path, Route{Kind::UntilClose, 200, "OK", {}, body, 0});
}

void HttpFixture::redirect(const QByteArray& path, const QByteArray& location, int status) {
  // The reason is always "Found" and the body "moved", whatever the status.
  routes_.insert(path, Route{Kind::Whole, status, "Found", {"Location: " + location}, "moved", 0});
}

void HttpFixture::dropMidBody(const QByteArray& path, const QByteArray& body, qsizetype sent, int status,
                              const QByteArray& reason) {
  routes_.insert(path, Route{Kind::Cut, status, reason, {}, body, sent});
}

void HttpFixture::stall(const QByteArray& path, const QByteArray& body, qsizetype sent) {
  routes_.insert(path, Route{Kind::Stall, 200, "OK", {}, body, sent});
}

// For a paced route, the Route's `sent` field holds the piece size.
void HttpFixture::servePaced(const QByteArray& path, const QByteArray& body, qsizetype piece) {
  routes_.insert(path, Route{Kind::Paced, 200, "OK", {}, body, piece});
}

// With a rest of 10 bytes and a piece of 4, successive calls send 4, 4 and 2 bytes, then
// disconnect.
bool HttpFixture::sendNextPiece() {
  bool any = false;
  for (Paced& p : paced_) {
    QTcpSocket* socket = p.socket.data();
    // A null QPointer means the socket was destroyed. Such sockets, and those no longer connected,
    // are skipped and removed below.
    if (socket == nullptr || socket->state() != QAbstractSocket::ConnectedState) {
      continue;
    }
    any = true;
    const qsizetype piece = std::min(p.piece, p.rest.size());
    socket->write(p.rest.first(piece));
    p.rest.remove(0, piece);
    socket->flush();
    if (p.rest.isEmpty()) {
      socket->disconnectFromHost();
    }
  }
  paced_.removeIf([](const Paced& p) { return p.socket == nullptr || p.rest.isEmpty(); });
  return any;
}

void HttpFixture::ignore(const QByteArray& path) { routes_.insert(path, Route{Kind::Ignore, 0, {}, {}, {}, 0}); }

void HttpFixture::hangUp(const QByteArray& path) { routes_.insert(path, Route{Kind::HangUp, 0, {}, {}, {}, 0}); }

void HttpFixture::onNewConnection() {
  // Takes every pending connection, since one signal can cover several.
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    pending_.insert(socket, {});
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
  }
}

void HttpFixture::onReadyRead(QTcpSocket* socket) {
  // operator[] creates the buffer if the socket has none yet.
  QByteArray& buffer = pending_[socket];
  buffer.append(socket->readAll());
  // Only the head matters: any request body, and bytes after the blank line, are cleared with it.
  const qsizetype end = buffer.indexOf("\r\n\r\n");
  if (end < 0) {
    return;
  }
  const QByteArray head = buffer.first(end);
  buffer.clear();
  requests_.append(head);
  // "GET /path HTTP/1.1"
  const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
  respond(socket, words.size() >= 2 ? words.at(1) : QByteArray());
}

void HttpFixture::respond(QTcpSocket* socket, const QByteArray& path) {
  const auto found = routes_.constFind(path);
  // An unregistered path gets a whole 404 response.
  const Route route =
      found != routes_.constEnd() ? *found : Route{Kind::Whole, 404, "Not Found", {}, "<html>not here</html>", 0};
  if (route.kind == Kind::Ignore) {
    return;
  }
  if (route.kind == Kind::HangUp) {
    socket->disconnectFromHost();
    return;
  }
  QByteArray response = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + route.reason + "\r\n";
  response += "Connection: close\r\n";
  if (route.kind != Kind::UntilClose) {
    response += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
  }
  for (const QByteArray& header : route.headers) {
    response += header + "\r\n";
  }
  response += "\r\n";
  const bool whole = route.kind == Kind::Whole || route.kind == Kind::UntilClose;
  // A prefix longer than the body is capped to the body.
  const qsizetype sent = std::min(route.sent, route.body.size());
  // Cut, Stall and Paced send only the prefix, while Content-Length above still announces the
  // whole body.
  response += whole ? route.body : route.body.first(sent);
  socket->write(response);
  socket->flush();
  // A paced body sent whole in its first piece is not queued and falls through to the disconnect.
  if (route.kind == Kind::Paced && sent < route.body.size()) {
    paced_.append({socket, route.body.mid(sent), route.sent});
    return;
  }
  if (route.kind != Kind::Stall) {
    socket->disconnectFromHost();
  }
}
