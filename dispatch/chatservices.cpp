#include "dispatch/chatservices.h"

namespace {

PrivateChatService* privateChat = nullptr;

}  // namespace

void SetPrivateChatService(PrivateChatService* service) { privateChat = service; }
PrivateChatService* PrivateChat() { return privateChat; }

QString PrivateChatLine(const QString& speaker, const QString& text) {
  return speaker.trimmed() + QStringLiteral("> ") + text.trimmed();
}
