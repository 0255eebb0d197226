#include "platform/session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

namespace platform {

namespace {

QtMessageHandler& QtsOwnHandler() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

// What the web engine says on the terminal as it starts, in no category of its own: its sandbox off (for the
// superuser), no OpenGL (the offscreen platform, a display without it). Nothing a player can act on; shown where
// the engine's report of its graphics set-up is ("qt.webenginecontext" information, which the movie screen turns
// off and QT_LOGGING_RULES turns back on).
bool IsEngineStartLine(QtMsgType type, const QString& message) {
  if (type != QtInfoMsg && type != QtWarningMsg) {
    return false;
  }
  static const QStringList lines = {
      QStringLiteral("Sandboxing disabled by user."),
      QStringLiteral("WebEngineContext used before QtWebEngineCore::initialize() or OpenGL context creation failed."),
      QStringLiteral("No suitable graphics backend found"),
  };
  if (!lines.contains(message.trimmed())) {
    return false;
  }
  static const QLoggingCategory engine("qt.webenginecontext");
  return !engine.isInfoEnabled();
}

void DropUnwantedLines(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if ((type == QtWarningMsg && message == u"This plugin does not support raise()") ||
      IsEngineStartLine(type, message)) {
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
  const QtMessageHandler before = qInstallMessageHandler(&DropUnwantedLines);
  if (before != &DropUnwantedLines) {
    QtsOwnHandler() = before;
  }
}

}  // namespace platform
