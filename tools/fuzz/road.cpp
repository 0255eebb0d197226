#include "tools/fuzz/road.h"

#include "core/framing.h"
#include "core/outgoingmessage.h"
#include "platform/codepage.h"
#include "platform/eventpump.h"
#include "tools/testserver/gameserver.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <memory>

namespace fuzz {
namespace {

constexpr std::uint32_t kWaitMs = 5000;

// A client reduced to its wire: it sends framed messages and keeps every byte it receives.
class RoadClient {
 public:
  explicit RoadClient(quint16 port) {
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] { received_ += socket_.readAll(); });
    socket_.connectToHost(QHostAddress::LocalHost, port);
    platform::WaitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; }, kWaitMs);
  }

  void send(const OutgoingMessage& message) { socket_.write(platform::ToWindows1252(message.text())); }

  // Sends one message and waits until a message of `answer` has come after it; false when none came.
  bool ask(const OutgoingMessage& message, const char* answer) {
    const qsizetype from = received_.size();
    socket_.write(platform::ToWindows1252(message.text()));
    const QByteArray name = QByteArray(answer) + '\0';
    return platform::WaitUntil(
        [&] {
          const QByteArray got = received_.mid(from);
          return got.startsWith(name) || got.contains(QByteArray(1, '\xED') + name);
        },
        kWaitMs);
  }

  // Takes what arrived since the last take, once the server has answered everything asked so far: the server
  // handles one connection's messages in order, so the answer to a question asked now comes last.
  QByteArray take() {
    ask(OutgoingMessage(u"getupdaterserver"), "updater");
    const QByteArray answer = QByteArray("updater") + '\0';
    qsizetype end = received_.lastIndexOf(QByteArray(1, '\xED') + answer);
    end = end < 0 ? 0 : end + 1;
    QByteArray got = received_.left(end);
    received_.remove(0, received_.indexOf('\xED', end) + 1);
    return got;
  }

  bool enter(const QString& name) {
    return ask(OutgoingMessage(u"logination").addText(name).addText(u"secreto"), "allchars") &&
           ask(OutgoingMessage(u"addachara").addText(name).addNumber(0).addNumber(1).addNumber(1), "allchars") &&
           ask(OutgoingMessage(u"usagakarim").addNumber(1), "checkformap") &&
           ask(OutgoingMessage(u"needmap").addText(u"yes"), "playerpoints");
  }

 private:
  QTcpSocket socket_;
  QByteArray received_;
};

}  // namespace

RoadBytes RecordRoad() {
  testserver::GameServer server;
  server.setNpcStepInterval(0);
  if (!server.listen(QHostAddress::LocalHost, 0)) {
    return {};
  }
  RoadClient other(server.port());
  RoadClient own(server.port());
  if (!other.enter(QStringLiteral("Otra")) || !own.enter(QStringLiteral("Viajero"))) {
    return {};
  }
  RoadBytes road;
  road.intoTheGame = own.take();
  (void)other.take();

  // The other's take first: once the server has answered it, whatever the request made it send to this
  // client is on the way before the answer to this client's own question.
  const auto step = [&](RoadClient& who, const OutgoingMessage& message) {
    who.send(message);
    (void)other.take();
    road.inTheGame.append(own.take());
  };
  step(other, OutgoingMessage(u"playermove").addNumber(DIR_DOWN).addNumber(MOVING_WALKING));
  step(other, OutgoingMessage(u"playerdir").addNumber(DIR_LEFT));
  step(other, OutgoingMessage(u"saymsg").addText(u"hola a todos"));
  step(own, OutgoingMessage(u"playermove").addNumber(DIR_UP).addNumber(MOVING_RUNNING));
  step(own, OutgoingMessage(u"spells"));
  step(own, OutgoingMessage(u"ONLINELIST"));
  step(own, OutgoingMessage(u"refresh"));
  step(own, OutgoingMessage(u"requestnewmap").addNumber(DIR_RIGHT));
  step(own, OutgoingMessage(u"needmap").addText(u"yes"));
  road.inTheGame.removeAll(QByteArray());
  return road;
}

}  // namespace fuzz
