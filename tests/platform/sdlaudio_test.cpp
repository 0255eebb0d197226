#include "platform/sdlaudio.h"

#include "testfolder.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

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
    platform::SdlAudio audio;
    EXPECT_FALSE(audio.outputReady());
    qputenv("SDL_AUDIODRIVER", driver);
    EXPECT_FALSE(audio.outputReady());  // the failure is remembered, not retried at every call
    EXPECT_FALSE(audio.openSequence(folder.file("Music/Title.mid")));
    audio.playMusic();
    EXPECT_FALSE(audio.musicStopped());
    audio.playSound(folder.file("SFX/salir.wav"));
    audio.stopSound();
    audio.closeAll();
  }
  qputenv("SDL_AUDIODRIVER", driver);
}

}  // namespace
