// The movie tests' main: the web engine prepared before the application object.
#include "platform/movieview.h"
#include "testprogram.h"

int main(int argc, char** argv) {
  platform::PrepareMovieViews();
  return RunTestProgram(argc, argv);
}
