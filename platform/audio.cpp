/*
 * Hands out the music and sound devices: each one is the installed pointer when one is set, or
 * else a single SdlAudio shared by both, made on first use as a function-local static. The
 * installed pointers are only stored, never deleted.
 */
#include "platform/audio.h"

#include "platform/sdlaudio.h"

namespace platform {
namespace {

SdlAudio& DefaultAudio() {
  static SdlAudio audio;
  return audio;
}

MusicPlayer*& InstalledMusic() {
  static MusicPlayer* player = nullptr;
  return player;
}

SoundPlayer*& InstalledSound() {
  static SoundPlayer* player = nullptr;
  return player;
}

}  // namespace

MusicPlayer& MusicDevice() { return InstalledMusic() != nullptr ? *InstalledMusic() : DefaultAudio(); }

SoundPlayer& SoundDevice() { return InstalledSound() != nullptr ? *InstalledSound() : DefaultAudio(); }

void SetMusicDevice(MusicPlayer* player) { InstalledMusic() = player; }

void SetSoundDevice(SoundPlayer* player) { InstalledSound() = player; }

}  // namespace platform
