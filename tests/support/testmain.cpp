// The main of every test program: headless Qt, silent audio, the generated game files, one application object
// for all tests.
#include <gtest/gtest.h>

#include "platform/faces.h"

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
    qputenv("SDL_AUDIODRIVER", "dummy");
  }
  if (qEnvironmentVariableIsEmpty("AMBERFALL_GAMEDATA")) {
    qputenv("AMBERFALL_GAMEDATA", AMBERFALL_GAMEDATA_DIR);
  }
  QApplication app(argc, argv);
  platform::LoadDesignedFaces();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
