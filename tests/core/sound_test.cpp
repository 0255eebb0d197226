#include "core/sound.h"

#include "core/settings.h"
#include "platform/audio.h"
#include "platform/sdlaudio.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

// Records what the sound routines ask of the devices.
class FakeAudio : public platform::MusicPlayer, public platform::SoundPlayer {
 public:
  void closeAll() override { calls << QStringLiteral("close"); }
  bool openSequence(const QString& path) override {
    calls << QStringLiteral("open ") + path;
    return QFileInfo(path).isFile();
  }
  void playMusic() override { calls << QStringLiteral("play"); }
  bool musicStopped() override { return stopped; }
  void playMusicFromStart() override { calls << QStringLiteral("restart"); }
  void playSound(const QString& path) override { calls << QStringLiteral("sound ") + path; }
  void stopSound() override { calls << QStringLiteral("stop sound"); }

  // The calls since the last look.
  QStringList take() { return std::exchange(calls, {}); }

  QStringList calls;
  bool stopped = false;
};

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.addGameData();
    SetConfigSwitch(QStringLiteral("Music"), true);
    SetConfigSwitch(QStringLiteral("Sound"), true);
    platform::SetMusicDevice(&audio);
    platform::SetSoundDevice(&audio);
    CurrentMusic.clear();
  }
  void TearDown() override {
    CurrentMusic.clear();
    platform::SetMusicDevice(nullptr);
    platform::SetSoundDevice(nullptr);
  }

  QString open(const char* relative) const {
    return QStringLiteral("open ") + folder.file(QString::fromUtf8(relative));
  }

  TestFolder folder;
  FakeAudio audio;
};

TEST_F(SoundTest, TheSongThatPlaysIsNotRestartedAnotherOneReplacesIt) {
  PlayBackgroundMusic(QStringLiteral("Title.mid"));
  EXPECT_EQ(audio.take(), QStringList({"close", open("Music/Title.mid"), "play"}));
  EXPECT_EQ(CurrentMusic, QStringLiteral("Title.mid"));

  PlayBackgroundMusic(QStringLiteral("Title.mid"));
  EXPECT_EQ(audio.take(), QStringList());

  PlayBackgroundMusic(QStringLiteral("town.MID"));  // found whatever its case
  EXPECT_EQ(audio.take(), QStringList({"close", open("Music/Town.mid"), "play"}));
  EXPECT_EQ(CurrentMusic, QStringLiteral("town.MID"));

  PlayBackgroundMusic(QStringLiteral("Town.mid"));  // another name, exactly compared
  EXPECT_EQ(audio.take(), QStringList({"close", open("Music/Town.mid"), "play"}));

  StopBackgroundMusic();
  EXPECT_EQ(audio.take(), QStringList({"close"}));
  EXPECT_EQ(CurrentMusic, QString());
  PlayBackgroundMusic(QStringLiteral("Town.mid"));  // after a stop the same song starts again
  EXPECT_EQ(audio.take(), QStringList({"close", open("Music/Town.mid"), "play"}));
}

TEST_F(SoundTest, WithMusicSwitchedOffTheMusicStopsAndNothingPlays) {
  PlayBackgroundMusic(QStringLiteral("Title.mid"));
  audio.take();
  SetConfigSwitch(QStringLiteral("Music"), false);
  PlayBackgroundMusic(QStringLiteral("Intro.mid"));
  EXPECT_EQ(audio.take(), QStringList({"close"}));
  EXPECT_EQ(CurrentMusic, QString());

  SetConfigSwitch(QStringLiteral("Music"), true);  // read again at the next call
  PlayBackgroundMusic(QStringLiteral("Title.mid"));
  EXPECT_EQ(audio.take(), QStringList({"close", open("Music/Title.mid"), "play"}));
}

TEST_F(SoundTest, AMissingSongGivesSilence) {
  PlayBackgroundMusic(QStringLiteral("Nada.mid"));
  EXPECT_EQ(audio.take(), QStringList({"close", open("Music/Nada.mid")}));
  EXPECT_EQ(CurrentMusic, QStringLiteral("Nada.mid"));
}

TEST_F(SoundTest, TheSongStartsAgainOnlyOnceItHasStopped) {
  PlayBackgroundMusic(QStringLiteral("Title.mid"));
  audio.take();
  RestartMusicIfStopped();
  EXPECT_EQ(audio.take(), QStringList());
  audio.stopped = true;
  RestartMusicIfStopped();
  EXPECT_EQ(audio.take(), QStringList({"restart"}));
}

TEST_F(SoundTest, EffectsPlayFromSfxWhileSoundIsOnAndTheFileExists) {
  PlaySoundEffect(QStringLiteral("salir.wav"));
  EXPECT_EQ(audio.take(), QStringList({"sound " + folder.file("SFX/salir.wav")}));
  PlaySoundEffect(QStringLiteral("THUNDER.WAV"));
  EXPECT_EQ(audio.take(), QStringList({"sound " + folder.file("SFX/Thunder.wav")}));

  PlaySoundEffect(QStringLiteral("nada.wav"));  // missing: skipped, never reported
  EXPECT_EQ(audio.take(), QStringList());

  SetConfigSwitch(QStringLiteral("Sound"), false);
  PlaySoundEffect(QStringLiteral("salir.wav"));
  EXPECT_EQ(audio.take(), QStringList());

  StopSoundEffect();
  EXPECT_EQ(audio.take(), QStringList({"stop sound"}));
}

TEST_F(SoundTest, ANameThatIsNotOnePlainPartPlaysNothing) {
  // Files that the names would reach if they were taken as paths.
  folder.write("x.mid", folder.read("Music/Title.mid"));
  folder.write("x.wav", folder.read("SFX/salir.wav"));
  folder.write("Music/a/b.mid", folder.read("Music/Title.mid"));
  folder.write("SFX/a/b.wav", folder.read("SFX/salir.wav"));
  const QStringList names = {"..\\x.mid", "../x.mid", "a/b.mid", "a\\b.mid", "..", "C:x.mid", "\"Title.mid\"",
                             "Title.mid\" & rm -rf", "Title.mid\n", folder.file("Music/Title.mid")};
  for (const QString& name : names) {
    PlayBackgroundMusic(name);
    for (const QString& call : audio.take()) {
      EXPECT_FALSE(call.startsWith(QStringLiteral("open"))) << name.toStdString() << ": " << call.toStdString();
    }
  }
  const char* effects[] = {"..\\x.wav", "../x.wav", "a/b.wav", "a\\b.wav", "C:x.wav", "salir.wav\r", ""};
  for (const char* name : effects) {
    PlaySoundEffect(QString::fromUtf8(name));
    EXPECT_EQ(audio.take(), QStringList()) << name;
  }
}

}  // namespace

// On the program's own music device: a song the synthesiser cannot play over and over (here one whose one track
// holds only its end) is not heard, and the frames that look for a stopped song and "Stop" come back at once. The
// synthesiser once played it again and again inside the mixer, and "Stop" never came back.
TEST(SoundOnTheMusicDevice, ASongOfOnlyItsEndIsNotHeardAndStopComesBack) {
  if (qEnvironmentVariable("SDL_AUDIODRIVER") != u"dummy") {
    GTEST_SKIP() << "needs SDL's dummy audio driver";
  }
  TestFolder folder;
  folder.addGameData();
  folder.write("Music/Fin.mid",
               QByteArray::fromHex("4d546864 00000006 0000 0001 0060 4d54726b 00000004 00ff2f00"));
  SetConfigSwitch(QStringLiteral("Music"), true);
  CurrentMusic.clear();
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread watch([&] {
    std::unique_lock lock(mutex);
    if (!finished.wait_for(lock, std::chrono::minutes(1), [&] { return done; })) {
      std::fputs("the music device did not give the program back\n", stderr);
      std::_Exit(1);
    }
  });
  platform::SdlAudio audio;
  platform::SetMusicDevice(&audio);
  // The frames of the game loop, until the mixer has mixed a few buffers more (or plainly stopped mixing).
  const auto frames = [&audio] {
    const qint64 until = audio.mixedFrames() + 8192;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (audio.mixedFrames() < until && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a bounded wait for the count
    }
    EXPECT_GE(audio.mixedFrames(), until) << "the mixer stopped mixing";
    RestartMusicIfStopped();
  };
  PlayBackgroundMusic(QStringLiteral("Fin.mid"));
  frames();
  PlayBackgroundMusic(QStringLiteral("Title.mid"));  // a song that plays takes its place
  frames();
  PlayBackgroundMusic(QStringLiteral("Fin.mid"));
  frames();
  StopBackgroundMusic();
  platform::SetMusicDevice(nullptr);
  {
    const std::lock_guard lock(mutex);
    done = true;
  }
  finished.notify_one();
  watch.join();
  EXPECT_EQ(CurrentMusic, QString());
}
