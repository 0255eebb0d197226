#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "platform/audio.h"

namespace platform {

// Where the one line goes that tells a machine without a sound output that the game is silent (why included):
// the terminal's standard error by default; no function gives that back.
using AudioNotice = std::function<void(const QString& line)>;
void SetAudioNotice(AudioNotice notice);

// Music and effects on SDL_mixer: MIDI through its synthesiser with a General MIDI sound font, WAV on one
// channel. A song opens only when the synthesiser can play it over and over; any other is not heard. The audio
// output opens on the first call that needs it, once; when it cannot be opened the failure is remembered and
// every call stays silent. Files are read by path only; no name is ever handed to a command.
class SdlAudio final : public MusicPlayer, public SoundPlayer {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void closeAll() override;
  bool openSequence(const QString& path) override;
  void playMusic() override;
  bool musicStopped() override;
  void playMusicFromStart() override;

  void playSound(const QString& path) override;
  void stopSound() override;

  // Whether the audio output is open; tries to open it the first time.
  bool outputReady();
  // The frames the output has mixed since it opened, music and effect together; it grows for as long as the
  // mixer goes on, in real time. A watch on it tells a mixer that hangs in a song.
  qint64 mixedFrames() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
