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
  // Qt's readers leave some refusals unexplained ("Unknown error", or nothing); the line still says what is wrong.
  const QString reason = why.isEmpty() || why == QLatin1String("Unknown error")
                             ? QStringLiteral("its content is not a picture that can be read")
                             : why;
  qWarning("picture %s cannot be read: %s", qPrintable(path), qPrintable(reason));
}

}  // namespace platform
