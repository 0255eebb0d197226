/*
 * Runs one QTcpSocket the way the control works: connectToRemoteHost() dials through the optional
 * process-wide route, onReadyRead() moves arrived bytes into received_ and queues a single
 * dataArrival, and onSocketStateChanged() maps Qt's socket states onto the control's numbers. Each
 * close() raises generation_, and every queued call carries the number it was made with, so a call
 * queued for an earlier connection does nothing.
 */
#include "platform/winsock.h"

#include "platform/codepage.h"

#include <algorithm>

#include <QSignalBlocker>
#include <QTcpSocket>

namespace platform {

namespace {

// Shared by every Winsock of the process and empty until SetWinsockRoute() sets it; an empty
// function routes nothing.
WinsockRoute& Route() {
  static WinsockRoute route;
  return route;
}

}  // namespace

void SetWinsockRoute(WinsockRoute route) { Route() = std::move(route); }

Winsock::Winsock(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this)) {
  QObject::connect(socket_, &QTcpSocket::readyRead, this, &Winsock::onReadyRead);
  QObject::connect(socket_, &QAbstractSocket::stateChanged, this, &Winsock::onSocketStateChanged);
}

Winsock::~Winsock() { close(); }

void Winsock::connectToRemoteHost() {
  // close() comes first: it raises the generation and drops unread bytes, so nothing queued for
  // the previous connection reaches this one.
  close();
  if (remotePort_ < 1 || remotePort_ > 65535) {
    state_ = sckError;
    return;
  }
  state_ = sckResolvingHost;
  // The range check above makes this cast exact, since 65535 is the largest quint16.
  const auto port = static_cast<quint16>(remotePort_);
  if (const WinsockRoute& route = Route()) {
    const auto [host, routedPort] = route(remoteHost_, port);
    socket_->connectToHost(host, routedPort);
    return;
  }
  socket_->connectToHost(remoteHost_, port);
}

void Winsock::close() {
  ++generation_;
  arrivalQueued_ = false;
  received_.clear();
  if (socket_->state() != QAbstractSocket::UnconnectedState) {
    // The socket's own signals would report this end as if the peer had closed.
    const QSignalBlocker quiet(socket_);
    socket_->flush();
    socket_->abort();
  }
  state_ = sckClosed;
}

void Winsock::sendData(const QString& text) {
  if (state_ != sckConnected || socket_->state() != QAbstractSocket::ConnectedState) {
    return;
  }
  socket_->write(ToWindows1252(text));
}

QString Winsock::getData(std::int64_t count) {
  // count is clamped to 0..bytes held: with 12 bytes held, getData(-5) takes none and
  // getData(1000) takes all 12.
  const qsizetype n = static_cast<qsizetype>(std::clamp<std::int64_t>(count, 0, received_.size()));
  QString text = FromWindows1252(QByteArrayView(received_).first(n));
  received_.remove(0, n);
  return text;
}

void Winsock::onReadyRead() {
  if (!socket_->isOpen() || socket_->bytesAvailable() <= 0) {
    return;
  }
  received_.append(socket_->readAll());
  // One queued raise covers every readyRead until it runs, and bytes that come in meanwhile are
  // already counted in the total it reports.
  if (!arrivalQueued_) {
    arrivalQueued_ = true;
    const std::uint64_t generation = generation_;
    QMetaObject::invokeMethod(this, [this, generation] { raiseDataArrival(generation); }, Qt::QueuedConnection);
  }
}

void Winsock::raiseDataArrival(std::uint64_t generation) {
  if (generation != generation_) {
    return;
  }
  // Cleared before the event runs: a handler that pumps events must see later arrivals raised, nested.
  arrivalQueued_ = false;
  if (!received_.isEmpty()) {
    emit dataArrival(received_.size());
  }
}

void Winsock::onSocketStateChanged() {
  switch (socket_->state()) {
    case QAbstractSocket::HostLookupState:
      state_ = sckResolvingHost;
      break;
    case QAbstractSocket::ConnectingState:
      state_ = sckConnecting;
      break;
    case QAbstractSocket::ConnectedState:
      state_ = sckConnected;
      break;
    case QAbstractSocket::UnconnectedState:
      // Only the end of a connected socket becomes sckClosing, and it goes through the queue after
      // the arrival queued just above.
      if (state_ == sckConnected) {
        onReadyRead();  // whatever the socket still holds arrived before the end
        const std::uint64_t generation = generation_;
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
              if (generation == generation_ && state_ == sckConnected) {
                state_ = sckClosing;
              }
            },
            Qt::QueuedConnection);
      } else if (state_ != sckClosed) {
        // An end that comes before the socket connected, such as a failed lookup or a refused
        // connection, reports sckError.
        state_ = sckError;
      }
      break;
    default:
      break;
  }
}

}  // namespace platform
