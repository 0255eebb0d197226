#pragma once

#include "platform/bitmapstrikes.h"

#include <span>

#include <QFont>
#include <QString>

namespace platform {

// One face the windows name, and the Debian font file that stands in for it. Several rows of one name give its
// styles; a name without a file is drawn in its fallback.
struct DesignedFace {
  const char* name;
  const char* file;  // nullptr: no Debian face matches this one
  QFont::Weight weight;
  const char* fallback;  // drawn in this family when no file of the name could be loaded
  // A raster face's strikes, in rising order, each loaded on its own for the character heights Windows draws it
  // for, so that a size draws the strike Windows draws; from these a bold is made as Windows makes it. Empty: the
  // file is loaded as it is.
  std::span<const BitmapStrike> strikes = {};
};

// The faces the game's windows and its view are laid out for: Wine's Tahoma, MS Sans Serif and Fixedsys (in the
// package's own folder, which fontconfig does not search), Liberation's faces with the widths of Arial, Times New
// Roman and Courier New, and DejaVu Sans for Verdana, which Debian has no counterpart of.
std::span<const DesignedFace> DesignedFaces();

// The face of every window and control that names none: Windows' default dialog face, MS Sans Serif 8.25.
QFont DefaultFace();

// Loads the files of the table once, so that QFont(name) finds each face by the name the windows give, and makes
// DefaultFace() the application's font. A file that is missing or unreadable costs one line in the log; its name
// then falls back to DejaVu, never a failure. Called by main() before any window exists; a Font calls it too, so
// text on surfaces never depends on that order.
void LoadDesignedFaces();

// The loading itself, for a table of one's own; returns how many files could not be loaded.
int LoadFaces(std::span<const DesignedFace> faces);

}  // namespace platform
