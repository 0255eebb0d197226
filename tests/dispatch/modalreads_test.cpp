// Messages that come in the same read as one whose handler shows a message box: the rest of the read is handled
// while the box is open, boxes nest, and the nesting has a bound.
#include "../gamewindow/gamewindowfixture.h"

#include "dispatch/frmdebug.h"
#include "dispatch/messagedispatcher.h"
#include "gamewindow/frmbank.h"
#include "gamewindow/frmcasino.h"
#include "gamewindow/frmquest.h"
#include "oneread.h"
#include "platform/commandline.h"
#include "platform/dialogs.h"
#include "platform/modalwait.h"
#include "platform/windowing.h"
#include "qtmessages.h"

#include <utility>
#include <vector>

namespace {

class ModalReads : public GameWindowTest {
 protected:
  void TearDown() override {
    platform::SetMsgBoxResponder({});
    platform::SetModalHook({});
    platform::SetCommandLine(std::nullopt);
    frmDebug::Unload();
    platform::FlushDeferredDeletes();
    GameWindowTest::TearDown();
  }

  static QStringList LogLines() {
    if (!frmDebug::isLoaded()) {
      return {};
    }
    QStringList lines = frmDebug::get().txtDebug->text().split(u'\n');
    lines.removeLast();  // after the last line break
    return lines;
  }
};

TEST_F(ModalReads, MessagesInTheReadThatOpensABoxAreHandledWhileItIsOpen) {
  for (const char* box : {"alertmsg|Aviso|", "plainmsg|Aviso|0|", "prompt|Seguro?|5|", "spritechange|1|"}) {
    for (int count : {2, 3, 10}) {
      SCOPED_TRACE(std::string(box) + " and " + std::to_string(count - 1));
      QStringList read{QString::fromUtf8(box)};
      for (int i = 1; i < count; ++i) {
        read << QStringLiteral("playerpoints|%1|").arg(i);
      }
      const HandledMessages handled;
      QStringList inside;
      std::int32_t points = -1;
      int boxes = 0;
      platform::SetMsgBoxResponder([&](const platform::MsgBoxRequest&) {
        ++boxes;
        inside = handled.names();
        points = GetPlayerPoints(1);
        return int{platform::vbNo};
      });
      ReceiveText(OneRead(read));
      EXPECT_EQ(boxes, 1);
      EXPECT_EQ(inside, Names(read));
      EXPECT_EQ(points, count - 1);
      EXPECT_EQ(handled.names(), Names(read));
    }
  }
}

// The second box opens over the first, which is answered after it.
TEST_F(ModalReads, TwoBoxesInOneReadNest) {
  const struct {
    const char* first;
    const char* second;
    const char* firstPrompt;
    const char* secondPrompt;
  } cases[] = {
      {"plainmsg|Uno|0|", "plainmsg|Dos|0|", "Uno", "Dos"},
      {"alertmsg|Uno|", "prompt|Dos|5|", "Uno", "Dos"},
      {"prompt|Uno|5|", "spritechange|1|", "Uno", "Quieres cambiar de apariencia?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::vector<std::pair<QString, int>> answered;  // prompt, boxes open
    platform::SetMsgBoxResponder([&](const platform::MsgBoxRequest& request) {
      answered.emplace_back(request.prompt, platform::ModalWaitDepth());
      return int{platform::vbNo};
    });
    ReceiveText(OneRead({QString::fromUtf8(c.first), QString::fromUtf8(c.second), QStringLiteral("playerpoints|3|")}));
    const std::vector<std::pair<QString, int>> expected = {{QString::fromUtf8(c.secondPrompt), 2},
                                                           {QString::fromUtf8(c.firstPrompt), 1}};
    EXPECT_EQ(answered, expected);
    EXPECT_EQ(GetPlayerPoints(1), 3);
    EXPECT_EQ(platform::ModalWaitDepth(), 0);
  }
}

// A box that a message handled inside a modal window opens nests inside that window's wait.
TEST_F(ModalReads, ABoxOpenedFromInsideAWindowsWaitNests) {
  const HandledMessages handled;
  const QStringList read{QStringLiteral("abrircasino|"), QStringLiteral("plainmsg|Hola|0|"),
                         QStringLiteral("playerpoints|4|")};
  int depth = 0;
  bool casinoShown = false;
  platform::SetMsgBoxResponder([&](const platform::MsgBoxRequest&) {
    depth = platform::ModalWaitDepth();
    casinoShown = frmCasino::isLoaded() && frmCasino::get().isVisible();
    return int{platform::vbOK};
  });
  QStringList inside;
  platform::SetModalHook([&](QWidget&) {
    inside = handled.names();
    frmCasino::Unload();
  });
  ReceiveText(OneRead(read));
  EXPECT_EQ(depth, 2);
  EXPECT_TRUE(casinoShown);
  EXPECT_EQ(inside, Names(read));
  EXPECT_EQ(handled.names(), Names(read));
  EXPECT_EQ(GetPlayerPoints(1), 4);
}

// Box after box nests only so deep: beyond the bound a message that would open one more wait is skipped whole
// (with "-debug" the terminal is told), and the other messages are still handled, in order.
TEST_F(ModalReads, BeyondTheBoundAMessageThatWouldWaitIsSkippedAndToldOnTheTerminal) {
  platform::SetCommandLine(QStringLiteral("-debug"));
  constexpr int kBound = MessageDispatcher::kMaxModalWaits;
  QStringList read;
  for (int i = 1; i <= kBound + 8; ++i) {
    read << QStringLiteral("plainmsg|Caja %1|0|").arg(i);
  }
  read << QStringLiteral("openbank|") << QStringLiteral("quest|playerinfo|1|5|") << QStringLiteral("playerpoints|7|");
  QStringList answered;
  int deepest = 0;
  platform::SetMsgBoxResponder([&](const platform::MsgBoxRequest& request) {
    answered << request.prompt;
    deepest = std::max(deepest, platform::ModalWaitDepth());
    return int{platform::vbOK};
  });
  platform::SetModalHook([](QWidget& form) {
    ADD_FAILURE() << "a window opened";
    form.hide();
  });
  const QtMessages terminal;
  ReceiveText(OneRead(read));

  ASSERT_EQ(answered.size(), kBound);
  EXPECT_EQ(deepest, kBound);
  EXPECT_EQ(answered.front(), QStringLiteral("Caja %1").arg(kBound));  // the innermost is answered first
  EXPECT_EQ(answered.back(), QStringLiteral("Caja 1"));
  EXPECT_FALSE(frmBank::isLoaded());
  EXPECT_EQ(std::as_const(PlayerQuestStates)(1), 5);  // no window for this quest message, so not skipped
  EXPECT_EQ(GetPlayerPoints(1), 7);
  // The log has one line a message; the skipped ones are told on the terminal.
  QStringList expected;
  QStringList skipped;
  for (int i = 1; i <= kBound + 8; ++i) {
    expected << QStringLiteral("((( Processed Packet plainmsg )))");
    if (i > kBound) {
      skipped << QStringLiteral("((( Skipped Packet plainmsg )))");
    }
  }
  expected << QStringLiteral("((( Processed Packet openbank )))") << QStringLiteral("((( Processed Packet quest )))")
           << QStringLiteral("((( Processed Packet playerpoints )))");
  skipped << QStringLiteral("((( Skipped Packet openbank )))");
  EXPECT_EQ(LogLines(), expected);
  EXPECT_EQ(terminal.lines.filter(QStringLiteral(" Packet ")), skipped);
  EXPECT_EQ(platform::ModalWaitDepth(), 0);
}

// Whether a message waits can depend on its fields: "spritechange" asks only for a flag that reads as 1 and sends
// "buysprite" at once for any other; only "quest" "abrir" opens a window. At the bound only the waiting ones are
// skipped; one wait below it, each is handled.
TEST_F(ModalReads, AtTheBoundOnlyTheMessagesThatWouldWaitAreSkipped) {
  constexpr int kBound = MessageDispatcher::kMaxModalWaits;
  const struct {
    const char* message;
    bool waits;
    const char* sent;  // what the server gets once the message is handled
  } cases[] = {
      {"spritechange|1|", true, "buysprite"},    {"spritechange|1.4|", true, "buysprite"},
      {"spritechange|0|", false, "buysprite"},   {"spritechange|2|", false, "buysprite"},
      {"spritechange|0.5|", false, "buysprite"}, {"spritechange|abc|", false, "buysprite"},
      {"quest|abrir|1|T|D|E|", true, nullptr},        {"quest|playerinfo|1|5|", false, nullptr},
  };
  for (const auto& c : cases) {
    for (const int depth : {kBound - 1, kBound}) {
      SCOPED_TRACE(std::string(c.message) + " at depth " + std::to_string(depth));
      Sent();
      QStringList read;
      for (int i = 1; i <= depth; ++i) {
        read << QStringLiteral("plainmsg|Caja %1|0|").arg(i);
      }
      read << QString::fromUtf8(c.message);
      QStringList asked;
      platform::SetMsgBoxResponder([&](const platform::MsgBoxRequest& request) {
        asked << request.prompt;
        return int{platform::vbYes};
      });
      int windows = 0;
      platform::SetModalHook([&](QWidget& form) {
        ++windows;
        form.hide();
      });
      ReceiveText(OneRead(read));
      const bool skipped = c.waits && depth == kBound;
      const bool asks = c.waits && c.sent != nullptr && !skipped;
      EXPECT_EQ(asked.size(), depth + (asks ? 1 : 0));
      EXPECT_EQ(windows, c.waits && c.sent == nullptr && !skipped ? 1 : 0);
      const QStringList sent = Sent();
      EXPECT_EQ(sent.contains(QString::fromUtf8(c.sent == nullptr ? "-" : c.sent)), c.sent != nullptr && !skipped)
          << sent.join(u',').toStdString();
      EXPECT_EQ(platform::ModalWaitDepth(), 0);
      frmQuest::Unload();
      platform::FlushDeferredDeletes();
    }
  }
}

}  // namespace
