#pragma once

#include <QString>

namespace platform {

// What a desktop session gives a program and a bare machine (a container, a login without a session manager)
// lacks, set up before the application object exists: a private runtime folder (XDG_RUNTIME_DIR), which Qt
// would otherwise make in the temporary folder itself and warn about on the terminal. A runtime folder the
// environment names is left as it is, and so is the environment when the folder cannot be made safely (then Qt
// reports it). Qt's messages then go to the handler there was before, without those no player can act on. Every
// scale factor is made whole, the nearest whole one and at least 1 (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, and
// the screens' own through Qt's rounding policy), since the raster faces are drawn whole only at a whole device
// pixel ratio (faces.h).
void PrepareSessionEnvironment();

// Whether the program has a display to open its windows on: a platform is named (QT_QPA_PLATFORM, or "-platform"
// among the arguments, as Qt reads them) or a display is (DISPLAY, WAYLAND_DISPLAY). Without one, a line on the
// terminal says so and how to start without one, where Qt would end the program with an abort; a display that is
// named but cannot be opened gets the same line in place of Qt's abort.
bool HasDisplay(int argc, const char* const argv[]);

// The windows are placed and owned by design (their place on the screen, the window that keeps one over another),
// which a Wayland compositor does not let a program do: where an X display is there (a desktop's own, or
// XWayland's on a Wayland desktop) and no platform is named, the program runs on X, and on Wayland only when that
// display cannot be opened. A platform named (QT_QPA_PLATFORM, "-platform") is kept. Called before the application
// object exists.
void PreferX11(int argc, const char* const argv[]);

// The line that says the program has no display, naming the one it could not open (empty: none named).
QString NoDisplayLine(const QString& display);

}  // namespace platform
