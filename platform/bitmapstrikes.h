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
// pixel longer. With a `scale` above 1, for a screen of that device pixel ratio, each glyph's pixels are that many
// pixels wide and tall while its advance and the strike's ascent and descent stay as designed: Qt lays the text out
// in logical pixels and draws a bitmap glyph as it is at its place times the ratio, so the text is the design's
// enlarged (drawn on a surface of ratio 1, such a font's glyphs overlap). Nothing when the file has no such strike,
// is laid out in a way this does not read, or the enlarged glyphs no longer fit the strike's metrics.
std::optional<QByteArray> StrikeFont(const QByteArray& file, int cell, int height, const QString& family, bool bold,
                                     int scale = 1);

}  // namespace platform
