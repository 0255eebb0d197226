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
  // With strikes: a bold made of each as Windows makes one for a raster face without its own.
  bool madeBold = false;
};

// The faces the game's windows and its view are laid out for: Wine's Tahoma, MS Sans Serif and Fixedsys (in the
// package's own folder, which fontconfig does not search), Liberation's faces with the widths of Arial, Times New
// Roman and Courier New, and DejaVu Sans for Verdana, which Debian has no counterpart of.
std::span<const DesignedFace> DesignedFaces();

// The face of every window and control that names none: Windows' default dialog face, MS Sans Serif 8.25.
QFont DefaultFace();

// Loads the files of the table once, so that QFont(name) finds each face by the name the windows give, and makes
// DefaultFace() the application's font. A file that is missing or unreadable costs one line in the log; its name
// then falls back to DejaVu, never a failure. Called by main() once the application object exists and before any
// window does; a Font calls it too, so text on surfaces never depends on that order. The raster faces are made for
// the primary screen's device pixel ratio (RasterFaceScale()).
void LoadDesignedFaces();

// The whole device pixel ratio the raster faces (the rows with strikes) were made for by LoadDesignedFaces: the
// primary screen's, rounded, at least 1 (a ratio that is not whole is one the session did not round: see
// session.h). Qt draws a bitmap glyph unscaled at its place times the ratio, so at a ratio of 2 each glyph of those
// fonts is its pixels each drawn 2 x 2, with the design's advances and line heights; 1 before any loading.
int RasterFaceScale();

// The family to draw `family` in on a picture of ratio 1 (a Surface, an image drawn pixel for pixel): a raster
// face enlarged for the screen has a copy of its own pixels under a name of its own; any other family is itself.
QString DesignPixelFamily(const QString& family);

// The loading itself, for a table of one's own, its raster faces made `scale` times (and, above 1, each also at its
// own pixels under its DesignPixelFamily); returns how many files could not be loaded.
int LoadFaces(std::span<const DesignedFace> faces, int scale = 1);

}  // namespace platform
