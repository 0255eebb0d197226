// Every service a lower layer reaches in a higher one, unregistered: the ones a test may leave out answer as a
// service that does nothing, and the ones whose absence is a wiring fault end the program naming themselves.

#include "core/chatoutput.h"
#include "core/connection.h"
#include "core/textoutput.h"
#include "dispatch/bankservices.h"
#include "dispatch/chatservices.h"
#include "dispatch/editorservices.h"
#include "dispatch/gameservices.h"
#include "dispatch/handlerservices.h"
#include "frontend/windowservices.h"
#include "gamewindow/gamewindowservices.h"
#include "platform/modalwait.h"
#include "platform/movieplayer.h"
#include "platform/services.h"
#include "world/viewservices.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <string>

namespace {

// Thrown by this test's missing-service handler, so a case that would end the program can be
// caught and its service name checked instead.
struct EndedForMissing {
  std::string service;
};

// One accessor under test: how to unregister its service, how to reach it as a caller does, and
// whether it must end.
struct ServiceCase {
  // Compared exactly against the name the ending carries.
  const char* service;
  std::function<void()> unregister;
  // Reaches the accessor as a caller does, checking what the do-nothing service answers.
  std::function<void()> use;
  // A wiring fault: the end names the service.
  bool ends;
};

}  // namespace

TEST(Services, UnregisteredEachGivesItsDoNothingServiceOrEndsNamingItself) {
  // Swaps the ending for a throw, which lets one test run every ending case in turn within a
  // single process.
  platform::SetMissingServiceHandler([](const char* service) { throw EndedForMissing{service}; });
  // Counts the top-level windows first, so the check after the loop can show that no do-nothing
  // service opened one.
  const qsizetype windows = QApplication::topLevelWidgets().size();
  // The first five cases must end; every later one must answer as a do-nothing service. Each
  // service stays unregistered after its case.
  const ServiceCase cases[] = {
      {"GameWindowService", [] { SetGameWindowService(nullptr); }, [] { GameWindow().window(); }, true},
      {"MapEditorService", [] { SetMapEditorService(nullptr); }, [] { MapEditor().setMapGridChecked(true); }, true},
      {"DisplayService", [] { SetDisplayService(nullptr); }, [] { GameDisplay().open(); }, true},
      {"HandlerServices", [] { SetHandlerServices(nullptr); }, [] { Handlers().showNotice(QStringLiteral("x")); },
       true},
      {"GameViewService", [] { SetGameViewService(nullptr); }, [] { GameView().focusView(); }, true},
      {"OwnPlayerWindowService", [] { SetOwnPlayerWindowService(nullptr); },
       [] {
         // Setters are accepted without effect, and skillInfoVisible reads false.
         OwnPlayerWindow().setCaption(OwnPlayerWindowService::Caption::HP, QStringLiteral("1"));
         OwnPlayerWindow().showOnlineList({QStringLiteral("Ana")});
         EXPECT_FALSE(OwnPlayerWindow().skillInfoVisible());
       },
       false},
      {"MapEditorHandlerService", [] { SetMapEditorHandlerService(nullptr); },
       [] {
         MapEditorHandler().open();
         MapEditorHandler().close();
       },
       false},
      {"BankWindowsService", [] { SetBankWindowsService(nullptr); },
       [] {
         // With no bank service the bank reads as hidden, and opening or messaging does nothing.
         EXPECT_FALSE(BankWindows().bankShown());
         BankWindows().openBank(QStringLiteral("Puerto"));
         BankWindows().setBankMessage(QStringLiteral("x"));
         BankWindows().openShop(true);
       },
       false},
      {"PrivateChatService", [] { SetPrivateChatService(nullptr); },
       [] {
         PrivateChat().openChat(QStringLiteral("Chateando con: Ana"));
         PrivateChat().addLine(QStringLiteral("Ana> hola"), kPartnerChatColor);
         PrivateChat().closeChat();
       },
       false},
      {"GameWindowsService", [] { SetGameWindowsService(nullptr); },
       [] {
         // Each of the four forms reads as closed.
         for (GameForm form : {GameForm::Quest, GameForm::Mining, GameForm::Casino, GameForm::Fishing}) {
           EXPECT_FALSE(GameWindows().isOpen(form));
         }
         GameWindows().showCasino();
         GameWindows().startMiningWait(2000);
       },
       false},
      {"AdminWindowsService", [] { SetAdminWindowsService(nullptr); },
       [] {
         AdminWindows().ShowRecordPicker({QStringLiteral("1: Espada")});
         AdminWindows().ShowMapReport({});
       },
       false},
      {"SetRecordEditorOpener", [] { SetRecordEditorOpener(RecordEditor::Item, {}); },
       [] { OpenRecordEditor(RecordEditor::Item); }, false},
      {"MapEditorViewService", [] { SetMapEditorViewService(nullptr); },
       [] { EXPECT_FALSE(MapEditorView().dayNightChecked()); }, false},
      {"MapEditorWindowService", [] { SetMapEditorWindowService(nullptr); },
       [] {
         MapEditorWindow().handleViewMouse(1, 0, 32.0, 32.0);
         MapEditorWindow().setCaption(QStringLiteral("Editor de Mapas - X: 1 Y: 1"));
       },
       false},
      {"AdminPanelService", [] { SetAdminPanelService(nullptr); }, [] { AdminPanel().ReshowAdminPanel(); }, false},
      {"SetModalWaitWork", [] { platform::SetModalWaitWork({}); }, [] { platform::RunModalWaitWork(); }, false},
      {"SetMovieLog", [] { platform::SetMovieLog(nullptr); }, [] { platform::LogMovieLine(QStringLiteral("x")); },
       false},
      {"SetSocketHost", [] { SetSocketHost({}); },
       [] {
         // With no socket host the connection reads as closed and connecting fails, while sending
         // and closing must simply return.
         EXPECT_FALSE(IsConnected());
         EXPECT_FALSE(ConnectToServer());
         SendPacket(QStringLiteral("x"));
         CloseSocket();
       },
       false},
      {"SetChatOutput", [] { SetChatOutput(nullptr); }, [] { AddText(QStringLiteral("x"), 0); }, false},
  };
  for (const ServiceCase& c : cases) {
    SCOPED_TRACE(c.service);
    c.unregister();
    // A do-nothing case must not throw at all, EndedForMissing included.
    if (!c.ends) {
      EXPECT_NO_THROW(c.use());
      continue;
    }
    // An ending case must throw EndedForMissing; if use returns, the accessor went on without a
    // service and the case fails.
    try {
      c.use();
      ADD_FAILURE() << "reached unregistered without an end";
    } catch (const EndedForMissing& ended) {
      // The ending must name exactly the service of this case.
      EXPECT_EQ(ended.service, c.service);
    }
  }
  // Clears the throwing handler so that it does not outlive this test.
  platform::SetMissingServiceHandler({});
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows) << "a do-nothing service made a window";
}

TEST(ServicesDeathTest, AWiringFaultEndsTheProgramWithAMessageNamingTheService) {
  // The threadsafe style runs the death statement in a fresh run of the test binary instead of a
  // plain fork, which suits a process that has Qt running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child must die, and its error output must match this message.
  EXPECT_DEATH(
      {
        SetGameViewService(nullptr);
        GameView().focusView();
      },
      "GameViewService was used before it was registered");
}
