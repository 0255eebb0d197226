#pragma once

#include <QString>

namespace platform {

// The music device: one MIDI song held under one alias, with a status query, as the Windows media control
// interface gives it. Every call succeeds or does nothing; none reports an error.
class MusicPlayer {
 public:
  virtual ~MusicPlayer() = default;

  // Closes the song, if one is open, stopping it.
  virtual void closeAll() = 0;
  // Opens a MIDI file under the alias, in place of what it held; false when it cannot be played.
  virtual bool openSequence(const QString& path) = 0;
  // Plays the open song from its start, over and over: once its last event has played it starts again at once.
  virtual void playMusic() = 0;
  // A song is open and not playing (it was never started, or its playing failed).
  virtual bool musicStopped() = 0;
  virtual void playMusicFromStart() = 0;
};

// The sound effect device: one WAV at a time, played without waiting; a new effect ends the one that plays.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;

  // A file that cannot be played gives silence.
  virtual void playSound(const QString& path) = 0;
  virtual void stopSound() = 0;
};

// The devices in use: the SDL ones unless a test installed its own (nullptr restores SDL). The SDL devices share
// one audio output, opened on first use; without one (no sound card, a headless machine) they stay silent.
MusicPlayer& MusicDevice();
SoundPlayer& SoundDevice();
void SetMusicDevice(MusicPlayer* player);
void SetSoundDevice(SoundPlayer* player);

}  // namespace platform
