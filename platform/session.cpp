#include "platform/session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

namespace platform {

namespace {

QtMessageHandler& QtsOwnHandler() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

void DropUnstackableRaise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message == u"This plugin does not support raise()") {
    return;
  }
  QtsOwnHandler()(type, context, message);
}

void PrepareRuntimeFolder() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    return;
  }
  const uid_t user = getuid();
  const QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/amberfall-runtime-" + QByteArray::number(user);
  if (mkdir(folder.constData(), S_IRWXU) != 0 && errno != EEXIST) {
    return;
  }
  // The folder of another user, a link or one others may enter is not private: it is not used.
  struct stat info {};
  if (lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != user ||
      (info.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) != S_IRWXU) {
    return;
  }
  qputenv("XDG_RUNTIME_DIR", folder);
}

}  // namespace

void PrepareSessionEnvironment() {
  PrepareRuntimeFolder();
  // Whatever handled Qt's messages before goes on handling the rest; called again, the filter is not stacked on
  // itself.
  const QtMessageHandler before = qInstallMessageHandler(&DropUnstackableRaise);
  if (before != &DropUnstackableRaise) {
    QtsOwnHandler() = before;
  }
}

}  // namespace platform
