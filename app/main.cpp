#include "app/layerservices.h"
#include "app/testdriver.h"
#include "frontend/updater.h"
#include "platform/faces.h"
#include "platform/movieview.h"
#include "platform/session.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  platform::PrepareSessionEnvironment();
  if (!platform::HasDisplay(argc, argv)) {
    return 1;
  }
  platform::PreferX11(argc, argv);
  platform::PrepareMovieViews();  // before the application object
  QApplication app(argc, argv);
  // The program's name, which the window class carries; no display name, which the platform would append to every
  // window's caption.
  QApplication::setApplicationName(QStringLiteral("amberfall"));
  // The game runs until ShutdownGame ends the process; closing the last window does not end it on its own.
  QApplication::setQuitOnLastWindowClosed(false);
  // Before any window: every window names its faces.
  platform::LoadDesignedFaces();

  RegisterLayerServices();
  // Only for the end-to-end test: nothing happens unless AMBERFALL_TEST_DRIVER is set.
  InstallTestDriverIfRequested();

  // The updater window, the question to the game server and, once it answers, the update pass.
  Main();
  // Movies play only in the game, long after this; the web engine's start, which holds this thread for over half a
  // second, then waits until the windows shown are drawn.
  platform::InstallMovieViews();
  return QApplication::exec();
}
