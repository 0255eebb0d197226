#pragma once

// The display objects of the game and the one way the program ends.

// Sets up the display for the game window: the back buffer and the picture sheets.
void InitDirectDraw();

// Releases the display objects, stops the music and ends the process at once; never returns.
[[noreturn]] void ShutdownGame();

// Registers the display with the login screens.
void RegisterDisplayService();
