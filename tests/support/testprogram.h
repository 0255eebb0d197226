#pragma once

// The body of every test program's main: headless Qt, silent audio, the generated game files, one application
// object for all tests. A program that must prepare something before the application object exists has a main of
// its own that does so and then calls this; the others take the support library's main.
int RunTestProgram(int argc, char** argv);
