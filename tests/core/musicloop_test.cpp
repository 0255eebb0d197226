// The map's song heard at the mixer's output on SDL's dummy driver, which plays in real time into nothing: each
// start of the song is found in the samples themselves, so the figures are the song's own, however busy the
// machine is.
#include "core/settings.h"
#include "core/sound.h"
#include "platform/sdlaudio.h"
#include "testfolder.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <QFileInfo>

namespace {

QByteArray VariableLength(std::uint32_t value) {
  QByteArray bytes(1, static_cast<char>(value & 0x7F));
  while ((value >>= 7) != 0) {
    bytes.prepend(static_cast<char>((value & 0x7F) | 0x80));
  }
  return bytes;
}

QByteArray BigEndian(std::uint32_t value, int size) {
  QByteArray bytes;
  for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
    bytes.append(static_cast<char>((value >> shift) & 0xFF));
  }
  return bytes;
}

// One note of 100 ms at the start, then silence until the end of the track at `length` ms: a tempo of 480000 us a
// quarter note at 480 ticks a quarter makes a tick a millisecond.
QByteArray OneNoteSong(std::uint32_t length) {
  QByteArray track = QByteArray("\x00\xFF\x51\x03", 4) + BigEndian(480000, 3);
  track += QByteArray("\x00\x90\x3C\x64", 4) + VariableLength(100) + QByteArray("\x80\x3C\x00", 3);
  track += VariableLength(length - 100) + QByteArray("\xFF\x2F\x00", 3);
  return QByteArray("MThd") + BigEndian(6, 4) + BigEndian(0, 2) + BigEndian(1, 2) + BigEndian(480, 2) +
         QByteArray("MTrk") + BigEndian(static_cast<std::uint32_t>(track.size()), 4) + track;
}

// Where in the output the song's note begins, each time: the first loud sample after a buffer of silence. Fed by
// the audio thread.
struct Starts {
  std::mutex lock;
  std::condition_variable heard;
  std::int64_t frames = 0;
  bool sounding = false;
  std::vector<std::int64_t> at;

  static void Listen(void* self, Uint8* stream, int bytes) {
    auto& starts = *static_cast<Starts*>(self);
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    const int frames = bytes / 4;  // 16-bit stereo
    const std::lock_guard<std::mutex> held(starts.lock);
    int loudest = 0;
    for (int i = 0; i < frames * 2; ++i) {
      const int level = std::abs(int{samples[i]});
      loudest = std::max(loudest, level);
      if (!starts.sounding && level > 2000) {
        starts.sounding = true;
        starts.at.push_back(starts.frames + i / 2);
        starts.heard.notify_all();
      }
    }
    if (loudest < 300) {
      starts.sounding = false;
    }
    starts.frames += frames;
  }
};

class MusicLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariable("SDL_AUDIODRIVER") != u"dummy") {
      GTEST_SKIP() << "needs SDL's dummy audio driver";
    }
    if (!QFileInfo::exists(QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"))) {
      GTEST_SKIP() << "needs the General MIDI sound font (timgm6mb-soundfont)";
    }
    ASSERT_TRUE(audio.outputReady());
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 2);
    framesPerSecond = frequency;
    platform::SetMusicDevice(&audio);
    SetConfigSwitch(QStringLiteral("Music"), true);
    CurrentMusic.clear();
    Mix_SetPostMix(&Starts::Listen, &starts);
  }
  void TearDown() override {
    StopBackgroundMusic();
    Mix_SetPostMix(nullptr, nullptr);
    platform::SetMusicDevice(nullptr);
  }

  // The starts heard once `count` of them came, the frame loop's restart running meanwhile as it does every
  // frame; fewer if they do not come within a bound far beyond any song here.
  std::vector<std::int64_t> WaitForStarts(std::size_t count) {
    std::unique_lock<std::mutex> held(starts.lock);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (starts.at.size() < count && std::chrono::steady_clock::now() < giveUp) {
      starts.heard.wait_for(held, std::chrono::milliseconds(20));
      held.unlock();
      RestartMusicIfStopped();
      held.lock();
    }
    return starts.at;
  }

  void ForgetStarts() {
    const std::lock_guard<std::mutex> held(starts.lock);
    starts.at.clear();
  }

  TestFolder folder;
  platform::SdlAudio audio;
  Starts starts;
  int framesPerSecond = 0;
};

TEST_F(MusicLoop, TheSongStartsAgainAsSoonAsItsLastEventHasPlayedWhateverItsLength) {
  for (const std::uint32_t length : {500u, 2500u}) {
    const QString song = QStringLiteral("Largo%1.mid").arg(length);
    folder.write(QStringLiteral("Music/") + song, OneNoteSong(length));
    ForgetStarts();
    PlayBackgroundMusic(song);
    const std::vector<std::int64_t> heard = WaitForStarts(3);
    ASSERT_EQ(heard.size(), 3u) << length;
    const std::int64_t expected = std::int64_t{length} * framesPerSecond / 1000;
    const std::int64_t slack = framesPerSecond / 20;  // 50 ms
    for (std::size_t i = 1; i < heard.size(); ++i) {
      EXPECT_NEAR(heard[i] - heard[i - 1], expected, slack) << length << " ms, play " << i;
    }
  }

  // Music "0": the song stops, and the frame loop's restart does not bring it back.
  SetConfigSwitch(QStringLiteral("Music"), false);
  PlayBackgroundMusic(QStringLiteral("Largo500.mid"));
  EXPECT_EQ(CurrentMusic, QString());
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  RestartMusicIfStopped();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
