// The main of the test programs that have none of their own (the linker takes it from the support library only
// where no other main is given).
#include "testprogram.h"

int main(int argc, char** argv) { return RunTestProgram(argc, argv); }
