#pragma once

// The client wired as the program wires it, for tests that drive its windows and messages: every layer's services
// registered, the program's end turned into a ProgramEnded exception, and afterwards the connection closed and
// every window unloaded. Header only: the test programs that use it link the layers themselves.

#include "core/connection.h"
#include "core/tables.h"
#include "dispatch/dispatcher.h"
#include "dispatch/handlerservices.h"
#include "editors/frmadmin.h"
#include "editors/frmitemeditor.h"
#include "editors/frmnpceditor.h"
#include "editors/frmshopeditor.h"
#include "editors/frmspelleditor.h"
#include "editors/frmemoticoneditor.h"
#include "editors/frmeditarrows.h"
#include "editors/frmclasschooser.h"
#include "editors/frmclasseditor.h"
#include "editors/frmeditskill.h"
#include "editors/frmquestchooser.h"
#include "editors/frmquesteditar.h"
#include "editors/frmskill.h"
#include "editors/recordeditors.h"
#include "editors/frmindex.h"
#include "editors/frmmapreport.h"
#include "frontend/frmnewaccount.h"
#include "frontend/frmnewchar.h"
#include "frontend/frmsendgetdata.h"
#include "frontend/frmflash.h"
#include "gamewindow/bankwindows.h"
#include "gamewindow/frmbank.h"
#include "gamewindow/frmplayerchat.h"
#include "gamewindow/frmfixitem.h"
#include "gamewindow/frmguild.h"
#include "gamewindow/frmhelp.h"
#include "gamewindow/frmtrade.h"
#include "gamewindow/frmcasino.h"
#include "gamewindow/frmmineria.h"
#include "gamewindow/frmpesca.h"
#include "gamewindow/frmproblem.h"
#include "gamewindow/frmquest.h"
#include "gamewindow/frmsolvane.h"
#include "gamewindow/gamewindows.h"
#include "mapeditor/attributedialogs.h"
#include "mapeditor/frmattributes.h"
#include "mapeditor/frmmapeditor.h"
#include "mapeditor/frmspritechange.h"
#include "platform/eventpump.h"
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
    frmNewChar::Unload();
    frmNewAccount::Unload();
    frmSendGetData::Unload();
    frmProblem::Unload();
    frmQuest::Unload();
    frmMineria::Unload();
    frmCasino::Unload();
    frmPesca::Unload();
    frmFixItem::Unload();
    frmTrade::Unload();
    frmBank::Unload();
    frmPlayerChat::Unload();
    frmGuild::Unload();
    frmHelp::Unload();
    frmFlash::Unload();
    frmSolvane::Unload();
    UnloadAttributeDialogs();
    frmSpriteChange::Unload();
    frmMapEditor::Unload();
    frmAttributes::Unload();
    frmadmin::Unload();
    frmIndex::Unload();
    frmMapReport::Unload();
    frmItemEditor::Unload();
    frmNpcEditor::Unload();
    frmShopEditor::Unload();
    frmSpellEditor::Unload();
    frmEmoticonEditor::Unload();
    frmEditArrows::Unload();
    frmQuestChooser::Unload();
    frmQuestEditar::Unload();
    frmSkill::Unload();
    frmEditSkill::Unload();
    frmClassChooser::Unload();
    frmClassEditor::Unload();
    platform::FlushDeferredDeletes();
    SetSocketHost({});
    SetOwnPlayerWindowService(nullptr);
    SetServerMessageHandler({});
    Classes.clear();
  }

  GameClient(const GameClient&) = delete;
  GameClient& operator=(const GameClient&) = delete;
};
