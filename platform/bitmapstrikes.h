#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace platform {

// One strike of a raster face: the height of its cells and the character height Windows gives it, the cell less
// its internal leading. A font asked for in points asks for a character height, and Windows draws the strike of the
// tallest character height not above it (the first strike below the first one's).
struct BitmapStrike {
  int cell;
  int character;
};

// Out of a TrueType file of bitmap strikes (Wine's raster faces), a font holding the one strike of `cell` pixels,
// named `family`, whose em is `height` pixels: registered beside the fonts of the other strikes, it is what a font
// asked for at that character height finds. With `bold`, the strike emboldened as Windows emboldens a raster face
// that has no bold of its own: each glyph smeared one pixel to the right, so one pixel wider, and each advance one
// pixel longer. Nothing when the file has no such strike or is laid out in a way this does not read.
std::optional<QByteArray> StrikeFont(const QByteArray& file, int cell, int height, const QString& family, bool bold);

}  // namespace platform
