#pragma once

// The client wired as the program wires it, for tests that drive its windows and messages: every layer's services
// registered, the program's end turned into a ProgramEnded exception, and afterwards the connection closed and
// every loaded window unloaded (every kind of platform/loadedform's list). Header only: the test programs that use
// it link the layers themselves.

#include "app/layerservices.h"
#include "core/connection.h"
#include "core/tables.h"
#include "dispatch/handlerservices.h"
#include "platform/eventpump.h"
#include "platform/loadedform.h"
#include "platform/shutdown.h"

struct ProgramEnded {};

class GameClient {
 public:
  GameClient() {
    RegisterLayerServices();
    platform::SetEndProgramHandler([] { throw ProgramEnded{}; });
  }

  ~GameClient() {
    CloseSocket();
    platform::SetEndProgramHandler({});
    platform::UnloadAllForms();
    SetSocketHost({});
    SetOwnPlayerWindowService(nullptr);
    SetServerMessageHandler({});
    Classes.clear();
  }

  GameClient(const GameClient&) = delete;
  GameClient& operator=(const GameClient&) = delete;
};
