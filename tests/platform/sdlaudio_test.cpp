#include "platform/sdlaudio.h"

#include "testfolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include <QFile>
#include <QFileInfo>

namespace {

// Everything written to the process's standard error while `work` runs, by the program or by the libraries it
// loads.
template <typename Work>
QByteArray StandardErrorOf(Work work) {
  TestFolder folder;
  const QByteArray path = QFile::encodeName(folder.file("stderr.txt"));
  std::fflush(stderr);
  const int saved = dup(2);
  const int file = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, 2);
  close(file);
  work();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  return folder.read("stderr.txt");
}

// The notices the audio gave, while it lives.
struct Notices {
  Notices() {
    platform::SetAudioNotice([this](const QString& line) { lines << line; });
  }
  ~Notices() { platform::SetAudioNotice({}); }
  Notices(const Notices&) = delete;
  Notices& operator=(const Notices&) = delete;
  QStringList lines;
};

// A standard MIDI file: its header and its tracks, each track given as its events in hexadecimal (spaces are
// skipped).
QByteArray Midi(quint16 format, quint16 division, const QList<QByteArray>& tracks, quint32 headerLength = 6) {
  QByteArray bytes("MThd");
  const auto big = [&bytes](quint32 value, int size) {
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) {
      bytes.append(static_cast<char>((value >> shift) & 0xff));
    }
  };
  big(headerLength, 4);
  big(format, 2);
  big(static_cast<quint32>(tracks.size()), 2);
  big(division, 2);
  bytes.append(QByteArray(static_cast<qsizetype>(headerLength) - 6, '\0'));
  for (const QByteArray& events : tracks) {
    const QByteArray track = QByteArray::fromHex(events);
    bytes.append("MTrk");
    big(static_cast<quint32>(track.size()), 4);
    bytes.append(track);
  }
  return bytes;
}
QByteArray Midi(const QByteArray& track) { return Midi(0, 96, {track}); }

// Note 60 of channel 1 for a beat, then the end of the track.
constexpr char kBeat[] = "00 903c40 60 803c40 00 ff2f00";

// `count` notes at once, held for a beat.
QByteArray Chord(int count) {
  QByteArray events;
  for (int i = 0; i < count; ++i) {
    events += "00 90" + QByteArray::number(i % 128, 16).rightJustified(2, '0') + "40 ";
  }
  return events + "60 803c40 00 ff2f00";
}

// Runs `work`; a mixer that hangs in it would never give it back, so after a minute the test ends the process.
template <typename Work>
void WithinAMinute(const char* what, Work work) {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread watch([&] {
    std::unique_lock lock(mutex);
    if (!finished.wait_for(lock, std::chrono::minutes(1), [&] { return done; })) {
      std::fprintf(stderr, "%s: the audio did not give the program back\n", what);
      std::_Exit(1);
    }
  });
  work();
  {
    const std::lock_guard lock(mutex);
    done = true;
  }
  finished.notify_one();
  watch.join();
}

bool SoundFontInstalled() { return QFileInfo::exists(QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")); }

// Songs the synthesiser cannot play over and over: it read them only once they played, and then started each
// again at once, forever, inside the mixer, which held the audio output: "Stop" never came back and the
// terminal filled with its warnings. None of them opens.
TEST(SdlAudio, SongsThatCannotBePlayedOverAndOverDoNotOpen) {
  if (qEnvironmentVariable("SDL_AUDIODRIVER") != u"dummy") {
    GTEST_SKIP() << "needs SDL's dummy audio driver";
  }
  const struct {
    const char* name;
    QByteArray bytes;
  } songs[] = {
      {"only its end", QByteArray::fromHex("4d546864 00000006 0000 0001 0060 4d54726b 00000004 00ff2f00")},
      {"notes that last no time", Midi("00 903c40 00 803c40 00 ff2f00")},
      {"no note, a long track", Midi("60 ff0103616263 60 ff2f00")},
      {"notes of no loudness", Midi("00 903c00 60 803c40 00 ff2f00")},
      {"its time after the end", Midi("00 ff2f00 60 903c40 60 803c40")},
      {"no end, no time", Midi("00 903c40")},
      {"an empty track", Midi(QByteArray())},
      {"no track", Midi(0, 96, {})},
      {"two empty tracks", Midi(2, 96, {"00 ff2f00", "00 ff2f00"})},
      {"every note within a few microseconds", Midi(0, 0x7fff, {"00 ff5103000001 00 903c40 01 803c40 00 ff2f00"})},
      {"a tempo in another track that leaves no time", Midi(1, 96, {kBeat, "00 ff5103000100 00 ff2f00"})},
      {"a tempo of no time", Midi("00 ff5103000000 00 903c40 60 803c40 00 ff2f00")},
      {"more tracks than it holds", Midi(1, 96, QList<QByteArray>(127, "60 ff2f00") + QList<QByteArray>{kBeat})},
      {"a longer header", Midi(0, 96, {kBeat}, 7)},
      {"format 3", Midi(3, 96, {kBeat})},
      {"frames of SMPTE time", Midi(0, 0xe728, {kBeat})},
      {"no ticks per beat", Midi(0, 0, {kBeat})},
      {"more tracks than chunks", Midi(kBeat).replace(10, 2, QByteArray::fromHex("0003"))},
      {"another chunk first", Midi(kBeat).insert(14, QByteArray::fromHex("58464948 00000004 6a756e6b"))},
      {"a first event without a status", Midi("00 3c40 60 803c40 00 ff2f00")},
      {"running status after a text", Midi("00 903c40 00 ff0100 60 3c20 60 803c40 00 ff2f00")},
      {"running status after an exclusive message", Midi("00 903c40 00 f001f7 60 3c20 60 803c40 00 ff2f00")},
      {"running status after a text, of no loudness", Midi("00 903c40 00 ff0100 60 3c00 00 ff2f00")},
      {"a note with a status for a key", Midi("00 90bc40 60 803c40 00 ff2f00")},
      {"a time of five bytes", Midi("00 903c40 8181818101 803c40 00 ff2f00")},
      {"an exclusive message past the track", Midi("00 903c40 60 803c40 00 f07f01")},
      {"a text past the track", Midi("00 903c40 60 803c40 00 ff017f")},
      {"a tempo of one byte", Midi("00 ff5101 00 00 903c40 60 803c40 00 ff2f00")},
      {"an end that is not empty", Midi("00 903c40 60 803c40 00 ff2f0100")},
      {"a real-time byte", Midi("00 903c40 60 f8 00 803c40 00 ff2f00")},
      {"an escape", Midi("00 903c40 60 f7020102 00 803c40 00 ff2f00")},
      {"more beats than the synthesiser counts",
       Midi("00 903c40" + QByteArray(" ffffff7f ff0100").repeated(8) + " 8100 803c40 00 ff2f00")},
      {"more notes at once than it plays", Midi(Chord(65))},
      {"notes of one key at once", Midi(QByteArray("00 903c40 ").repeated(65) + "60 803c40 00 ff2f00")},
      {"notes of one key at once in as many tracks", Midi(1, 96, QList<QByteArray>(65, kBeat))},
      // 40 notes at 8 ms and 25 at 12 ms, then a long silence (a tick is 1/24 ms).
      {"notes at once across a hundredth of a second",
       Midi("00 ff5103000fa0 8140 903c40 " + QByteArray("00 903c40 ").repeated(39) + "60 903e40 " +
            QByteArray("00 903e40 ").repeated(24) + "ffff7f 803c40 00 ff2f00")},
  };
  TestFolder folder;
  platform::SdlAudio audio;
  for (const auto& song : songs) {
    folder.write("Music/song.mid", song.bytes);
    WithinAMinute(song.name, [&] {
      const QByteArray printed = StandardErrorOf([&] {
        if (audio.openSequence(folder.file("Music/song.mid"))) {
          ADD_FAILURE() << song.name << " opened";  // and is not played: it would never stop
        }
        EXPECT_FALSE(audio.musicStopped()) << song.name;
        audio.playMusic();
        audio.playMusicFromStart();
        audio.closeAll();
      });
      EXPECT_TRUE(printed.isEmpty()) << song.name << ": " << printed.left(300).toStdString();
    });
  }
}

// Songs at the edges of what plays: each plays over and over through the mixer, which goes on mixing, stops on
// "Stop" and writes nothing on the terminal, or a few of the synthesiser's lines where it has no room for what the
// song asks at once (it wrote a hundred thousand lines a second).
TEST(SdlAudio, SongsAtTheEdgesPlayOverAndOverAndStop) {
  if (qEnvironmentVariable("SDL_AUDIODRIVER") != u"dummy") {
    GTEST_SKIP() << "needs SDL's dummy audio driver";
  }
  if (!SoundFontInstalled()) {
    GTEST_SKIP() << "needs the General MIDI sound font (timgm6mb-soundfont)";
  }
  const QByteArray chord = Chord(40).chopped(QByteArray("60 803c40 00 ff2f00").size());
  const struct {
    const char* name;
    QByteArray bytes;
    int lines = 0;
  } songs[] = {
      {"a beat", Midi(kBeat)},
      {"a chord silenced two thousand times at once",
       Midi(chord + QByteArray("00 b07800 ").repeated(2000) + "60 ff2f00"), 5},
      {"a chord whose controllers are reset two thousand times at once",
       Midi(chord + QByteArray("00 b07900 ").repeated(2000) + "60 ff2f00"), 5},
      {"a chord and five hundred resets of the synthesiser at once",
       Midi(chord + QByteArray("00 f0057e7f0901f7 ").repeated(500) + "60 ff2f00"), 5},
      {"a fifth of a second", Midi("00 903c40 27 803c40 00 ff2f00")},
      {"a tick at the slowest tempo", Midi(0, 1, {"00 ff5103ffffff 00 903c40 01 803c40 00 ff2f00"})},
      {"a tempo in the second track", Midi(1, 96, {kBeat, "00 ff51030f4240 00 ff2f00"})},
      {"running status", Midi("00 903c40 60 3c00 00 3e40 60 3e00 00 ff2f00")},
      {"no end", Midi("00 903c40 60 803c40")},
      {"format 2", Midi(2, 96, {kBeat, kBeat})},
      {"an empty track beside", Midi(1, 96, {"00 ff2f00", kBeat})},
      {"as many tracks as it holds", Midi(1, 96, QList<QByteArray>(126, "60 ff2f00") + QList<QByteArray>{kBeat})},
      {"bytes after the end", Midi("00 903c40 60 803c40 00 ff2f00 f8f8f8")},
      {"a long silence", Midi("00 903c40 60 803c40" + QByteArray(" ffffff7f ff0100").repeated(7) + " 00 ff2f00")},
      {"as many notes at once as it plays", Midi(Chord(64))},
      {"notes of one key at once", Midi(QByteArray("00 903c40 ").repeated(64) + "60 803c40 00 ff2f00")},
      {"notes of one key at once in as many tracks", Midi(1, 96, QList<QByteArray>(64, kBeat))},
      {"notes of one key for a second, as fast as they may come",
       Midi("00 ff5103003a98 " + QByteArray("01 903c40 ").repeated(6400) + "60 803c40 00 ff2f00")},
  };
  TestFolder folder;
  platform::SdlAudio audio;
  ASSERT_TRUE(audio.outputReady());
  for (const auto& song : songs) {
    folder.write("Music/song.mid", song.bytes);
    WithinAMinute(song.name, [&] {
      const QByteArray printed = StandardErrorOf([&] {
        ASSERT_TRUE(audio.openSequence(folder.file("Music/song.mid"))) << song.name;
        audio.playMusic();
        // Half a second of sound: more than twice the shortest of these songs.
        const qint64 until = audio.mixedFrames() + 22050;
        while (audio.mixedFrames() < until) {
          EXPECT_FALSE(audio.musicStopped()) << song.name;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a bounded wait for the count
        }
        EXPECT_FALSE(audio.musicStopped()) << song.name;
        audio.closeAll();
      });
      EXPECT_LE(printed.count('\n'), song.lines) << song.name << ": " << printed.left(300).toStdString();
    });
  }
}

// The test main selects SDL's dummy driver: a real audio output that plays in real time into nothing.
TEST(SdlAudio, PlaysTheGeneratedMusicAndEffectsOnTheDummyDriver) {
  if (qEnvironmentVariable("SDL_AUDIODRIVER") != u"dummy") {
    GTEST_SKIP() << "needs SDL's dummy audio driver";
  }
  if (!QFileInfo::exists(QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"))) {
    GTEST_SKIP() << "needs the General MIDI sound font (timgm6mb-soundfont)";
  }
  TestFolder folder;
  folder.addGameData();
  platform::SdlAudio audio;
  ASSERT_TRUE(audio.outputReady());

  EXPECT_FALSE(audio.musicStopped());  // nothing open
  ASSERT_TRUE(audio.openSequence(folder.file("Music/Title.mid")));
  EXPECT_TRUE(audio.musicStopped());  // open, not yet started
  audio.playMusic();
  EXPECT_FALSE(audio.musicStopped());
  ASSERT_TRUE(audio.openSequence(folder.file("Music/Town.mid")));  // replaces the first song
  audio.playMusicFromStart();
  EXPECT_FALSE(audio.musicStopped());

  audio.playSound(folder.file("SFX/salir.wav"));
  audio.playSound(folder.file("SFX/Thunder.wav"));  // ends the first effect
  audio.stopSound();
  audio.stopSound();

  audio.closeAll();
  EXPECT_FALSE(audio.musicStopped());
  audio.playMusicFromStart();  // with nothing open: nothing
  EXPECT_FALSE(audio.musicStopped());
}

TEST(SdlAudio, FilesThatAreNotWhatTheDeviceReadsPlayNothing) {
  if (qEnvironmentVariable("SDL_AUDIODRIVER") != u"dummy") {
    GTEST_SKIP() << "needs SDL's dummy audio driver";
  }
  TestFolder folder;
  folder.addGameData();
  const QByteArray title = folder.read("Music/Title.mid");
  ASSERT_GT(title.size(), 30);
  folder.write("Music/text.mid", "no es musica");
  folder.write("Music/cut.mid", title.left(title.size() - 5));  // the track ends early
  folder.write("Music/header.mid", title.left(14));             // a header, no track
  folder.write("SFX/text.wav", "no es un sonido");
  platform::SdlAudio audio;
  const char* songs[] = {"SFX/salir.wav", "Music/text.mid", "Music/cut.mid", "Music/header.mid", "Music/nada.mid"};
  for (const char* song : songs) {
    EXPECT_FALSE(audio.openSequence(folder.file(QString::fromUtf8(song)))) << song;
    EXPECT_FALSE(audio.musicStopped()) << song;  // nothing open, so nothing to restart
  }
  audio.playSound(folder.file("SFX/text.wav"));
  audio.playSound(folder.file("Music/Title.mid"));
  audio.playSound(folder.file("SFX/nada.wav"));
}

TEST(SdlAudio, StaysSilentWithoutAnAudioOutput) {
  const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
  qputenv("SDL_AUDIODRIVER", "no-such-driver");
  TestFolder folder;
  folder.addGameData();
  {
    const Notices notices;
    platform::SdlAudio audio;
    EXPECT_FALSE(audio.outputReady());
    qputenv("SDL_AUDIODRIVER", driver);
    EXPECT_FALSE(audio.outputReady());  // the failure is remembered, not retried at every call
    // One line says so, and why.
    ASSERT_EQ(notices.lines.size(), 1);
    EXPECT_TRUE(notices.lines[0].startsWith(u"sound off: ")) << notices.lines[0].toStdString();
    EXPECT_TRUE(notices.lines[0].contains(u"no-such-driver")) << notices.lines[0].toStdString();
    EXPECT_FALSE(audio.openSequence(folder.file("Music/Title.mid")));
    audio.playMusic();
    EXPECT_FALSE(audio.musicStopped());
    audio.playSound(folder.file("SFX/salir.wav"));
    audio.stopSound();
    audio.closeAll();
  }
  qputenv("SDL_AUDIODRIVER", driver);
}

// ALSA, on a machine without a sound card, reports each device it cannot find on the terminal; none of that
// reaches it, and the program's own notice is the one line left. With a card the output opens and says nothing.
TEST(SdlAudio, AlsaWithoutASoundCardLeavesOneLineOnTheTerminal) {
  const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
  qputenv("SDL_AUDIODRIVER", "alsa");
  bool ready = false;
  const QByteArray printed = StandardErrorOf([&] {
    platform::SdlAudio audio;
    ready = audio.outputReady();
    audio.outputReady();
  });
  qputenv("SDL_AUDIODRIVER", driver);
  QList<QByteArray> lines = printed.split('\n');
  lines.removeAll(QByteArray());
  if (ready) {
    EXPECT_TRUE(lines.isEmpty()) << printed.toStdString();
  } else {
    ASSERT_EQ(lines.size(), 1) << printed.toStdString();
    EXPECT_TRUE(lines[0].startsWith("amberfall: sound off: ")) << printed.toStdString();
  }
}

}  // namespace
