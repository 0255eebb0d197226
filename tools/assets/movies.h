#pragma once

#include <QByteArray>
#include <QString>

namespace assets {

// The intro movie: a plain (uncompressed) Flash movie of 550 x 400 pixels at 12 frames a second, 24 frames: a
// square crossing a coloured background, a triangle that appears half way, a button with its own look for the
// pointer over it and for a press, and a short tone started on the first frame. No scripts.
QByteArray IntroMovie();

// Writes the movies into `folder` ("Intro.swf"); throws std::runtime_error on failure.
void WriteMovies(const QString& folder);

}  // namespace assets
