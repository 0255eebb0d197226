// The server's byte stream: any bytes arrive on the connection of a player who is in the game on a loaded map
// (limits from "maxinfo", a map with its NPCs and items, another player beside this one), and are cut into
// messages and handled as the socket's data event does, followed by one frame of the game loop that draws
// whatever the messages left. Every route of the dispatcher is reachable, the later ones too: the input's names
// are looked up in the dispatcher's own table.
//
// The client is wired once, walks the test server's road into the game and keeps the state the road left
// (GameState below). Each input then starts from that state again: the kept variables are assigned back, the
// map cache and config.ini get their bytes of that moment back, the windows shown are the road's (any other is
// hidden, and the road's are shown or hidden as they were), and the road's in-game messages are handed in
// once more for what they show in the game's windows (RoadMessagesForWindows says which). Message boxes answer
// their first button, input boxes "1", and modal windows close as soon as they show. Two things cannot run here
// and are skipped: the "updater" answer (its pass fetches from the web; the updater target covers its files) and
// the real frame loop (it never returns; one frame of it runs instead, on a clock that skips the frame cap's
// wait).

#include "core/connection.h"
#include "core/effectstate.h"
#include "core/framing.h"
#include "core/helpers.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/tables.h"
#include "dispatch/dispatcher.h"
#include "dispatch/handlerservices.h"
#include "gameclient.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/eventpump.h"
#include "platform/keystate.h"
#include "platform/paths.h"
#include "platform/tickcount.h"
#include "platform/windowing.h"
#include "tools/fuzz/fuzzsupport.h"
#include "tools/fuzz/road.h"
#include "world/camera.h"
#include "world/frameloop.h"
#include "world/overlays.h"
#include "world/viewservices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <filesystem>
#include <map>
#include <system_error>
#include <type_traits>
#include <vector>

namespace {

// The frame loop's place: "ingame" only marks the game as running, and the harness draws one frame at the end.
class FuzzHandlers : public HandlerServices {
 public:
  void runFrameLoop() override { loopStarted = true; }
  void showNotice(const QString& /*text*/) override {}
  bool loopStarted = false;
};

// The game's clock is the real one moved on by every wait the frame cap asks for: time runs as in the game, but
// the 35 ms cap of each input's frame is not sat out.
std::uint32_t SkippedMs = 0;

std::uint32_t SkippingTickCount() {
  static const QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<std::uint32_t>(clock.elapsed()) + SkippedMs;
}

// The name of a message without cutting up the rest of it (a "mapdata" has thousands of fields).
QStringView MessageName(const QString& message) {
  const qsizetype end = message.indexOf(FieldSeparator);
  return QStringView(message).left(end < 0 ? message.size() : end);
}

void HandleUnlessUpdater(const QString& message) {
  if (MessageName(message) == u"updater") {
    return;
  }
  HandleServerMessage(message);
}

// Every variable of the program's own that messages change and that is not a window: the limits, tables,
// counts and flags of core/tables.h, the damage numbers, the camera, the weather's spawn places, the music
// name, the map editor's drag start. (The frame loop's animation phase and frame count are left running, as
// in the game.)
#define AMBERFALL_FUZZ_GAME_STATE(X)                                                                          \
  X(GameTitle) X(MaxPlayers) X(MaxItems) X(MaxNpcs) X(MaxShops) X(MaxSpells) X(MaxMaps) X(MaxMapItems)        \
  X(MaxMapX) X(MaxMapY) X(MaxEmoticons) X(MaxQuests) X(MaxSkills) X(WebSiteText)                              \
  X(LocalPlayerIndex) X(HighPlayerIndex) X(MaxClasses) X(SpellAnimSlotCount) X(ScreenTextLineCount)           \
  X(WeatherDropCount) X(SelectedInvSlot)                                                                      \
  X(IsInGame) X(IsMapLoading) X(MovementLocked) X(PhotoMode) X(EditingMap) X(EditingItems) X(EditingNpcs)     \
  X(EditingShops) X(EditingSpells) X(EditingEmoticons) X(EditingArrows) X(EditRecordNum) X(DayNight)          \
  X(WeatherKind) X(WeatherIntensity) X(OpenQuestNum) X(MiningToken) X(FishingToken)                           \
  X(KeyUpHeld) X(KeyDownHeld) X(KeyLeftHeld) X(KeyRightHeld) X(ShiftHeld) X(CtrlHeld) X(ChatLine)             \
  X(Players) X(MapRecords) X(Items) X(Npcs) X(Shops) X(Spells) X(Emoticons) X(Quests) X(PlayerQuestStates)    \
  X(Skills) X(PlayerSkills) X(MapItems) X(IncomingMapItems) X(MapNpcs) X(IncomingMapNpcs) X(DoorStates)       \
  X(PlayerSpeechBubbles) X(ScreenTextLeft) X(ScreenTextRight) X(Classes) X(Arrows) X(TradePages)              \
  X(RainDrops) X(SnowDrops) X(AttributeNpcs) X(IncomingAttributeNpcs)                                         \
  X(DamageDealt) X(DamageDealtNpc) X(DamageDealtTick) X(DamageDealtRise) X(DamageTaken) X(DamageTakenTick)    \
  X(DamageTakenRise)                                                                                          \
  X(ViewTileX) X(ViewTileY) X(ViewScrollX) X(ViewScrollY) X(OwnScreenX) X(OwnScreenY) X(ViewMargin)           \
  X(RainSpawnIndex) X(SnowSpawnIndex) X(CurrentMusic) X(DragStartX) X(DragStartY)

// A file the handlers write, as it was when the state was taken: its bytes, and its size and time of change to
// see cheaply whether it was written since.
struct KeptFile {
  QByteArray bytes;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type changed;
};

// A window of its own (a form, an owned window, a box), as it was when the state was taken: null once an input
// unloaded it.
struct KeptWindow {
  QPointer<QWidget> window;
  bool shown = false;
};

struct GameState {
#define AMBERFALL_FUZZ_DECLARE(name) std::remove_cvref_t<decltype(::name)> name;
  AMBERFALL_FUZZ_GAME_STATE(AMBERFALL_FUZZ_DECLARE)
#undef AMBERFALL_FUZZ_DECLARE
  // The files the handlers write: the map cache (by "mapdata") and config.ini (by the option boxes), by their
  // path.
  std::map<std::filesystem::path, KeptFile> files;
  // The windows with no parent that were loaded.
  std::vector<KeptWindow> windows;
};

// The windows with no parent: each loaded form, and each window made a window of its own (owned windows, boxes).
// A window with a parent is part of that parent (a list's popup, a menu) and goes with it.
std::vector<QWidget*> OwnWindows() {
  std::vector<QWidget*> windows;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->parentWidget() == nullptr) {
      windows.push_back(window);
    }
  }
  return windows;
}

// Hides every window of its own that the state did not have, and shows or hides the state's windows as they
// were. Earlier inputs' windows would otherwise stay shown and be repainted in every later input, each input
// slower than the one before. Hidden, not deleted: a deleted form loads afresh and paints for the first time in
// the next input that touches it, which cost more than the repainting. No modal wait is running here (the modal
// hook ends each one as it begins, and the input's frame has returned), so hiding ends none.
void PutWindowsBack(const std::vector<KeptWindow>& kept) {
  QSet<const QWidget*> keep;
  for (const KeptWindow& window : kept) {
    keep.insert(window.window.data());
  }
  for (QWidget* window : OwnWindows()) {
    if (!keep.contains(window) && window->isVisible()) {
      window->hide();
    }
  }
  for (const KeptWindow& window : kept) {
    QWidget* shown = window.window.data();
    if (shown != nullptr && shown->isVisible() != window.shown) {
      shown->setVisible(window.shown);
    }
  }
}

// The size and time of change of each file the handlers write, as they are now.
std::map<std::filesystem::path, KeptFile> WrittenFiles() {
  std::map<std::filesystem::path, KeptFile> files;
  const std::filesystem::path home(platform::ProgramFolder().toStdString());
  std::vector<std::filesystem::path> paths{home / "config.ini"};
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(home / "maps", error)) {
    paths.push_back(entry.path());
  }
  for (const std::filesystem::path& path : paths) {
    KeptFile file;
    file.size = std::filesystem::file_size(path, error);
    if (!error) {
      file.changed = std::filesystem::last_write_time(path, error);
    }
    if (!error) {
      files.emplace(path, std::move(file));
    }
  }
  return files;
}

GameState TakeGameState() {
  GameState state;
#define AMBERFALL_FUZZ_TAKE(name) state.name = ::name;
  AMBERFALL_FUZZ_GAME_STATE(AMBERFALL_FUZZ_TAKE)
#undef AMBERFALL_FUZZ_TAKE
  for (QWidget* window : OwnWindows()) {
    state.windows.push_back({window, window->isVisible()});
  }
  state.files = WrittenFiles();
  for (auto& [path, file] : state.files) {
    QFile in(QString::fromStdString(path.string()));
    if (!in.open(QIODevice::ReadOnly)) {
      fuzz::Fail("cannot read a file of the game state", in.fileName());
    }
    file.bytes = in.readAll();
  }
  return state;
}

void PutGameStateBack(const GameState& state) {
  // "mapdata", which this takes the place of, closes the map editor when it is open.
  if (EditingMap && !state.EditingMap) {
    MapEditorHandler().close();
  }
  // Before the variables: a window may change them as it goes.
  PutWindowsBack(state.windows);
#define AMBERFALL_FUZZ_PUT(name) ::name = state.name;
  AMBERFALL_FUZZ_GAME_STATE(AMBERFALL_FUZZ_PUT)
#undef AMBERFALL_FUZZ_PUT
  // What "maxinfo" did besides the tables.
  if (platform::ApplicationTitle() != GameTitle) {
    platform::SetApplicationTitle(GameTitle);
  }
  const auto now = WrittenFiles();
  const auto same = [](const KeptFile& a, const KeptFile& b) { return a.size == b.size && a.changed == b.changed; };
  for (const auto& [path, file] : now) {
    if (!state.files.contains(path)) {
      std::error_code error;
      std::filesystem::remove(path, error);
    }
  }
  for (const auto& [path, kept] : state.files) {
    const auto found = now.find(path);
    if (found == now.end() || !same(found->second, kept)) {
      QFile out(QString::fromStdString(path.string()));
      if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(kept.bytes) != kept.bytes.size()) {
        fuzz::Fail("cannot put a file of the game state back", out.fileName());
      }
      out.close();
      // The time of change stays the state's, so that the next look sees the file as put back.
      std::error_code error;
      std::filesystem::last_write_time(path, kept.changed, error);
    }
  }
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

// The road's messages of the game itself, for what they show in the game's windows (the own player's bars and
// captions, the spells): all but "ingame" (the game is running); "maxinfo" and "mapdata", which change only the
// state (tables, the application's name, the map cache, the map editor's closing) and cost most of the road;
// and "allchars" and "loginok", which fill and show the login window that "ingame" hid (handed in again, they
// left it open under the game for every input).
const QString& RoadMessagesForWindows() {
  static const QString road = [] {
    QString again;
    for (const QString& message : RoadIntoTheGame().split(MessageTerminator, Qt::SkipEmptyParts)) {
      const QStringView name = MessageName(message);
      if (name != u"ingame" && name != u"maxinfo" && name != u"mapdata" && name != u"allchars" &&
          name != u"loginok") {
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

FrameLoop& Loop() {
  static FrameLoop loop;
  return loop;
}

// The client wired for the whole run, in the game on the road's map, with the frame loop begun.
GameState EnterTheGame() {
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
  platform::SetTickSource(&SkippingTickCount);
  ReceiveBuffer.clear();
  ReceiveText(RoadIntoTheGame());
  if (!IsInGame || !handlers.loopStarted) {
    fuzz::Fail("the road did not bring the player into the game");
  }
  // Once: its font keeps the glyphs it has drawn, and making it again for every input cost a third of the time.
  Loop().waitFor = [](std::uint32_t ms) { SkippedMs += ms; };
  BeginGameLoop(Loop());
  return TakeGameState();
}

// The state the road left, taken on the first call, which enters the game.
const GameState& RoadState() {
  static const GameState* state = new GameState(EnterTheGame());
  return *state;
}

}  // namespace

// No movie screen is installed (the program's web engine is not linked here): a "flashevent" keeps the movie
// window on its progress view, since a web engine started for an input would stop the pace of the run.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartApplication(argc, argv);
  RoadState();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    ReceiveBuffer.clear();
    PutGameStateBack(RoadState());
    ReceiveText(RoadMessagesForWindows());
    ReceiveText(platform::FromWindows1252(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
    // What the game loop's start does besides making its font.
    FrameLoop& loop = Loop();
    platform::TrackKeyState();
    GameView().focusView();
    loop.fpsWindowStart = platform::TickCount();
    loop.frameCount = 0;
    RunFrame(loop);
    platform::FlushDeferredDeletes();
  } catch (const ProgramEnded&) {
    // "kickear" and the like end the program; the next input starts from the road's state again.
  }
  return 0;
}
