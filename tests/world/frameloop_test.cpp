// The frame loop against a connected server, on a driven clock: its steps, passes, timing and end.
#include "worldfixture.h"

#include "core/connection.h"
#include "core/framing.h"
#include "core/settings.h"
#include "frontend/loginmenu.h"
#include "platform/label.h"
#include "platform/paths.h"
#include "platform/surfaceview.h"
#include "platform/tickcount.h"
#include "scriptedserver.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// "Name(from)" .. "Name(to)", or with fixed arguments after the counter.
Calls Range(const std::string& name, int from, int to, const std::string& rest = "") {
  Calls calls;
  for (int i = from; i <= to; ++i) {
    calls.push_back(name + "(" + std::to_string(i) + rest + ")");
  }
  return calls;
}

Calls Join(std::initializer_list<Calls> parts) {
  Calls all;
  for (const Calls& p : parts) {
    all.insert(all.end(), p.begin(), p.end());
  }
  return all;
}

class FrameLoopTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    server.writeClientSettings();
    InitConnectionSettings();
    ASSERT_TRUE(ConnectToServer());
    ASSERT_TRUE(server.waitForClient());
    IsInGame = true;
    InitDirectDraw();
    clock.emplace(100000);
    AnimPhaseTimer = clock->now();
    // The cap's wait: the time passes, nothing else happens.
    loop.waitFor = [this](std::uint32_t ms) {
      waits.push_back(ms);
      clock->advance(ms);
    };
    SetFrameCallObserver([this](const std::string& call) {
      calls.push_back(call);
      if (onCall) {
        onCall(call);
      }
    });
    BeginGameLoop(loop);
  }

  void TearDown() override {
    clock.reset();
    CloseSocket();
    IsInGame = false;
    WorldTest::TearDown();
  }

  // Runs one frame and returns what it called.
  Calls Frame() {
    calls.clear();
    waits.clear();
    RunFrame(loop);
    return calls;
  }

  // The calls of a frame whose routine is one of `names`.
  Calls FrameOf(std::initializer_list<const char*> names) {
    Calls picked;
    for (const std::string& c : Frame()) {
      for (const char* n : names) {
        if (c.rfind(std::string(n) + "(", 0) == 0) {
          picked.push_back(c);
        }
      }
    }
    return picked;
  }

  // Makes the frame's work take `ms` of the clock.
  void WorkTakes(std::uint32_t ms) {
    onCall = [this, ms](const std::string& call) {
      if (call == "StepOwnPlayer()") {
        clock->advance(ms);
      }
    };
  }

  frmSolvane& window() { return frmSolvane::get(); }

  ScriptedServer server;
  std::optional<platform::ManualTickSource> clock;
  FrameLoop loop;
  std::vector<std::uint32_t> waits;
  Calls calls;
  std::function<void(const std::string&)> onCall;
};

// A map of two tiles, the second a spawn tile; players on this map, on another and offline.
void SetUpSmallWorld() {
  MaxMapX = 1;
  MaxMapY = 0;
  Map& map = MapRecords(1);
  map.Tiles.recreate(0, 1, 0, 0);
  map.Tiles(0, 0).Fringe = 5;
  map.Tiles(1, 0).Type = TILE_TYPE_NPC_SPAWN;
  map.NpcNums(4) = 7;
  AttributeNpcs.recreate(1, 0);
  AttributeNpcs(3, 1, 0).X = 1;  // stands on the open tile
  AttributeNpcs(3, 1, 0).Num = 2;
  MapNpcs(5).X = 1;
  MapItems(2).Num = 3;
  HighPlayerIndex = 4;
  SetPlayerName(2, QStringLiteral("Beto"));
  SetPlayerMap(2, 1);
  SetPlayerName(3, QStringLiteral("Caro"));
  SetPlayerMap(3, 2);
  SetPlayerMap(4, 1);  // offline: no name
}

// The loop runs inside the handler of "ingame", so what came in the same read as "ingame" waits in the buffer
// until a frame hands it on, not until the server sends again.
TEST_F(FrameLoopTest, MessagesThatCameWithTheLoopsOwnMessageAreHandledByTheNextFrame) {
  QStringList handled;
  SetServerMessageHandler([&](const QString& message) {
    handled << message.section(FieldSeparator, 0, 0);
    if (handled.size() == 1) {
      Frame();  // the loop, inside the first message's handler
    }
  });
  const QString sep(FieldSeparator);
  const QString end(MessageTerminator);
  ReceiveText(QStringLiteral("ingame") + sep + end + QStringLiteral("playerpoints") + sep + u'3' + sep + end +
              QStringLiteral("time") + sep + u'1' + sep + end);
  EXPECT_EQ(handled, (QStringList{QStringLiteral("ingame"), QStringLiteral("playerpoints"), QStringLiteral("time")}));
  SetServerMessageHandler({});
}

TEST_F(FrameLoopTest, TheWorldIsDrawnInItsPassesInOrderThenTheTextsThenTheWalks) {
  SetUpSmallWorld();
  const Calls expected = Join({
      {"DrawLowerTile(0,0)", "DrawLowerTile(1,0)", "DrawMapItem(2)"},
      Range("DrawNpcHealthBar", 1, 15),
      Range("DrawAttributeNpcHPBar", 1, 25, ",1,0"),
      {"DrawOwnHealthBar()", "DrawSpriteTileLower(0,0)", "DrawSpriteTileLower(1,0)", "DrawPlayerArrows(1)",
       "DrawPlayerArrows(2)", "DrawPlayerLower(1)", "DrawPlayerLower(2)"},
      Range("DrawNpcLower", 1, 15),
      {"DrawPlayerSpellAnims(1)", "DrawPlayerSpellAnims(2)", "DrawPlayerUpper(1)", "DrawPlayerUpper(2)"},
      Range("DrawAttributeNpc", 1, 25, ",1,0"),
      {"DrawSpriteTileUpper(0,0)", "DrawSpriteTileUpper(1,0)"},
      Range("DrawNpcUpper", 1, 15),
      Range("DrawAttributeNpcTop", 1, 25, ",1,0"),
      {"DrawUpperTile(0,0)", "DrawUpperTile(1,0)", "DrawNpcUpper(5)", "DrawAttributeNpcTop(3,1,0)", "DrawWeather()",
       "DrawTextOverlays()", "DrawPlayerEmoticon(1)", "DrawPlayerEmoticon(2)", "StepOwnPlayer()", "TryAttack()",
       "StepPlayerWalk(1)", "StepPlayerWalk(2)", "StepPlayerWalk(3)", "StepNpcWalk(4)", "MoveAttributeNpc(3,1,0)"},
  });
  EXPECT_EQ(Frame(), expected);

  // The bars follow their switches, read anew each frame; the minimap follows its two flags.
  SetConfigSwitch(QStringLiteral("NpcBar"), false);
  SetConfigSwitch(QStringLiteral("PlayerBar"), false);
  MiniMapShown = true;
  EXPECT_EQ(FrameOf({"DrawNpcHealthBar", "DrawAttributeNpcHPBar", "DrawOwnHealthBar", "DrawMiniMapFrame",
                     "DrawMiniMap"}),
            Calls{"DrawMiniMapFrame()"});
  MiniMapDotsShown = true;
  EXPECT_EQ(FrameOf({"DrawMiniMapFrame", "DrawMiniMap"}), (Calls{"DrawMiniMapFrame()", "DrawMiniMap()"}));
}

TEST_F(FrameLoopTest, PhotoModeLeavesOnlyTheMapItsNightWeatherGridEmoticonsAndMinimap) {
  SetUpSmallWorld();
  PhotoMode = 1;
  EditingMap = true;
  MiniMapShown = true;
  frmMapEditor::get().mnuDayNight->trigger();  // the mark goes on
  const Calls expected = {"DrawLowerTile(0,0)", "DrawLowerTile(1,0)",  "DrawUpperTile(0,0)", "DrawUpperTile(1,0)",
                          "DrawNightOverlay()", "DrawWeather()",       "BltOverlayCell(0,0,0)",
                          "BltOverlayCell(32,0,0)", "DrawPlayerEmoticon(1)", "DrawPlayerEmoticon(2)",
                          "DrawMiniMapFrame()", "StepOwnPlayer()",    "TryAttack()",        "StepPlayerWalk(1)",
                          "StepPlayerWalk(2)", "StepPlayerWalk(3)",   "StepNpcWalk(4)",     "MoveAttributeNpc(3,1,0)"};
  EXPECT_EQ(Frame(), expected);
  SetConfigSwitch(QStringLiteral("MapGrid"), false);
  EXPECT_EQ(FrameOf({"BltOverlayCell"}), Calls{});
}

TEST_F(FrameLoopTest, NightAndWeatherFollowTheMapTheClockOfDayAndTheEditor) {
  SetUpSmallWorld();
  const struct {
    Byte indoors;
    std::int32_t dayNight;
    bool editing;
    bool editorNight;
    Calls expected;
  } cases[] = {
      {0, 1, false, false, {"DrawNightOverlay()", "DrawWeather()"}},
      {0, 0, false, false, {"DrawWeather()"}},
      {1, 1, false, false, {}},
      {0, 1, true, false, {"DrawWeather()"}},
      {1, 0, true, true, {"DrawNightOverlay()"}},
      {0, 1, false, true, {"DrawNightOverlay()", "DrawWeather()"}},
  };
  for (const auto& c : cases) {
    MapRecords(1).Indoors = c.indoors;
    DayNight = c.dayNight;
    EditingMap = c.editing;
    frmMapEditor::get().mnuDayNight->setChecked(c.editorNight);
    EXPECT_EQ(FrameOf({"DrawNightOverlay", "DrawWeather"}), c.expected)
        << int(c.indoors) << c.dayNight << c.editing << c.editorNight;
  }
}

TEST_F(FrameLoopTest, WhileAMapLoadsOnlyTheLoadingTextEmoticonsMinimapAndTheCopyToTheScreenRemain) {
  SetUpSmallWorld();
  MiniMapDotsShown = true;
  window().picInv3->show();
  window().AddStr->show();
  ViewTileX = 77;
  IsMapLoading = true;
  BackBuffer.setPixel(ViewMargin, ViewMargin, qRgb(1, 2, 3));
  const Calls expected = {"DrawLoadingText()", "DrawPlayerEmoticon(1)", "DrawPlayerEmoticon(2)", "DrawMiniMap()",
                          "StepOwnPlayer()",   "TryAttack()",           "StepPlayerWalk(1)",     "StepPlayerWalk(2)",
                          "StepPlayerWalk(3)", "StepNpcWalk(4)",        "MoveAttributeNpc(3,1,0)"};
  EXPECT_EQ(Frame(), expected);
  EXPECT_TRUE(window().picInv3->isHidden());
  EXPECT_FALSE(window().AddStr->isHidden());  // left as it was, with no points
  EXPECT_EQ(ViewTileX, 77);                     // the camera keeps its last values
  EXPECT_EQ(window().picScreen->drawn().pixel(0, 0), qRgb(1, 2, 3));
}

TEST_F(FrameLoopTest, AMapTransferStartedDuringThePassesStopsNightWeatherAndTexts) {
  SetUpSmallWorld();
  DayNight = 1;
  onCall = [](const std::string& call) {
    if (call == "DrawUpperTile(1,0)") {
      IsMapLoading = true;
    }
  };
  EXPECT_EQ(FrameOf({"DrawNightOverlay", "DrawWeather", "DrawTextOverlays", "DrawLoadingText", "StepOwnPlayer"}),
            (Calls{"DrawLoadingText()", "StepOwnPlayer()"}));
}

TEST_F(FrameLoopTest, TheFrameCapWaitsOutTheRestOfThirtyFiveMilliseconds) {
  const struct {
    std::uint32_t work;
    std::vector<std::uint32_t> waits;
  } cases[] = {{0, {35}}, {10, {25}}, {34, {1}}, {35, {}}, {50, {}}};
  for (const auto& c : cases) {
    WorkTakes(c.work);
    const Tick start = clock->now();
    Frame();
    EXPECT_EQ(waits, c.waits) << c.work;
    EXPECT_EQ(clock->now() - start, std::max<std::uint32_t>(c.work, 35)) << c.work;
  }
  // Across the wrap of the tick count the same.
  clock->set(0xFFFFFFF0u);
  WorkTakes(10);
  Frame();
  EXPECT_EQ(waits, std::vector<std::uint32_t>{25});
}

TEST_F(FrameLoopTest, TheTileAnimationPhaseTurnsAtTheFirstFrameMoreThan250MillisecondsOn) {
  std::vector<int> turnedAt;
  Byte last = AnimPhase;
  for (int frame = 1; frame <= 20; ++frame) {
    Frame();
    if (AnimPhase != last) {
      turnedAt.push_back(frame);
      last = AnimPhase;
    }
  }
  // Frame n starts 35·(n − 1) ms after the last change: 280 is the first step above 250.
  EXPECT_EQ(turnedAt, (std::vector<int>{9, 17}));

  // A long frame turns it once only.
  WorkTakes(600);
  const Byte before = AnimPhase;
  Frame();
  EXPECT_NE(AnimPhase, before);
}

TEST_F(FrameLoopTest, FramesPerSecondIsTheCountOfTheLastWindowOfMoreThanASecond) {
  FramesPerSecond = -1;
  for (int frame = 1; frame <= 28; ++frame) {
    Frame();
  }
  EXPECT_EQ(FramesPerSecond, -1);
  Frame();  // 29 · 35 = 1015 ms: this frame closes the window and is not counted in it
  EXPECT_EQ(FramesPerSecond, 28);
  for (int frame = 1; frame <= 29; ++frame) {
    Frame();
  }
  EXPECT_EQ(FramesPerSecond, 28);
  WorkTakes(2000);
  Frame();
  EXPECT_EQ(FramesPerSecond, 0);
}

TEST_F(FrameLoopTest, ReleasedKeysAreLetGoOfButHeldOnesStay) {
  KeyRightHeld = KeyUpHeld = ShiftHeld = CtrlHeld = true;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(&window(), &press);
  Frame();
  EXPECT_FALSE(KeyRightHeld);
  EXPECT_FALSE(ShiftHeld);
  EXPECT_FALSE(CtrlHeld);
  EXPECT_TRUE(KeyUpHeld);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(window().txtMyTextBox, &release);  // wherever the focus is
  Frame();
  EXPECT_FALSE(KeyUpHeld);
}

TEST_F(FrameLoopTest, TheStatPointLabelsShowWhileThereArePointsToSpend) {
  Players(1).Points = 2;
  Frame();
  for (platform::Label* plus : {window().AddStr, window().AddDef, window().AddMagi, window().AddSpeed,
                                window().AddSuerte}) {
    EXPECT_FALSE(plus->isHidden());
    EXPECT_EQ(plus->caption(), QStringLiteral("+"));
  }
  Players(1).Points = 0;
  Frame();
  EXPECT_TRUE(window().AddSuerte->isHidden());
}

TEST_F(FrameLoopTest, TheInventoryPanelShowsEachSlotsIconFromTheItemSheet) {
  ASSERT_TRUE(window().picItems->loadPicture(platform::ResolvePath(QStringLiteral("\\GFX\\items.bmp"))));
  const QImage sheet = window().picItems->picture().convertToFormat(QImage::Format_RGB32);
  Items(3).Pic = 7;  // row 1, column 1
  SetPlayerInvItemNum(1, 1, 3);
  SetPlayerInvItemNum(1, 2, 999);  // not an item of the table
  SetPlayerInvItemNum(1, 4, 3);
  QImage own(32, 32, QImage::Format_RGB32);
  own.fill(Qt::red);
  window().picInv[3]->setPicture(own);
  window().picInv[0]->setPicture(own);

  // Hidden panel: nothing changes.
  Frame();
  EXPECT_TRUE(window().picInv[3]->hasPicture());

  window().picInv3->show();
  Frame();
  EXPECT_FALSE(window().picInv[0]->hasPicture());  // a slot's own picture goes first...
  EXPECT_EQ(qAlpha(window().picInv[0]->drawn().pixel(5, 5)), 0);
  Frame();  // ...and the icon comes in the next frame
  const QImage& slot = window().picInv[0]->drawn();
  for (const QPoint p : {QPoint(0, 0), QPoint(31, 31), QPoint(12, 20)}) {
    EXPECT_EQ(slot.pixel(p), sheet.pixel(32 + p.x(), 32 + p.y()) | 0xff000000u) << p.x() << "," << p.y();
  }
  EXPECT_EQ(qAlpha(window().picInv[1]->drawn().pixel(5, 5)), 0);  // an unknown item shows nothing
  EXPECT_EQ(window().picInv[3]->drawn().pixel(3, 3), slot.pixel(3, 3));

  SetPlayerInvItemNum(1, 1, 0);
  Frame();
  EXPECT_EQ(qAlpha(window().picInv[0]->drawn().pixel(5, 5)), 0);  // emptied
}

// Without tilesets no tile is drawn, so marks put into the back buffer survive the frame.
void ForgetTilesets() {
  for (Byte& loaded : TilesetLoaded) {
    loaded = 0;
  }
}

TEST_F(FrameLoopTest, TheBackBufferIsShownFromItsMarginOneToOne) {
  Players(1).X = 15;
  Players(1).Y = 15;
  ForgetTilesets();
  BackBuffer.setPixel(32, 32, qRgb(4, 5, 6));
  BackBuffer.setPixel(32 + 606, 32 + 464, qRgb(7, 8, 9));
  Frame();
  const QImage& shown = window().picScreen->drawn();
  EXPECT_EQ(shown.size(), QSize(607, 465));
  EXPECT_EQ(shown.pixel(0, 0), qRgb(4, 5, 6));
  EXPECT_EQ(shown.pixel(606, 464), qRgb(7, 8, 9));

  // A map one view wide has no margin.
  UseLimits(19, 14);
  InitDirectDraw();
  ForgetTilesets();
  BackBuffer.setPixel(0, 0, qRgb(4, 5, 6));
  Frame();
  EXPECT_EQ(window().picScreen->drawn().pixel(0, 0), qRgb(4, 5, 6));
  EXPECT_EQ(ViewMargin, 0);
}

TEST_F(FrameLoopTest, AFrameAfterALostDisplayRestoresItFirst) {
  QFile::remove(folder.file("GFX/tiles4.bmp"));
  DirectDrawObject->forceLost();
  BackBuffer.setPixel(32, 32, qRgb(4, 5, 6));
  Frame();
  EXPECT_FALSE(NeedsRestore());
  EXPECT_EQ(TilesetLoaded(4), 0);  // the sheets were made again from the files
  EXPECT_NE(window().picScreen->drawn().pixel(0, 0), qRgb(4, 5, 6));  // and so was the back buffer

  QFile::remove(folder.file("GFX/arrows.bmp"));
  DirectDrawObject->forceLost();
  EXPECT_THROW(Frame(), ProgramEnded);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].prompt, QStringLiteral("Your missing some graphic files!"));
}

TEST_F(FrameLoopTest, DeletionsDeferredDuringAFrameAreDoneByItsEnd) {
  QPointer<QObject> doomed = new QObject;
  bool ran = false;
  QTimer::singleShot(0, [&] {
    // A handler: nested event pumps alone never delete what it deferred.
    doomed->deleteLater();
    RunFrame(loop);
    ran = true;
    EXPECT_TRUE(doomed.isNull());
  });
  platform::DoEvents();
  EXPECT_TRUE(ran);
}

TEST_F(FrameLoopTest, NothingCrashesWhateverTheServerSent) {
  const std::vector<std::function<void()>> states = {
      [] { LocalPlayerIndex = 0; },
      [] { LocalPlayerIndex = 99; },
      [] { SetPlayerMap(1, 0); },
      [] { Players(1).MapNum = 999; },
      [] {
        Players(1).X = 250;
        Players(1).Y = 250;
        Players(1).XOffset = -32768;
        Players(1).YOffset = 32767;
      },
      [] { HighPlayerIndex = 1'000'000'000; },
      [] { MaxPlayers = 1'000'000; },
      [] {
        Players(1).LevelUpTick = platform::TickCount();
        Players(1).LevelUpOffset = 2'000'000'000;
        SetPlayerName(2, QStringLiteral("Beto"));
        Players(2).LevelUpTick = platform::TickCount();
        Players(2).X = 255;
        Players(2).XOffset = 32767;
        HighPlayerIndex = 2;
      },
      [] {
        MapNpcs(3).X = 255;
        MapNpcs(3).Y = 255;
        MapRecords(1).Tiles(0, 0).Type = TILE_TYPE_NPC_SPAWN;
        AttributeNpcs(1, 0, 0).Num = 5;
        AttributeNpcs(1, 0, 0).X = 250;
      },
      [] {
        Items(1).Pic = -7;
        Items(2).Pic = 2'000'000'000;
        SetPlayerInvItemNum(1, 1, 1);
        SetPlayerInvItemNum(1, 2, 2);
        SetPlayerInvItemNum(1, 3, -5);
        frmSolvane::get().picItems->loadPicture(platform::ResolvePath(QStringLiteral("\\GFX\\items.bmp")));
        frmSolvane::get().picInv3->show();
      },
  };
  const struct {
    int maxX, maxY;
  } maps[] = {{30, 30}, {0, 0}, {0, 30}, {30, 0}, {19, 40}};
  for (const auto& m : maps) {
    for (const auto& state : states) {
      UseLimits(m.maxX, m.maxY);
      InitDirectDraw();
      TilesetLoaded(6) = 1;
      state();
      EXPECT_NO_THROW(Frame());
      EXPECT_NE(std::find(calls.begin(), calls.end(), "StepOwnPlayer()"), calls.end());
    }
  }
}

// The banner's top-left corner, found by its colour on an otherwise black back buffer.
std::optional<QPoint> BannerAt(QRgb colour) {
  for (int y = 0; y < BackBuffer.height(); ++y) {
    for (int x = 0; x < BackBuffer.width(); ++x) {
      if (BackBuffer.pixel(x, y) == colour) {
        return QPoint(x, y);
      }
    }
  }
  return std::nullopt;
}

TEST_F(FrameLoopTest, TheLevelUpBannerBobsOverThePlayerForThreeSeconds) {
  // An overlay sheet whose only unkeyed pixels are the banner's.
  const QRgb banner = qRgb(250, 200, 0);
  platform::Surface overlay(448, 256);
  overlay.fill(qRgb(255, 0, 255));
  for (int y = 64; y < 96; ++y) {
    for (int x = 128; x < 224; ++x) {
      overlay.setPixel(x, y, banner);
    }
  }
  overlay.setColorKey(overlay.pixel(0, 0));
  TilesetSurfaces(6) = overlay;
  Players(1).X = 15;
  Players(1).Y = 15;
  SetPlayerName(2, QStringLiteral("Beto"));
  SetPlayerMap(2, 2);  // another map: the banner is drawn all the same
  Players(2).X = 12;
  Players(2).Y = 14;
  Players(2).XOffset = 4;
  HighPlayerIndex = 2;
  UpdateCamera();
  ASSERT_EQ(OwnScreenX, 320);
  ASSERT_EQ(OwnScreenY, 224);

  const Tick start = clock->now();
  for (const int i : {1, 2}) {
    Players(i).LevelUpTick = start;
    Players(i).LevelUpOffset = 1;
  }
  std::vector<int> ownRise;
  for (int frame = 0; frame < 7; ++frame) {
    BackBuffer.fill(0);
    const int offset = Players(1).LevelUpOffset;
    DrawLevelUpBanners();
    // The highest banner is the other player's: 32 left of its tile corner, 10 plus the bob above it.
    const std::optional<QPoint> other = BannerAt(banner);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->x(), 32 * (12 - 5) + 32 + 4 - 32);
    EXPECT_EQ(other->y(), 32 * (14 - 8) + 32 - offset - 10);
    // The own player's, from its screen position; its column 400 is clear of the other one.
    EXPECT_EQ(BackBuffer.pixel(320, 224 + 32 - 10 - offset + 31), banner);
    EXPECT_EQ(BackBuffer.pixel(400, 224 + 32 - 10 - offset), banner);
    EXPECT_NE(BackBuffer.pixel(400, 224 + 32 - 11 - offset), banner);
    EXPECT_NE(BackBuffer.pixel(319, 224 + 32 - 10 - offset + 31), banner);
    ownRise.push_back(offset);
    clock->advance(35);
  }
  EXPECT_EQ(ownRise, (std::vector<int>{1, 2, 3, 2, 3, 2, 3}));

  // Without the overlay sheet nothing is drawn, but the bob goes on.
  TilesetLoaded(6) = 0;
  BackBuffer.fill(0);
  DrawLevelUpBanners();
  EXPECT_FALSE(BannerAt(banner));
  EXPECT_EQ(Players(1).LevelUpOffset, 3);
  TilesetLoaded(6) = 1;

  clock->set(start + 3000);
  BackBuffer.fill(0);
  DrawLevelUpBanners();
  EXPECT_FALSE(BannerAt(banner));
  EXPECT_EQ(Players(1).LevelUpTick, 0u);
  EXPECT_EQ(Players(2).LevelUpTick, 0u);
}

TEST_F(FrameLoopTest, TheViewTakesTheFocusAndPassesItToTheChatInput) {
  window().show();
  window().activateWindow();
  platform::DoEvents();
  BeginGameLoop(loop);
  platform::DoEvents();
  EXPECT_EQ(window().focusWidget(), window().txtMyTextBox);
}

// The real loop with the real clock: the connection is gone, so the frame in progress is drawn and shown, then
// the game window gives way to the login window and the program ends.
TEST_F(FrameLoopTest, WhenTheConnectionDropsTheFrameEndsThenTheGameDoes) {
  clock.reset();
  server.closeClient();
  ASSERT_TRUE(platform::WaitUntil([] { return !IsConnected(); }, 3000));
  window().show();
  ForgetTilesets();
  BackBuffer.setPixel(32, 32, qRgb(4, 5, 6));
  EXPECT_THROW(RunGameLoop(), ProgramEnded);
  EXPECT_FALSE(IsInGame);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "StepOwnPlayer()"), 1);
  EXPECT_EQ(window().picScreen->drawn().pixel(0, 0), qRgb(4, 5, 6));
  EXPECT_TRUE(window().isHidden());
  EXPECT_TRUE(frmSendGetData::get().isVisible());
  EXPECT_EQ(frmSendGetData::get().lblStatus->caption(), QStringLiteral("Destruyendo datos del juego..."));
  EXPECT_TRUE(BackBuffer.isNull());  // ShutdownGame released the display
  EXPECT_GE(music.closes, 1);
}

}  // namespace
