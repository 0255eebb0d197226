// On Wayland alone (weston on its headless backend), what the maximise button of Qt's own title bar does to the
// program's windows: Qt draws the button on every window, and a window that keeps its size once the compositor has
// configured it maximised ends the program with a protocol error. Each window runs in a child process of its own,
// this program run again on the compositor, so that such an end is seen as the child's end.
#include "compositor.h"
#include "core/tables.h"
#include "editors/frmindex.h"
#include "editors/frmquesteditar.h"
#include "gameclient.h"
#include "gamewindow/frmplayerchat.h"
#include "platform/dialogs.h"
#include "platform/faces.h"
#include "platform/windowframe.h"
#include "testprogram.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

// Bounds for a loaded machine; each wait ends as soon as what it waits for has happened.
constexpr int kWaitMs = 30'000;
constexpr const char* kCaseVariable = "AMBERFALL_WAYLAND_CASE";

// --- The child: one window on the compositor ---

wl_display* Display() {
  return static_cast<wl_display*>(
      QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
}

// Every request sent so far has been read by the compositor, and everything it sent before answering has been
// read here. False once the compositor has ended the connection.
bool RoundTrip() { return wl_display_roundtrip(Display()) >= 0; }

struct Outcome {
  bool alive = false;
  bool maximised = false;
  QSize before;
  QSize after;
};

// Does what the title bar's maximise button does, then lets the compositor answer: a configure it sends in answer
// to the request comes after the first round trip's end (it is made once the requests are read), so it is read by
// the second; Qt applies it and the window is drawn and committed with the size it then has, which the compositor
// judges by the third.
Outcome ClickMaximise(QWidget& window, bool maximises) {
  Outcome outcome;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window, kWaitMs)) {
    return outcome;
  }
  QWindow* handle = window.windowHandle();
  outcome.before = window.size();
  handle->setWindowStates(handle->windowStates() ^ Qt::WindowMaximized);
  outcome.alive = RoundTrip() && RoundTrip();
  QCoreApplication::processEvents();
  if (maximises) {
    static_cast<void>(QTest::qWaitFor(
        [&] { return handle->windowStates().testFlag(Qt::WindowMaximized) && window.size() != outcome.before; },
        kWaitMs));
  }
  window.repaint();
  outcome.alive = outcome.alive && RoundTrip();
  outcome.maximised = handle->windowStates().testFlag(Qt::WindowMaximized) || window.isMaximized();
  outcome.after = window.size();
  return outcome;
}

// A window of the program's, or a plain one given a frame.
std::unique_ptr<QWidget> Framed(const platform::WindowFrame& frame) {
  auto window = std::make_unique<QWidget>();
  platform::SetFrame(*window, frame, {320, 240});
  return window;
}

// The message box: its maximise is clicked while it waits for its answer, then its button answers it.
Outcome MessageBoxOutcome(bool& answered) {
  Outcome outcome;
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, kWaitMs)) {
          return;
        }
        QWidget& box = *QApplication::activeModalWidget();
        outcome = ClickMaximise(box, false);
        if (auto* accept = box.findChild<QPushButton*>(); accept != nullptr && outcome.alive) {
          accept->click();
        }
      },
      Qt::QueuedConnection);
  answered = platform::MsgBox(QStringLiteral("Hola"), platform::vbOKOnly, QStringLiteral("Amberfall")) ==
             platform::vbOK;
  return outcome;
}

int RunCase(const QByteArray& name) {
  GameClient client;
  GameLimits limits;
  StoreLimits(limits);
  RecreateTables();
  Outcome outcome;
  bool answered = true;
  if (name == "fixed") {
    outcome = ClickMaximise(*Framed({.border = platform::Border::FixedSingle}), false);
  } else if (name == "sizableWithoutMaxButton") {
    outcome = ClickMaximise(*Framed({.border = platform::Border::Sizable, .maxButton = false}), false);
  } else if (name == "sizable") {
    outcome = ClickMaximise(*Framed({.border = platform::Border::Sizable}), true);
  } else if (name == "frmPlayerChat") {
    outcome = ClickMaximise(frmPlayerChat::get(), false);
  } else if (name == "frmIndex") {
    outcome = ClickMaximise(frmIndex::get(), false);
  } else if (name == "frmQuestEditar") {
    outcome = ClickMaximise(frmQuestEditar::get(), true);
  } else if (name == "MsgBox") {
    outcome = MessageBoxOutcome(answered);
  } else {
    std::fprintf(stderr, "no case %s\n", name.constData());
    return 2;
  }
  std::printf("%d %d %d %d %d %d %d\n", outcome.alive, outcome.maximised, answered, outcome.before.width(),
              outcome.before.height(), outcome.after.width(), outcome.after.height());
  std::fflush(stdout);
  return 0;
}

// --- The test: each window's child on one compositor ---

TEST(Wayland, TheMaximiseButtonMaximisesAWindowThatCanGrowAndLeavesTheOthersAsTheyWere) {
  const HeadlessCompositor compositor;
  if (!compositor.missing().empty()) {
    GTEST_SKIP() << compositor.missing();
  }
  ASSERT_TRUE(compositor.ok()) << compositor.error();
  const struct {
    const char* name;
    bool maximises;
  } cases[] = {
      {"fixed", false},                    // fixed, though its frame has the button
      {"sizableWithoutMaxButton", false},  // sizable, its frame without the button
      {"sizable", true},
      {"frmPlayerChat", false},  // a tool window of fixed size
      {"frmIndex", false},
      {"MsgBox", false},
      {"frmQuestEditar", true},  // sizable, with the button
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(compositor.runtimeDir()));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromStdString(compositor.socket()));
    environment.insert(QString::fromLatin1(kCaseVariable), QString::fromLatin1(c.name));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(4 * kWaitMs)) {
      ADD_FAILURE() << "the child did not end";
      child.kill();
      child.waitForFinished();
      continue;
    }
    const std::string said = child.readAllStandardError().toStdString();
    const QStringList seen = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || seen.size() != 7) {
      ADD_FAILURE() << "the child ended with " << child.exitCode() << ": " << said;
      continue;
    }
    const QSize before(seen[3].toInt(), seen[4].toInt());
    const QSize after(seen[5].toInt(), seen[6].toInt());
    EXPECT_EQ(seen[0], QStringLiteral("1")) << "the compositor ended the connection: " << said;
    EXPECT_EQ(seen[1] == QStringLiteral("1"), c.maximises) << said;
    EXPECT_EQ(seen[2], QStringLiteral("1")) << "the message box did not answer";
    EXPECT_TRUE(before.isValid()) << "the window was not exposed";
    if (c.maximises) {
      EXPECT_GT(after.width(), before.width());
      EXPECT_GT(after.height(), before.height());
    } else {
      EXPECT_EQ(after, before);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const QByteArray name = qgetenv(kCaseVariable); !name.isEmpty()) {
    QApplication app(argc, argv);
    platform::LoadDesignedFaces();
    return RunCase(name);
  }
  return RunTestProgram(argc, argv);
}
