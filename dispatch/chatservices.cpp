/*
 * Holds the private chat window service, with a do-nothing default until one is registered, and
 * builds the lines of the chat log.
 */
#include "dispatch/chatservices.h"

#include "platform/services.h"

namespace {

PrivateChatService* privateChat = nullptr;

class NoPrivateChat final : public PrivateChatService {
 public:
  void openChat(const QString&) override {}
  void addLine(const QString&, int) override {}
  void closeChat() override {}
};

}  // namespace

void SetPrivateChatService(PrivateChatService* service) { privateChat = service; }
PrivateChatService& PrivateChat() { return platform::ServiceOrDefault<NoPrivateChat>(privateChat); }

QString PrivateChatLine(const QString& speaker, const QString& text) {
  // Both sides are trimmed: " Hero " and " hi " give "Hero> hi".
  return speaker.trimmed() + QStringLiteral("> ") + text.trimmed();
}
