// The real program against the test server, as a player meets it: the updater fetches its file from the update
// web server, "Abrir Juego", a new account logs in, makes a character and enters the village, walks three steps
// with the arrow keys and says a line. The program is driven through its test driver (AMBERFALL_TEST_DRIVER);
// a relay between it and the game server keeps every byte it sends. When the server goes away, the program must
// end by itself. An administrator comes in the same way, opens the map editor from the administrators' panel,
// switches its grid off, paints a tile and saves the map to the server.
//
// With AMBERFALL_SCREENSHOTS naming a folder, the login window, the game view, the private chat and the map editor are
// saved there.
#include "platform/eventpump.h"
#include "platform/inifile.h"
#include "platform/tickcount.h"
#include "desktop.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <list>
#include <memory>
#include <optional>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// Bounds that keep a broken program from hanging the test, generous for a loaded machine and the sanitizers;
// every wait ends as soon as what it waits for has happened.
constexpr int kWaitMs = 60'000;
constexpr std::uint32_t kStartMs = 60'000;
// The program notices the closed connection in its next frame and ends at once.
constexpr std::uint32_t kEndMs = 30'000;

// With AMBERFALL_TEST_DESKTOP set to a scale, each test runs the program on a desktop of its own, an X server with
// a window manager, at that scale (QT_SCALE_FACTOR; the desktop's screen grows with it); the display it runs on.
std::string& DesktopDisplay() {
  static std::string display;
  return display;
}
QString& DesktopScale() {
  static QString scale;
  return scale;
}

// Between the program and the game server: passes every byte both ways and keeps what the program sent, one
// record per connection. The server closing a connection closes the program's side too, once what the server
// sent before has been passed on.
class RecordingRelay : public QObject {
 public:
  explicit RecordingRelay(quint16 serverPort) : serverPort_(serverPort) {
    connect(&listener_, &QTcpServer::newConnection, this, [this] { accept(); });
    listener_.listen(QHostAddress::LocalHost, 0);
  }

  ~RecordingRelay() override {
    listener_.close();
    for (Link& link : links_) {
      link.client->disconnect(this);
      link.server->disconnect(this);
    }
  }

  RecordingRelay(const RecordingRelay&) = delete;
  RecordingRelay& operator=(const RecordingRelay&) = delete;

  quint16 port() const { return listener_.serverPort(); }

  // Called once, when the program's first connection has come, before it is passed on.
  void setOnFirstConnection(std::function<void()> call) { onFirstConnection_ = std::move(call); }

  // What the program sent on each connection, in the order the connections were made.
  QList<QByteArray> sent() const {
    QList<QByteArray> all;
    for (const Link& link : links_) {
      all << link.sent;
    }
    return all;
  }

 private:
  struct Link {
    QTcpSocket* client = nullptr;
    QTcpSocket* server = nullptr;
    QByteArray sent;
    QByteArray early;  // sent before the server's side was connected
  };

  void accept() {
    if (onFirstConnection_) {
      std::exchange(onFirstConnection_, nullptr)();
    }
    while (QTcpSocket* client = listener_.nextPendingConnection()) {
      Link& link = links_.emplace_back();
      link.client = client;
      link.server = new QTcpSocket(this);
      Link* l = &link;
      connect(client, &QTcpSocket::readyRead, this, [l] {
        const QByteArray bytes = l->client->readAll();
        l->sent += bytes;
        if (l->server->state() == QAbstractSocket::ConnectedState) {
          l->server->write(bytes);
        } else {
          l->early += bytes;
        }
      });
      connect(l->server, &QTcpSocket::connected, this, [l] {
        l->server->write(l->early);
        l->early.clear();
      });
      connect(l->server, &QTcpSocket::readyRead, this, [l] { l->client->write(l->server->readAll()); });
      connect(l->server, &QTcpSocket::disconnected, this, [l] { l->client->disconnectFromHost(); });
      connect(l->server, &QTcpSocket::errorOccurred, this, [l] {
        if (l->server->state() == QAbstractSocket::UnconnectedState) {
          l->client->disconnectFromHost();
        }
      });
      connect(client, &QTcpSocket::disconnected, this, [l] { l->server->disconnectFromHost(); });
      l->server->connectToHost(QHostAddress::LocalHost, serverPort_);
    }
  }

  QTcpServer listener_;
  quint16 serverPort_;
  std::function<void()> onFirstConnection_;
  std::list<Link> links_;  // a list, so that the lambdas' pointers stay valid as links are added
};

// The program under its test driver: commands go to its standard input, one answer per command comes back.
class DrivenProgram {
 public:
  DrivenProgram() {
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setReadChannel(QProcess::StandardOutput);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { readReplies(); });
    QObject::connect(&process_, &QProcess::readyReadStandardError,
                     [this] { errors_ += process_.readAllStandardError(); });
  }

  ~DrivenProgram() {
    if (group_) {
      endGroup(SIGKILL);
    } else if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }

  DrivenProgram(const DrivenProgram&) = delete;
  DrivenProgram& operator=(const DrivenProgram&) = delete;

  void start(const QString& home) {
    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("AMBERFALL_HOME"), home);
    process_.setProcessEnvironment(env);
    process_.start(QStringLiteral(AMBERFALL_CLIENT), QStringList{});
  }

  // `bash tools/dev run` with these options, starting the programs of the build tree `built` as they are, in
  // the program folder `home` when one is given. The run, its test server and its program form a process group
  // of their own, which endGroup ends as a whole.
  void startRun(const QString& built, const QStringList& options, const QString& home = {}) {
    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("AMBERFALL_BUILT"), built);
    env.remove(QStringLiteral("AMBERFALL_HOME"));
    if (!home.isEmpty()) {
      env.insert(QStringLiteral("AMBERFALL_HOME"), home);
    }
    process_.setProcessEnvironment(env);
    process_.setChildProcessModifier([] { ::setsid(); });
    group_ = true;
    printed_.clear();
    process_.start(QStringLiteral("bash"), QStringList{QStringLiteral(AMBERFALL_DEV), QStringLiteral("run")} + options);
  }

  // Sends the signal to the run's whole process group and waits until none of its processes is left; whether
  // they all went. Those that outlive the signal are killed.
  bool endGroup(int signal = SIGTERM) {
    const auto group = static_cast<pid_t>(process_.processId());
    if (!group_ || group <= 0) {
      return true;
    }
    const auto gone = [&] { return process_.state() == QProcess::NotRunning && ::kill(-group, 0) != 0; };
    // The end of a process that is not this one's child sends no event: a timer makes the wait look again.
    QTimer look;
    look.start(10);
    ::kill(-group, signal);
    if (platform::WaitUntil(gone, kEndMs)) {
      return true;
    }
    ::kill(-group, SIGKILL);
    platform::WaitUntil(gone, kEndMs);
    return false;
  }

  // Sends the commands at once and waits for an answer to each; a failure names the first command that was not
  // answered "ok".
  ::testing::AssertionResult run(const QStringList& commands) {
    const qsizetype first = replies_.size();
    for (const QString& command : commands) {
      process_.write(command.toUtf8() + '\n');
    }
    const auto answered = [&] { return replies_.size() >= first + commands.size(); };
    platform::WaitUntil([&] { return answered() || process_.state() == QProcess::NotRunning; },
                        static_cast<std::uint32_t>(kWaitMs) * static_cast<std::uint32_t>(commands.size() + 1));
    for (qsizetype i = 0; i < commands.size(); ++i) {
      const QString reply = replies_.value(first + i);
      if (!reply.startsWith(u"ok")) {
        return ::testing::AssertionFailure()
               << "\"" << commands[i].toStdString() << "\" was answered \"" << reply.toStdString() << "\""
               << (process_.state() == QProcess::NotRunning ? " (the program has ended)" : "")
               << "\nprogram's errors:\n"
               << errors_.toStdString();
      }
    }
    return ::testing::AssertionSuccess();
  }

  // The last answer, for the commands that report something.
  QString lastReply() const { return replies_.value(replies_.size() - 1); }

  // The first line printed that is no answer of the driver (a run's line naming its server), once there is one;
  // empty when the program ended first.
  QString waitForFirstLine() {
    platform::WaitUntil([this] { return !printed_.isEmpty() || process_.state() == QProcess::NotRunning; },
                        kStartMs);
    return printed_.value(0);
  }

  bool waitForEnd(std::uint32_t ms) {
    return platform::WaitUntil([this] { return process_.state() == QProcess::NotRunning; }, ms);
  }
  QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }
  qint64 processId() const { return process_.processId(); }
  bool running() const { return process_.state() != QProcess::NotRunning; }
  int exitCode() const { return process_.exitCode(); }
  QByteArray errors() const { return errors_; }

 private:
  static QProcessEnvironment Environment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("AMBERFALL_TEST_DRIVER"), QStringLiteral("1"));
    if (DesktopDisplay().empty()) {
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
      env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(DesktopDisplay()));
      env.insert(QStringLiteral("QT_SCALE_FACTOR"), DesktopScale());
    }
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    return env;
  }

  void readReplies() {
    while (process_.canReadLine()) {
      const QString line = QString::fromUtf8(process_.readLine()).trimmed();
      // The driver's answers; anything else the program prints is not for the commands.
      if (line.startsWith(u"ok") || line.startsWith(u"error")) {
        replies_ << line;
      } else if (!line.isEmpty()) {
        printed_ << line;
      }
    }
  }

  QProcess process_;
  bool group_ = false;
  QStringList replies_;
  QStringList printed_;
  QByteArray errors_;
};

// The framed messages of a recorded connection, each with its terminator; bytes after the last terminator are
// kept as one more element, so that nothing recorded escapes the comparison.
QList<QByteArray> Messages(const QByteArray& bytes) {
  QList<QByteArray> messages;
  qsizetype start = 0;
  for (qsizetype end = bytes.indexOf('\xED'); end >= 0; end = bytes.indexOf('\xED', start)) {
    messages << bytes.mid(start, end + 1 - start);
    start = end + 1;
  }
  if (start < bytes.size()) {
    messages << bytes.mid(start);
  }
  return messages;
}

QByteArray Framed(std::initializer_list<const char*> nameAndFields) {
  QByteArray message;
  for (const char* part : nameAndFields) {
    message += part;
    message += '\0';
  }
  return message + '\xED';
}

// A port that was free a moment ago, for a server whose port 0 means something else.
quint16 FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

QString Wait(const QString& condition) { return QStringLiteral("wait %1 %2").arg(kWaitMs).arg(condition); }

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsSet("AMBERFALL_TEST_DESKTOP") || onDesktop) {
      DesktopScale() = qEnvironmentVariable("AMBERFALL_TEST_DESKTOP", QStringLiteral("1"));
      const double scale = std::max(1.0, DesktopScale().toDouble());
      desktop = std::make_unique<Desktop>(static_cast<int>(1280 * scale), static_cast<int>(960 * scale), true);
      ASSERT_TRUE(desktop->ok()) << desktop->error();
      DesktopDisplay() = desktop->display();
    }
    folder.addGameData();
    // The updater must fetch this file itself.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Music/Town.mid"))));
    shots = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");

    // The update web server's port 0 would switch it off, so it gets a port that was free a moment ago; another
    // program taking it meanwhile is met by trying again.
    QRegularExpressionMatch match;
    QByteArray log;
    for (int attempt = 0; attempt < 3 && !match.hasMatch(); ++attempt) {
      match = StartServer(FreePort(), log);
    }
    ASSERT_TRUE(match.hasMatch()) << "the test server did not start: " << log.toStdString();

    relay = std::make_unique<RecordingRelay>(static_cast<quint16>(match.captured(1).toUInt()));
    ASSERT_NE(relay->port(), 0);
    folder.write(QStringLiteral("config.ini"), QStringLiteral("[IPCONFIG]\r\nIP=127.0.0.1\r\nPORT=%1\r\n"
                                                              "[CLIENTID]\r\nText1=uno\r\nText2=dos\r\n"
                                                              "Text3=tres\r\nText4=4444\r\n")
                                                   .arg(relay->port())
                                                   .toLatin1());
  }

  void TearDown() override {
    if (server.state() != QProcess::NotRunning) {
      server.kill();
      server.waitForFinished(5000);
    }
    DesktopDisplay().clear();
    DesktopScale().clear();
  }

  // The test server's start line, with the game server's port as its first capture; no match when it did not
  // start.
  QRegularExpressionMatch StartServer(quint16 httpPort, QByteArray& log) {
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(QStringLiteral(AMBERFALL_TESTSERVER),
                 QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--http-port"),
                             QString::number(httpPort), QStringLiteral("--gamedata"),
                             servedFolder.isEmpty() ? qEnvironmentVariable("AMBERFALL_GAMEDATA") : servedFolder,
                             // NPCs that stand still never block the walk.
                             QStringLiteral("--npc-step-ms"), QStringLiteral("0"), QStringLiteral("--wait-for-button"),
                             QStringLiteral("--access"), QString::number(access)} +
                     serverOptions);
    const QRegularExpression started(
        QStringLiteral("game server on 127\\.0\\.0\\.1:(\\d+); updates on port %1 ").arg(httpPort));
    QRegularExpressionMatch match;
    log.clear();
    platform::WaitUntil(
        [&] {
          log += server.readAllStandardOutput();
          match = started.match(QString::fromUtf8(log));
          return match.hasMatch() || server.state() == QProcess::NotRunning;
        },
        kStartMs);
    if (!match.hasMatch()) {
      server.kill();
      server.waitForFinished(5000);
    }
    return match;
  }

  // The driver's "grab", only when screenshots are asked for.
  QStringList Grab(const char* window, const char* file) const {
    if (shots.isEmpty()) {
      return {};
    }
    return {QStringLiteral("grab %1 %2/%3").arg(QLatin1StringView(window), shots, QLatin1StringView(file))};
  }

  // The way in of a new player: the update pass and "Abrir Juego", a new account, a new character in the first
  // slot, and the game with the keyboard at the chat input.
  ::testing::AssertionResult EnterTheGameAsANewPlayer() {
    program.start(folder.path());

    // The update pass runs against the update web server, then waits for the button.
    if (auto done = program.run({Wait("visible frmUpdater.Command1")}); !done) {
      return done;
    }
    QFile served(qEnvironmentVariable("AMBERFALL_GAMEDATA") + QStringLiteral("/Music/Town.mid"));
    if (!served.open(QIODevice::ReadOnly) || folder.read(QStringLiteral("Music/Town.mid")) != served.readAll() ||
        platform::ini::ReadString(folder.file(QStringLiteral("UpdaterInfo.ini")), "Music\\Town.mid", "Version") !=
            QStringLiteral("1")) {
      return ::testing::AssertionFailure() << "the updater did not fetch and record Music\\Town.mid";
    }
    const QList<QStringList> steps = {
        {"click frmUpdater.Command1", Wait("visible frmSendGetData.Picture1"), Wait("text frmSendGetData.lblss Online")},
        // The new-account window opened and left again: its hiding leaves no window active, and the click on the
        // login window makes it the active one again, so what is typed next reaches it.
        {"click frmSendGetData.picNewAccount", Wait("visible frmNewAccount"), "click frmNewAccount.picCancel",
         Wait("visible frmSendGetData.Picture1")},
        // A name and a password typed into the login panel; the server makes the account on first login.
        QStringList{"click frmSendGetData.picLogin", Wait("visible frmSendGetData.Picture2"),
                    "click frmSendGetData.txtName", "type Viajero", "click frmSendGetData.txtPassword",
                    "type secreto", Wait("text frmSendGetData.txtPassword secreto")} +
            Grab("frmSendGetData", "login.png"),
        {"click frmSendGetData.picConnect", Wait("listcount frmSendGetData.lstChars 3"),
         Wait("listitem frmSendGetData.lstChars 0 Vacio")},
        // A character in the empty first slot.
        {"click frmSendGetData.picNewChar", Wait("visible frmNewChar"), Wait("listcount frmNewChar.cmbClass 3"),
         "click frmNewChar.txtName", "type Anita", "click frmNewChar.optFemale", "click frmNewChar.picAddChar",
         Wait("listitem frmSendGetData.lstChars 0 Anita nivel 1 Guerrero")},
        // In the game the keyboard is at the chat input at once, so the player can walk and type without a click.
        {"click frmSendGetData.picUseChar", Wait("ingame"), Wait("visible frmSolvane"),
         Wait("focus frmSolvane.txtMyTextBox")},
    };
    for (const QStringList& step : steps) {
      if (auto done = program.run(step); !done) {
        return done;
      }
    }
    return ::testing::AssertionSuccess();
  }

  std::unique_ptr<Desktop> desktop;  // first, so that it is stopped after the program
  bool onDesktop = false;  // a desktop even without AMBERFALL_TEST_DESKTOP, at scale 1
  int access = 0;  // of the characters the server makes
  QString servedFolder;  // the folder the update web server serves, when not the generated game files
  QStringList serverOptions;  // more of the test server's options
  TestFolder folder;
  QString shots;
  QProcess server;
  std::unique_ptr<RecordingRelay> relay;
  DrivenProgram program;
};

TEST_F(EndToEnd, ANewPlayerEntersWalksThreeStepsSaysALineAndTheProgramEndsWithTheServer) {
  ASSERT_TRUE(EnterTheGameAsANewPlayer());
  ASSERT_TRUE(program.run({"player"}));
  ASSERT_EQ(program.lastReply(), QStringLiteral("ok player 1 5 5 1 0"));  // the village, facing down

  // Three steps to the right: each key is held until its step has begun and let go before the next could.
  bool walked = true;
  for (int x = 6; x <= 8 && walked; ++x) {
    walked = program.run({"key press Right", Wait(QStringLiteral("tile %1 5").arg(x)), "key release Right",
                          Wait("standing")});
    EXPECT_TRUE(walked) << "step " << x - 5;
  }
  EXPECT_TRUE(program.run(Grab("frmSolvane.picScreen", "game.png")));
  EXPECT_TRUE(program.run({"type Hola a todos", "key press Return", "key release Return"}));

  // The window's buttons: a side panel and the options panel, the refresh (the server sends the map again and
  // the player walks on), and the quit dialog, which Escape opens and "no" closes.
  ASSERT_TRUE(program.run(QStringList{"click frmSolvane.Label7", Wait("visible frmSolvane.picInv3"),
                                      "click frmSolvane.Label2", Wait("visible frmSolvane.picOptions")} +
                          Grab("frmSolvane", "game-window.png")));
  // The options panel shows the settings as stored, and a box clicked off is written at once.
  ASSERT_TRUE(program.run({Wait("checked frmSolvane.chkmusic"), "click frmSolvane.chkbubblebar",
                           Wait("unchecked frmSolvane.chkbubblebar")}));
  EXPECT_EQ(platform::ini::ReadString(folder.file(QStringLiteral("config.ini")), "CONFIG", "SpeechBubbles"),
            QStringLiteral("0"));
  ASSERT_TRUE(program.run({"click frmSolvane.Command1", Wait("hidden frmSolvane.picOptions"),
                           "click frmSolvane.refre", Wait("hidden frmSolvane.refre"), Wait("ingame"),
                           "key press Left", Wait("tile 7 5"), "key release Left", Wait("standing")}));
  ASSERT_TRUE(program.run(QStringList{"key press Escape", "key release Escape", Wait("visible frmSalir")} +
                          Grab("frmSalir", "quit.png")));
  ASSERT_TRUE(program.run({"click frmSalir.Label2", Wait("hidden frmSalir")}));
  const QByteArray stepLeft = Framed({"playermove", "2", "1"});
  platform::WaitUntil([&] { return relay->sent().value(1).endsWith(stepLeft); }, kWaitMs);

  const QByteArray said = Framed({"saymsg", "Hola a todos"});

  // The server goes; the program sees its connection end and ends by itself.
  server.kill();
  ASSERT_TRUE(server.waitForFinished(kWaitMs));
  ASSERT_TRUE(program.waitForEnd(kEndMs)) << "the program did not end after the server went";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.errors().toStdString();
  EXPECT_EQ(program.exitCode(), 0) << program.errors().toStdString();

  // Every byte the program sent: the question for the updater on the first connection; the login (the version
  // and the identification texts of config.ini), the class list, the new character (female, the first class,
  // slot 1), entering with it, the map it does not hold, three walking steps to the right and the line.
  const QList<QByteArray> sent = relay->sent();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(Messages(sent[0]), QList<QByteArray>{Framed({"getupdaterserver"})});
  const QByteArray step = Framed({"playermove", "3", "1"});
  EXPECT_EQ(Messages(sent[1]),
            (QList<QByteArray>{
                Framed({"logination", "Viajero", "secreto", "3", "1", "141", "uno", "dos", "tres", "4444"}),
                Framed({"gatglasses"}), Framed({"addachara", "Anita", "1", "0", "1"}), Framed({"usagakarim", "1"}),
                Framed({"needmap", "yes"}), step, step, step, said, Framed({"refresh"}), Framed({"needmap", "no"}),
                stepLeft}));
}

// A second `bash tools/dev run` from the same checkout while the first one's game is in the world: it starts on
// ports of its own, with a log and a program folder of its own, and the first game's server goes on writing its
// own log. Each run starts the programs of a build tree made here of links to the ones under test; their game
// ports are the system's, their update ports ones that were free a moment ago.
class TwoRuns : public ::testing::Test {
 protected:
  struct Run {
    DrivenProgram program;
    QString line;  // the run's first line
    quint16 gamePort = 0;
    quint16 httpPort = 0;
    QString log;
    QString home;
  };

  void SetUp() override {
    ASSERT_TRUE(built.isValid());
    const QDir tree(built.path());
    ASSERT_TRUE(tree.mkpath(QStringLiteral("app")) && tree.mkpath(QStringLiteral("tools/testserver")));
    ASSERT_TRUE(QFile::link(QStringLiteral(AMBERFALL_CLIENT), tree.filePath(QStringLiteral("app/amberfall"))));
    ASSERT_TRUE(QFile::link(QStringLiteral(AMBERFALL_TESTSERVER),
                            tree.filePath(QStringLiteral("tools/testserver/amberfall-testserver"))));
    ASSERT_TRUE(QFile::link(qEnvironmentVariable("AMBERFALL_GAMEDATA"), tree.filePath(QStringLiteral("gamedata"))));
  }

  // Starts the run (one that joins another's server when `join`, in the program folder `home` when one is
  // given) and reads what its first line names; a run that fails to start because its update port was taken
  // meanwhile is started again.
  ::testing::AssertionResult Start(Run& run, bool join = false, const QString& home = {}) {
    const QRegularExpression named(QStringLiteral(
        "^test server on 127\\.0\\.0\\.1:(\\d+), updates on port (\\d+) \\(log: ([^;)]+)(?:; program folder: ([^)]+))?\\)"));
    for (int attempt = 0; attempt < 3; ++attempt) {
      run.program.startRun(built.path(),
                           join ? QStringList{QStringLiteral("--join")}
                                : QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                              QStringLiteral("--http-port"), QString::number(FreePort())},
                           home);
      run.line = run.program.waitForFirstLine();
      const QRegularExpressionMatch match = named.match(run.line);
      if (match.hasMatch()) {
        run.gamePort = static_cast<quint16>(match.captured(1).toUInt());
        run.httpPort = static_cast<quint16>(match.captured(2).toUInt());
        run.log = match.captured(3);
        run.home = match.captured(4);
        return ::testing::AssertionSuccess();
      }
      if (!run.program.waitForEnd(kEndMs)) {
        break;
      }
    }
    return ::testing::AssertionFailure() << "the run did not start: \"" << run.line.toStdString() << "\"\n"
                                         << run.program.errors().toStdString();
  }

  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir built;
};

TEST_F(TwoRuns, ASecondRunStartsOnItsOwnPortsAndNeitherTouchesTheOthersLogOrProgramFolder) {
  Run first;
  ASSERT_TRUE(Start(first));
  ASSERT_TRUE(first.program.run({Wait("visible frmSendGetData")}));
  Run second;
  ASSERT_TRUE(Start(second));
  ASSERT_TRUE(second.program.run({Wait("visible frmSendGetData")}));

  EXPECT_NE(first.gamePort, second.gamePort);
  EXPECT_NE(first.httpPort, second.httpPort);
  ASSERT_NE(first.log, second.log);
  ASSERT_NE(first.home, second.home);
  for (const Run* run : {&first, &second}) {
    EXPECT_EQ(platform::ini::ReadString(run->home + QStringLiteral("/config.ini"), "IPCONFIG", "PORT"),
              QString::number(run->gamePort))
        << run->line.toStdString();
  }

  // The first game logs in after the second run has started: its server writes that to its own log.
  ASSERT_TRUE(first.program.run({"click frmSendGetData.picLogin", Wait("visible frmSendGetData.Picture2"),
                                 "click frmSendGetData.txtName", "type Viajero", "click frmSendGetData.txtPassword",
                                 "type secreto", Wait("text frmSendGetData.txtPassword secreto"),
                                 "click frmSendGetData.picConnect", Wait("listcount frmSendGetData.lstChars 3")}));
  for (const Run* run : {&first, &second}) {
    const QByteArray log = Read(run->log);
    const QByteArray started = QStringLiteral("amberfall-testserver: game server on 127.0.0.1:%1; updates on port %2 ")
                                   .arg(run->gamePort)
                                   .arg(run->httpPort)
                                   .toUtf8();
    EXPECT_TRUE(log.startsWith(started)) << run->log.toStdString() << ":\n" << log.toStdString();
    EXPECT_FALSE(log.contains('\0')) << run->log.toStdString();
    // Each game reached its own servers only.
    EXPECT_TRUE(log.contains("<- getupdaterserver") && log.contains("[http] GET "))
        << run->log.toStdString() << ":\n" << log.toStdString();
    EXPECT_EQ(log.count("connected from"), run == &first ? 2 : 1) << run->log.toStdString() << ":\n"
                                                                  << log.toStdString();
  }
  EXPECT_TRUE(Read(first.log).contains("logged in as Viajero"));
  EXPECT_FALSE(Read(second.log).contains("logged in as"));

  EXPECT_TRUE(second.program.endGroup());
  EXPECT_TRUE(first.program.endGroup());
}

// `bash tools/dev run --join` while a run's game is at its login window: no server of its own, the running one's
// ports and log named in its first line, the next free program folder pointed at that server, and a player
// logging in there reaches the same server as the first run's player. A join with AMBERFALL_HOME set runs in
// that folder.
TEST_F(TwoRuns, ARunThatJoinsPlaysOnTheServerOfTheRunGoingInTheNextFreeFolderOrAMBERFALL_HOME) {
  Run first;
  ASSERT_TRUE(Start(first));
  ASSERT_TRUE(first.program.run({Wait("visible frmSendGetData")}));
  Run joined;
  ASSERT_TRUE(Start(joined, true));
  ASSERT_TRUE(joined.program.run({Wait("visible frmSendGetData")}));
  EXPECT_TRUE(joined.line.contains(u"), started by another run: log in with")) << joined.line.toStdString();
  EXPECT_EQ(joined.gamePort, first.gamePort);
  EXPECT_EQ(joined.httpPort, first.httpPort);
  EXPECT_EQ(joined.log, first.log);
  EXPECT_EQ(QFileInfo(first.home).fileName(), QStringLiteral("home"));
  EXPECT_EQ(QFileInfo(joined.home).fileName(), QStringLiteral("home-2"));
  EXPECT_EQ(platform::ini::ReadString(joined.home + QStringLiteral("/config.ini"), "IPCONFIG", "PORT"),
            QString::number(first.gamePort));

  const auto logIn = [](const char* name) {
    return QStringList{Wait("visible frmSendGetData.picLogin"), "click frmSendGetData.picLogin",
                       Wait("visible frmSendGetData.Picture2"),
                       "click frmSendGetData.txtName", QStringLiteral("type %1").arg(QLatin1StringView(name)),
                       "click frmSendGetData.txtPassword", "type secreto",
                       Wait("text frmSendGetData.txtPassword secreto"), "click frmSendGetData.picConnect",
                       Wait("listcount frmSendGetData.lstChars 3")};
  };
  ASSERT_TRUE(first.program.run(logIn("Viajero")));
  ASSERT_TRUE(joined.program.run(logIn("Segunda")));
  const QByteArray log = Read(first.log);
  EXPECT_TRUE(log.contains("logged in as Viajero") && log.contains("logged in as Segunda")) << log.toStdString();

  TestFolder named;
  Run elsewhere;
  ASSERT_TRUE(Start(elsewhere, true, named.path()));
  ASSERT_TRUE(elsewhere.program.run({Wait("visible frmSendGetData")}));
  EXPECT_EQ(QFileInfo(elsewhere.home).canonicalFilePath(), QFileInfo(named.path()).canonicalFilePath())
      << elsewhere.line.toStdString();
  EXPECT_EQ(platform::ini::ReadString(named.path() + QStringLiteral("/config.ini"), "IPCONFIG", "PORT"),
            QString::number(first.gamePort));

  EXPECT_TRUE(elsewhere.program.endGroup());
  EXPECT_TRUE(joined.program.endGroup());
  EXPECT_TRUE(first.program.endGroup());
}

// Steps taken one at a time with the arrow keys from `at`, each key held until its step has begun (a closed door
// on the way opens as the player comes next to it, and the held key then goes through) and let go before the
// next could.
::testing::AssertionResult Walk(DrivenProgram& program, QPoint& at, const char* key, QPoint step, int count) {
  for (int i = 0; i < count; ++i) {
    at += step;
    if (auto done = program.run({QStringLiteral("key press %1").arg(QLatin1StringView(key)),
                                 Wait(QStringLiteral("tile %1 %2").arg(at.x()).arg(at.y())),
                                 QStringLiteral("key release %1").arg(QLatin1StringView(key)), Wait("standing")});
        !done) {
      return done;
    }
  }
  return ::testing::AssertionSuccess();
}

// The road out of the village as a person finds it on the screen: through the start room's door, across the hall
// to the way out in its right wall, which is in view, onto the meadow and back.
TEST_F(EndToEnd, APlayerWalksThroughTheDoorAndTheWayOutToTheMeadowAndBack) {
  ASSERT_TRUE(EnterTheGameAsANewPlayer());
  QPoint at(5, 5);
  const QPoint down(0, 1);
  const QPoint right(1, 0);
  ASSERT_TRUE(Walk(program, at, "Down", down, 1));
  ASSERT_TRUE(Walk(program, at, "Right", right, 22));  // the door at the seventh step
  ASSERT_TRUE(Walk(program, at, "Down", down, 3));
  ASSERT_TRUE(program.run(Grab("frmSolvane.picScreen", "village-exit.png")));
  ASSERT_TRUE(program.run({"key press Right", Wait("tile 1 9"), "key release Right", Wait("ingame"), "player"}));
  EXPECT_TRUE(program.lastReply().startsWith(u"ok player 2 1 9 ")) << program.lastReply().toStdString();
  if (!shots.isEmpty()) {
    platform::WaitUntil([] { return false; }, 500);  // a frame of the new map is drawn before the picture
  }
  ASSERT_TRUE(program.run(QStringList{Wait("standing")} + Grab("frmSolvane.picScreen", "meadow.png")));
  ASSERT_TRUE(program.run({"key press Left", Wait("tile 27 9"), "key release Left", Wait("ingame"), "player"}));
  EXPECT_TRUE(program.lastReply().startsWith(u"ok player 1 27 9 ")) << program.lastReply().toStdString();
}

// What the program sent of the given kinds, in order, over every connection.
QList<QByteArray> SentOf(const RecordingRelay& relay, std::initializer_list<const char*> names) {
  QList<QByteArray> kept;
  for (const QByteArray& connection : relay.sent()) {
    for (const QByteArray& message : Messages(connection)) {
      for (const char* name : names) {
        if (message.startsWith(QByteArray(name) + '\0')) {
          kept << message;
        }
      }
    }
  }
  return kept;
}

// The player's own controls as a person uses them: the inventory, the spells, a private chat from the players
// online, the options panel's boxes and a report window opened from the chat line.
TEST_F(EndToEnd, APlayerUsesTheInventorySpellsPrivateChatOptionsAndReportWindow) {
  ASSERT_TRUE(EnterTheGameAsANewPlayer());

  // The server gives a potion in the first slot and 100 gold in the second. The potion is used with "Usar" and
  // with a double click, the gold dropped with "Tirar" after its amount is asked, the potion with the right button.
  // The inventory comes after "ingame", with the vitals, and may still wait for the game's first frame.
  ASSERT_TRUE(program.run({"click frmSolvane.Label7", Wait("visible frmSolvane.picInv3"),
                           Wait("text frmSolvane.lblHP 30 / 30"), "click frmSolvane.picInv(0)",
                           "click frmSolvane.lblUseItem", "dblclick frmSolvane.picInv(0)", "click frmSolvane.picInv(1)",
                           "answer inputbox 40", "click frmSolvane.lblDropItem",
                           Wait("asked Cantidad de Oro(100) Que cantidad vas a arrojar?"),
                           "rclick frmSolvane.picInv(0)"}));

  // The spell list comes from the server; a double click memorises the first spell for Insert, and "Lanzar
  // magia" casts the chosen one once the second since the last cast has passed.
  ASSERT_TRUE(program.run({"click frmSolvane.Label8", Wait("visible frmSolvane.picPlayerSpells"),
                           Wait("listitem frmSolvane.lstSpells 0 1: Curar"), "dblclick frmSolvane.lstSpells 0",
                           Wait("line frmSolvane.txtChat -1 La magia se ha memorizado!"), "key press Insert",
                           "key release Insert"}));
  platform::WaitUntil([] { return false; }, 1500);
  ASSERT_TRUE(program.run({"click frmSolvane.lblCast"}));

  // A double click on a name of the players online asks for a private chat, which the server opens. Alone in the
  // world, the player chats with itself: the line typed shows at once and comes back as the other side's.
  // "Salir del Chat" asks the server to end the chat, and its answer closes the window.
  ASSERT_TRUE(program.run(QStringList{"click frmSolvane.lblWhosOnline", Wait("visible frmSolvane.picWhosOnline"),
                                      Wait("listitem frmSolvane.lstOnline 0 Anita"), "dblclick frmSolvane.lstOnline 0",
                                      Wait("visible frmPlayerChat"),
                                      Wait("text frmPlayerChat.Label1 Chateando con: Anita"),
                                      "click frmPlayerChat.txtSay", "type hola", "key press Return",
                                      "key release Return", Wait("line frmPlayerChat.txtChat -2 Anita> hola"),
                                      Wait("line frmPlayerChat.txtChat -1 Anita> hola")} +
                          Grab("frmPlayerChat", "privatechat.png") +
                          QStringList{"click frmPlayerChat.Label2", Wait("hidden frmPlayerChat")}));

  // The options panel's boxes switch wherever they are clicked: "Nombre" beside its short caption, "Auto Scroll en
  // el chat" on its caption; each is written at once.
  ASSERT_TRUE(program.run({"click frmSolvane.Label2", Wait("visible frmSolvane.picOptions"),
                           Wait("checked frmSolvane.chkplayername"), "click frmSolvane.chkplayername",
                           Wait("unchecked frmSolvane.chkplayername"), "click frmSolvane.chkAutoScroll",
                           Wait("unchecked frmSolvane.chkAutoScroll"), "click frmSolvane.chkplayername",
                           Wait("checked frmSolvane.chkplayername"), "click frmSolvane.Command1",
                           Wait("hidden frmSolvane.picOptions")}));
  const QString config = folder.file(QStringLiteral("config.ini"));
  EXPECT_EQ(platform::ini::ReadString(config, "CONFIG", "PlayerName"), QStringLiteral("1"));
  EXPECT_EQ(platform::ini::ReadString(config, "CONFIG", "AutoScroll"), QStringLiteral("0"));

  // "/bug" and Enter open the report window modally: the key is answered while the window is open.
  ASSERT_TRUE(program.run({"click frmSolvane.txtMyTextBox", "type /bug", "key press Return",
                           Wait("visible frmBugAndSuggest"), "key release Return", "click frmBugAndSuggest.txtTitulo",
                           "type Puerta", "click frmBugAndSuggest.txtInfo", "type No abre",
                           "click frmBugAndSuggest.Command1", Wait("hidden frmBugAndSuggest")}));

  platform::WaitUntil([&] { return SentOf(*relay, {"bugsuggest"}).size() == 1; }, kWaitMs);
  EXPECT_EQ(SentOf(*relay, {"USEITEM", "MAPDROPITEM", "cast", "playerchat", "sendchat", "qchat", "bugsuggest"}),
            (QList<QByteArray>{Framed({"USEITEM", "1"}), Framed({"USEITEM", "1"}), Framed({"MAPDROPITEM", "2", "40"}),
                               Framed({"MAPDROPITEM", "1", "0"}), Framed({"cast", "1"}), Framed({"cast", "1"}),
                               Framed({"playerchat", "Anita"}), Framed({"sendchat", "hola"}), Framed({"qchat"}),
                               QByteArray("bugsuggest") + '\0' + "BUG" + '\0' + "Puerta" + '\0' + "No abre" + '\xED'}));
}

// An administrator of the server, whose characters may edit maps.
class EndToEndAdministrator : public EndToEnd {
 protected:
  EndToEndAdministrator() { access = 5; }
};

TEST_F(EndToEndAdministrator, OpensTheMapEditorSwitchesItsGridPaintsATileAndSavesTheMap) {
  ASSERT_TRUE(EnterTheGameAsANewPlayer());

  // F1 brings up the administrators' panel; its map editor button asks the server, which opens the editor.
  ASSERT_TRUE(program.run({"key press F1", "key release F1", Wait("visible frmadmin"), "click frmadmin.btnMapeditor",
                           Wait("visible frmMapEditor"), Wait("visible frmAttributes"),
                           Wait("checked frmMapEditor.mnuMapGrid")}));
  // The palette stands beside the editor: the editor's first menus open from their titles and their items are
  // chosen in them.
  ASSERT_TRUE(program.run({"click frmMapEditor.mnuFile", Wait("visible frmMapEditor.mnuFile"), "answer msgbox 7",
                           "click frmMapEditor.mnuExit", Wait("asked Seguro quieres salir sin guardar los cambios?"),
                           Wait("hidden frmMapEditor.mnuFile"), Wait("visible frmMapEditor")}));
  ASSERT_TRUE(program.run({"click frmMapEditor.mnuMap", Wait("visible frmMapEditor.mnuMap"),
                           "click frmMapEditor.mnuProperties", Wait("visible frmMapProperties"),
                           "click frmMapProperties.cmdCancel", Wait("hidden frmMapProperties"),
                           Wait("hidden frmMapEditor.mnuMap")}));
  ASSERT_TRUE(program.run(QStringList{"click frmMapEditor.mnuDisplay", Wait("visible frmMapEditor.mnuDisplay"),
                                      "click frmMapEditor.mnuMapGrid", Wait("unchecked frmMapEditor.mnuMapGrid"),
                                      Wait("hidden frmMapEditor.mnuDisplay")} +
                          Grab("frmMapEditor", "map-editor.png")));
  EXPECT_EQ(platform::ini::ReadString(folder.file(QStringLiteral("config.ini")), "CONFIG", "MapGrid"),
            QStringLiteral("0"));

  // A click on the view paints the chosen tile; "Guardar" asks first, then sends the map and closes the editor.
  ASSERT_TRUE(program.run({"click frmSolvane.picScreen", "answer msgbox 6", "click frmMapEditor.mnuSave",
                           Wait("asked Seguro quieres guardar los cambios?"), Wait("hidden frmMapEditor"),
                           Wait("hidden frmAttributes")}));
  const auto mapSent = [&] {
    for (const QByteArray& connection : relay->sent()) {
      for (const QByteArray& message : Messages(connection)) {
        if (message.startsWith(QByteArray("MAPDATA") + '\0')) {
          return true;
        }
      }
    }
    return false;
  };
  platform::WaitUntil(mapSent, kWaitMs);
  EXPECT_TRUE(mapSent()) << "no MAPDATA reached the server";
  // The server keeps the map under a new revision and sends it back; the player stays in the game.
  EXPECT_TRUE(program.run({Wait("ingame")}));
}

// The editor's modes through its "Seleccionar" menu: a warp attribute set in its dialog and a light from the light
// sheet, both painted on the tile clicked on the view and saved together.
TEST_F(EndToEndAdministrator, PaintsAWarpThroughItsDialogAndALightAndSavesThem) {
  ASSERT_TRUE(EnterTheGameAsANewPlayer());
  ASSERT_TRUE(program.run({"key press F1", "key release F1", Wait("visible frmadmin"), "click frmadmin.btnMapeditor",
                           Wait("visible frmMapEditor"), Wait("checked frmMapEditor.mnuType(1)")}));

  ASSERT_TRUE(program.run({"click frmMapEditor.mnuType(2)", Wait("checked frmMapEditor.mnuType(2)"),
                           Wait("visible frmAttributes.fraAttribs"), "click frmAttributes.optWarp",
                           Wait("visible frmMapWarp"), "click frmMapWarp.cmdOk", Wait("hidden frmMapWarp"),
                           "click frmSolvane.picScreen"}));
  ASSERT_TRUE(program.run({"click frmMapEditor.mnuType(3)", Wait("checked frmMapEditor.mnuType(3)"),
                           Wait("unchecked frmMapEditor.mnuType(2)"), Wait("hidden frmAttributes"),
                           "click frmMapEditor.picBackSelect", "click frmSolvane.picScreen"}));
  ASSERT_TRUE(program.run({"answer msgbox 6", "click frmMapEditor.mnuSave",
                           Wait("asked Seguro quieres guardar los cambios?"), Wait("hidden frmMapEditor")}));

  // The map's 13 fields, then 26 a tile: nine layers, the type, three parameters, three texts, the light and the
  // nine tilesets.
  const auto paintedTile = [&]() -> std::optional<QList<QByteArray>> {
    for (const QByteArray& connection : relay->sent()) {
      for (const QByteArray& message : Messages(connection)) {
        if (!message.startsWith(QByteArray("MAPDATA") + '\0')) {
          continue;
        }
        const QList<QByteArray> fields = message.split('\0');
        for (qsizetype t = 14; t + 26 <= fields.size(); t += 26) {
          if (fields[t + 9] == "2") {
            return fields.mid(t, 26);
          }
        }
      }
    }
    return std::nullopt;
  };
  platform::WaitUntil([&] { return paintedTile().has_value(); }, kWaitMs);
  const std::optional<QList<QByteArray>> tile = paintedTile();
  ASSERT_TRUE(tile.has_value()) << "no MAPDATA with a warp reached the server";
  EXPECT_EQ((*tile)[10], "1");  // to map 1
  EXPECT_NE((*tile)[16], "0");  // its light
  EXPECT_TRUE(program.run({Wait("ingame")}));
}

// A scroll bar as a person uses it from the keyboard: a click gives it the focus, Home takes it to its minimum and
// each Right steps it once.
::testing::AssertionResult MovesByTheKeys(DrivenProgram& program, const QString& bar, int minimum) {
  return program.run({"click " + bar, Wait("focus " + bar), "key press Home", "key release Home", "key press Right",
                      "key release Right", "key press Right", "key release Right", "key press Right",
                      "key release Right", Wait(QStringLiteral("text %1 %2").arg(bar).arg(minimum + 3))});
}

TEST_F(EndToEnd, TheOptionsBarTakesTheFocusByAClickAndMovesByTheKeys) {
  ASSERT_TRUE(EnterTheGameAsANewPlayer());
  ASSERT_TRUE(program.run({"click frmSolvane.Label2", Wait("visible frmSolvane.picOptions")}));
  ASSERT_TRUE(MovesByTheKeys(program, QStringLiteral("frmSolvane.scrlBltText"), 4));
  EXPECT_TRUE(program.run({Wait("text frmSolvane.lblLines Lineas de texto guardadas: 7")}));
}

// The warp dialog's bars, a tab stop after its map box too.
TEST_F(EndToEndAdministrator, TheMapEditorDialogsBarsTakeTheFocusByAClickOrTabAndMoveByTheKeys) {
  ASSERT_TRUE(EnterTheGameAsANewPlayer());
  ASSERT_TRUE(program.run({"key press F1", "key release F1", Wait("visible frmadmin"), "click frmadmin.btnMapeditor",
                           Wait("visible frmMapEditor"), "click frmMapEditor.mnuType(2)",
                           Wait("visible frmAttributes.fraAttribs"), "click frmAttributes.optWarp",
                           Wait("visible frmMapWarp")}));
  ASSERT_TRUE(MovesByTheKeys(program, QStringLiteral("frmMapWarp.scrlX"), 0));
  EXPECT_TRUE(program.run({Wait("text frmMapWarp.lblX 3"), "click frmMapWarp.txtMap", Wait("focus frmMapWarp.txtMap"),
                           "key press Tab", "key release Tab", Wait("focus frmMapWarp.scrlX"), "key press Tab",
                           "key release Tab", Wait("focus frmMapWarp.scrlY"), "key press Home", "key release Home",
                           "key press Right", "key release Right", Wait("text frmMapWarp.scrlY 1")}));
}

// The record editors' bars, here the class editor's, opened from the administrators' panel.
TEST_F(EndToEndAdministrator, TheContentEditorsBarsTakeTheFocusByAClickAndMoveByTheKeys) {
  ASSERT_TRUE(EnterTheGameAsANewPlayer());
  ASSERT_TRUE(program.run({"key press F1", "key release F1", Wait("visible frmadmin"), "click frmadmin.btnClassEditor",
                           Wait("visible frmClassChooser"), "dblclick frmClassChooser.lstClass 0",
                           "click frmClassChooser.cmdOk", Wait("visible frmClassEditor")}));
  ASSERT_TRUE(MovesByTheKeys(program, QStringLiteral("frmClassEditor.scrlMasc"), 0));
  EXPECT_TRUE(program.run({Wait("text frmClassEditor.lblSpriteMasc 3")}));
}

// The updater window as the X server shows it, read by a connection of the test's own: the pixels a player sees,
// not a picture the program paints when asked for one (a window that never reached the screen still paints well
// off it).
class ScreenOfDesktop {
 public:
  explicit ScreenOfDesktop(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {}
  ~ScreenOfDesktop() { xcb_disconnect(connection_); }
  ScreenOfDesktop(const ScreenOfDesktop&) = delete;
  ScreenOfDesktop& operator=(const ScreenOfDesktop&) = delete;

  // The client area of the window with that title as the screen shows it; null while there is no such window.
  QImage grab(const std::string& title) {
    if (xcb_connection_has_error(connection_) != 0) {
      return {};
    }
    if (window_ == 0) {
      for (const std::uint32_t window : StackingOrder(connection_)) {
        if (ReadXWindowFrame(connection_, window).netName == title) {
          window_ = window;
        }
      }
    }
    if (window_ == 0) {
      return {};
    }
    const QRect area = ReadXWindowFrame(connection_, window_).client.intersected(RootGeometry(connection_));
    if (area.isEmpty()) {
      return {};
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(area.x()),
                      static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                      static_cast<std::uint16_t>(area.height()), ~0u),
        nullptr);
    QImage image;
    // Xvfb's screen: depth 24 in 32-bit pixels, the byte order of this machine, as QImage's RGB32 holds them.
    const qsizetype rowBytes = qsizetype{area.width()} * 4;
    if (reply != nullptr && reply->depth == 24 && xcb_get_image_data_length(reply) == rowBytes * area.height()) {
      image = QImage(area.width(), area.height(), QImage::Format_RGB32);
      const std::uint8_t* data = xcb_get_image_data(reply);
      for (int y = 0; y < area.height(); ++y) {
        std::memcpy(image.scanLine(y), data + y * rowBytes, static_cast<std::size_t>(rowBytes));
      }
    }
    std::free(reply);
    return image;
  }

 private:
  xcb_connection_t* connection_;
  std::uint32_t window_ = 0;
};

// How many processes of that process are running the web engine's helper (its zygotes, started with the engine).
int WebEngineHelpersOf(qint64 parent) {
  int count = 0;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
    if (!stat.open(QIODevice::ReadOnly)) {
      continue;
    }
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, the last ')' ends it.
    const QByteArray line = stat.readAll();
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.lastIndexOf(')');
    if (open < 0 || close < open) {
      continue;
    }
    const QList<QByteArray> rest = line.mid(close + 2).split(' ');
    if (line.mid(open + 1, close - open - 1).startsWith("QtWebEngine") && rest.size() > 1 &&
        rest[1].toLongLong() == parent) {
      ++count;
    }
  }
  return count;
}

// What a look at the updater window finds, where frmUpdater lays its controls out (in its own pixels, times the
// scale): the background RGB(64, 64, 64), the status line's text in RGB(240, 184, 79), and the bar's fill
// RGB(196, 142, 52) along its middle row.
struct UpdaterLook {
  double background = 0;
  double black = 0;  // RGB(0, 0, 0): what the screen shows of a window not drawn
  bool statusText = false;
  double barFilled = 0;
  bool drawn() const { return background > 0.3 && statusText; }
};

UpdaterLook LookAt(const QImage& shot, double scale) {
  UpdaterLook look;
  if (shot.isNull()) {
    return look;
  }
  const auto scaled = [&](int x, int y, int width, int height) {
    return QRect(static_cast<int>(x * scale), static_cast<int>(y * scale), static_cast<int>(width * scale),
                 static_cast<int>(height * scale))
        .intersected(shot.rect());
  };
  qint64 background = 0;
  qint64 black = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      background += (shot.pixel(x, y) & 0xFFFFFFu) == 0x404040u ? 1 : 0;
      black += (shot.pixel(x, y) & 0xFFFFFFu) == 0 ? 1 : 0;
    }
  }
  const double pixels = static_cast<double>(shot.width()) * shot.height();
  look.background = static_cast<double>(background) / pixels;
  look.black = static_cast<double>(black) / pixels;
  const QRect status = scaled(24, 124, 372, 20);
  for (int y = status.top(); y <= status.bottom() && !look.statusText; ++y) {
    for (int x = status.left(); x <= status.right() && !look.statusText; ++x) {
      const QColor c = shot.pixelColor(x, y);
      look.statusText = c.red() > 200 && c.green() > 140 && c.blue() < 130;
    }
  }
  const QRect bar = scaled(24, 80, 372, 16);
  int filled = 0;
  for (int x = bar.left(); x <= bar.right(); ++x) {
    const QColor c = shot.pixelColor(x, bar.center().y());
    filled += c.red() > 120 && c.red() > c.green() + 30 && c.green() > c.blue() ? 1 : 0;
  }
  look.barFilled = bar.width() > 0 ? static_cast<double>(filled) / bar.width() : 0;
  return look;
}

std::string Describe(const UpdaterLook& look) {
  return QStringLiteral("background %1 of the window, black %2, %3status text, bar %4 filled")
      .arg(look.background, 0, 'f', 2)
      .arg(look.black, 0, 'f', 2)
      .arg(look.statusText ? QString() : QStringLiteral("no "))
      .arg(look.barFilled, 0, 'f', 2)
      .toStdString();
}

// The program's start as a player meets it, on a desktop: the updater window is drawn on the screen before the
// program connects to the game server (the waits that follow, and the web engine's start, hold its thread; the
// engine starts only after the pass), and stands drawn while its pass runs. The update web server sends every answer (the update list's existence
// check and its download, the file's) in pieces, the next only once the test has looked at the window as the
// screen shows it: each look must find the background and a status text, and the bar, empty while the list comes,
// full (the list copied) while the file comes.
class EndToEndUpdaterOnScreen : public EndToEnd {
 protected:
  static constexpr int kPieces = 4;
  // Sixty-four of the updater's 1024-byte steps.
  static constexpr qsizetype kFileBytes = qsizetype{64} * 1024;

  void SetUp() override {
    for (const char* needed : {"Xvfb", "openbox"}) {
      if (QStandardPaths::findExecutable(QString::fromLatin1(needed)).isEmpty()) {
        GTEST_SKIP() << "no " << needed << ": the updater window is looked at on a desktop of its own";
      }
    }
    onDesktop = true;
    ASSERT_TRUE(updates.isValid());
    servedFolder = updates.path();
    ASSERT_TRUE(QDir().mkpath(servedFolder + QStringLiteral("/Music")));
    QFile file(servedFolder + QStringLiteral("/Music/Town.mid"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(Tune()), kFileBytes);
    serverOptions = {QStringLiteral("--paced-updates"), QString::number(kPieces)};
    EndToEnd::SetUp();
  }

  static QByteArray Tune() { return QByteArray("MThd\0\0\0\6", 8) + QByteArray(kFileBytes - 8, 'x'); }

  QTemporaryDir updates;
};

TEST_F(EndToEndUpdaterOnScreen, TheWindowIsDrawnOnTheScreenWhileTheListAndTheFileComeAndItsBarFillsBetween) {
  // Bounds only for a broken program: each look ends as soon as the screen shows what it waits for.
  constexpr std::uint32_t kLookMs = 20'000;
  const double scale = DesktopScale().toDouble();
  ScreenOfDesktop screen(desktop->display());
  // The program's drawing went to the X server before it connected; the look's own requests before the picture
  // (the window's list and frame) let the server take in what the program sent before them.
  QImage first;
  int helpersAtConnection = -1;
  relay->setOnFirstConnection([&] {
    first = screen.grab("Actualizador");
    helpersAtConnection = WebEngineHelpersOf(program.processId());
  });
  program.start(folder.path());

  // The server's log says which request each piece belongs to; a piece short of the whole holds its response
  // back until the test writes a line to the server.
  const QRegularExpression get(QStringLiteral("^\\[http\\] GET (\\S+) 200 OK$"));
  const QRegularExpression sent(QStringLiteral("^\\[http\\] sent (\\d+) of (\\d+) bytes of (\\S+)$"));
  QHash<QString, int> gets;
  QByteArray output;
  struct Held {
    QString target;
    int get = 0;  // the first (the existence check) or the second (the download) of that path
    std::uint32_t since = 0;
  };
  std::optional<Held> held;
  int whole = 0;
  int looked = 0;
  QString failure;
  QImage shot;
  QTimer tick;  // the screen sends no event when it changes: a timer makes the wait look again
  tick.start(10);
  platform::WaitUntil(
      [&] {
        output += server.readAllStandardOutput();
        for (qsizetype end = output.indexOf('\n'); end >= 0; end = output.indexOf('\n')) {
          const QString line = QString::fromUtf8(output.first(end)).trimmed();
          output.remove(0, end + 1);
          const QRegularExpressionMatch asked = get.match(line);
          const QRegularExpressionMatch piece = sent.match(line);
          if (asked.hasMatch()) {
            ++gets[asked.captured(1)];
          } else if (piece.hasMatch() && piece.captured(1) == piece.captured(2)) {
            ++whole;
          } else if (piece.hasMatch()) {
            held = Held{piece.captured(3), gets.value(piece.captured(3)), platform::TickCount()};
          }
        }
        if (!held) {
          return whole == 4 || server.state() == QProcess::NotRunning || !program.running();
        }
        shot = screen.grab("Actualizador");
        const UpdaterLook look = LookAt(shot, scale);
        const bool listCopied = held->target != QStringLiteral("/UpdaterServ.ini");
        if (look.drawn() && (listCopied ? look.barFilled > 0.95 : look.barFilled < 0.05)) {
          ++looked;
          held.reset();
          server.write("\n");
          return false;
        }
        if (platform::TicksBetween(held->since, platform::TickCount()) >= kLookMs) {
          failure = QStringLiteral("while %1 came (request %2 of it) the screen showed %3, the bar expected %4")
                        .arg(held->target)
                        .arg(held->get)
                        .arg(QString::fromStdString(shot.isNull() ? std::string("no updater window")
                                                                  : Describe(look)))
                        .arg(listCopied ? QStringLiteral("full") : QStringLiteral("empty"));
          return true;
        }
        return false;
      },
      2 * kStartMs);
  tick.stop();
  if (!failure.isEmpty() && !shot.isNull()) {
    const QString saved = QDir(QDir::tempPath()).filePath(QStringLiteral("updater-on-screen-%1.png").arg(::getpid()));
    shot.save(saved);
    failure += QStringLiteral(" (saved as %1)").arg(saved);
  }
  ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
  const UpdaterLook before = LookAt(first, scale);
  if (before.background <= 0.3) {
    const QString saved = QDir(QDir::tempPath()).filePath(QStringLiteral("updater-first-%1.png").arg(::getpid()));
    first.save(saved);
    ADD_FAILURE() << "when the program connected to the game server the screen showed "
                  << (first.isNull() ? std::string("no updater window") : Describe(before)) << " (saved as "
                  << saved.toStdString() << ")";
  }
  // The web engine's start holds the program's thread for over half a second, in which a window not yet drawn
  // stays black: it comes after the pass.
  EXPECT_EQ(helpersAtConnection, 0) << "the web engine had started when the program connected to the game server";
  // The list and the file, each asked twice, each answer held at every piece but its last.
  EXPECT_EQ(whole, 4);
  EXPECT_EQ(looked, 4 * (kPieces - 1));

  ASSERT_TRUE(program.run({Wait("visible frmUpdater.Command1")}));
  EXPECT_EQ(folder.read(QStringLiteral("Music/Town.mid")), Tune());
}

}  // namespace
