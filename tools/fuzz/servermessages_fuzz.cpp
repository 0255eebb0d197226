// The server's byte stream: any bytes arrive on the connection of a player who is in the game on a loaded map
// (limits from "maxinfo", a map with its NPCs and items, another player beside this one), and are cut into
// messages and handled as the socket's data event does, followed by one frame of the game loop that draws
// whatever the messages left. Every route of the dispatcher is reachable, the later ones too: the input's names
// are looked up in the dispatcher's own table.
//
// The client is wired once and walks the test server's road into the game; each input then starts from that
// road handed to it again (all but "ingame": limits, tables, map and players as the road left them), while the
// windows that earlier inputs opened stay as they are. Message boxes answer their first button,
// input boxes "1", and modal windows close as soon as they show. Two things cannot run here and are skipped: the
// "updater" answer (its pass fetches from the web; the updater target covers its files) and the real frame loop
// (it never returns; one frame of it runs instead).

#include "core/connection.h"
#include "core/framing.h"
#include "core/settings.h"
#include "core/tables.h"
#include "dispatch/dispatcher.h"
#include "dispatch/handlerservices.h"
#include "gameclient.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/eventpump.h"
#include "platform/windowing.h"
#include "tools/fuzz/fuzzsupport.h"
#include "tools/fuzz/road.h"
#include "world/frameloop.h"

#include <QWidget>


namespace {

// The frame loop's place: "ingame" only marks the game as running, and the harness draws one frame at the end.
class FuzzHandlers : public HandlerServices {
 public:
  void RunGameLoop() override { loopStarted = true; }
  void ShowProblemMessage(const QString& /*text*/) override {}
  bool loopStarted = false;
};

void HandleUnlessUpdater(const QString& message) {
  if (message.section(FieldSeparator, 0, 0) == u"updater") {
    return;
  }
  HandleServerMessage(message);
}

// The road the test server walks into the game, as text.
const QString& RoadIntoTheGame() {
  static const QString road = [] {
    const fuzz::RoadBytes bytes = fuzz::RecordRoad();
    if (bytes.intoTheGame.isEmpty()) {
      fuzz::Fail("the test server's road into the game could not be walked");
    }
    return platform::FromWindows1252(bytes.intoTheGame);
  }();
  return road;
}

// The road without "ingame": the limits, tables, map and players of the game are the road's again, while the game
// window, its surfaces and the sheets stay loaded (loading them for every input would slow the fuzzer to a crawl).
const QString& RoadBackIntoTheGame() {
  static const QString road = [] {
    QString again;
    for (const QString& message : RoadIntoTheGame().split(MessageTerminator, Qt::SkipEmptyParts)) {
      if (message.section(FieldSeparator, 0, 0) != u"ingame") {
        again += message + MessageTerminator;
      }
    }
    return again;
  }();
  return road;
}

int AnswerFirstButton(const platform::MsgBoxRequest& box) {
  switch (box.style & 7) {
    case platform::vbAbortRetryIgnore: return platform::vbIgnore;
    case platform::vbYesNoCancel:
    case platform::vbYesNo: return platform::vbYes;
    case platform::vbRetryCancel: return platform::vbRetry;
    default: return platform::vbOK;
  }
}

// The client wired once for the whole run, in the game on the road's map.
void EnterTheGame() {
  static fuzz::ScratchFolder* folder = new fuzz::ScratchFolder;
  folder->addGameData();
  WriteDefaultSettings();
  static GameClient* client = new GameClient;
  (void)client;
  static FuzzHandlers handlers;
  SetHandlerServices(&handlers);
  SetServerMessageHandler(&HandleUnlessUpdater);
  platform::SetMsgBoxResponder(&AnswerFirstButton);
  platform::SetInputBoxResponder([](const platform::InputBoxRequest&) { return QStringLiteral("1"); });
  platform::SetModalHook([](QWidget& form) { form.hide(); });
  ReceiveBuffer.clear();
  ReceiveText(RoadIntoTheGame());
  if (!IsInGame || !handlers.loopStarted) {
    fuzz::Fail("the road did not bring the player into the game");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartApplication(argc, argv);
  EnterTheGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    ReceiveBuffer.clear();
    IsInGame = true;
    ReceiveText(RoadBackIntoTheGame());
    ReceiveText(platform::FromWindows1252(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
    FrameLoop loop;
    loop.waitFor = [](std::uint32_t) {};
    BeginGameLoop(loop);
    RunFrame(loop);
    platform::FlushDeferredDeletes();
  } catch (const ProgramEnded&) {
    // "kickear" and the like end the program; the next input starts from the road again.
  }
  return 0;
}
