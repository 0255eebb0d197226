// Starts that go wrong say what is wrong, in one line: `bash tools/dev run` names the option whose value it
// refuses before it builds or starts anything, and lists its options on --help; the program without a display
// says so and how to run without one, where Qt would abort. And what a run writes to the program folder's
// config.ini.
#include "testfolder.h"

#include <gtest/gtest.h>

#include <string>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

constexpr int kWaitMs = 120'000;

struct Ended {
  QProcess::ExitStatus status = QProcess::CrashExit;
  int code = -1;
  QString out;
  QString err;
};

Ended RunToEnd(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(program, arguments);
  Ended ended;
  if (!process.waitForFinished(kWaitMs)) {
    process.kill();
    process.waitForFinished();
    ended.err = QStringLiteral("(did not end)");
    return ended;
  }
  ended.status = process.exitStatus();
  ended.code = process.exitCode();
  ended.out = QString::fromUtf8(process.readAllStandardOutput());
  ended.err = QString::fromUtf8(process.readAllStandardError());
  return ended;
}

// A refused option ends the run at once with exit code 2 and one line naming the option and its value; an option
// the run does not know is refused likewise, not handed to the program; nothing is built or started (the tree
// named by AMBERFALL_BUILT is empty, so a start would fail otherwise). A join with no server to join ends too.
TEST(DevRun, ARefusedOptionIsNamedInOneLineAndHelpListsTheOptions) {
  TestFolder built;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("AMBERFALL_BUILT"), built.path());
  env.remove(QStringLiteral("AMBERFALL_HOME"));
  const struct {
    QStringList options;
    const char* says;
  } cases[] = {
      {{"--port", "99999"}, "--port \"99999\" is not a port"},
      {{"--port=65536"}, "--port \"65536\" is not a port"},
      {{"--http-port", "-1"}, "--http-port \"-1\" is not a port"},
      {{"--port", "4x"}, "--port \"4x\" is not a port"},
      {{"--port", "000000000000000004000"}, nullptr},  // a port of leading zeros: accepted, only the start fails
      {{"--access", "9"}, "--access \"9\" is not an access level"},
      {{"--access", ""}, "--access \"\" is not an access level"},
      {{"--access"}, "--access needs a value"},
      {{"--port", "4001", "--http-port", "4001"}, "--port and --http-port both ask for port 4001"},
      {{"--port", "4001", "--http-port", "04001"}, "--port and --http-port both ask for port 4001"},
      {{"--acess", "2"}, "\"--acess\" is not an option of the run; the program's own arguments go after --"},
      {{"--access", "2", "-debug"}, "\"-debug\" is not an option of the run"},
      {{"--join=1"}, "\"--join=1\" is not an option of the run"},
      {{"--join", "--access", "2"}, "--join starts no test server, so --access is the running server's own"},
      {{"--http-port=5080", "--join"}, "--join starts no test server, so --http-port is the running server's own"},
  };
  for (const auto& c : cases) {
    const Ended ended =
        RunToEnd(QStringLiteral("bash"), QStringList{QStringLiteral(AMBERFALL_DEV), "run"} + c.options, env);
    const std::string options = c.options.join(u' ').toStdString();
    if (c.says == nullptr) {
      EXPECT_NE(ended.code, 2) << options << ": " << ended.err.toStdString();
      EXPECT_FALSE(ended.err.contains(u"tools/dev run:")) << options << ": " << ended.err.toStdString();
      continue;
    }
    EXPECT_EQ(ended.status, QProcess::NormalExit) << options;
    EXPECT_EQ(ended.code, 2) << options;
    const QStringList lines = ended.err.trimmed().split(u'\n');
    EXPECT_EQ(lines.size(), 1) << options << ": " << ended.err.toStdString();
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("tools/dev run: ") + QString::fromUtf8(c.says)))
        << options << ": " << ended.err.toStdString();
  }
  for (const char* help : {"--help", "-h"}) {
    const Ended ended = RunToEnd(QStringLiteral("bash"), {QStringLiteral(AMBERFALL_DEV), "run", help}, env);
    EXPECT_EQ(ended.code, 0) << help << ": " << ended.err.toStdString();
    EXPECT_TRUE(ended.out.startsWith(u"usage: bash tools/dev run")) << help << ": " << ended.out.toStdString();
    for (const char* option : {"--access", "--port", "--http-port", "--join"}) {
      EXPECT_TRUE(ended.out.contains(QString::fromUtf8(option))) << help << " " << option;
    }
  }
  // No run of this tree has started a server.
  const Ended joined = RunToEnd(QStringLiteral("bash"), {QStringLiteral(AMBERFALL_DEV), "run", "--join"}, env);
  EXPECT_EQ(joined.code, 1) << joined.err.toStdString();
  EXPECT_TRUE(joined.err.startsWith(u"tools/dev run: --join finds no test server running for ")) << joined.err.toStdString();
  EXPECT_EQ(joined.err.trimmed().count(u'\n'), 0) << joined.err.toStdString();
}

// The run points the program folder's config.ini at its server as the program's own writes of the file would: each
// line keeps its line end, and a line added takes the file's (CR LF in a new file). The tree named by
// AMBERFALL_BUILT holds stand-ins: a test server that names its ports and waits, a program that ends at once. Like
// the real server, the stand-in writes its port file whole: the run reads it as soon as it is there.
TEST(DevRun, ConfigIniIsPointedAtTheServerKeepingTheFilesLineEnds) {
  TestFolder built;
  const auto script = [&](const QString& name, const QByteArray& text) {
    built.write(name, "#!/bin/sh\n" + text);
    QFile::setPermissions(built.file(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  };
  script(QStringLiteral("tools/testserver/amberfall-testserver"),
         "while [ $# -gt 0 ]; do\n"
         "  if [ \"$1\" = --port-file ]; then echo '4123 4124' >\"$2.new\" && mv \"$2.new\" \"$2\"; fi\n"
         "  shift\n"
         "done\n"
         "exec sleep 60\n");
  script(QStringLiteral("app/amberfall"), "exit 0\n");
  QDir(built.path()).mkpath(QStringLiteral("gamedata"));
  const struct {
    const char* what;
    const char* before;  // nullptr: no file
    const char* after;
  } cases[] = {
      {"CR LF, the keys there", "[IPCONFIG]\r\nIP=10.0.0.9\r\nPORT=7000\r\n[CLIENTID]\r\nText1=uno\r\n",
       "[IPCONFIG]\r\nIP=127.0.0.1\r\nPORT=4123\r\n[CLIENTID]\r\nText1=uno\r\n"},
      {"CR LF, no section, the last line without its end", "[CLIENTID]\r\nText1=uno",
       "[CLIENTID]\r\nText1=uno\r\n[IPCONFIG]\r\nIP=127.0.0.1\r\nPORT=4123\r\n"},
      {"LF, a key missing", "[IPCONFIG]\nIP=10.0.0.9\n\n[CONFIG]\nMusic=1\n",
       "[IPCONFIG]\nIP=127.0.0.1\nPORT=4123\n\n[CONFIG]\nMusic=1\n"},
      {"each line its own", "[IPCONFIG]\r\nip = 10.0.0.9\nPORT=7000\r\n", "[IPCONFIG]\r\nIP=127.0.0.1\nPORT=4123\r\n"},
      {"no file", nullptr, "[IPCONFIG]\r\nIP=127.0.0.1\r\nPORT=4123\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder home;
    if (c.before != nullptr) {
      home.write(QStringLiteral("config.ini"), c.before);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("AMBERFALL_BUILT"), built.path());
    env.insert(QStringLiteral("AMBERFALL_HOME"), home.path());
    const Ended ended = RunToEnd(QStringLiteral("bash"), {QStringLiteral(AMBERFALL_DEV), "run"}, env);
    EXPECT_EQ(ended.code, 0) << ended.err.toStdString();
    EXPECT_TRUE(ended.out.startsWith(u"test server on 127.0.0.1:4123")) << ended.out.toStdString();
    EXPECT_EQ(home.read(QStringLiteral("config.ini")).toStdString(), std::string(c.after));
  }
}

// Without a display and without a platform named, the program ends with one line that says so and how to run
// without one, not with Qt's abort; a display named that is not there gets the same line.
TEST(NoDisplay, TheProgramSaysThereIsNoneAndHowToRunWithoutOne) {
  TestFolder home;
  const struct {
    const char* display;  // nullptr: unset
    const char* says;
  } cases[] = {
      {nullptr, "amberfall: no display to open its windows on"},
      {":987654", "amberfall: the display \":987654\" cannot be opened"},
  };
  for (const auto& c : cases) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "AMBERFALL_TEST_DRIVER"}) {
      env.remove(QString::fromUtf8(name));
    }
    if (c.display != nullptr) {
      env.insert(QStringLiteral("DISPLAY"), QString::fromUtf8(c.display));
    }
    env.insert(QStringLiteral("AMBERFALL_HOME"), home.path());
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    const Ended ended = RunToEnd(QStringLiteral(AMBERFALL_CLIENT), {}, env);
    const char* display = c.display != nullptr ? c.display : "(unset)";
    EXPECT_EQ(ended.status, QProcess::NormalExit) << display << ": " << ended.err.toStdString();
    EXPECT_EQ(ended.code, 1) << display;
    const QStringList lines = ended.err.trimmed().split(u'\n');
    EXPECT_TRUE(lines.last().startsWith(QString::fromUtf8(c.says))) << display << ": " << ended.err.toStdString();
    EXPECT_TRUE(lines.last().contains(u"QT_QPA_PLATFORM=offscreen")) << display;
    if (c.display == nullptr) {
      EXPECT_EQ(lines.size(), 1) << ended.err.toStdString();
    }
  }
}

}  // namespace
