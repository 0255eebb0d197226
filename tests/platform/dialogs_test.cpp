/*
 * Tests the message and input boxes, the work that runs while a box waits, the shortening of huge
 * texts and the end of the program. Responders set by a test stand in for the real boxes: MsgBox
 * and InputBox hand them a request and return their answer. The application title, the responders,
 * the modal work and the end handler are all process-wide settings. Each test therefore sets them
 * back to empty functions before it ends, so later tests get the real boxes and the real end.
 */
#include "platform/dialogs.h"
#include "platform/modalwait.h"
#include "platform/showntext.h"
#include "platform/shutdown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>

namespace {

TEST(MsgBox, ATestAnswersAndSeesTheApplicationTitle) {
  platform::SetApplicationTitle(QStringLiteral("Mundo"));
  // Holds the last request a box made, so the test can check what each call passed along.
  platform::MsgBoxRequest seen{};
  platform::SetMsgBoxResponder([&](const platform::MsgBoxRequest& r) {
    seen = r;
    // The responder's answer is what MsgBox returns.
    return int{platform::vbNo};
  });
  EXPECT_EQ(platform::MsgBox(QStringLiteral("¿Salir?"), platform::vbYesNo + platform::vbQuestion), platform::vbNo);
  EXPECT_EQ(seen.prompt, QStringLiteral("¿Salir?"));
  EXPECT_EQ(seen.style, platform::vbYesNo + platform::vbQuestion);
  EXPECT_EQ(seen.title, QStringLiteral("Mundo"));
  // A title given explicitly replaces the application title.
  platform::MsgBox(QStringLiteral("x"), platform::vbOKOnly, QStringLiteral("Otro"));
  EXPECT_EQ(seen.title, QStringLiteral("Otro"));
  platform::MsgBox(QStringLiteral("x"), platform::vbOKOnly, QString());  // an empty title stays empty
  EXPECT_EQ(seen.title, QString());
  platform::SetApplicationTitle(QString());  // as before the game's title is known
  platform::MsgBox(QStringLiteral("x"));
  EXPECT_EQ(seen.title, QString());
  platform::SetMsgBoxResponder({});
}

TEST(InputBox, ATestAnswers) {
  // Appending '!' to the default text shows that the default reaches the responder and that its
  // answer is what InputBox returns.
  platform::SetInputBoxResponder([](const platform::InputBoxRequest& r) { return r.defaultText + u'!'; });
  EXPECT_EQ(platform::InputBox(QStringLiteral("Nombre"), {}, QStringLiteral("abc")), QStringLiteral("abc!"));
  platform::SetInputBoxResponder({});
}

// A box is a modal wait: its work runs once the box is open, before a test's answer or inside the real box's
// own loop.
TEST(MsgBox, TheModalWaitsWorkRunsWhileTheBoxIsOpen) {
  QStringList steps;
  platform::SetModalWaitWork([&] { steps << QStringLiteral("work %1").arg(platform::ModalWaitDepth()); });
  platform::SetMsgBoxResponder([&](const platform::MsgBoxRequest&) {
    steps << QStringLiteral("answer %1").arg(platform::ModalWaitDepth());
    return int{platform::vbOK};
  });
  platform::SetInputBoxResponder([&](const platform::InputBoxRequest&) {
    steps << QStringLiteral("typed %1").arg(platform::ModalWaitDepth());
    return QStringLiteral("x");
  });
  platform::MsgBox(QStringLiteral("Hola"));
  platform::InputBox(QStringLiteral("Nombre"));
  // For each box the work runs first and then the answer, both at depth 1, so the work runs after
  // the box counts as open and before it is answered.
  EXPECT_EQ(steps, QStringList({"work 1", "answer 1", "work 1", "typed 1"}));
  platform::SetMsgBoxResponder({});
  platform::SetInputBoxResponder({});

  // The real boxes: the work finds its box shown and closes it.
  steps.clear();
  platform::SetModalWaitWork([&] {
    QWidget* box = QApplication::activeModalWidget();
    const QString shown = box != nullptr && box->isVisible() ? QStringLiteral("shown") : QStringLiteral("none");
    steps << QStringLiteral("work %1 ").arg(platform::ModalWaitDepth()) + shown;
    if (box != nullptr) {
      box->close();
    }
  });
  // Closing the real message box gives vbOK. Closing the input box gives an empty string, not its
  // default "abc".
  EXPECT_EQ(platform::MsgBox(QStringLiteral("Hola")), platform::vbOK);
  EXPECT_EQ(platform::InputBox(QStringLiteral("Nombre"), {}, QStringLiteral("abc")), QString());
  EXPECT_EQ(steps, QStringList({"work 1 shown", "work 1 shown"}));
  // Depth goes back to 0 once both boxes have closed.
  EXPECT_EQ(platform::ModalWaitDepth(), 0);
  platform::SetModalWaitWork({});
}

// A prompt or title of the receive buffer's size (64 Mi characters) is shown by its start, as a control lays
// out text; the answer is the box's as ever.
TEST(MsgBox, AHugePromptAndTitleShowTheirStart) {
  // 64 << 20 is 67,108,864 characters.
  const QString huge(qsizetype{64} << 20, u'x');
  const QString shown(platform::kShownTextLength, u'x');
  QStringList seen;
  platform::SetModalWaitWork([&] {
    QWidget* box = QApplication::activeModalWidget();
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
      seen << message->text() << message->windowTitle();
    } else if (auto* input = qobject_cast<QInputDialog*>(box)) {
      seen << input->labelText() << input->windowTitle();
    }
    if (box != nullptr) {
      box->close();
    }
  });
  EXPECT_EQ(platform::MsgBox(huge, platform::vbOKOnly, huge), platform::vbOK);
  EXPECT_EQ(platform::InputBox(huge, huge), QString());
  ASSERT_EQ(seen.size(), 4);
  for (const QString& text : seen) {
    // Compares with == instead of EXPECT_EQ, so a failure prints only the length rather than
    // millions of characters.
    EXPECT_TRUE(text == shown) << text.size();
  }
  platform::SetModalWaitWork({});
}

// Thrown by the test's end handler, so that EndProgram hands control back to the test as an
// exception it can catch.
struct Ended {};

TEST(EndProgram, ATestReplacesTheEnd) {
  int calls = 0;
  platform::SetEndProgramHandler([&] {
    ++calls;
    throw Ended{};
  });
  EXPECT_THROW(platform::EndProgram(), Ended);
  EXPECT_EQ(calls, 1);
  platform::SetEndProgramHandler({});
}

}  // namespace
