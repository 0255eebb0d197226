/*
 * Exercises the client connection through its free functions: settings read from config.ini,
 * connecting to a local scripted server, sending text, and cutting received bytes into messages.
 * The settings tests plug in their own socket with SetSocketHost. The other tests use
 * ConnectionFixture, whose socket passes each arrival to ReceiveSocketData and whose handler
 * records every dispatched message. Handlers get each message with its trailing separator kept and
 * its end byte removed. Several tests arm zero-delay timers to show whether a call lets the event
 * loop run.
 */
#include "core/connection.h"

#include "connectionfixture.h"
#include "core/helpers.h"
#include "platform/eventpump.h"
#include "platform/tickcount.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTimer>

namespace {

const QByteArray kSep(1, '\0');
const QByteArray kEnd("\xED");

// Builds a one-field message: the name, its separator and the end byte. The receive side hands it
// on as the name plus the separator.
QByteArray Msg(const char* name) { return QByteArray(name) + kSep + kEnd; }

// --- Settings -----------------------------------------------------------------------------------------------------

TEST(InitConnectionSettings, TakesTheHostAsWrittenAndThePortAsItsLeadingNumber) {
  TestFolder folder;
  platform::Winsock socket;
  // The getter hands out this local socket, so it is unset at the end of the test, before the
  // socket goes out of scope.
  SetSocketHost([&] { return &socket; });
  // The port is read by its leading number after blanks. Anything empty, missing, unparseable,
  // negative or above 65535 gives 0. A half rounds to the even neighbour: 7000.5 gives 7000 and
  // 7001.5 gives 7002.
  const struct {
    const char* port;  // nullptr: no key
    int expected;
  } cases[] = {
      {"7000", 7000}, {" 7000", 7000}, {"7000abc", 7000}, {nullptr, 0},    {"", 0},     {"abc", 0},
      {"70000", 0},   {"-5", 0},       {"7000.5", 7000},  {"7001.5", 7002}, {"65535", 65535},
  };
  for (const auto& c : cases) {
    // The missing-port file still has an IPCONFIG section and an IP line, so only the absence of
    // the PORT key is tested.
    folder.write("config.ini", c.port == nullptr ? QByteArray("[IPCONFIG]\r\nIP= game.example \r\n")
                                                 : "[IPCONFIG]\r\nIP=10.0.0.1\r\nPORT=" + QByteArray(c.port) + "\r\n");
    InitConnectionSettings();
    EXPECT_EQ(socket.remotePort(), c.expected) << (c.port ? c.port : "(missing)");
  }
  WriteIni("IPCONFIG", "IP", " 10.0.0.2", "\\config.ini");
  InitConnectionSettings();
  // The INI reader drops the blanks around a value, as the profile-string calls do; nothing else touches it.
  EXPECT_EQ(socket.remoteHost(), QStringLiteral("10.0.0.2"));
  SetSocketHost({});
}

TEST(Connection, WithoutASocketNothingIsConnectedAndNothingFails) {
  // With no socket getter, every call returns at once: nothing connects, ConnectToServer gives
  // false, and sending or closing does nothing.
  SetSocketHost({});
  InitConnectionSettings();
  EXPECT_FALSE(IsConnected());
  EXPECT_FALSE(ConnectToServer());
  SendPacket(Msg("ping"));
  CloseSocket();
}

// --- Connecting and sending ---------------------------------------------------------------------------------------

using ConnectToServerTest = ConnectionFixture;

TEST_F(ConnectToServerTest, ConnectsAndThenReturnsAtOnceWithoutReconnecting) {
  EXPECT_FALSE(IsConnected());
  Connect();
  EXPECT_TRUE(IsConnected());
  // A second ConnectToServer while connected returns true without dialling again. DoEvents lets
  // any such attempt reach the server before the count is checked.
  EXPECT_TRUE(ConnectToServer());
  platform::DoEvents();
  EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(ConnectToServerTest, GivesUpAfterTheWaitWhenNobodyListens) {
  quint16 deadPort = 0;
  {
    // Listening on port 0 lets the system pick a free port. Closing the probe at the end of the
    // block leaves that port with no listener.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    deadPort = probe.serverPort();
  }
  WriteIni("IPCONFIG", "PORT", QString::number(deadPort), "\\config.ini");
  InitConnectionSettings();
  // Measured on the wait's own clock: whole milliseconds, so another clock can read a millisecond short.
  const std::uint32_t start = platform::TickCount();
  EXPECT_FALSE(ConnectToServer());
  // The failed connect must have waited at least 3000 ticks before it returned false.
  EXPECT_GE(platform::TicksBetween(start, platform::TickCount()), 3000u);
  EXPECT_FALSE(IsConnected());
}

TEST_F(ConnectToServerTest, SendingWhileDisconnectedSendsNothingAndRunsNoEvents) {
  bool ran = false;
  // A zero-delay timer fires only if some call lets events run, so `ran` stays false only if
  // SendPacket does not pump events while disconnected.
  QTimer::singleShot(0, [&] { ran = true; });
  SendPacket(Msg("ping"));
  EXPECT_FALSE(ran);
  Connect();
  CloseSocket();
  EXPECT_FALSE(IsConnected());
  SendPacket(Msg("lost"));
  // Gives any send made after the close time to reach the server, if it went out at all.
  platform::WaitFor(50);
  EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(ConnectToServerTest, SendsTheTextAsWindows1252AndLetsEventsRun) {
  Connect();
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  // The expected bytes number 20, one per character with the euro sign included, as the
  // single-byte encoding requires.
  SendPacket(QStringLiteral("saymsg") + QChar(0) + QStringLiteral("año ñandú €") + QChar(0) + QChar(0xED));
  EXPECT_TRUE(ran);
  ASSERT_TRUE(server.waitForMessages(1));
  EXPECT_EQ(server.received(), QByteArray("saymsg\0a\xF1" "o \xF1" "and\xFA" " \x80\0\xED", 20));
}

// --- Receiving ----------------------------------------------------------------------------------------------------

using ReceiveSocketDataTest = ConnectionFixture;

TEST_F(ReceiveSocketDataTest, TwoMessagesAndHalfAThirdInOneArrival) {
  Connect();
  // Two complete messages and three bytes of a third. The two are dispatched, and "thr" waits in
  // the receive buffer until its end arrives.
  server.send(Msg("one") + Msg("two") + "thr");
  ASSERT_TRUE(WaitForDispatched(2));
  platform::WaitUntil([&] { return ReceiveBuffer.size() == 3; }, 1000);
  EXPECT_EQ(dispatched, QStringList({"one" + QString(QChar(0)), "two" + QString(QChar(0))}));
  EXPECT_EQ(ReceiveBuffer.pending(), QStringLiteral("thr"));
  server.send(QByteArray("ee") + kSep + kEnd);
  ASSERT_TRUE(WaitForDispatched(3));
  EXPECT_EQ(dispatched.at(2), QStringLiteral("three") + QChar(0));
  EXPECT_EQ(ReceiveBuffer.size(), 0);
}

TEST_F(ReceiveSocketDataTest, AMessageSplitOverThreeArrivalsIsDispatchedOnceWhole) {
  Connect();
  const QByteArray message = ScriptedServer::Frame("playermove", {"3", "10", "12", "1", "2"});
  // The buffer sizes expected after the first and second pieces, the same cut points passed to
  // sendSplit.
  const qsizetype held[] = {4, 11};
  int piece = 0;
  // Each piece waits in the buffer before the next one is written.
  server.sendSplit(message, {4, 11}, [&] { return ReceiveBuffer.size() == held[piece] && (++piece, true); });
  EXPECT_TRUE(dispatched.isEmpty());
  ASSERT_TRUE(WaitForDispatched(1));
  platform::WaitFor(20);
  // There is at least one arrival per piece, yet only one dispatch.
  EXPECT_GE(arrivals, 3);
  EXPECT_EQ(dispatched, QStringList{QString::fromLatin1(message.chopped(1))});
}

TEST_F(ReceiveSocketDataTest, EmptyPiecesAreNotDispatched) {
  Connect();
  // A leading end byte and two in a row make empty pieces, which never reach the handler. The
  // extra 20 ms lets a stray one show.
  server.send(kEnd + Msg("one") + kEnd + kEnd + Msg("two"));
  ASSERT_TRUE(WaitForDispatched(2));
  platform::WaitFor(20);
  EXPECT_EQ(dispatched.size(), 2);
}

TEST_F(ReceiveSocketDataTest, AHandlerThatSendsAndWaitsWhileMoreArrivesSeesEveryMessageOnceInOrder) {
  Connect();
  // The server answers the handler's reply with a third message, which arrives while the handler still waits.
  server.setScript([&](const QStringList& fields) {
    if (fields.front() == u"reply") {
      server.send(Msg("third"));
    }
  });
  QStringList order;
  int depth = 0;
  int maxDepth = 0;
  onMessage = [&](const QString& message) {
    // chopped(1) drops the trailing separator, so names compare plainly.
    order.append(message.chopped(1));
    maxDepth = std::max(maxDepth, ++depth);
    if (message.startsWith(u"first")) {
      SendPacket(QStringLiteral("reply") + QChar(0) + QChar(0xED));
      // Like a handler that shows a modal window: events run, so the rest is handled nested in this call.
      platform::WaitUntil([&] { return order.contains(u"third"); }, 3000);
    }
    --depth;
  };
  server.send(Msg("first") + Msg("second"));
  ASSERT_TRUE(platform::WaitUntil([&] { return order.size() >= 3; }, 3000));
  platform::WaitFor(20);
  EXPECT_EQ(order, QStringList({"first", "second", "third"}));
  EXPECT_EQ(maxDepth, 2);  // "second" and "third" ran inside the handler of "first"
}

TEST_F(ReceiveSocketDataTest, AFragmentOfAnOldConnectionIsNotGluedToTheNext) {
  Connect();
  // A piece with no end byte stays buffered. CloseSocket must drop it, or it would prefix the
  // first message of the next connection.
  server.send("half-of-a-mess");
  ASSERT_TRUE(platform::WaitUntil([&] { return ReceiveBuffer.size() > 0; }, 3000));
  CloseSocket();
  ASSERT_TRUE(ConnectToServer());
  ASSERT_TRUE(platform::WaitUntil([&] { return server.connectionCount() == 2 && server.hasClient(); }, 3000));
  server.send(Msg("hello"));
  ASSERT_TRUE(WaitForDispatched(1));
  EXPECT_EQ(dispatched, QStringList{"hello" + QString(QChar(0))});
}

TEST_F(ReceiveSocketDataTest, WhatThePeerSentBeforeClosingIsStillHandled) {
  Connect();
  server.send(Msg("alertmsg"));
  // Bytes that arrived before the server closed are still dispatched, and only then does
  // IsConnected turn false.
  server.closeClient();
  ASSERT_TRUE(WaitForDispatched(1));
  EXPECT_EQ(dispatched.front(), QStringLiteral("alertmsg") + QChar(0));
  EXPECT_TRUE(platform::WaitUntil([] { return !IsConnected(); }, 3000));
}

}  // namespace
