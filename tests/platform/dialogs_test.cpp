#include "platform/dialogs.h"
#include "platform/shutdown.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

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
