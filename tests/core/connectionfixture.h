#pragma once

// A client connected to a scripted server, as the game window connects it: a socket registered with core whose
// data-arrival event hands what arrived to ReceiveSocketData while connected. Messages the receive side cuts go
// to `onMessage` (recorded in `dispatched` by default).

#include "core/connection.h"
#include "platform/eventpump.h"
#include "platform/winsock.h"
#include "scriptedserver.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <functional>

#include <QObject>
#include <QStringList>

class ConnectionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    QObject::connect(&socket, &platform::Winsock::dataArrival, [this](std::int64_t bytes) {
      ++arrivals;
      if (IsConnected()) {
        ReceiveSocketData(bytes);
      }
    });
    SetSocketHost([this] { return &socket; });
    SetServerMessageHandler([this](const QString& message) {
      if (onMessage) {
        onMessage(message);
      } else {
        dispatched.append(message);
      }
    });
    server.writeClientSettings();
  }

  void TearDown() override {
    CloseSocket();
    SetSocketHost({});
    SetServerMessageHandler({});
    ReceiveBuffer.clear();
  }

  void Connect() {
    InitConnectionSettings();
    ASSERT_TRUE(ConnectToServer());
    ASSERT_TRUE(server.waitForClient());
  }

  // Lets events run until the receive side has dispatched `count` messages in all.
  bool WaitForDispatched(qsizetype count) {
    return platform::WaitUntil([this, count] { return dispatched.size() >= count; }, 3000);
  }

  // The bytes one call puts on the wire: everything the server receives until its next message is complete.
  QByteArray Sent(const std::function<void()>& call) {
    const qsizetype before = server.received().size();
    const qsizetype messages = server.messages().size();
    call();
    server.waitForMessages(messages + 1);
    return server.received().mid(before);
  }

  TestFolder folder;
  ScriptedServer server;
  platform::Winsock socket;
  int arrivals = 0;
  QStringList dispatched;
  std::function<void(const QString&)> onMessage;
};
