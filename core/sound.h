#pragma once

// Background music from the Music folder and sound effects from the SFX folder, each switched off by its
// setting, read at every call. File names come from the server and from maps: one plain name inside its
// folder, found without regard to case; any other name plays nothing.

#include <QString>

// The name last started by PlayBackgroundMusic, "" after a stop.
extern QString CurrentMusic;

// Plays a MIDI file, looping: the song starts again as soon as its last event has played. The song that plays is
// not restarted. A file that is missing or cannot be played gives silence, without a message.
void PlayBackgroundMusic(const QString& file);
void StopBackgroundMusic();
// Starts the song again from its beginning if it is open and not playing; called by every frame.
void RestartMusicIfStopped();

// Plays a WAV file once without waiting; it ends the effect that plays.
void PlaySoundEffect(const QString& file);
void StopSoundEffect();
