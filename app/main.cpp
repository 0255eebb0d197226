#include "app/testdriver.h"
#include "editors/recordeditors.h"
#include "dispatch/dispatcher.h"
#include "editors/frmadmin.h"
#include "frontend/updater.h"
#include "gamewindow/frmsolvane.h"
#include "gamewindow/bankwindows.h"
#include "gamewindow/frmplayerchat.h"
#include "gamewindow/gamewindows.h"
#include "mapeditor/frmmapeditor.h"
#include "platform/movieview.h"
#include "world/display.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  platform::PrepareMovieViews();  // before the application object
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("amberfall"));
  QApplication::setApplicationDisplayName(QStringLiteral("Amberfall"));
  // The game runs until ShutdownGame ends the process; closing the last window does not end it on its own.
  QApplication::setQuitOnLastWindowClosed(false);

  // Each layer registers what the layers below it reach of it.
  InstallServerMessageHandler();
  frmSolvane::RegisterServices();
  RegisterGameWindows();
  RegisterBankWindows();
  frmPlayerChat::RegisterServices();
  frmMapEditor::RegisterServices();
  frmadmin::RegisterServices();
  RegisterRecordEditors();
  RegisterDisplayService();
  platform::InstallMovieViews();
  // Only for the end-to-end test: nothing happens unless AMBERFALL_TEST_DRIVER is set.
  InstallTestDriverIfRequested();

  // The updater window, the question to the game server and, once it answers, the update pass.
  Main();
  return QApplication::exec();
}
