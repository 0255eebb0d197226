#pragma once

// Each layer registers what the layers below it reach of it (docs/ARCHITECTURE.md has the table of services). The
// program and the tests that drive its windows register the same set, here. Header only: whoever includes it links
// the layers.

#include "dispatch/dispatcher.h"
#include "editors/frmadmin.h"
#include "editors/recordeditors.h"
#include "gamewindow/bankwindows.h"
#include "gamewindow/frmplayerchat.h"
#include "gamewindow/frmsolvane.h"
#include "gamewindow/gamewindows.h"
#include "mapeditor/frmmapeditor.h"
#include "world/display.h"

inline void RegisterLayerServices() {
  InstallServerMessageHandler();
  frmSolvane::RegisterServices();
  RegisterGameWindows();
  RegisterBankWindows();
  frmPlayerChat::RegisterServices();
  frmMapEditor::RegisterServices();
  frmadmin::RegisterServices();
  RegisterRecordEditors();
  RegisterDisplayService();
}
