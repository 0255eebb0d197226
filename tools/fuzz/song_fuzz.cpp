// A song: any file as a MIDI file of Music/, opened on the program's own music device and, when it opens, played
// through the mixer and the synthesiser for a few times its shortest length, then stopped. A song that opens plays
// on (a stopped one would be started again at every frame), the mixer goes on mixing while it plays, "Stop" comes
// back, and the synthesiser writes at most a few lines about it. The output is SDL's disk driver into /dev/null,
// so the mixing runs faster than real time.

#include "platform/sdlaudio.h"
#include "tools/fuzz/fuzzsupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <QFile>

namespace {

// A little more than three plays of the shortest song that opens (a tenth of a second) at 44.1 kHz.
constexpr qint64 kFramesPerInput = 16384;
// How long the mixer may take for them, on a busy machine, before it counts as hanging.
constexpr auto kMixingBound = std::chrono::seconds(10);
constexpr qsizetype kMostPrinted = 2048;

// Standard error goes to a file while a song plays; what the libraries wrote there is read back.
class CapturedStandardError {
 public:
  explicit CapturedStandardError(const QString& path) : path_(path) {
    std::fflush(stderr);
    saved_ = dup(2);
    const int file = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 2);
    close(file);
  }
  ~CapturedStandardError() { restore(); }
  CapturedStandardError(const CapturedStandardError&) = delete;
  CapturedStandardError& operator=(const CapturedStandardError&) = delete;

  QByteArray take() {
    restore();
    QFile file(path_);
    return file.open(QIODevice::ReadOnly) ? file.read(kMostPrinted + 1) : QByteArray();
  }

 private:
  void restore() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, 2);
      close(saved_);
      saved_ = -1;
    }
  }

  QString path_;
  int saved_ = -1;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("SDL_AUDIODRIVER", "disk");
  qputenv("SDL_DISKAUDIOFILE", "/dev/null");
  qputenv("SDL_DISKAUDIODELAY", "1");  // milliseconds between two buffers, not their length in sound
  fuzz::StartApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder;
  static platform::SdlAudio audio;
  if (!audio.outputReady()) {
    fuzz::Fail("the disk output did not open");
  }
  fuzz::InputReader input(data, size);
  folder.write(QStringLiteral("Music/song.mid"), input.rest());
  CapturedStandardError printed(folder.root() + QStringLiteral("/stderr.txt"));
  const auto fail = [&printed](const char* what) {
    printed.take();  // for the message to reach the terminal
    fuzz::Fail(what);
  };
  if (audio.openSequence(folder.home() + QStringLiteral("/Music/song.mid"))) {
    audio.playMusic();
    const qint64 until = audio.mixedFrames() + kFramesPerInput;
    const auto giveUp = std::chrono::steady_clock::now() + kMixingBound;
    // Only the count of mixed frames is read meanwhile: every other call waits for the mixer, which would never
    // give the output back from a song it hangs in.
    while (audio.mixedFrames() < until) {
      if (std::chrono::steady_clock::now() > giveUp) {
        fail("the mixer stopped mixing while a song played");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a bounded wait for the count
    }
    if (audio.musicStopped()) {
      fail("a song that opened stopped playing");
    }
    audio.closeAll();
  } else if (audio.musicStopped()) {
    fail("a song that did not open is left to be started again");
  }
  const QByteArray lines = printed.take();
  if (lines.size() > kMostPrinted) {
    fuzz::Fail("the song filled the terminal", QString::fromLocal8Bit(lines.left(300)));
  }
  return 0;
}
