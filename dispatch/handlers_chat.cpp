// Handlers of the server's messages: chat and private chat.
#include "dispatch/handlers.h"

#include "core/fieldreader.h"

bool HandleChatMessage(FieldReader& /*fields*/) { return true; }

bool HandlePpChatting(FieldReader& /*fields*/) { return true; }

bool HandleQChat(FieldReader& /*fields*/) { return true; }

bool HandleSendChat(FieldReader& /*fields*/) { return true; }
