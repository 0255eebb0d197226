// amberfall-testserver: a game server on loopback for trying the client and for integration tests. It is not a
// server for players: it knows the road from the login into a small test world and nothing more.
#include "tools/testserver/gameserver.h"
#include "tools/testserver/updatewebserver.h"

#include <cstdio>
#include <optional>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QSaveFile>
#include <QSocketNotifier>

#include <unistd.h>

namespace {

// Flushes after every line so that a process reading this output through a pipe, where stdout is
// fully buffered, sees each log line as soon as it is printed.
void PrintLine(const QString& line) {
  std::fputs(line.toLocal8Bit().constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Returns nullopt for text that is not an unsigned number or that is above 65535, such as "70000"
// or "-1". The value 0 passes, and the update port treats 0 as "no update web server".
std::optional<quint16> PortOption(const QCommandLineParser& parser, const QString& name) {
  bool ok = false;
  const uint value = parser.value(name).toUInt(&ok);
  if (!ok || value > 65535) {
    return std::nullopt;
  }
  return static_cast<quint16>(value);
}

}  // namespace

// Exits with 2 when an argument is bad and with 1 when a server cannot listen or the port file
// cannot be written; otherwise it runs the event loop.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("amberfall-testserver"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "A loopback game server for trying the Amberfall client: any account name and password of three characters "
      "or more logs in."));
  parser.addHelpOption();
  parser.addOption({QStringLiteral("port"), QStringLiteral("Game server port (default 4000)."), QStringLiteral("N"),
                    QStringLiteral("4000")});
  parser.addOption({QStringLiteral("http-port"),
                    QStringLiteral("Update web server port (default 4080; 0: no update web server)."),
                    QStringLiteral("N"), QStringLiteral("4080")});
  parser.addOption({QStringLiteral("gamedata"),
                    QStringLiteral("Folder whose files the update web server serves (default: the build's generated "
                                   "placeholder files)."),
                    QStringLiteral("DIR"), QStringLiteral(AMBERFALL_GAMEDATA_DIR)});
  parser.addOption({QStringLiteral("npc-step-ms"),
                    QStringLiteral("How often the NPCs may take a step (default 1000; 0: they stand still)."),
                    QStringLiteral("MS"), QStringLiteral("1000")});
  parser.addOption({QStringLiteral("wait-for-button"),
                    QStringLiteral("The client's updater waits for \"Abrir Juego\" before the login window.")});
  parser.addOption({QStringLiteral("access"),
                    QStringLiteral("Access level of the characters made (default 0, a player; 2 and above may edit "
                                   "maps, 5 is the owner)."),
                    QStringLiteral("LEVEL"), QStringLiteral("0")});
  parser.addOption({QStringLiteral("or-free-port"),
                    QStringLiteral("A default port (one not given) that is taken is replaced by a free one, which the "
                                   "start line names.")});
  parser.addOption({QStringLiteral("host"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
                    QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1")});
  parser.addOption({QStringLiteral("paced-updates"),
                    QStringLiteral("For tests: the update web server sends each body in N pieces, the next one "
                                   "once a line arrives on standard input, all that is left once that closes."),
                    QStringLiteral("N")});
  parser.addOption({QStringLiteral("port-file"),
                    QStringLiteral("Once both servers listen, write their ports to this file: the game server's and "
                                   "the update web server's (0 when off), on one line. The file appears whole."),
                    QStringLiteral("PATH")});
  // process handles --help and unknown options by exiting, so nothing below runs for them.
  parser.process(app);

  const std::optional<quint16> port = PortOption(parser, QStringLiteral("port"));
  const std::optional<quint16> httpPort = PortOption(parser, QStringLiteral("http-port"));
  const QHostAddress host(parser.value(QStringLiteral("host")));
  bool npcStepOk = false;
  const int npcStepMs = parser.value(QStringLiteral("npc-step-ms")).toInt(&npcStepOk);
  bool accessOk = false;
  const int access = parser.value(QStringLiteral("access")).toInt(&accessOk);
  bool pacedOk = true;
  // When --paced-updates is not given, pieces stays 0 and pacedOk stays true, so the check below
  // only applies to a value that was given.
  const int pieces = parser.isSet(QStringLiteral("paced-updates"))
                           ? parser.value(QStringLiteral("paced-updates")).toInt(&pacedOk)
                           : 0;
  // Every value is checked before any server is built, so a bad argument never leaves a port
  // bound. The access range ADMIN_PLAYER..ADMIN_OWNER also keeps the cast to Byte below in range.
  if (!port || !httpPort || host.isNull() || !npcStepOk || npcStepMs < 0 || !accessOk || access < ADMIN_PLAYER ||
      access > ADMIN_OWNER || !pacedOk || pieces < 0) {
    PrintLine(QStringLiteral("amberfall-testserver: a port is 0..65535, the host an IP address, the NPC step a count "
                             "of milliseconds, the access level 0..5 and the pieces a count"));
    return 2;
  }
  const QString gameData = parser.value(QStringLiteral("gamedata"));
  // An empty value skips this check. The update web server then serves only a list with no files.
  if (!gameData.isEmpty() && !QDir(gameData).exists()) {
    PrintLine(QStringLiteral("amberfall-testserver: no folder %1").arg(gameData));
    return 2;
  }

  testserver::GameServer game;
  game.setLog(PrintLine);
  game.setNpcStepInterval(npcStepMs);
  game.setUpdaterWaitsForButton(parser.isSet(QStringLiteral("wait-for-button")));
  game.setNewCharacterAccess(static_cast<Byte>(access));
  const bool orFreePort = parser.isSet(QStringLiteral("or-free-port"));
  // The fallback covers only ports left at their defaults, so an explicit --port 4000 that is
  // taken still fails.
  const bool gameOrFree = orFreePort && !parser.isSet(QStringLiteral("port"));
  const bool webOrFree = orFreePort && !parser.isSet(QStringLiteral("http-port"));
  // If the port is taken and the fallback is allowed, this tries again with port 0 and lets the
  // system choose. game.port() then reports the port that was actually bound.
  if (!game.listen(host, *port) && !(gameOrFree && game.listen(host, 0))) {
    PrintLine(QStringLiteral("amberfall-testserver: cannot listen on %1:%2: %3")
                  .arg(host.toString())
                  .arg(*port)
                  .arg(game.errorString()));
    return 1;
  }
  testserver::UpdateWebServer web(gameData);
  web.setLog(PrintLine);
  // Each line on standard input lets one more piece of every held download go; the end of the input (whoever
  // holds the pieces has gone) lets everything go, so that no client waits on a test that died.
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  // A new notifier starts enabled. Turning it off here keeps standard input unwatched unless
  // pacing is on.
  input.setEnabled(false);
  // A value of 1 sets no pacing, because one piece is the whole body.
  if (pieces > 1) {
    web.setPaced(pieces);
    // The lambda holds references to web and input. Both live in main's scope until exec returns.
    QObject::connect(&input, &QSocketNotifier::activated, &web, [&web, &input] {
      char bytes[256];
      const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
      // A result of 0 means end of input and a negative one a read error; both release everything.
      // Disabling the notifier stops a closed input from firing again and again.
      if (n <= 0) {
        input.setEnabled(false);
        web.releaseAll();
        return;
      }
      // This counts newlines, not reads. "\n\n" arriving in one read releases two pieces, and text
      // with no newline releases none.
      for (ssize_t i = 0; i < n; ++i) {
        if (bytes[i] == '\n') {
          web.releasePiece();
        }
      }
    });
    input.setEnabled(true);
  }
  // With --http-port 0 the web server object exists but never listens, and the game server is
  // given no update port.
  if (*httpPort != 0) {
    if (!web.listen(host, *httpPort) && !(webOrFree && web.listen(host, 0))) {
      PrintLine(QStringLiteral("amberfall-testserver: cannot listen on %1:%2: %3")
                    .arg(host.toString())
                    .arg(*httpPort)
                    .arg(web.errorString()));
      return 1;
    }
    // This is set only after listening, so the game server passes on the port really bound,
    // including a fallback one.
    game.setUpdatePort(web.port());
  }
  PrintLine(QStringLiteral("amberfall-testserver: game server on %1:%2; updates %3")
                .arg(host.toString())
                .arg(game.port())
                .arg(*httpPort != 0 ? QStringLiteral("on port %1 from %2").arg(web.port()).arg(gameData)
                                    : QStringLiteral("off")));
  // Whoever started the server reads the ports it got from here, not from the log: the file is renamed into
  // place complete, so a reader never meets half of it.
  if (const QString portFile = parser.value(QStringLiteral("port-file")); !portFile.isEmpty()) {
    QSaveFile file(portFile);
    // For example "4000 4080\n", or "4000 0\n" when the update server is off.
    const QByteArray ports = QByteArray::number(game.port()) + ' ' +
                             QByteArray::number(*httpPort != 0 ? web.port() : quint16{0}) + '\n';
    // If the open, a short write or the commit fails, QSaveFile does not replace the target, so
    // whatever was at the path before stays there.
    if (!file.open(QIODevice::WriteOnly) || file.write(ports) != ports.size() || !file.commit()) {
      PrintLine(QStringLiteral("amberfall-testserver: cannot write %1: %2").arg(portFile, file.errorString()));
      return 1;
    }
  }
  // Returns once the application quits. Until then both servers answer from the event loop.
  return QCoreApplication::exec();
}
