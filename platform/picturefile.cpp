#include "platform/picturefile.h"

#include <QImageReader>

namespace platform {

std::optional<QImage> ReadPicture(const QString& path) {
  QImageReader reader(path);
  QImage image = reader.read();
  if (image.isNull()) {
    SayPictureUnreadable(path, reader.errorString());
    return std::nullopt;
  }
  return image;
}

void SayPictureUnreadable(const QString& path, const QString& why) {
  qWarning("picture %s cannot be read: %s", qPrintable(path), qPrintable(why));
}

}  // namespace platform
