#include "platform/dialogs.h"
#include "platform/modalwait.h"
#include "platform/shutdown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

namespace {

TEST(MsgBox, ATestAnswersAndSeesTheApplicationTitle) {
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Mundo"));
  platform::MsgBoxRequest seen{};
  platform::SetMsgBoxResponder([&](const platform::MsgBoxRequest& r) {
    seen = r;
    return int{platform::vbNo};
  });
  EXPECT_EQ(platform::MsgBox(QStringLiteral("¿Salir?"), platform::vbYesNo + platform::vbQuestion), platform::vbNo);
  EXPECT_EQ(seen.prompt, QStringLiteral("¿Salir?"));
  EXPECT_EQ(seen.style, platform::vbYesNo + platform::vbQuestion);
  EXPECT_EQ(seen.title, QStringLiteral("Mundo"));
  platform::MsgBox(QStringLiteral("x"), platform::vbOKOnly, QStringLiteral("Otro"));
  EXPECT_EQ(seen.title, QStringLiteral("Otro"));
  platform::MsgBox(QStringLiteral("x"), platform::vbOKOnly, QString());  // an empty title stays empty
  EXPECT_EQ(seen.title, QString());
  platform::SetMsgBoxResponder({});
}

TEST(InputBox, ATestAnswers) {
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
  EXPECT_EQ(platform::MsgBox(QStringLiteral("Hola")), platform::vbOK);
  EXPECT_EQ(platform::InputBox(QStringLiteral("Nombre"), {}, QStringLiteral("abc")), QString());
  EXPECT_EQ(steps, QStringList({"work 1 shown", "work 1 shown"}));
  EXPECT_EQ(platform::ModalWaitDepth(), 0);
  platform::SetModalWaitWork({});
}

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
