#include "core/connection.h"
#include "core/settings.h"
#include "dispatch/dispatcher.h"
#include "frontend/startclient.h"
#include "gamewindow/frmsolvane.h"
#include "mapeditor/frmmapeditor.h"
#include "world/display.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("amberfall"));
  QApplication::setApplicationDisplayName(QStringLiteral("Amberfall"));
  // The game runs until ShutdownGame ends the process; closing the last window does not end it on its own.
  QApplication::setQuitOnLastWindowClosed(false);

  // Each layer registers what the layers below it reach of it.
  InstallServerMessageHandler();
  frmSolvane::RegisterServices();
  frmMapEditor::RegisterServices();
  RegisterDisplayService();

  // A first run has no settings file yet: write the defaults before the server's address is read from it.
  if (!SettingsFileExists()) {
    WriteDefaultSettings();
  }
  InitConnectionSettings();
  StartClient();
  return QApplication::exec();
}
