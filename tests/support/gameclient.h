#pragma once

// The client wired as the program wires it, for tests that drive its windows and messages: every layer's services
// registered, the program's end turned into a ProgramEnded exception, and afterwards the connection closed and
// every loaded window unloaded (every kind of platform/loadedform's list). Header only: the test programs that use
// it link the layers themselves.

#include "core/connection.h"
#include "core/tables.h"
#include "dispatch/dispatcher.h"
#include "dispatch/handlerservices.h"
#include "editors/frmadmin.h"
#include "editors/recordeditors.h"
#include "gamewindow/bankwindows.h"
#include "gamewindow/frmplayerchat.h"
#include "gamewindow/frmsolvane.h"
#include "gamewindow/gamewindows.h"
#include "mapeditor/frmmapeditor.h"
#include "platform/eventpump.h"
#include "platform/loadedform.h"
#include "platform/shutdown.h"
#include "world/display.h"

struct ProgramEnded {};

class GameClient {
 public:
  GameClient() {
    InstallServerMessageHandler();
    frmSolvane::RegisterServices();
    RegisterGameWindows();
    RegisterBankWindows();
    frmPlayerChat::RegisterServices();
    frmMapEditor::RegisterServices();
    frmadmin::RegisterServices();
    RegisterRecordEditors();
    RegisterDisplayService();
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
