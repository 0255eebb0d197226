// The movie window opened by "flashevent": with the movie player's progress view alone, and with the program's web
// movie screen playing the generated intro movie.
#include "../gamewindow/gamewindowfixture.h"
#include "screenshots.h"

#include "core/framing.h"
#include "core/helpers.h"
#include "core/settings.h"
#include "frontend/frmflash.h"
#include "frontend/frmsendgetdata.h"
#include "httpfixture.h"
#include "moviefiles.h"
#include "platform/audio.h"
#include "platform/movieplayer.h"
#include "platform/movieview.h"
#include "platform/tickcount.h"
#include "platform/windowing.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <string>
#include <string_view>

#include <signal.h>

namespace {

using moviefiles::Le32;
using moviefiles::Lzma;
using moviefiles::Plain;
using moviefiles::Zlib;

class FakeMusic final : public platform::MusicPlayer {
 public:
  void closeAll() override {}
  bool openSequence(const QString& path) override {
    opened << path.section(u'/', -1);
    return true;
  }
  void playMusic() override {}
  bool musicStopped() override { return false; }
  void playMusicFromStart() override {}
  QStringList opened;
};

class Movie : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    platform::SetMusicDevice(&music);
    folder.write(QStringLiteral("Flashs/Intro.swf"), Plain(12 << 8, 50));
    folder.write(QStringLiteral("Flashs/a.swf"), Plain(10 << 8, 10));
    folder.write(QStringLiteral("Flashs/b.swf"), Lzma(10 << 8, 20));
    folder.write(QStringLiteral("Music/tema.mid"), "MThd");
    folder.write(QStringLiteral("Music/Intro.mid"), "MThd");
    MapRecords(1).MusicFile = QStringLiteral(" tema.mid ");
    window().chkmusic->setValue(1);
    window().chksound->setValue(1);
  }
  void TearDown() override {
    frmFlash::Unload();
    platform::FlushDeferredDeletes();
    platform::SetMusicDevice(nullptr);
    IsInGame = false;
    GameWindowTest::TearDown();
  }
  static QString Config(const QString& key) { return ReadIni(QStringLiteral("CONFIG"), key, kConfigFile); }
  static void Handle(const QString& text) { HandleServerMessage(QString(text).replace(u'|', FieldSeparator)); }

  platform::ManualTickSource clock{1000};
  FakeMusic music;
};

TEST_F(Movie, TheLastFrameGivesTheSettingsBackFromTheBoxesAndTheMapsMusic) {
  for (const int musicBox : {1, 0}) {
    music.opened.clear();
    window().chkmusic->setValue(musicBox);
    LocalPlayerIndex = 1;
    Handle(QStringLiteral("flashevent| a.swf |"));
    ASSERT_TRUE(frmFlash::isLoaded());
    frmFlash& movie = frmFlash::get();
    EXPECT_TRUE(movie.isVisible());
    EXPECT_EQ(movie.Flash->movieName(), QStringLiteral("a.swf"));
    EXPECT_EQ(Config(QStringLiteral("Music")), QStringLiteral("0"));
    EXPECT_EQ(Config(QStringLiteral("Sound")), QStringLiteral("0"));
    movie.Check->fire();
    EXPECT_TRUE(frmFlash::isLoaded());
    clock.advance(900);
    movie.Check->fire();
    EXPECT_FALSE(frmFlash::isLoaded());
    EXPECT_EQ(Config(QStringLiteral("Music")), QString::number(musicBox));
    EXPECT_EQ(Config(QStringLiteral("Sound")), QStringLiteral("1"));
    EXPECT_EQ(music.opened, musicBox == 1 ? QStringList{QStringLiteral("tema.mid")} : QStringList()) << musicBox;
    platform::FlushDeferredDeletes();
  }
}

TEST_F(Movie, ASecondMovieTakesTheOpenWindowWithoutTheIntro) {
  Handle(QStringLiteral("flashevent|a.swf|"));
  QPointer<frmFlash> first(&frmFlash::get());
  Handle(QStringLiteral("flashevent|B.SWF|"));  // found without regard to case
  EXPECT_EQ(first.data(), &frmFlash::get());
  EXPECT_EQ(frmFlash::get().Flash->totalFrames(), 20);
  EXPECT_FALSE(music.opened.contains(QStringLiteral("Intro.mid")));
}

TEST_F(Movie, NamesOutsideFlashsAndOtherSchemesDoNothing) {
  SetConfigSwitch(QStringLiteral("Music"), true);
  for (const char* name : {"..\\a.swf", "../Flashs/a.swf", "missing.swf", "ftp://x/a.swf", "", "Flashs\\a.swf"}) {
    Handle(QStringLiteral("flashevent|") + QString::fromUtf8(name) + u'|');
    EXPECT_FALSE(frmFlash::isLoaded()) << name;
    EXPECT_EQ(Config(QStringLiteral("Music")), QStringLiteral("1")) << name;
  }
}

// As the game's FileExists finds them: any path of plain parts inside Flashs, without regard to case; none that
// leaves it, by "..", an empty part, a drive or a link.
TEST_F(Movie, PathsInsideFlashsOpenTheirMovieAndPathsLeavingItDoNothing) {
  folder.write(QStringLiteral("Flashs/Sub/x.swf"), Plain(10 << 8, 10));
  folder.write(QStringLiteral("Flashs/Sub/Deep/y.swf"), Plain(10 << 8, 10));
  folder.write(QStringLiteral("fuera.swf"), Plain(10 << 8, 10));
  ASSERT_TRUE(QFile::link(folder.path(), folder.path() + QStringLiteral("/Flashs/enlace")));
  const struct {
    const char* path;
    const char* opens;  // the movie's name, or nothing
  } cases[] = {
      {R"(Sub\x.swf)", "x.swf"},        {"sub/X.SWF", "x.swf"},           {R"(SUB\deep\Y.swf)", "y.swf"},
      {R"(Sub\..\a.swf)", nullptr},     {R"(..\fuera.swf)", nullptr},     {R"(Sub\\x.swf)", nullptr},
      {R"(\a.swf)", nullptr},           {R"(Sub\)", nullptr},             {"Sub", nullptr},
      {R"(enlace\fuera.swf)", nullptr}, {R"(C:\Sub\x.swf)", nullptr},     {R"(Sub\.\x.swf)", nullptr},
  };
  SetConfigSwitch(QStringLiteral("Music"), true);
  for (const auto& c : cases) {
    Handle(QStringLiteral("flashevent|") + QString::fromUtf8(c.path) + u'|');
    ASSERT_EQ(frmFlash::isLoaded(), c.opens != nullptr) << c.path;
    if (c.opens != nullptr) {
      EXPECT_EQ(frmFlash::get().Flash->movieName(), QString::fromUtf8(c.opens).toLower()) << c.path;
      EXPECT_EQ(frmFlash::get().Flash->totalFrames(), 10) << c.path;
      frmFlash::get().close();
      platform::FlushDeferredDeletes();
    } else {
      EXPECT_EQ(Config(QStringLiteral("Music")), QStringLiteral("1")) << c.path;
    }
  }
}

TEST_F(Movie, AnHttpAddressInCapitalsIsFetched) {
  HttpFixture http;
  http.serve("/peli.swf", Zlib(10 << 8, 33));
  QString address = http.url(QStringLiteral("/peli.swf"));
  address.replace(0, 4, QStringLiteral("HTTP"));
  Handle(QStringLiteral("flashevent|") + address + u'|');
  ASSERT_TRUE(frmFlash::isLoaded());
  EXPECT_TRUE(QTest::qWaitFor([] { return frmFlash::get().Flash->totalFrames() == 33; }, 5000));
}

TEST_F(Movie, ComenzarInGameEndsTheMovieAsItsLastFrameDoes) {
  IsInGame = true;
  LocalPlayerIndex = 1;
  Handle(QStringLiteral("flashevent|a.swf|"));
  QTest::mouseClick(frmFlash::get().Label1, Qt::LeftButton);
  EXPECT_FALSE(frmFlash::isLoaded());
  EXPECT_TRUE(IsInGame);
  EXPECT_EQ(Config(QStringLiteral("Music")), QStringLiteral("1"));
  EXPECT_EQ(Config(QStringLiteral("Sound")), QStringLiteral("1"));
  EXPECT_TRUE(music.opened.contains(QStringLiteral("tema.mid")));
}

TEST_F(Movie, TheProgramEndingDuringAMovieGivesTheSettingsBack) {
  Handle(QStringLiteral("flashevent|a.swf|"));
  ASSERT_EQ(Config(QStringLiteral("Music")), QStringLiteral("0"));
  EXPECT_THROW(ShutdownGame(), ProgramEnded);
  EXPECT_EQ(Config(QStringLiteral("Music")), QStringLiteral("1"));
  EXPECT_EQ(Config(QStringLiteral("Sound")), QStringLiteral("1"));
}

TEST_F(Movie, AWindowManagerCloseGivesTheSettingsBack) {
  Handle(QStringLiteral("flashevent|a.swf|"));
  frmFlash::get().close();
  EXPECT_FALSE(frmFlash::isLoaded());
  EXPECT_EQ(Config(QStringLiteral("Music")), QStringLiteral("1"));
  EXPECT_EQ(Config(QStringLiteral("Sound")), QStringLiteral("1"));
}

TEST_F(Movie, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  Handle(QStringLiteral("flashevent|b.swf|"));
  clock.advance(800);
  frmFlash::get().Check->fire();
  EXPECT_TRUE(frmFlash::get().grab().save(target + QStringLiteral("/movie.png")));
}

// Deadlines that hold on a machine at a load of four times its cores: the engine and Ruffle starting in a fresh
// process (their files perhaps still on disk), and a change on the screen once the movie runs.
constexpr int kStartMs = 150'000;
constexpr int kChangeMs = 30'000;

// Runs events as they come until `done` holds or `ms` of real time passed (the fixture's tick clock is a manual
// one). A wait that sleeps between its turns would starve the web engine, whose browser side runs on this thread.
bool RunUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() >= ms) {
      return false;
    }
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

void RunFor(int ms) { (void)RunUntil([] { return false; }, ms); }

// The generated intro movie: 24 frames at 12 a second on a background of RGB(40, 60, 120), a yellow square moving
// right 18 pixels a frame, a button, a tone.
QByteArray IntroMovie() {
  QFile file(qEnvironmentVariable("AMBERFALL_GAMEDATA") + QStringLiteral("/Flashs/Intro.swf"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The intro movie with other tags put in front of its first frame (after its background colour).
QByteArray WithTags(const QByteArray& movie, const QByteArray& tags) {
  const qsizetype at = movie.indexOf(QByteArray("\x43\x02\x28\x3c\x78", 5)) + 5;  // after the background
  QByteArray out = movie.left(at) + tags + movie.mid(at);
  const QByteArray length = Le32(static_cast<std::uint32_t>(out.size()));
  out.replace(4, 4, length);
  return out;
}

// A frame script of one getURL: `url` into the window or level `target`.
QByteArray GetUrlAction(const QByteArray& url, const QByteArray& target) {
  const QByteArray strings = url + '\0' + target + '\0';
  QByteArray action("\x83", 1);  // getURL
  action.append(static_cast<char>(strings.size() & 0xFF)).append(static_cast<char>(strings.size() >> 8));
  action += strings;
  action.append('\0');  // end of the actions
  const std::uint16_t head = 12 << 6 | 0x3F;  // a frame script, its length in the next four bytes
  QByteArray tag;
  tag.append(static_cast<char>(head & 0xFF)).append(static_cast<char>(head >> 8));
  return tag + Le32(static_cast<std::uint32_t>(action.size())) + action;
}

// How many pixels of the movie's place have (nearly) `colour`.
int CountColour(const QImage& image, QColor colour) {
  int count = 0;
  for (int y = 22; y < 422; y += 2) {
    for (int x = 24; x < 574; x += 2) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) < 24) {
        ++count;
      }
    }
  }
  return count;
}

const QColor kBackground(40, 60, 120);
const QColor kSquare(250, 220, 40);

QStringList logged;
void LogLine(const QString& line) { logged << line; }

// Why a case that shows a movie in Ruffle cannot run here, and when it can.
std::string WithoutRuffle() {
  QString why;
  // The build's own fetch keeps why it failed.
  if (QFile missing(QStringLiteral(AMBERFALL_BUILD_TREE "/ruffle.missing"));
      platform::RuffleFolder() == QStringLiteral(AMBERFALL_BUILD_TREE "/ruffle") && missing.open(QIODevice::ReadOnly)) {
    why = QStringLiteral(" (%1)").arg(QString::fromUtf8(missing.readAll()).trimmed());
  }
  return QStringLiteral("Ruffle's files are missing from %1%2: the case shows a movie in Ruffle, and runs once "
                        "`cmake --build %3 --target fetch_ruffle` has fetched them (or a later build, once npm "
                        "reaches its registry)")
      .arg(platform::RuffleFolder(), why, QStringLiteral(AMBERFALL_BUILD_TREE))
      .toStdString();
}

// The movie window with the program's web movie screen.
class ShownMovie : public Movie {
 protected:
  void SetUp() override {
    Movie::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    // Without Ruffle a case that shows a movie in it would wait out the start and fail without saying why; the
    // case that takes Ruffle away runs anywhere.
    if (!platform::RuffleIsThere() && std::string_view(::testing::UnitTest::GetInstance()->current_test_info()->name()) !=
                                          "WithoutRuffleTheWindowKeepsTheProgressViewAndSaysSoOnce") {
      GTEST_SKIP() << WithoutRuffle();
    }
    movie = IntroMovie();
    ASSERT_FALSE(movie.isEmpty());
    folder.write(QStringLiteral("Flashs/peli.swf"), movie);
    logged.clear();
    platform::SetMovieLog(&LogLine);
    platform::InstallMovieViews();
  }
  void TearDown() override {
    platform::SetMovieScreenFactory(nullptr);
    platform::SetMovieLog(nullptr);
    Movie::TearDown();
  }

  // Shows a movie whose end is not what the test looks at. The intro ends itself two seconds in, which on a busy
  // machine can come before what the test waits for, so the window's end test is held.
  static void ShowHeld(const QString& text) {
    Handle(text);
    frmFlash::get().Check->setEnabled(false);
  }
  static bool WaitShown() {
    return RunUntil([] { return frmFlash::isLoaded() && frmFlash::get().Flash->screenShows(); }, kStartMs);
  }
  static QImage Picture() { return frmFlash::get().grab().toImage(); }
  // Waits until the window's picture has at least `pixels` of `colour` in the movie's place.
  static bool WaitForColour(QColor colour, int pixels = 200) {
    return RunUntil([&] { return CountColour(Picture(), colour) >= pixels; }, kChangeMs);
  }
  static QWebEnginePage* Page() {
    auto* view = frmFlash::get().findChild<QWebEngineView*>();
    return view != nullptr ? view->page() : nullptr;
  }
  // The result of a script run on the movie's page (test access only; the program reads nothing but the figures).
  static QVariant RunOnPage(const QString& script) {
    QVariant result;
    bool done = false;
    Page()->runJavaScript(script, [&](const QVariant& v) {
      result = v;
      done = true;
    });
    EXPECT_TRUE(RunUntil([&] { return done; }, kChangeMs)) << script.toStdString();
    return result;
  }

  QByteArray movie;
};

TEST_F(ShownMovie, TheWindowShowsTheMoviesPicturesAndTheyChangeFromFrameToFrame) {
  ShowHeld(QStringLiteral("flashevent|peli.swf|"));
  ASSERT_TRUE(WaitShown());
  EXPECT_EQ(frmFlash::get().Flash->totalFrames(), 24);
  ASSERT_TRUE(WaitForColour(kBackground, 5000));
  ASSERT_TRUE(WaitForColour(kSquare));
  // The square moves right: the leftmost of its pixels on its row moves on.
  const auto squareLeft = [] {
    const QImage image = Picture();
    for (int x = 24; x < 574; ++x) {
      const QColor c = image.pixelColor(x, 130);
      if (std::abs(c.red() - kSquare.red()) + std::abs(c.green() - kSquare.green()) < 24) {
        return x;
      }
    }
    return -1;
  };
  const QImage first = Picture();
  EXPECT_TRUE(RunUntil([&] { return Picture().copy(24, 22, 550, 400) != first.copy(24, 22, 550, 400); },
                              kChangeMs));
  const int before = squareLeft();
  EXPECT_TRUE(RunUntil([&] { return squareLeft() != before; }, kChangeMs));
  // Stopped, the picture holds; frame 0 takes it back to the square's first place (44 in the window).
  ASSERT_TRUE(RunUntil([&] { return squareLeft() > 200; }, kChangeMs));
  frmFlash::get().Flash->stop();
  frmFlash::get().Flash->setFrameNum(0);
  EXPECT_TRUE(RunUntil([&] { const int x = squareLeft(); return x >= 40 && x < 100; }, kChangeMs)) << squareLeft();
  // Held once its first picture is drawn: the square stays where it is.
  EXPECT_TRUE(RunUntil(
      [&] {
        const int x = squareLeft();
        RunFor(400);
        return squareLeft() == x;
      },
      kChangeMs));
  const int held = squareLeft();
  EXPECT_LT(held, 100);
  RunFor(500);
  EXPECT_EQ(squareLeft(), held);
  frmFlash::get().Flash->play();
  EXPECT_TRUE(RunUntil([&] { return squareLeft() != held; }, kChangeMs));
  // The "Comenzar" label stays in sight below the movie.
  EXPECT_TRUE(frmFlash::get().Label1->isVisible());
}

// The movie's button, up, under the pointer and pressed.
const QColor kButtonUp(60, 170, 80);
const QColor kButtonOver(120, 220, 130);
const QColor kButtonDown(20, 90, 40);

// The pointer over the movie's button, as the window system delivers it to the movie's view.
void PointAtTheButton(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QWidget* input = frmFlash::get().findChild<QWebEngineView*>()->focusProxy();
  ASSERT_NE(input, nullptr);
  const QPointF at(450, 345);  // the button's middle, in the movie
  QMouseEvent event(type, at, input->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(input, &event);
}

TEST_F(ShownMovie, TheMoviesButtonAnswersThePointer) {
  ShowHeld(QStringLiteral("flashevent|peli.swf|"));
  ASSERT_TRUE(WaitShown());
  ASSERT_TRUE(WaitForColour(kButtonUp));
  PointAtTheButton(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(RunUntil([&] { return CountColour(Picture(), kButtonOver) >= 200; }, kChangeMs));
  PointAtTheButton(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(RunUntil([&] { return CountColour(Picture(), kButtonDown) >= 200; }, kChangeMs));
  PointAtTheButton(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(RunUntil([&] { return CountColour(Picture(), kButtonOver) >= 200; }, kChangeMs));
}

// "trade" opens the shop window, which takes the game window's input until it closes; the engine's own objects,
// which the program's input filter then sees too, carry no type information (under the sanitizers a check of one
// of them, for a movie fetched over http, aborted the program). The movie shows, and its button still answers.
TEST_F(ShownMovie, AMovieOverTheShopWindowShowsAndAnswersThePointer) {
  QString trade = QStringLiteral("trade|0|0|");
  for (int offer = 0; offer < 6 * 66; ++offer) {
    trade += QStringLiteral("0|0|0|0|");
  }
  Handle(trade);
  ASSERT_FALSE(platform::IsWindowEnabled(window()));
  HttpFixture http;
  http.serve("/peli.swf", movie);
  ShowHeld(QStringLiteral("flashevent|") + http.url(QStringLiteral("/peli.swf")) + u'|');
  ASSERT_TRUE(WaitShown());
  ASSERT_TRUE(WaitForColour(kButtonUp));
  PointAtTheButton(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(RunUntil([&] { return CountColour(Picture(), kButtonOver) >= 200; }, kChangeMs));
  EXPECT_FALSE(platform::IsWindowEnabled(window()));
}

// The intro movie as an ActionScript 3 movie (a version-10 movie whose attributes say so), whose frames the program
// counts by the clock.
QByteArray AsActionScript3(const QByteArray& movie) {
  const qsizetype at = 8 + (5 + 4 * (static_cast<std::uint8_t>(movie.at(8)) >> 3) + 7) / 8 + 4;
  QByteArray out = movie.left(at) + moviefiles::ActionScript3() + movie.mid(at);
  out[3] = 10;
  out.replace(4, 4, Le32(static_cast<std::uint32_t>(out.size())));
  return out;
}

TEST_F(ShownMovie, AnActionScript3MovieIsCountedByTheClockFromItsStartAndTheLastFrameEndsIt) {
  LocalPlayerIndex = 1;
  folder.write(QStringLiteral("Flashs/as3.swf"), AsActionScript3(movie));
  Handle(QStringLiteral("flashevent|as3.swf|"));
  frmFlash& window = frmFlash::get();
  clock.advance(60000);  // while the screen loads the movie, the clock holds
  EXPECT_EQ(window.Flash->currentFrame(), 0);
  window.Check->fire();
  ASSERT_TRUE(WaitShown());
  EXPECT_FALSE(window.Flash->followsMovie());
  EXPECT_EQ(window.Flash->currentFrame(), 0);
  clock.advance(1000);
  EXPECT_EQ(window.Flash->currentFrame(), 12);
  window.Check->fire();
  EXPECT_TRUE(frmFlash::isLoaded());
  window.Flash->stop();
  clock.advance(1000);
  EXPECT_EQ(window.Flash->currentFrame(), 12);
  window.Flash->play();
  clock.advance(1000);
  window.Check->fire();
  EXPECT_FALSE(frmFlash::isLoaded());
  EXPECT_EQ(Config(QStringLiteral("Music")), QStringLiteral("1"));
  EXPECT_EQ(Config(QStringLiteral("Sound")), QStringLiteral("1"));
  EXPECT_TRUE(music.opened.contains(QStringLiteral("tema.mid")));
}

// Movies of frame scripts: each shows the intro's background; the clock (the fixture's, by hand) runs far past
// their header's length at once, which the window must not take for their end.
QByteArray ScriptedMovie(int rate, int frames, const QMap<int, QByteArray>& scripts) {
  QList<QByteArray> tags(frames);
  tags[0] = moviefiles::Background(40, 60, 120);
  for (auto it = scripts.cbegin(); it != scripts.cend(); ++it) {
    tags[it.key()] += moviefiles::DoAction(it.value());
  }
  return moviefiles::Movie(rate << 8, tags);
}

// A title screen that waits: its first frame stops it. Its frame stays 0 however long the clock runs, so the
// window stays; set to a frame, the movie goes there and plays on from it to its last frame, which ends it.
TEST_F(ShownMovie, AMovieStoppedInItsFirstFrameStaysAndGoesToTheFrameItIsSetTo) {
  LocalPlayerIndex = 1;
  folder.write(QStringLiteral("Flashs/titulo.swf"), ScriptedMovie(12, 48, {{0, moviefiles::StopAction()}}));
  Handle(QStringLiteral("flashevent|titulo.swf|"));
  ASSERT_TRUE(WaitShown());
  frmFlash& window = frmFlash::get();
  EXPECT_TRUE(window.Flash->followsMovie());
  ASSERT_TRUE(WaitForColour(kBackground, 5000));
  ASSERT_TRUE(RunUntil([&] { return window.Flash->reportsHeard(); }, kChangeMs));
  clock.advance(60'000);
  window.Check->fire();
  ASSERT_TRUE(frmFlash::isLoaded());
  EXPECT_EQ(window.Flash->currentFrame(), 0);
  window.Flash->setFrameNum(20);
  EXPECT_EQ(window.Flash->currentFrame(), 20);
  EXPECT_TRUE(RunUntil([] { return !frmFlash::isLoaded(); }, kChangeMs));
  EXPECT_EQ(Config(QStringLiteral("Music")), QStringLiteral("1"));
  EXPECT_TRUE(music.opened.contains(QStringLiteral("tema.mid")));
  EXPECT_TRUE(logged.isEmpty()) << logged.join(u'|').toStdString();
}

// A movie that pauses 2 seconds in its sixth frame (its seventh goes back to the sixth until then), and one of
// three frames at 24 a second: each ends when it reached its own last frame, not at the clock's.
TEST_F(ShownMovie, PausingAndShortMoviesEndAtTheirOwnLastFrame) {
  folder.write(QStringLiteral("Flashs/pausa.swf"),
               ScriptedMovie(12, 24, {{4, moviefiles::KeepTimeAction("t")},
                                      {6, moviefiles::GoToWhileSooner("t", 2000, 5)}}));
  folder.write(QStringLiteral("Flashs/corta.swf"), ScriptedMovie(24, 3, {}));
  for (const char* name : {"pausa.swf", "corta.swf"}) {
    Handle(QStringLiteral("flashevent|%1|").arg(QString::fromLatin1(name)));
    ASSERT_TRUE(WaitShown()) << name;
    frmFlash& window = frmFlash::get();
    EXPECT_TRUE(window.Flash->followsMovie()) << name;
    // Once the movie has spoken, the clock no longer counts it: a silent one would be counted after a while.
    ASSERT_TRUE(RunUntil([&] { return !frmFlash::isLoaded() || window.Flash->reportsHeard(); }, kChangeMs)) << name;
    const bool endedByItself = !frmFlash::isLoaded() || window.Flash->currentFrame() + 1 >= window.Flash->totalFrames();
    if (!endedByItself) {
      clock.advance(60'000);
      window.Check->fire();
      ASSERT_TRUE(frmFlash::isLoaded()) << name;
    }
    int highest = 0;
    EXPECT_TRUE(RunUntil(
        [&] {
          if (!frmFlash::isLoaded()) {
            return true;
          }
          highest = std::max(highest, frmFlash::get().Flash->currentFrame());
          return false;
        },
        kChangeMs))
        << name << " at frame " << highest;
    platform::FlushDeferredDeletes();
  }
  EXPECT_TRUE(logged.isEmpty()) << logged.join(u'|').toStdString();
}

TEST_F(ShownMovie, TheMoviesSoundPlaysAndStopsWithTheMovie) {
  ShowHeld(QStringLiteral("flashevent|peli.swf|"));
  ASSERT_TRUE(WaitShown());
  const QString states = QStringLiteral("amberfallSound.contexts.map(c => c.state).join(',')");
  EXPECT_TRUE(RunUntil([&] { return RunOnPage(states).toString().contains(u"running"); }, kChangeMs))
      << RunOnPage(states).toString().toStdString();
  frmFlash::get().Flash->stop();
  EXPECT_TRUE(RunUntil([&] { return !RunOnPage(states).toString().contains(u"running"); }, kChangeMs))
      << RunOnPage(states).toString().toStdString();
  frmFlash::get().Flash->play();
  EXPECT_TRUE(RunUntil([&] { return RunOnPage(states).toString().contains(u"running"); }, kChangeMs));
  // The next movie on its way (an address that never answers) silences the one shown.
  HttpFixture http;
  http.ignore("/lenta.swf");
  ShowHeld(QStringLiteral("flashevent|") + http.url(QStringLiteral("/lenta.swf")) + u'|');
  EXPECT_TRUE(RunUntil([&] { return !RunOnPage(states).toString().contains(u"running"); }, kChangeMs))
      << RunOnPage(states).toString().toStdString();
  EXPECT_FALSE(frmFlash::get().Flash->screenShows());
}

TEST_F(ShownMovie, ASecondMovieReplacesTheFirstWithoutTheIntro) {
  QByteArray second = movie;
  second.replace(QByteArray("\x43\x02\x28\x3c\x78", 5), QByteArray("\x43\x02\x78\x28\x3c", 5));
  folder.write(QStringLiteral("Flashs/otra.swf"), second);
  ShowHeld(QStringLiteral("flashevent|peli.swf|"));
  QPointer<frmFlash> first(&frmFlash::get());
  ASSERT_TRUE(WaitShown());
  ASSERT_TRUE(WaitForColour(kBackground, 5000));
  ShowHeld(QStringLiteral("flashevent|otra.swf|"));
  EXPECT_EQ(first.data(), &frmFlash::get());
  ASSERT_TRUE(WaitShown());
  EXPECT_TRUE(WaitForColour(QColor(120, 40, 60), 5000));
  EXPECT_EQ(CountColour(Picture(), kBackground), 0);
  EXPECT_FALSE(music.opened.contains(QStringLiteral("Intro.mid")));
}

TEST_F(ShownMovie, ComenzarStillEndsTheMovie) {
  IsInGame = true;
  LocalPlayerIndex = 1;
  Handle(QStringLiteral("flashevent|peli.swf|"));
  ASSERT_TRUE(WaitShown());
  QTest::mouseClick(frmFlash::get().Label1, Qt::LeftButton);
  EXPECT_FALSE(frmFlash::isLoaded());
  EXPECT_EQ(Config(QStringLiteral("Music")), QStringLiteral("1"));
  EXPECT_TRUE(music.opened.contains(QStringLiteral("tema.mid")));
}

TEST_F(ShownMovie, AMovieTheScreenCannotReadKeepsTheProgressViewAndIsLogged) {
  // A compressed movie whose header reads, its data broken after the first 200 bytes.
  QByteArray packed = moviefiles::Deflate(movie.mid(8));
  for (qsizetype i = 200; i < packed.size(); ++i) {
    packed[i] = static_cast<char>(packed[i] ^ 0x5A);
  }
  folder.write(QStringLiteral("Flashs/rota.swf"), QByteArray("CWS") + movie.mid(3, 5) + packed);
  ShowHeld(QStringLiteral("flashevent|rota.swf|"));
  frmFlash& window = frmFlash::get();
  // Said first: it is given to Ruffle without its frame reports; then that Ruffle refused it.
  ASSERT_TRUE(RunUntil([] { return logged.size() >= 2; }, kStartMs));
  EXPECT_EQ(logged.front(), QStringLiteral("Movie rota.swf shown without its frame reports, its frames counted by "
                                           "the clock: its packed data is broken"));
  EXPECT_EQ(logged[1], QStringLiteral("Movie rota.swf not shown: Ruffle cannot read it"));
  EXPECT_FALSE(window.Flash->screenShows());
  EXPECT_EQ(window.Flash->totalFrames(), 24);  // from its header
  clock.advance(1000);
  EXPECT_EQ(window.Flash->currentFrame(), 12);
  EXPECT_GT(CountColour(Picture(), QColor(16, 14, 20)), 10000);  // the progress view's panel
  // The next movie the screen can read is shown, with its pictures (not Ruffle's report of the one it refused).
  ShowHeld(QStringLiteral("flashevent|peli.swf|"));
  EXPECT_TRUE(WaitShown());
  EXPECT_TRUE(WaitForColour(kBackground, 5000));
}

// Movies given faster than Ruffle reads them: the last is shown, with its pictures and its figures, by one player
// (whose sound context is the only one open: a player that nothing stopped would keep its own).
TEST_F(ShownMovie, MoviesInQuickSuccessionShowTheLastByOnePlayer) {
  QByteArray second = movie;
  second.replace(QByteArray("\x43\x02\x28\x3c\x78", 5), QByteArray("\x43\x02\x78\x28\x3c", 5));
  folder.write(QStringLiteral("Flashs/otra.swf"), second);
  ShowHeld(QStringLiteral("flashevent|peli.swf|"));
  ASSERT_TRUE(WaitShown());
  for (int i = 0; i < 12; ++i) {
    ShowHeld(i % 2 == 0 ? QStringLiteral("flashevent|peli.swf|") : QStringLiteral("flashevent|otra.swf|"));
    RunFor(40);
  }
  ASSERT_TRUE(WaitShown());
  EXPECT_TRUE(WaitForColour(QColor(120, 40, 60), 5000));
  EXPECT_EQ(frmFlash::get().Flash->totalFrames(), 24);
  EXPECT_EQ(RunOnPage(QStringLiteral("amberfallSound.contexts.filter(c => c.state !== 'closed').length")).toInt(), 1);
  EXPECT_TRUE(logged.isEmpty()) << logged.join(u'|').toStdString();
}

// A start that takes longer than any fixed limit would allow (its render process held still, as on a machine too
// busy to run it) is waited for: the progress view shows meanwhile, nothing is logged, and the movie comes with its
// pictures; the window after it shows its movie too.
TEST_F(ShownMovie, ASlowStartIsWaitedForAndMoviesGoOn) {
  ShowHeld(QStringLiteral("flashevent|peli.swf|"));
  ASSERT_TRUE(RunUntil([] { return Page() != nullptr && Page()->renderProcessPid() > 0; }, kStartMs));
  const auto renderer = static_cast<pid_t>(Page()->renderProcessPid());
  ASSERT_EQ(kill(renderer, SIGSTOP), 0);
  struct Resume {
    pid_t pid;
    ~Resume() { kill(pid, SIGCONT); }
  } resume{renderer};
  RunFor(40'000);
  EXPECT_FALSE(frmFlash::get().Flash->screenShows());
  EXPECT_EQ(frmFlash::get().Flash->currentFrame(), 0);
  EXPECT_GT(CountColour(Picture(), QColor(16, 14, 20)), 10000);  // the progress view's panel
  EXPECT_TRUE(logged.isEmpty()) << logged.join(u'|').toStdString();
  kill(renderer, SIGCONT);
  ASSERT_TRUE(WaitShown());
  EXPECT_TRUE(WaitForColour(kBackground, 5000));
  frmFlash::Unload();
  platform::FlushDeferredDeletes();
  ShowHeld(QStringLiteral("flashevent|peli.swf|"));
  EXPECT_TRUE(WaitShown());
  EXPECT_TRUE(WaitForColour(kBackground, 5000));
  EXPECT_TRUE(logged.isEmpty()) << logged.join(u'|').toStdString();
}

TEST_F(ShownMovie, WithoutRuffleTheWindowKeepsTheProgressViewAndSaysSoOnce) {
  QTemporaryDir empty;
  const QByteArray named = qgetenv("AMBERFALL_RUFFLE_DIR");
  qputenv("AMBERFALL_RUFFLE_DIR", empty.path().toLocal8Bit());
  Handle(QStringLiteral("flashevent|peli.swf|"));
  EXPECT_EQ(frmFlash::get().Flash->totalFrames(), 24);  // from its header
  EXPECT_FALSE(frmFlash::get().Flash->screenShows());
  frmFlash::Unload();
  platform::FlushDeferredDeletes();
  Handle(QStringLiteral("flashevent|peli.swf|"));
  // The folder named to the whole program, if any, for the cases after.
  if (named.isNull()) {
    qunsetenv("AMBERFALL_RUFFLE_DIR");
  } else {
    qputenv("AMBERFALL_RUFFLE_DIR", named);
  }
  ASSERT_EQ(logged.size(), 1);
  EXPECT_TRUE(logged.front().contains(u"Ruffle")) << logged.front().toStdString();
}

TEST_F(ShownMovie, AnHttpAddressIsShownThroughTheSamePage) {
  HttpFixture http;
  http.serve("/peli.swf", movie);
  ShowHeld(QStringLiteral("flashevent|") + http.url(QStringLiteral("/peli.swf")) + u'|');
  ASSERT_TRUE(WaitShown());
  EXPECT_EQ(frmFlash::get().Flash->totalFrames(), 24);
  EXPECT_TRUE(WaitForColour(kBackground, 5000));
  EXPECT_EQ(http.requests().size(), 1);  // the program's own fetch; the page reaches no network
  EXPECT_EQ(Page()->url().scheme(), QStringLiteral("amberfall-movie"));
}

TEST_F(ShownMovie, NeitherTheMovieNorThePageReachesAnythingElse) {
  HttpFixture http;
  http.serve("/leak", "gotcha");
  const QByteArray leak = http.url(QStringLiteral("/leak")).toUtf8();
  // The movie's own scripts: an address in a new window, an address over the page, a movie into a level.
  folder.write(QStringLiteral("Flashs/fuga.swf"),
               WithTags(movie, GetUrlAction(leak + "?blank", "_blank") + GetUrlAction(leak + "?self", "_self") +
                                   GetUrlAction(leak + "?level", "_level1")));
  ShowHeld(QStringLiteral("flashevent|fuga.swf|"));
  ASSERT_TRUE(WaitShown());
  const QUrl page = Page()->url();
  // And a script on the page itself, were one to run there.
  RunOnPage(QStringLiteral("window.open('%1?open'); fetch('%1?fetch').catch(() => {}); "
                           "const x = new XMLHttpRequest(); x.open('GET', '%1?xhr'); x.send(); "
                           "const i = document.createElement('img'); i.src = '%1?img'; document.body.appendChild(i);")
                .arg(QString::fromUtf8(leak)));
  RunOnPage(QStringLiteral("location.href = '%1?navigate'").arg(QString::fromUtf8(leak)));
  RunFor(1500);
  EXPECT_TRUE(http.requests().isEmpty()) << http.requests().value(0).toStdString();
  EXPECT_EQ(Page()->url(), page);
  EXPECT_TRUE(frmFlash::get().Flash->screenShows());
}

TEST_F(ShownMovie, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  ShowHeld(QStringLiteral("flashevent|peli.swf|"));
  ASSERT_TRUE(WaitShown());
  ASSERT_TRUE(WaitForColour(kBackground, 5000));
  RunFor(1200);
  EXPECT_TRUE(frmFlash::get().grab().save(target + QStringLiteral("/movie-shown.png")));
}

}  // namespace
