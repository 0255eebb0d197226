#pragma once

#include <optional>

#include <QImage>
#include <QString>

namespace platform {

// Reads a picture file (BMP, GIF, JPG, PNG; by its content where its extension does not fit), a BMP stored top
// down as well as bottom up; nothing when it cannot be read, said in one line.
std::optional<QImage> ReadPicture(const QString& path);

// The one line on the terminal for a picture that cannot be read: which file, and why; once a run for each.
void SayPictureUnreadable(const QString& path, const QString& why);

}  // namespace platform
