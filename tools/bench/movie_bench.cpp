// The movie screen's cost, headless under the offscreen platform, on the generated intro movie:
//   BM_MovieFirstFrame  from loading the movie into a player placed in a window of the movie window's size, with
//                       the web engine not yet started in the process, until the screen shows its first frame
//                       (Ruffle started it), and the memory the open screen adds: the proportional set size of
//                       this process and the engine's processes it started, against the same before the movie.
//                       The first repetition starts the engine in the process; later ones reuse it (each with a
//                       page and a render process of its own).
#include "platform/eventpump.h"
#include "platform/movieplayer.h"
#include "platform/movieview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>

namespace {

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

void BM_MovieFirstFrame(benchmark::State& state) {
  const QString movie = QStringLiteral(AMBERFALL_GAMEDATA_DIR "/Flashs/Intro.swf");
  const QString self = QString::number(QCoreApplication::applicationPid());
  double firstFrameMs = 0;
  double addedMb = 0;
  for (auto _ : state) {
    const long long before = TreePss(self);
    QWidget window;
    window.resize(596, 443);
    platform::MoviePlayer player;
    platform::MovieScreen* screen = player.attachScreen(&window);
    if (screen == nullptr) {
      state.SkipWithError("no movie screen (Ruffle's files missing?)");
      return;
    }
    screen->setGeometry(24, 22, 550, 400);
    window.show();
    QElapsedTimer clock;
    clock.start();
    player.loadMovie(0, movie);
    player.play();
    // The program's own wait, which runs events as they come (a wait that sleeps between its turns would starve
    // the engine).
    platform::WaitUntil([&] { return player.screenShows(); }, 120000);
    if (!player.screenShows()) {
      state.SkipWithError("the screen did not show the movie");
      return;
    }
    firstFrameMs = static_cast<double>(clock.elapsed());
    state.SetIterationTime(firstFrameMs / 1000.0);
    platform::WaitFor(1000);  // the movie running
    addedMb = static_cast<double>(TreePss(self) - before) / 1024.0;
  }
  state.counters["first_frame_ms"] = firstFrameMs;
  state.counters["added_pss_MiB"] = addedMb;
}
BENCHMARK(BM_MovieFirstFrame)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::PrepareMovieViews();
  QApplication app(argc, argv);
  platform::InstallMovieViews();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
