// Handlers of the server's messages: chat and private chat.
#include "dispatch/handlers.h"

#include "core/fieldreader.h"
#include "core/player.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "dispatch/chatservices.h"

// "saymsg", "broadcastmsg", "globalmsg", "playermsg", "mapmsg", "adminmsg": the text as it came, in its colour.
bool HandleChatMessage(FieldReader& fields) {
  fields.requireCount(2);
  const QString text = fields.text();
  const std::int16_t color = fields.number16();
  if (!fields.ok()) {
    return false;
  }
  AddText(text, color);
  return true;
}

bool HandlePpChatting(FieldReader& fields) {
  fields.requireCount(1);
  const std::int32_t partner = fields.number();
  if (!fields.require(Players.contains(partner))) {
    return false;
  }
  PrivateChat().openChat(QStringLiteral("Chateando con: ") + GetPlayerName(partner));
  return true;
}

bool HandleQChat(FieldReader& /*fields*/) {
  PrivateChat().closeChat();
  return true;
}

// A line of the partner's, added to the log even while the window is hidden. A speaker outside the player table is
// no fault: the line starts with an empty name.
bool HandleSendChat(FieldReader& fields) {
  fields.requireCount(2);
  const QString text = fields.text();
  const std::int32_t speaker = fields.number();
  if (!fields.ok()) {
    return false;
  }
  PrivateChat().addLine(PrivateChatLine(GetPlayerName(speaker), text), kPartnerChatColor);
  return true;
}
