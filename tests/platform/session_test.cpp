/*
 * Tests the session set-up and platform choice: PrepareSessionEnvironment must give a machine
 * without XDG_RUNTIME_DIR a private folder under TMPDIR, must leave the variable unset when
 * something unsuitable already sits at that path, and must install message filtering that drops
 * certain Qt lines. PreferX11 must set QT_QPA_PLATFORM from DISPLAY, WAYLAND_DISPLAY, an existing
 * QT_QPA_PLATFORM and the arguments. Before each test the fixture points TMPDIR at a TestFolder
 * and clears XDG_RUNTIME_DIR, and it restores both afterwards, so expected() names the folder the
 * code should make. The message tests swap Collect in with qInstallMessageHandler, then put the
 * earlier handler back and reset the globals.
 */
#include "platform/session.h"

#include "testfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <optional>

namespace {

// Every warning (and, where asked, every information) Qt reports while a test looks, after whatever the program
// itself drops.
QStringList* seen = nullptr;
// Off by default, so tests that only want warnings ignore qInfo lines; the web-engine test turns
// it on and back off.
bool seeInfo = false;
// Records a message only while seen points at a list, and passes nothing on to an earlier handler.
void Collect(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
  if (seen != nullptr && (type == QtWarningMsg || (seeInfo && type == QtInfoMsg))) {
    *seen << message;
  }
}

// The process's environment and temporary folder as a test left them.
class Session : public ::testing::Test {
 protected:
  // hadRuntime tells an unset variable from one set to an empty value, and TearDown restores the
  // two differently.
  void SetUp() override {
    runtime = qgetenv("XDG_RUNTIME_DIR");
    hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    tmp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    // Points TMPDIR at the test's own folder, so the private runtime folder is made where
    // expected() looks.
    qputenv("TMPDIR", QFile::encodeName(folder.path()));
  }
  void TearDown() override {
    if (hadRuntime) {
      qputenv("XDG_RUNTIME_DIR", runtime);
    } else {
      qunsetenv("XDG_RUNTIME_DIR");
    }
    // A null tmp means TMPDIR was unset before SetUp, since qgetenv returns a default-constructed
    // array for a missing variable, so TearDown removes the variable instead of setting it empty.
    tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp);
  }

  // The name carries the user id; for uid 1000 it is amberfall-runtime-1000 inside the test
  // folder.
  QString expected() const { return folder.file(QStringLiteral("amberfall-runtime-%1").arg(getuid())); }

  TestFolder folder;
  QByteArray runtime;
  bool hadRuntime = false;
  QByteArray tmp;
};

TEST_F(Session, AMachineWithoutARuntimeFolderGetsAPrivateOne) {
  platform::PrepareSessionEnvironment();
  EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), expected());
  struct stat info {};
  // The path must exist as a directory with mode exactly 0700; masking with 0777 drops the type,
  // set-id and sticky bits before the comparison.
  ASSERT_EQ(stat(QFile::encodeName(expected()).constData(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // Named already, it stays as it is.
  qputenv("XDG_RUNTIME_DIR", "/somewhere/else");
  // A second call made while the variable is already set must leave that value as it is.
  platform::PrepareSessionEnvironment();
  EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/somewhere/else"));
}

// Each case puts something unsuitable at the expected path, and the call must then leave
// XDG_RUNTIME_DIR unset.
TEST_F(Session, AFolderOthersMayEnterOrALinkIsNotTaken) {
  const struct {
    const char* what;
    void (*make)(const QString& path, const QString& elsewhere);
  } cases[] = {
      {"a folder others may read", [](const QString& path, const QString&) {
         ASSERT_TRUE(QDir().mkpath(path));
         chmod(QFile::encodeName(path).constData(), 0755);
       }},
      {"a link to a private folder", [](const QString& path, const QString& elsewhere) {
         // The link's target is itself private, so the link is the only reason left for turning it
         // down.
         ASSERT_TRUE(QDir().mkpath(elsewhere));
         chmod(QFile::encodeName(elsewhere).constData(), 0700);
         ASSERT_TRUE(QFile::link(elsewhere, path));
       }},
      {"a file", [](const QString& path, const QString&) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both removals clear what the previous case left, because a file and a folder need different
    // calls; each one does nothing when the other kind is there.
    QFile::remove(expected());
    QDir(expected()).removeRecursively();
    c.make(expected(), folder.file("elsewhere"));
    // SetUp ran once for all three cases, so the variable is unset again before each call.
    qunsetenv("XDG_RUNTIME_DIR");
    platform::PrepareSessionEnvironment();
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
  }
}

TEST_F(Session, OnlyTheReportOfAWindowThatCannotBeRaisedIsDropped) {
  QStringList warnings;
  seen = &warnings;
  const QtMessageHandler before = qInstallMessageHandler(&Collect);
  platform::PrepareSessionEnvironment();
  // Only this exact text is dropped: the longer line that starts the same way must survive, and
  // the qInfo copy is ignored because seeInfo is false.
  qWarning("This plugin does not support raise()");
  qWarning("This plugin does not support raise() either");
  qInfo("This plugin does not support raise()");
  qInstallMessageHandler(before);
  seen = nullptr;
  EXPECT_EQ(warnings, QStringList{QStringLiteral("This plugin does not support raise() either")});
}

// The web engine's start-up lines stay off the terminal while its own category's information is (as the movie
// screen sets it), and come back with it; lines like them but not theirs are kept.
TEST_F(Session, TheWebEnginesStartUpLinesShowOnlyWithItsCategorysInformation) {
  QStringList lines;
  seen = &lines;
  seeInfo = true;
  const QtMessageHandler before = qInstallMessageHandler(&Collect);
  platform::PrepareSessionEnvironment();
  const auto emitAll = [] {
    qInfo("Sandboxing disabled by user.");
    qWarning("WebEngineContext used before QtWebEngineCore::initialize() or OpenGL context creation failed.");
    qWarning("No suitable graphics backend found\n");
    qWarning("No suitable graphics backend found for the map");
  };
  // With the category's information off, the three start-up lines vanish. The fourth line differs
  // only in its ending, so the match covers the whole text, including the trailing newline.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
  emitAll();
  EXPECT_EQ(lines, QStringList{QStringLiteral("No suitable graphics backend found for the map")});
  lines.clear();
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=true"));
  emitAll();
  // With the information on, all four lines arrive; the qInfo one counts because seeInfo is set.
  EXPECT_EQ(lines.size(), 4) << lines.join(u'|').toStdString();
  // An empty rule string removes the rules set here, so later tests log as normal.
  QLoggingCategory::setFilterRules(QString());
  qInstallMessageHandler(before);
  seen = nullptr;
  seeInfo = false;
}

// On a Wayland desktop with XWayland the program runs on X, where its windows' places and owners hold; a platform
// named, by the environment or an argument, is kept, and without an X display nothing changes.
TEST(PreferX11, AnXDisplayIsTakenUnlessAPlatformIsNamed) {
  // The three variables the cases overwrite are saved first, with an unset one kept as nullopt,
  // and restored at the end.
  const char* const names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  QList<std::optional<QByteArray>> kept;
  for (const char* name : names) {
    kept << (qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
  }
  // Rows: both displays with no platform named give xcb with wayland behind it, and an empty
  // QT_QPA_PLATFORM counts as none named; DISPLAY alone gives xcb; no DISPLAY leaves the variable
  // unset; a platform named in the environment or in argv is kept.
  const struct {
    const char* display;  // nullptr: unset
    const char* wayland;
    const char* platform;
    const char* argument;  // nullptr: none
    const char* runsOn;    // QT_QPA_PLATFORM afterwards, nullptr: unset
  } cases[] = {
      {":1", "wayland-0", nullptr, nullptr, "xcb;wayland"},
      {":1", "wayland-0", "", nullptr, "xcb;wayland"},
      {":1", nullptr, nullptr, nullptr, "xcb"},
      {nullptr, "wayland-0", nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr, nullptr},
      {":1", "wayland-0", "wayland", nullptr, "wayland"},
      {":1", "wayland-0", "offscreen", nullptr, "offscreen"},
      {":1", "wayland-0", nullptr, "-platform", nullptr},
      {":1", "wayland-0", nullptr, "--platform=wayland", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.display ? c.display : "-") + " " + (c.wayland ? c.wayland : "-") + " " +
                 (c.platform ? c.platform : "-") + " " + (c.argument ? c.argument : "-"));
    const char* values[] = {c.display, c.wayland, c.platform};
    for (int i = 0; i < 3; ++i) {
      // Every row sets or unsets all three variables, so nothing leaks in from the row before.
      values[i] != nullptr ? qputenv(names[i], values[i]) : qunsetenv(names[i]);
    }
    // With no argument, argc 2 leaves the trailing wayland outside the list after -debug, so it is
    // not read. With -platform, argc 3 forms the pair -platform wayland, and either named platform
    // leaves QT_QPA_PLATFORM unset.
    const char* argv[] = {"amberfall", c.argument != nullptr ? c.argument : "-debug", "wayland", nullptr};
    platform::PreferX11(c.argument != nullptr ? 3 : 2, argv);
    if (c.runsOn == nullptr) {
      EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) << qgetenv("QT_QPA_PLATFORM").constData();
    } else {
      EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.runsOn));
    }
  }
  for (int i = 0; i < 3; ++i) {
    kept[i] ? qputenv(names[i], *kept[i]) : qunsetenv(names[i]);
  }
}

}  // namespace
