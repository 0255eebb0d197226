#pragma once

#include <QString>

// The movie screen of the program: a web view whose page, served by the program itself through a URL scheme of
// its own, runs Ruffle (the Flash Player emulator) over the movie's bytes. The page reaches no network and no
// file: the movie player fetches the movie (its file under "Flashs" or its http address) and the page gets only
// those bytes. The movie's scripts run inside Ruffle's own machine, with no script access, no networking, no
// address opened and no window; of the page the program reads only the frame count and rate.
namespace platform {

// Before the application object exists: registers the page's URL scheme, gives the engine its flags and lets it
// share its drawing context. The engine's sandbox stays on, except for a process running as root, where it cannot
// start.
void PrepareMovieViews();

// Once the application object exists: movie players get web screens, and the engine starts once the program's
// events run and every window shown has been drawn (where Ruffle's files are there); the program installs them
// after its update pass, so that the engine's start holds neither the updater window nor its pass. A screen waits
// for the engine and Ruffle however long they take. Where Ruffle's files are missing, or the engine did not start or its render process ended (which ends
// the screens of the session), movie players keep their progress view and the movie log says so, once.
void InstallMovieViews();

// The folder of Ruffle's files: AMBERFALL_RUFFLE_DIR when set, otherwise the build's (fetched, or named to it).
QString RuffleFolder();
// Whether that folder holds Ruffle's player, a core and its WebAssembly, without which no movie shows there.
bool RuffleIsThere();

}  // namespace platform
