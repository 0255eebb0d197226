#include "platform/session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QList>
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
  // Qt ends the program with an abort when no platform could start (a display named but not there), after its
  // own lines on what it tried: one line of ours says what to do, and the program ends as one that cannot start.
  if (type == QtFatalMsg &&
      message.startsWith(u"This application failed to start because no Qt platform plugin could be initialized")) {
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY", qEnvironmentVariable("DISPLAY"));
    std::fprintf(stderr, "%s\n", NoDisplayLine(display).toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
  }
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

// A scale factor the user gives, made whole: the nearest whole number, at least 1; what is no number is left for Qt
// to refuse.
QByteArray WholeFactor(const QByteArray& factor) {
  bool ok = false;
  const double value = factor.trimmed().toDouble(&ok);
  if (!ok || !(value > 0) || value > 1000) {
    return factor;
  }
  return QByteArray::number(std::max(1, qRound(value)));
}

// The raster faces are drawn whole only at a whole device pixel ratio (faces.h), so every factor the program runs at
// is one: the screens' own (from their DPI, Xft.dpi) rounded by Qt's rounding policy, the global QT_SCALE_FACTOR
// and each of QT_SCREEN_SCALE_FACTORS (a factor or "name=factor" each, separated by ";"), which Qt takes as they
// are, rounded here the same way: 1.25 becomes 1, 1.5 and 1.75 become 2.
void RoundScaleFactors() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "Round");  // which would take precedence over the call
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    qputenv("QT_SCALE_FACTOR", WholeFactor(qgetenv("QT_SCALE_FACTOR")));
  }
  if (qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS")) {
    QList<QByteArray> entries = qgetenv("QT_SCREEN_SCALE_FACTORS").split(';');
    for (QByteArray& entry : entries) {
      const qsizetype named = entry.lastIndexOf('=');
      entry = named < 0 ? WholeFactor(entry) : entry.left(named + 1) + WholeFactor(entry.mid(named + 1));
    }
    qputenv("QT_SCREEN_SCALE_FACTORS", entries.join(';'));
  }
}

}  // namespace

QString NoDisplayLine(const QString& display) {
  const QString headless = QStringLiteral("; to run without one, start it with QT_QPA_PLATFORM=offscreen");
  if (display.isEmpty()) {
    return QStringLiteral("amberfall: no display to open its windows on (DISPLAY and WAYLAND_DISPLAY are unset)") +
           headless;
  }
  return QStringLiteral("amberfall: the display \"%1\" cannot be opened").arg(display) + headless;
}

namespace {

// Whether a platform is named, as Qt reads it: QT_QPA_PLATFORM, or "-platform" among the arguments.
bool PlatformNamed(int argc, const char* const argv[]) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    return true;
  }
  for (int i = 1; i < argc; ++i) {
    const QByteArray argument(argv[i]);
    if (argument == "-platform" || argument == "--platform" || argument.startsWith("-platform=") ||
        argument.startsWith("--platform=")) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool HasDisplay(int argc, const char* const argv[]) {
  if (PlatformNamed(argc, argv) || !qEnvironmentVariableIsEmpty("DISPLAY") ||
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    return true;
  }
  std::fprintf(stderr, "%s\n", NoDisplayLine(QString()).toLocal8Bit().constData());
  return false;
}

void PreferX11(int argc, const char* const argv[]) {
  if (PlatformNamed(argc, argv) || qEnvironmentVariableIsEmpty("DISPLAY")) {
    return;
  }
  // Qt tries the platforms in this order; Wayland only where the X display cannot be opened.
  qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "xcb;wayland");
}

void PrepareSessionEnvironment() {
  PrepareRuntimeFolder();
  RoundScaleFactors();
  // Whatever handled Qt's messages before goes on handling the rest; called again, the filter is not stacked on
  // itself.
  const QtMessageHandler before = qInstallMessageHandler(&DropUnwantedLines);
  if (before != &DropUnwantedLines) {
    QtsOwnHandler() = before;
  }
}

}  // namespace platform
