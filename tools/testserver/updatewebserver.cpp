/*
 * Answers HTTP GET and HEAD on a QTcpServer. Each new socket gets a readyRead handler; onReadyRead
 * waits for the whole request head and passes the method and target to respond. respond serves
 * either the generated update list or a file that fileFor finds inside the folder, and answers 404
 * or 405 otherwise. Answers normally go out whole and the connection closes. With pacing, respond
 * sends only the head and the first piece and keeps the rest in held_, which releasePiece and
 * releaseAll send out later through sendPiece. sendPiece closes the connection after the last
 * byte.
 */
#include "tools/testserver/updatewebserver.h"

#include "platform/codepage.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>

namespace testserver {

namespace {

// A request head longer than this is not one the updater sends.
constexpr qsizetype kMaxRequestHead = 16 * 1024;
const QString kUpdateListPath = QStringLiteral("UpdaterServ.ini");

// Content-Length is always the full body length, even for HEAD and for bodies that are sent later
// in pieces.
QByteArray Head(const QByteArray& status, qsizetype length) {
  return "HTTP/1.1 " + status + "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
         QByteArray::number(length) + "\r\nConnection: close\r\n\r\n";
}

QByteArray Response(const QByteArray& status, const QByteArray& body, bool withBody) {
  const QByteArray head = Head(status, body.size());
  return withBody ? head + body : head;
}

}  // namespace

UpdateWebServer::UpdateWebServer(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder), server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, &UpdateWebServer::onNewConnection);
}

bool UpdateWebServer::listen(const QHostAddress& address, quint16 port) { return server_->listen(address, port); }

quint16 UpdateWebServer::port() const { return server_->serverPort(); }

QString UpdateWebServer::errorString() const { return server_->errorString(); }

// The offered file is listed only when fileFor finds Music/Town.mid in the folder. Otherwise the
// list says Archivos=0 and has no [Archivo1] section.
QByteArray UpdateWebServer::updateList() const {
  const QString folder = QString::fromLatin1(kOfferedFolder);
  const QString name = QString::fromLatin1(kOfferedName);
  const bool offered = !fileFor(folder + u'/' + name).isEmpty();
  QString list = QStringLiteral("[ServerInfo]\r\nArchivos=%1\r\n").arg(offered ? 1 : 0);
  if (offered) {
    list += QStringLiteral(
                "\r\n[Archivo1]\r\nNombre=%1\r\nCarpeta=%2\r\nCarpetaHost=%2\r\nVersion=1\r\n"
                "Descripcion=Musica de la aldea de prueba.[[nl]]La sirve el servidor de prueba.\r\n")
                .arg(name, folder);
  }
  return platform::ToWindows1252(list);
}

// Each held answer gets held.piece more bytes. Entries whose client is gone or whose body is fully
// sent are then dropped. For a 10-byte body in 3 pieces, the piece size is 4, and the totals sent
// go 4, 8, 10.
void UpdateWebServer::releasePiece() {
  for (Held& held : held_) {
    sendPiece(held, held.piece);
  }
  std::erase_if(held_, [](const Held& held) { return held.socket.isNull() || held.sent >= held.body.size(); });
}

void UpdateWebServer::releaseAll() {
  // With pieces_ at 0, respond computes a piece size of 0, so later answers go out whole.
  pieces_ = 0;
  for (Held& held : held_) {
    sendPiece(held, held.body.size());
  }
  held_.clear();
}

void UpdateWebServer::sendPiece(Held& held, qsizetype bytes) {
  // A client that went away has taken its socket with it.
  QTcpSocket* socket = held.socket.data();
  if (socket == nullptr) {
    return;
  }
  // Taking the minimum keeps the last piece from running past the body, for example 2 bytes
  // instead of 4 at the end of a 10-byte body.
  const qsizetype n = std::min(bytes, held.body.size() - held.sent);
  socket->write(held.body.sliced(held.sent, n));
  held.sent += n;
  if (log_) {
    log_(QStringLiteral("[http] sent %1 of %2 bytes of %3").arg(held.sent).arg(held.body.size()).arg(held.target));
  }
  if (held.sent >= held.body.size()) {
    // disconnectFromHost waits until the pending data is written before closing.
    socket->disconnectFromHost();
  }
}

void UpdateWebServer::onNewConnection() {
  // One newConnection signal can cover several pending sockets, so the loop takes all of them.
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    // The socket deletes itself once it disconnects. Held therefore keeps a QPointer to it, which
    // becomes null when the socket is gone.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
}

void UpdateWebServer::onReadyRead(QTcpSocket* socket) {
  // The head stays in the socket's buffer until it is whole.
  const QByteArray seen = socket->peek(kMaxRequestHead + 4);
  const qsizetype end = seen.indexOf("\r\n\r\n");
  if (end < 0) {
    if (seen.size() > kMaxRequestHead) {
      socket->write(Response("400 Bad Request", "Bad Request\n", true));
      socket->disconnectFromHost();
    }
    return;
  }
  socket->read(end + 4);
  // The request line is split on spaces. For example, "GET /Music/Town.mid HTTP/1.1" gives the
  // three parts that are expected.
  const QList<QByteArray> requestLine = seen.first(seen.indexOf("\r\n")).split(' ');
  bool held = false;
  if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
    socket->write(Response("400 Bad Request", "Bad Request\n", true));
  } else {
    held = respond(socket, requestLine[0], requestLine[1]);
  }
  // Dropping the handler means any further bytes on this connection are ignored, so each
  // connection carries one request.
  disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
  if (!held) {
    socket->disconnectFromHost();
  }
}

bool UpdateWebServer::respond(QTcpSocket* socket, const QByteArray& method, const QByteArray& target) {
  const bool head = method == "HEAD";
  QByteArray status;
  QByteArray body;
  bool found = false;
  if (method != "GET" && !head) {
    status = "405 Method Not Allowed";
    body = "Method Not Allowed\n";
  } else {
    const qsizetype query = target.indexOf('?');
    // The query is cut off before percent-decoding, so "/Music/Town%2Emid?x=1" becomes
    // "/Music/Town.mid".
    const QString path = QUrl::fromPercentEncoding(query < 0 ? target : target.first(query));
    QFile file(fileFor(path));
    if (path == u'/' + kUpdateListPath) {
      status = "200 OK";
      body = updateList();
      found = true;
    } else if (!file.fileName().isEmpty() && file.open(QIODevice::ReadOnly)) {
      status = "200 OK";
      body = file.readAll();
      found = true;
    } else {
      status = "404 Not Found";
      body = "Not Found\n";
    }
  }
  if (log_) {
    log_(QStringLiteral("[http] %1 %2 %3")
             .arg(QString::fromLatin1(method), QString::fromLatin1(target), QString::fromLatin1(status)));
  }
  // The piece size is the body size divided by the piece count, rounded up: 10 bytes in 3 pieces
  // gives 4. An empty body gives 0, and a 1-byte body gives a piece of 1, which covers the whole
  // body; both go out whole.
  const qsizetype piece = pieces_ > 1 ? (body.size() + pieces_ - 1) / pieces_ : 0;
  if (!found || head || piece == 0 || piece >= body.size()) {
    socket->write(Response(status, body, !head));
    return false;
  }
  socket->write(Head(status, body.size()));
  // emplace_back returns the new entry, and the first piece goes out from it straight away.
  sendPiece(held_.emplace_back(Held{socket, QString::fromLatin1(target), body, piece, 0}), piece);
  return true;
}

QString UpdateWebServer::fileFor(const QString& path) const {
  if (folder_.isEmpty()) {
    return {};
  }
  QString relative;
  // Empty parts are skipped, so "//" collapses. Any part with a leading dot is refused, which
  // covers ".." and hidden names.
  for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
    if (!platform::IsSafeFileName(part) || part.startsWith(u'.')) {
      return {};
    }
    relative += u'/' + part;
  }
  const QFileInfo root(folder_);
  const QFileInfo info(folder_ + relative);
  // A link inside the folder must not lead out of it.
  const QString inside = root.canonicalFilePath() + u'/';
  // A bare "/" leaves relative empty and is refused. The canonical path resolves links, and it
  // must lie under the folder's own canonical path.
  if (relative.isEmpty() || !info.isFile() || !info.canonicalFilePath().startsWith(inside)) {
    return {};
  }
  return info.canonicalFilePath();
}

}  // namespace testserver
