/*
 * Keeps one song open on the music device, remembering its name in CurrentMusic, and plays SFX
 * effects through the sound device; each checks its switch on every call.
 */
#include "core/sound.h"

#include "core/settings.h"
#include "platform/audio.h"
#include "platform/paths.h"

QString CurrentMusic;

void PlayBackgroundMusic(const QString& file) {
  // Switching music off also clears CurrentMusic, so the same song starts afresh once music is on
  // again.
  if (!ConfigSwitchOn(QStringLiteral("Music"))) {
    StopBackgroundMusic();
    return;
  }
  if (file == CurrentMusic) {
    return;
  }
  // Set before the open, so a name that failed to open is not tried again until another name or a
  // stop.
  CurrentMusic = file;
  platform::MusicPlayer& music = platform::MusicDevice();
  music.closeAll();
  const auto path = platform::ResolveNameInFolder(QStringLiteral("Music"), file);
  if (path && music.openSequence(*path)) {
    music.playMusic();
  }
}

void StopBackgroundMusic() {
  CurrentMusic.clear();
  platform::MusicDevice().closeAll();
}

void RestartMusicIfStopped() {
  platform::MusicPlayer& music = platform::MusicDevice();
  if (music.musicStopped()) {
    music.playMusicFromStart();
  }
}

void PlaySoundEffect(const QString& file) {
  if (!ConfigSwitchOn(QStringLiteral("Sound"))) {
    return;
  }
  const auto path = platform::ResolveNameInFolder(QStringLiteral("SFX"), file);
  if (!path || !platform::IsVisibleFile(*path)) {
    return;
  }
  platform::SoundDevice().playSound(*path);
}

void StopSoundEffect() { platform::SoundDevice().stopSound(); }
