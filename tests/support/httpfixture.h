#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

class QTcpServer;

// A tiny HTTP/1.1 server on loopback for the transfer tests. Each path answers as the test set it up (a whole
// response, a redirect, a body cut off or stalled, no answer at all); a path nobody set up answers "404 Not
// Found". Every response ends its connection. It runs on the test's thread: it only makes progress while the
// code under test or the test lets events run.
class HttpFixture : public QObject {
  Q_OBJECT

 public:
  HttpFixture();  // listens on 127.0.0.1 at a free port
  ~HttpFixture() override;

  quint16 port() const;
  // "http://127.0.0.1:<port>" followed by `path` ("/dir/file.txt").
  QString url(const QString& path) const;

  // A whole response with its Content-Length; `headers` are extra lines such as "Content-Type: text/plain".
  void serve(const QByteArray& path, const QByteArray& body, int status = 200, const QByteArray& reason = "OK",
             const QList<QByteArray>& headers = {});
  // A body without Content-Length, ended by closing the connection.
  void serveUntilClose(const QByteArray& path, const QByteArray& body);
  // A redirect to `location`, absolute or relative.
  void redirect(const QByteArray& path, const QByteArray& location, int status = 302);
  // The status, the headers announcing the whole body and its first `sent` bytes; then the connection closes.
  void dropMidBody(const QByteArray& path, const QByteArray& body, qsizetype sent, int status = 200,
                   const QByteArray& reason = "OK");
  // The same, but the connection then stays open and silent.
  void stall(const QByteArray& path, const QByteArray& body, qsizetype sent);
  // The status, the headers announcing the whole body and its first `piece` bytes; each further piece of that size
  // only when sendNextPiece() is called, and the connection closes after the last. A server that sends its file
  // slowly, at the test's pace.
  void servePaced(const QByteArray& path, const QByteArray& body, qsizetype piece);
  // Sends the next piece of every paced response under way; false when none was under way.
  bool sendNextPiece();
  // Reads the request and never answers.
  void ignore(const QByteArray& path);
  // Reads the request and closes the connection without answering.
  void hangUp(const QByteArray& path);

  // The head (request line and headers) of every request received, in order.
  const QList<QByteArray>& requests() const { return requests_; }

 private:
  enum class Kind { Whole, UntilClose, Cut, Stall, Paced, Ignore, HangUp };
  struct Route {
    Kind kind = Kind::Whole;
    int status = 200;
    QByteArray reason;
    QList<QByteArray> headers;
    QByteArray body;
    qsizetype sent = 0;
  };

  void onNewConnection();
  void onReadyRead(QTcpSocket* socket);
  void respond(QTcpSocket* socket, const QByteArray& path);

  QTcpServer* server_;
  QHash<QByteArray, Route> routes_;
  QHash<QTcpSocket*, QByteArray> pending_;
  QList<QByteArray> requests_;
  // The paced responses under way: what is left to send and the size of a piece.
  struct Paced {
    QPointer<QTcpSocket> socket;
    QByteArray rest;
    qsizetype piece = 0;
  };
  QList<Paced> paced_;
};
