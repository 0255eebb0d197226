/*
 * Sets headless Qt, silent audio and the game-data folder only where the environment leaves them
 * unset, so a caller can override each one. It then creates the application before handing control
 * to GoogleTest.
 */
#include "testprogram.h"

#include "platform/faces.h"

#include <gtest/gtest.h>

#include <QApplication>

int RunTestProgram(int argc, char** argv) {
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
