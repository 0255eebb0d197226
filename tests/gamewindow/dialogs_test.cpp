// The bug report window, the help window over the disabled game window, and the quit dialog's place.
#include "gamewindowfixture.h"
#include "screenshots.h"

#include "gamewindow/frmbugandsuggest.h"
#include "gamewindow/frmhelp.h"
#include "gamewindow/frmproblem.h"
#include "gamewindow/frmsalir.h"
#include "platform/dialogs.h"
#include "platform/windowing.h"

#include <QMouseEvent>
#include <QTest>

namespace {

// TearDown clears the modal hook and the message-box responder, so a failing test does not leave
// them in place for the next one.
class Dialogs : public GameWindowTest {
 protected:
  void TearDown() override {
    platform::SetModalHook({});
    platform::SetMsgBoxResponder({});
    GameWindowTest::TearDown();
  }

  // Opens the report of `kind` and runs `inside` while it is shown; returns once it is closed.
  void Report(std::int16_t kind, const std::function<void(frmBugAndSuggest&)>& inside) {
    // The hook removes itself first, so only this modal window is intercepted.
    platform::SetModalHook([&](QWidget& form) {
      platform::SetModalHook({});
      auto* report = qobject_cast<frmBugAndSuggest*>(&form);
      // An ASSERT failure returns from the lambda only, so `inside` is skipped when the modal form
      // is not the report.
      ASSERT_NE(report, nullptr);
      inside(*report);
      // The window is closed only if it is still loaded and shown, since `inside` may already have
      // sent or closed it. Closing it lets OpenBugOrSuggestion return.
      if (frmBugAndSuggest::isLoaded() && frmBugAndSuggest::get().isVisible()) {
        frmBugAndSuggest::get().close();
      }
    });
    OpenBugOrSuggestion(kind);
  }
};

TEST_F(Dialogs, AReportGoesOutWithItsKindTitleAsTypedAndItsLinesJoined) {
  Report(0, [](frmBugAndSuggest& report) {
    EXPECT_TRUE(report.isModal());
    EXPECT_EQ(report.windowTitle(), QStringLiteral("BUG"));
    QTest::keyClicks(report.txtTitulo, QStringLiteral("  No abre  "));
    report.txtInfo->setFocus();
    QTest::keyClicks(report.txtInfo, QStringLiteral("uno"));
    // Return inside txtInfo starts a new line. The three lines are later sent joined by "[[nl]]".
    QTest::keyClick(report.txtInfo, Qt::Key_Return);
    QTest::keyClicks(report.txtInfo, QStringLiteral("dos"));
    QTest::keyClick(report.txtInfo, Qt::Key_Return);
    QTest::keyClicks(report.txtInfo, QStringLiteral("tres"));
    QTest::mouseClick(report.Command1, Qt::LeftButton);
  });
  // Sending unloads the report and shows the popup that confirms it.
  EXPECT_FALSE(frmBugAndSuggest::isLoaded());
  EXPECT_EQ(frmProblem::get().lblMensaje->caption(), QStringLiteral("Informacion enviada"));
  EXPECT_TRUE(frmProblem::get().isVisible());
  Sent();
  // The explicit size of 45 keeps the embedded zero bytes in the array. The title keeps its blanks
  // exactly as typed.
  EXPECT_TRUE(server.received().contains(QByteArray("bugsuggest\0BUG\0  No abre  \0uno[[nl]]dos[[nl]]tres\xED", 45)));

  Report(1, [](frmBugAndSuggest& report) {
    EXPECT_EQ(report.pAccion, QStringLiteral("SUGERENCIA"));
    EXPECT_EQ(report.windowTitle(), QStringLiteral("SUGERENCIA"));
    // A report opened after a send starts with empty fields.
    EXPECT_EQ(report.txtTitulo->text(), QString());  // sent reports leave nothing behind
    EXPECT_EQ(report.txtInfo->text(), QString());
  });
  // Kind 2 opens no window, so this function must never run.
  Report(2, [](frmBugAndSuggest&) { ADD_FAILURE() << "kind 2 opened the window"; });
  EXPECT_FALSE(frmBugAndSuggest::isLoaded() && frmBugAndSuggest::get().isVisible());
}

TEST_F(Dialogs, AnIncompleteReportIsRefusedAndKeepsWhatWasTyped) {
  QStringList asked;
  // Answers every message box with OK and collects each prompt.
  platform::SetMsgBoxResponder([&](const platform::MsgBoxRequest& box) {
    asked << box.prompt;
    return platform::vbOK;
  });
  const struct {
    const char* title;
    const char* info;
  } cases[] = {{"   ", "algo"}, {"Titulo", ""}, {"Titulo", "  \n  "}};
  for (const auto& c : cases) {
    Report(0, [&](frmBugAndSuggest& report) {
      report.txtTitulo->setText(QString::fromUtf8(c.title));
      report.txtInfo->setText(QString::fromUtf8(c.info));
      report.Command1->click();
      EXPECT_TRUE(report.isVisible());
      EXPECT_EQ(report.txtTitulo->text(), QString::fromUtf8(c.title));
      EXPECT_EQ(report.txtInfo->text(), QString::fromUtf8(c.info));
    });
  }
  // One prompt per refused case, and nothing reaches the server.
  EXPECT_EQ(asked, QStringList(3, QStringLiteral("Por favor llena todos los datos")));
  EXPECT_EQ(Sent(), QStringList{});
}

TEST_F(Dialogs, ClosingTheReportDiscardsItAndEnterOrEscapeDoNothing) {
  Report(0, [](frmBugAndSuggest& report) {
    report.txtTitulo->setText(QStringLiteral("Titulo"));
    report.txtInfo->setText(QStringLiteral("Detalle"));
    // Neither Return nor Escape sends or closes the report. Only close() discards it.
    QTest::keyClick(report.txtTitulo, Qt::Key_Return);
    QTest::keyClick(report.txtTitulo, Qt::Key_Escape);
    EXPECT_TRUE(report.isVisible());
    report.close();
  });
  EXPECT_FALSE(frmBugAndSuggest::isLoaded());
  EXPECT_EQ(Sent(), QStringList{});
}

TEST_F(Dialogs, TheHelpDisablesTheGameWindowButNotItselfAndKeepsTheLook) {
  frmSolvane& w = window();
  w.show();
  // The window above the chat, which does not draw a caret while another window is active.
  const QRect look(0, 0, 800, 520);
  // The area above the chat is captured before the help opens, so the look can be compared once
  // the game window is disabled.
  const QImage before = w.grab(look).toImage();
  OpenHelp();
  frmHelp& help = frmHelp::get();
  ASSERT_TRUE(help.isVisible());
  // The platform marks the game window as disabled while Qt's own enabled flag stays on, which is
  // why the captured image must not change.
  EXPECT_FALSE(platform::IsWindowEnabled(w));
  EXPECT_TRUE(w.isEnabled());  // Qt's own flag stays: nothing turns grey
  EXPECT_TRUE(w.grab(look).toImage() == before);

  // The game window takes no click and no key.
  QTest::mouseClick(w.Label2, Qt::LeftButton);
  // Clicking Label2 would show the options panel, but here it stays hidden.
  EXPECT_FALSE(w.picOptions->isVisible());
  QTest::keyClick(w.txtMyTextBox, Qt::Key_Escape);
  // Escape would open the quit dialog, and here it does not.
  EXPECT_FALSE(frmSalir::isLoaded() && frmSalir::get().isVisible());

  // The help, which the game window owns, takes its click and gives the game window back.
  QTest::mouseClick(help.Label5, Qt::LeftButton);
  // Clicking Label5 on the help closes it and enables the game window again.
  EXPECT_FALSE(help.isVisible());
  EXPECT_TRUE(platform::IsWindowEnabled(w));
  QTest::mouseClick(w.Label2, Qt::LeftButton);
  // The same click on Label2 now shows the options panel.
  EXPECT_TRUE(w.picOptions->isVisible());
  frmHelp::Unload();
}

TEST_F(Dialogs, TheQuitDialogStandsInTheMiddleOfTheGameWindow) {
  window().show();
  emit window().Label3->click();
  frmSalir& quit = frmSalir::get();
  // The quit dialog is 394×87, is owned by the game window, and its centre lies within 2 pixels
  // (Manhattan distance) of the game window's centre.
  EXPECT_EQ(quit.size(), QSize(394, 87));
  EXPECT_EQ(platform::Owner(quit), &window());
  EXPECT_LE((quit.geometry().center() - window().geometry().center()).manhattanLength(), 2);
  frmSalir::Unload();
}

TEST_F(Dialogs, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  // Runs only when the screenshot directory variable is set, and otherwise skips.
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  // The game window and the quit dialog are taken by the end-to-end test, from the real program.
  Report(0, [&](frmBugAndSuggest& report) {
    report.txtTitulo->setText(QStringLiteral("El mapa no carga"));
    report.txtInfo->setText(QStringLiteral("Al entrar al bosque\nla pantalla queda negra."));
    // Saves the filled-in report as bug-report.png in that directory while it is shown.
    EXPECT_TRUE(report.grab().save(target + QStringLiteral("/bug-report.png")));
  });
}

}  // namespace
