#include "core/connection.h"

#include "core/helpers.h"
#include "core/settings.h"
#include "platform/eventpump.h"
#include "platform/modalwait.h"
#include "platform/numbers.h"
#include "platform/winsock.h"

namespace {

constexpr std::uint32_t kConnectWaitMs = 3000;

std::function<platform::Winsock*()>& SocketHost() {
  static std::function<platform::Winsock*()> host;
  return host;
}

std::function<void(const QString&)>& MessageHandler() {
  static std::function<void(const QString&)> handler;
  return handler;
}

int PortFromSetting(const QString& value) {
  const std::optional<std::int32_t> port = platform::ToInt32(platform::LeadingNumber(value));
  return port && *port >= 0 && *port <= 65535 ? *port : 0;
}

}  // namespace

MessageBuffer ReceiveBuffer;

void SetSocketHost(std::function<platform::Winsock*()> host) { SocketHost() = std::move(host); }

void SetServerMessageHandler(std::function<void(const QString&)> handler) {
  // A handler that opens a modal window or a box waits there; what came in the same read as its message is
  // handed on from inside that wait, since no further arrival is raised for text already read.
  platform::SetModalWaitWork(handler ? std::function<void()>(&DispatchBufferedMessages) : std::function<void()>());
  MessageHandler() = std::move(handler);
}

platform::Winsock* GameSocket() {
  const auto& host = SocketHost();
  return host ? host() : nullptr;
}

void InitConnectionSettings() {
  ReceiveBuffer.clear();
  platform::Winsock* socket = GameSocket();
  if (socket == nullptr) {
    return;
  }
  socket->setRemoteHost(ReadIni(QStringLiteral("IPCONFIG"), QStringLiteral("IP"), kConfigFile));
  socket->setRemotePort(PortFromSetting(ReadIni(QStringLiteral("IPCONFIG"), QStringLiteral("PORT"), kConfigFile)));
}

bool ConnectToServer() {
  if (IsConnected()) {
    return true;
  }
  platform::Winsock* socket = GameSocket();
  if (socket == nullptr) {
    return false;
  }
  socket->close();
  // A fragment the old connection left behind must not be glued to the first message of the new one.
  ReceiveBuffer.clear();
  socket->connectToRemoteHost();
  platform::WaitUntil([] { return IsConnected(); }, kConnectWaitMs);
  return IsConnected();
}

bool IsConnected() {
  const platform::Winsock* socket = GameSocket();
  return socket != nullptr && socket->state() == platform::Winsock::sckConnected;
}

void CloseSocket() {
  if (platform::Winsock* socket = GameSocket()) {
    socket->close();
  }
}

void SendPacket(const QString& text) {
  if (!IsConnected()) {
    return;
  }
  GameSocket()->sendData(text);
  platform::DoEvents();
}

void DispatchBufferedMessages() {
  // Each message leaves the buffer before its handler runs, and the next search looks at the buffer as the
  // handler left it: nested calls made meanwhile may have taken messages and appended data.
  while (std::optional<QString> message = ReceiveBuffer.takeMessage()) {
    // A copy, so that a handler may register another dispatcher while it runs.
    const std::function<void(const QString&)> handler = MessageHandler();
    if (!message->isEmpty() && handler) {
      handler(*message);
    }
  }
}

void ReceiveSocketData(std::int64_t bytes) {
  platform::Winsock* socket = GameSocket();
  if (socket == nullptr) {
    return;
  }
  // Appended in a statement of its own: a handler below may never return (the game's loop runs inside one),
  // and the arrived text must not stay alive on this frame for the rest of the program.
  ReceiveBuffer.append(socket->getData(bytes));
  DispatchBufferedMessages();
}

void ReceiveText(QStringView text) {
  ReceiveBuffer.append(text);
  DispatchBufferedMessages();
}
