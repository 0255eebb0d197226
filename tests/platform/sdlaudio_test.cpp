#include "platform/sdlaudio.h"

#include "testfolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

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
