#include "platform/picturefile.h"

#include <QImageReader>
#include <QMutex>
#include <QSet>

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
  // Windows that read their pictures at each refresh would repeat the line: each file says each reason once a run.
  static QMutex mutex;
  static QSet<QString> said;
  {
    const QMutexLocker lock(&mutex);
    const QString key = path + u'\n' + reason;
    if (said.contains(key)) {
      return;
    }
    said.insert(key);
  }
  qWarning("picture %s cannot be read: %s", qPrintable(path), qPrintable(reason));
}

}  // namespace platform
