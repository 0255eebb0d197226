// The movie screen's cost, headless under the offscreen platform, on the generated intro movie, through the real
// "flashevent" with the game window open. Every run is a process of its own, as the program is when the server
// first sends a movie.
//   BM_FirstPicture   from "flashevent" to the movie's first picture in the window (a grab of the window shows
//                     the movie's background), split into
//                       engine_ms   the engine's start: until the page's document exists (the engine, its render
//                                   process, the navigation); handler_ms of it inside the message's handler;
//                       page_ms     the page's load: its scripts, Ruffle's own among them;
//                       ruffle_ms   Ruffle's start: its WebAssembly fetched over the page's scheme (wasm_fetch_ms),
//                                   handed to the engine (wasm_handoff_ms), compiled and instantiated
//                                   (wasm_compile_ms);
//                       movie_ms    the movie's load: Ruffle's player made and the movie read (player_ms, of which
//                                   sound_ms for the first sound context), its first frame drawn and shown.
//                     next_movie_ms: a second "flashevent" in the open window, to its first picture.
//                     added_pss_MiB: the proportional set size the open window adds to the process and the
//                     engine's processes, a second after its first picture (against the same with the game window
//                     alone, the engine started or not).
//                     The argument is the number of busy processes (`yes > /dev/null`) run beside it on the same
//                     cores (those the benchmark may run on: pin it with taskset to make that few). One run before
//                     the measured ones warms the page cache.
//   BM_BigMovie       "flashevent" with a movie of a few hundred kilobytes that unpacks to just under the most the
//                     program gives the web engine (the intro movie and one long tag, in zlib), to its first
//                     picture: the longest the program's thread went without running a 5 ms timer from the message
//                     to the picture (longest_gap_ms), the proportional set size the open window adds a second
//                     after its picture and at most on the way (added_pss_MiB, peak_added_pss_MiB, sampled on
//                     that timer), and how long the window's end (frame 0, its settings back, unloaded) holds the
//                     thread (end_ms).
//   BM_TwentyMovies   twenty "flashevent" into one open window: each once the one before shows its first picture
//                     (quick:0; the proportional set size after the 1st, 5th, 10th and 20th, the median and the
//                     slowest of movies 2 to 20 to their first picture), or each 100 ms after the one before
//                     (quick:1; the time from the last to its first picture and the size then); both with the size
//                     before the window and after it closed, and the page's sound contexts still open (one a
//                     player that was never stopped).
#include "core/framing.h"
#include "core/player.h"
#include "core/tables.h"
#include "dispatch/dispatcher.h"
#include "frontend/frmflash.h"
#include "gamewindow/frmsolvane.h"
#include "platform/eventpump.h"
#include "platform/movieplayer.h"
#include "platform/movieview.h"
#include "tests/support/gameclient.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kWait = 120'000;

// The proportional set sizes in KiB of a process and of every process below it.
long long TreePss(const QString& pid) {
  long long total = 0;
  QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
  if (rollup.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : rollup.readAll().split('\n')) {
      if (line.startsWith("Pss:")) {
        total += line.mid(4).trimmed().split(' ').value(0).toLongLong();
      }
    }
  }
  for (const QString& task : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(pid, task));
    if (children.open(QIODevice::ReadOnly)) {
      for (const QByteArray& child : children.readAll().split(' ')) {
        if (!child.trimmed().isEmpty()) {
          total += TreePss(QString::fromLatin1(child.trimmed()));
        }
      }
    }
  }
  return total;
}

double SelfPssMiB() { return static_cast<double>(TreePss(QString::number(QCoreApplication::applicationPid()))) / 1024; }

// ---- one run, in a process of its own ----

void UseWorld() {
  GameLimits limits;
  limits.MaxPlayers = 2;
  limits.MaxItems = limits.MaxNpcs = limits.MaxShops = limits.MaxSpells = limits.MaxQuests = limits.MaxSkills = 1;
  limits.MaxMaps = 1;
  limits.MaxMapItems = 1;
  limits.MaxMapX = limits.MaxMapY = 10;
  StoreLimits(limits);
  RecreateTables();
  LocalPlayerIndex = 1;
  SetPlayerName(1, QStringLiteral("Ana"));
  SetPlayerMap(1, 1);
}

void FlashEvent() {
  HandleServerMessage(QStringLiteral("flashevent") + FieldSeparator + QStringLiteral("Intro.swf") + FieldSeparator);
}

// The moments the page itself sees, on the wall clock: its document made, Ruffle's WebAssembly requested,
// received, handed to the engine, compiled and instantiated, its first sound context made, Ruffle's report of the
// movie's figures.
const char kTimingScript[] = R"((() => {
  const t = window.benchTimes = {document: Date.now()};
  for (const name of ['instantiateStreaming', 'instantiate', 'compileStreaming', 'compile']) {
    const plain = WebAssembly[name];
    WebAssembly[name] = function (...args) {
      if (!t.compileStart) { t.compileStart = Date.now(); }
      return plain.apply(this, args).then(r => { t.compileEnd = Date.now(); return r; });
    };
  }
  const open = XMLHttpRequest.prototype.open;
  XMLHttpRequest.prototype.open = function (method, url, ...rest) {
    if (String(url).endsWith('.wasm')) {
      t.wasmRequested = Date.now();
      this.addEventListener('load', () => { t.wasmReceived = Date.now(); });
    }
    return open.call(this, method, url, ...rest);
  };
  const Plain = window.AudioContext;
  window.AudioContext = function (...args) {
    const start = Date.now();
    const context = new Plain(...args);
    t.soundMs = t.soundMs === undefined ? Date.now() - start : t.soundMs;
    return context;
  };
  window.AudioContext.prototype = Plain.prototype;
  document.addEventListener('loadedmetadata', () => { t.metadata = t.metadata || Date.now(); }, true);
})();)";

qint64 Now() { return QDateTime::currentMSecsSinceEpoch(); }

QWebEnginePage* MoviePage() {
  auto* view = frmFlash::isLoaded() ? frmFlash::get().findChild<QWebEngineView*>() : nullptr;
  return view != nullptr ? view->page() : nullptr;
}

// Whether the movie's place in the window shows (at least 200 pixels of) the intro movie's background.
bool ShowsPicture() {
  const QImage image = frmFlash::get().grab().toImage();
  int count = 0;
  for (int y = 22; y < 422; y += 4) {
    for (int x = 24; x < 574; x += 4) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - 40) + std::abs(c.green() - 60) + std::abs(c.blue() - 120) < 24 && ++count >= 200) {
        return true;
      }
    }
  }
  return false;
}

// Waits, as the program does, until the window's screen shows the movie and a grab has its picture (grabs 30 ms
// apart once the screen shows). The moment of that grab, or 0.
qint64 WaitForPicture() {
  QElapsedTimer sinceGrab;
  sinceGrab.start();
  bool seen = false;
  platform::WaitUntil(
      [&] {
        if (!frmFlash::isLoaded() || !frmFlash::get().Flash->screenShows() || sinceGrab.elapsed() < 30) {
          return false;
        }
        sinceGrab.restart();
        seen = ShowsPicture();
        return seen;
      },
      kWait);
  return seen ? Now() : 0;
}

QVariantMap PageTimes() {
  QVariantMap times;
  bool done = false;
  if (QWebEnginePage* page = MoviePage()) {
    page->runJavaScript(QStringLiteral("window.benchTimes || null"), [&](const QVariant& v) {
      times = v.toMap();
      done = true;
    });
    platform::WaitUntil([&] { return done; }, 10'000);
  }
  return times;
}

void Print(const char* key, double value) { std::printf("%s=%.1f\n", key, value); }

// The game client as the program wires it, its lines about movies shown without pictures on the terminal.
struct Client {
  Client() {
    platform::SetMovieLog([](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); });
    UseWorld();
    frmSolvane::get().show();
  }
  GameClient client;
};

int RunFirstPicture() {
  const Client client;
  platform::WaitFor(1000);  // what the program does at its start, the engine's own start if it has one
  const double pssBefore = SelfPssMiB();
  const qint64 start = Now();
  FlashEvent();
  const qint64 handled = Now();
  qint64 loaded = 0;
  if (QWebEnginePage* page = MoviePage()) {
    QWebEngineScript timing;
    timing.setName(QStringLiteral("bench-timing"));
    timing.setInjectionPoint(QWebEngineScript::DocumentCreation);
    timing.setWorldId(QWebEngineScript::MainWorld);
    timing.setSourceCode(QString::fromUtf8(kTimingScript));
    page->scripts().insert(timing);
    QObject::connect(page, &QWebEnginePage::loadFinished, page, [&loaded] {
      if (loaded == 0) {
        loaded = Now();
      }
    });
  }
  const qint64 picture = WaitForPicture();
  if (picture == 0) {
    std::printf("error=no picture\n");
    return 1;
  }
  const QVariantMap t = PageTimes();
  const auto at = [&](const char* key) { return static_cast<double>(t.value(QString::fromLatin1(key)).toLongLong()); };
  Print("first_picture_ms", static_cast<double>(picture - start));
  Print("engine_ms", at("document") - static_cast<double>(start));
  Print("handler_ms", static_cast<double>(handled - start));
  Print("page_ms", static_cast<double>(loaded) - at("document"));
  Print("ruffle_ms", at("compileEnd") - static_cast<double>(loaded));
  Print("wasm_fetch_ms", at("wasmReceived") - at("wasmRequested"));
  Print("wasm_handoff_ms", at("compileStart") - at("wasmReceived"));
  Print("wasm_compile_ms", at("compileEnd") - at("compileStart"));
  Print("movie_ms", static_cast<double>(picture) - at("compileEnd"));
  Print("player_ms", at("metadata") - at("compileEnd"));
  Print("sound_ms", at("soundMs"));
  platform::WaitFor(1000);
  Print("added_pss_MiB", SelfPssMiB() - pssBefore);
  // The next movie in the open window.
  const qint64 next = Now();
  FlashEvent();
  const qint64 nextPicture = WaitForPicture();
  Print("next_movie_ms", nextPicture != 0 ? static_cast<double>(nextPicture - next) : -1);
  frmFlash::Unload();
  return 0;
}

// The intro movie with one long tag after its background colour, unpacking to `bytes`, packed with zlib.
QByteArray BigIntroMovie(qsizetype bytes) {
  QFile file(QStringLiteral(AMBERFALL_GAMEDATA_DIR "/Flashs/Intro.swf"));
  const QByteArray intro = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  const qsizetype at = intro.indexOf(QByteArray("\x43\x02\x28\x3c\x78", 5)) + 5;  // after the background
  const qsizetype fill = bytes - intro.size() - 6;
  if (at < 5 || fill < 0) {
    return {};
  }
  const auto le = [](std::uint32_t v) {
    QByteArray out;
    for (int i = 0; i < 4; ++i) {
      out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    return out;
  };
  const std::uint16_t head = 777 << 6 | 0x3F;  // a tag of no meaning to any player, its length in four bytes
  QByteArray body = intro.mid(8, at - 8);
  body.append(static_cast<char>(head & 0xFF)).append(static_cast<char>(head >> 8));
  body += le(static_cast<std::uint32_t>(fill)) + QByteArray(fill, 'x') + intro.mid(at);
  return QByteArray("CWS") + intro.at(3) + le(static_cast<std::uint32_t>(8 + body.size())) +
         qCompress(body, 9).mid(4);  // qCompress puts the length in front of the zlib stream
}

int RunBigMovie() {
  const Client client;
  const QByteArray movie = BigIntroMovie(platform::kMaxReportedBytes - (64 << 10));
  QFile file(QDir(qEnvironmentVariable("AMBERFALL_HOME")).filePath(QStringLiteral("Flashs/Grande.swf")));
  if (movie.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(movie) != movie.size()) {
    std::printf("error=no movie\n");
    return 1;
  }
  file.close();
  platform::WaitFor(1000);
  const double pssBefore = SelfPssMiB();
  double peak = pssBefore;
  QElapsedTimer sinceTick;
  qint64 longest = 0;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    longest = std::max(longest, sinceTick.restart());
    peak = std::max(peak, SelfPssMiB());
  });
  sinceTick.start();
  ticks.start(5);
  HandleServerMessage(QStringLiteral("flashevent") + FieldSeparator + QStringLiteral("Grande.swf") + FieldSeparator);
  longest = std::max(longest, sinceTick.elapsed());
  const qint64 picture = WaitForPicture();
  ticks.stop();
  if (picture == 0) {
    std::printf("error=no picture\n");
    return 1;
  }
  Print("longest_gap_ms", static_cast<double>(longest));
  Print("peak_added_pss_MiB", peak - pssBefore);
  platform::WaitFor(1000);
  Print("added_pss_MiB", SelfPssMiB() - pssBefore);
  QElapsedTimer end;
  end.start();
  frmFlash::get().close();  // as the last frame ends it
  Print("end_ms", static_cast<double>(end.elapsed()));
  platform::FlushDeferredDeletes();
  return 0;
}

// Twenty movies into one open window: each once the one before shows its picture, or (quick) 100 ms after it.
int RunTwentyMovies(bool quick) {
  const Client client;
  platform::WaitFor(1000);
  Print("pss_before_MiB", SelfPssMiB());
  std::vector<double> times;
  for (int movie = 1; movie <= 20; ++movie) {
    const qint64 start = Now();
    FlashEvent();
    if (quick && movie < 20) {
      platform::WaitFor(100);
      continue;
    }
    const qint64 picture = WaitForPicture();
    if (picture == 0) {
      std::printf("error=no picture for movie %d\n", movie);
      return 1;
    }
    if (movie > 1) {
      times.push_back(static_cast<double>(picture - start));
    }
    if (quick || movie == 1 || movie == 5 || movie == 10 || movie == 20) {
      // The intro movie runs two seconds: the window is still open.
      platform::WaitFor(300);
      std::printf("pss_%d_MiB=%.1f\n", movie, SelfPssMiB());
    }
  }
  // Every player Ruffle made and nobody stopped still has its sound context open.
  if (QWebEnginePage* page = MoviePage()) {
    bool done = false;
    page->runJavaScript(QStringLiteral("amberfallSound.contexts.filter(c => c.state !== 'closed').length"),
                        [&](const QVariant& v) {
                          Print("sound_contexts_open", v.toDouble());
                          done = true;
                        });
    platform::WaitUntil([&] { return done; }, 10'000);
  }
  frmFlash::Unload();
  platform::FlushDeferredDeletes();
  platform::WaitFor(3000);
  Print("pss_closed_MiB", SelfPssMiB());
  std::sort(times.begin(), times.end());
  Print(quick ? "last_movie_ms" : "movie_median_ms", times[times.size() / 2]);
  Print("movie_worst_ms", times.back());
  return 0;
}

// ---- the benchmarks: each repetition runs this program again for one run ----

// A folder for the program's runs, with the generated game files; kept for all runs of this benchmark process.
const QString& ProgramHome() {
  static QTemporaryDir home;
  static const bool filled = [] {
    QDir().mkpath(home.filePath(QStringLiteral("Flashs")));
    QFile::copy(QStringLiteral(AMBERFALL_GAMEDATA_DIR "/Flashs/Intro.swf"),
                home.filePath(QStringLiteral("Flashs/Intro.swf")));
    return true;
  }();
  (void)filled;
  static const QString path = home.path();
  return path;
}

// The figures one run printed, or none when it failed.
std::map<std::string, double> RunChild(const char* mode, int busy) {
  std::vector<std::unique_ptr<QProcess>> loads;
  for (int i = 0; i < busy; ++i) {
    auto& yes = loads.emplace_back(std::make_unique<QProcess>());
    yes->setStandardOutputFile(QProcess::nullDevice());
    yes->start(QStringLiteral("yes"), {});
    yes->waitForStarted();
  }
  QProcess run;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("AMBERFALL_HOME"), ProgramHome());
  run.setProcessEnvironment(env);
  run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  run.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
  run.waitForFinished(5 * kWait);
  for (auto& yes : loads) {
    yes->kill();
    yes->waitForFinished();
  }
  std::map<std::string, double> figures;
  if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
    return figures;
  }
  for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
    const qsizetype eq = line.indexOf('=');
    if (eq > 0) {
      figures[line.left(eq).toStdString()] = line.mid(eq + 1).toDouble();
    }
  }
  return figures;
}

void Report(benchmark::State& state, const char* mode, int busy) {
  const std::map<std::string, double> figures = RunChild(mode, busy);
  if (figures.empty()) {
    state.SkipWithError("the run failed (Ruffle's files missing?)");
    return;
  }
  for (const auto& [key, value] : figures) {
    state.counters[key] = value;
  }
}

void BM_FirstPicture(benchmark::State& state) {
  static const bool warmed = !RunChild("--first-picture", 0).empty();
  (void)warmed;
  for (auto _ : state) {
    Report(state, "--first-picture", static_cast<int>(state.range(0)));
    state.SetIterationTime(state.counters["first_picture_ms"] / 1000.0);
  }
}
BENCHMARK(BM_FirstPicture)->ArgName("busy")->Arg(0)->Arg(6)->UseManualTime()->Iterations(1)->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

void BM_BigMovie(benchmark::State& state) {
  for (auto _ : state) {
    Report(state, "--big-movie", 0);
  }
}
BENCHMARK(BM_BigMovie)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_TwentyMovies(benchmark::State& state) {
  for (auto _ : state) {
    Report(state, state.range(0) != 0 ? "--twenty-quick-movies" : "--twenty-movies", 0);
  }
}
BENCHMARK(BM_TwentyMovies)->ArgName("quick")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
  if (mode == "--first-picture" || mode == "--twenty-movies" || mode == "--twenty-quick-movies" ||
      mode == "--big-movie") {
    platform::PrepareMovieViews();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::InstallMovieViews();
    const int code = mode == "--first-picture" ? RunFirstPicture()
                     : mode == "--big-movie"   ? RunBigMovie()
                                               : RunTwentyMovies(mode == "--twenty-quick-movies");
    std::fflush(stdout);
    return code;
  }
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
