#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace testserver {

// The update web server of the test server: plain HTTP/1.1 GET (and HEAD) of the files of one folder, one
// request per connection, plus the update list "UpdaterServ.ini", which offers one file of that folder so that
// the client's updater fetches, compares, downloads and records for real. Anything outside the folder, hidden,
// or not a regular file is "404 Not Found".
class UpdateWebServer : public QObject {
  Q_OBJECT

 public:
  using LogSink = std::function<void(const QString& line)>;

  // The file the update list offers, relative to the folder: its local folder on the client is the same.
  static constexpr const char* kOfferedFolder = "Music";
  static constexpr const char* kOfferedName = "Town.mid";

  // An empty folder serves only an update list without files.
  explicit UpdateWebServer(const QString& folder, QObject* parent = nullptr);

  bool listen(const QHostAddress& address, quint16 port);
  quint16 port() const;
  QString errorString() const;
  void setLog(LogSink log) { log_ = std::move(log); }

  // Every body (the update list's and the files') goes out in `pieces` pieces, so that a test sees the client in
  // the middle of a download: the head and the first piece at once, each next piece when releasePiece is called;
  // the log says "[http] sent N of M bytes of PATH" after each. 0 or 1, the default, sends them whole.
  void setPaced(int pieces) { pieces_ = pieces; }
  // Sends the next piece of every answer held back.
  void releasePiece();
  // Sends all that is left of every answer held back, and every later one whole.
  void releaseAll();

  // The update list as served: Windows-1252, CR LF line ends.
  QByteArray updateList() const;

 private:
  void onNewConnection();
  void onReadyRead(QTcpSocket* socket);
  struct Held {
    QPointer<QTcpSocket> socket;
    QString target;
    QByteArray body;
    qsizetype piece = 0;
    qsizetype sent = 0;
  };

  // Whether the answer is held back in pieces; its connection then closes once all of it is sent.
  bool respond(QTcpSocket* socket, const QByteArray& method, const QByteArray& target);
  void sendPiece(Held& held, qsizetype bytes);
  // The file a request path names inside the folder, or "" when there is none.
  QString fileFor(const QString& path) const;

  QString folder_;
  QTcpServer* server_;
  LogSink log_;
  int pieces_ = 0;
  std::vector<Held> held_;
};

}  // namespace testserver
