// Handlers of the server's messages: chat, bank, shop and dialogs.
#include "dispatch/handlers.h"

#include "core/fieldreader.h"

bool HandlePlayerBank(FieldReader& /*fields*/) { return true; }

bool HandlePlayerBankUpdate(FieldReader& /*fields*/) { return true; }

bool HandleOpenBank(FieldReader& /*fields*/) { return true; }

bool HandleBankMsg(FieldReader& /*fields*/) { return true; }

bool HandleChatMessage(FieldReader& /*fields*/) { return true; }

bool HandleTrade(FieldReader& /*fields*/) { return true; }

bool HandlePpChatting(FieldReader& /*fields*/) { return true; }

bool HandleQChat(FieldReader& /*fields*/) { return true; }

bool HandleSendChat(FieldReader& /*fields*/) { return true; }

bool HandleSpriteChange(FieldReader& /*fields*/) { return true; }

bool HandleFlashEvent(FieldReader& /*fields*/) { return true; }

bool HandlePrompt(FieldReader& /*fields*/) { return true; }
