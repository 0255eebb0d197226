// The movie tests' main: the web engine prepared before the application object.
#include "platform/movieview.h"
#include "testprogram.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Under AddressSanitizer: Qt WebEngine's own code (the engine's browser side, which runs in this process and is
// not built with the sanitizer) frees some of its objects through a base of another size, which the sanitizer
// reports as a new-delete type mismatch inside libQt6WebEngineCore. That one check is left to the program's own
// code elsewhere; every other check stays on here.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }  // NOLINT
#endif
#endif

int main(int argc, char** argv) {
  platform::PrepareMovieViews();
  return RunTestProgram(argc, argv);
}
