#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;

namespace platform {

// The stand-in for the Windows Sockets control: one TCP client connection to a remote host and port, text sent
// and received as Windows-1252 bytes, and a data-arrival event.
//
// The event model is the control's, not Qt's. Arrived bytes are kept here until getData() takes them, and
// dataArrival() is raised from a queued call, never inside Qt's readyRead emission: a handler of dataArrival may
// pump events for as long as it likes (the game's loop runs inside one) and further arrivals are still raised,
// nested. The end of a connection reaches state() through the same queue, after every arrival that came before
// it, so data the peer sent just before closing is still read while the state says connected.
class Winsock : public QObject {
  Q_OBJECT

 public:
  // The control's state numbers; only sckConnected is tested by the game.
  enum StateConstant : int {
    sckClosed = 0,
    sckOpen = 1,
    sckListening = 2,
    sckConnectionPending = 3,
    sckResolvingHost = 4,
    sckHostResolved = 5,
    sckConnecting = 6,
    sckConnected = 7,
    sckClosing = 8,
    sckError = 9,
  };

  explicit Winsock(QObject* parent = nullptr);
  ~Winsock() override;

  QString remoteHost() const { return remoteHost_; }
  void setRemoteHost(const QString& host) { remoteHost_ = host; }
  int remotePort() const { return remotePort_; }
  void setRemotePort(int port) { remotePort_ = port; }

  // Starts connecting to the remote host and port; the outcome shows in state(). A port outside 1..65535 never
  // connects.
  void connectToRemoteHost();
  // Ends the connection at once (what is queued for sending is handed to the system first) and forgets every
  // byte that arrived and was not taken.
  void close();
  int state() const { return state_; }

  // Queues the text for sending as Windows-1252 bytes and returns at once; nothing happens unless connected.
  void sendData(const QString& text);
  // Takes up to `count` of the arrived bytes, as text.
  QString getData(std::int64_t count);
  std::int64_t bytesReceived() const { return received_.size(); }

 signals:
  void dataArrival(std::int64_t bytesTotal);

 private:
  void onReadyRead();
  void onSocketStateChanged();
  void raiseDataArrival(std::uint64_t generation);

  QTcpSocket* socket_;
  QString remoteHost_;
  int remotePort_ = 0;
  int state_ = sckClosed;
  QByteArray received_;
  // Each connection attempt has its own number, so that a queued arrival or end of an earlier connection does
  // nothing to a later one.
  std::uint64_t generation_ = 0;
  bool arrivalQueued_ = false;
};

// Where a connection to a host and port is really made. The program's addresses are fixed by its settings file;
// a test that must see which address the program dials (its default, say) routes it to a server of its own, so
// that it never reaches whatever else listens there. No route (the default): every connection goes where it says.
using WinsockRoute = std::function<std::pair<QString, quint16>(const QString& host, quint16 port)>;
void SetWinsockRoute(WinsockRoute route);

}  // namespace platform
