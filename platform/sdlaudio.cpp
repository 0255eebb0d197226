#include "platform/sdlaudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <cstdio>
#include <limits>
#include <utility>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace platform {
namespace {

// Debian's General MIDI sound fonts: the package's own file first, then the system's chosen default.
const char* const kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"};

constexpr int kEffectChannel = 0;

enum class Output { NotTried, Open, Failed };

void PrintOnTerminal(const QString& line) {
  std::fputs(("amberfall: " + line + '\n').toLocal8Bit().constData(), stderr);
}

AudioNotice& Notice() {
  static AudioNotice notice = &PrintOnTerminal;
  return notice;
}

// ALSA's own reports (a machine without a sound card gives a dozen lines per attempt) say nothing a player can act
// on; the one line of SoundOff does.
void IgnoreAlsaReport(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                      const char* /*fmt*/, ...) {}

bool SoundOff(const QString& why) {
  Notice()(QStringLiteral("sound off: no sound output could be opened (%1); the game goes on silent").arg(why));
  return false;
}

bool OpenOutput() {
  // SDL would otherwise take SIGINT and SIGTERM for its own event queue, which this program never reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  snd_lib_error_set_handler(&IgnoreAlsaReport);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return SoundOff(QString::fromUtf8(SDL_GetError()));
  }
  Mix_Init(MIX_INIT_MID);
  if (qEnvironmentVariableIsEmpty("SDL_SOUNDFONTS")) {
    for (const char* font : kSoundFonts) {
      if (QFileInfo::exists(QString::fromUtf8(font))) {
        Mix_SetSoundFonts(font);
        break;
      }
    }
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    const QString why = QString::fromUtf8(SDL_GetError());  // before the calls below can replace it
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return SoundOff(why);
  }
  Mix_AllocateChannels(1);
  return true;
}

QByteArray ReadWholeFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint32 BigEndian32(const QByteArray& bytes, qsizetype at) {
  return qFromBigEndian<quint32>(bytes.constData() + at);
}

// A standard MIDI file whose header and every track it announces are complete. The synthesiser takes any bytes
// when a song is opened and only fails once it plays, which would leave a song that ends at once and is started
// again every frame; the sequencer device refused such a file when it was opened.
bool IsStandardMidiFile(const QByteArray& bytes) {
  constexpr qsizetype kChunkHead = 8;
  if (bytes.size() < kChunkHead + 6 || !bytes.startsWith("MThd")) {
    return false;
  }
  if (BigEndian32(bytes, 4) < 6) {
    return false;
  }
  const int tracks = qFromBigEndian<quint16>(bytes.constData() + 10);
  int complete = 0;
  qsizetype at = 0;
  while (complete < tracks) {
    if (bytes.size() - at < kChunkHead) {
      return false;
    }
    const quint32 length = BigEndian32(bytes, at + 4);
    if (length > static_cast<quint64>(bytes.size() - at - kChunkHead)) {
      return false;
    }
    if (at > 0 && bytes.mid(at, 4) == "MTrk") {
      ++complete;
    }
    at += kChunkHead + static_cast<qsizetype>(length);
  }
  return tracks > 0;
}

// The simple sound call played RIFF WAVE files only; SDL_mixer would also decode other formats.
bool IsWaveFile(const QByteArray& bytes) {
  return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE";
}

// The loaders close the source themselves, whether they succeed or not.
SDL_RWops* ReadFrom(const QByteArray& bytes) {
  if (bytes.size() > std::numeric_limits<int>::max()) {
    return nullptr;
  }
  return SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size()));
}

}  // namespace

void SetAudioNotice(AudioNotice notice) {
  Notice() = notice ? std::move(notice) : AudioNotice(&PrintOnTerminal);
}

struct SdlAudio::State {
  Output output = Output::NotTried;
  Mix_Music* music = nullptr;
  QByteArray musicBytes;  // the song's file, kept for as long as a decoder might read from it
  Mix_Chunk* effect = nullptr;
};

SdlAudio::SdlAudio() : state_(std::make_unique<State>()) {}

SdlAudio::~SdlAudio() {
  if (state_->output != Output::Open) {
    return;
  }
  closeAll();
  stopSound();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::outputReady() {
  if (state_->output == Output::NotTried) {
    state_->output = OpenOutput() ? Output::Open : Output::Failed;
  }
  return state_->output == Output::Open;
}

void SdlAudio::closeAll() {
  if (state_->music != nullptr) {
    Mix_HaltMusic();
    Mix_FreeMusic(state_->music);
    state_->music = nullptr;
  }
  state_->musicBytes.clear();
}

bool SdlAudio::openSequence(const QString& path) {
  closeAll();
  if (!outputReady()) {
    return false;
  }
  state_->musicBytes = ReadWholeFile(path);
  SDL_RWops* source = IsStandardMidiFile(state_->musicBytes) ? ReadFrom(state_->musicBytes) : nullptr;
  if (source == nullptr) {
    state_->musicBytes.clear();
    return false;
  }
  // Opened as MIDI whatever the name says, as the sequencer device was.
  state_->music = Mix_LoadMUSType_RW(source, MUS_MID, 1);
  if (state_->music == nullptr) {
    state_->musicBytes.clear();
  }
  return state_->music != nullptr;
}

void SdlAudio::playMusic() {
  // The mixer's own looping starts the song again the moment its last event has played. A song played once is
  // reported as playing for the synthesiser's grace time after that (about two seconds, for the last notes to
  // fade), so a restart on its end would leave that silence between two plays, whatever the song's length.
  if (state_->music != nullptr) {
    Mix_PlayMusic(state_->music, -1);
  }
}

bool SdlAudio::musicStopped() { return state_->music != nullptr && Mix_PlayingMusic() == 0; }

void SdlAudio::playMusicFromStart() {
  // Playing a song again starts it from its beginning.
  playMusic();
}

void SdlAudio::playSound(const QString& path) {
  if (!outputReady()) {
    return;
  }
  stopSound();
  const QByteArray bytes = ReadWholeFile(path);
  SDL_RWops* source = IsWaveFile(bytes) ? ReadFrom(bytes) : nullptr;
  if (source == nullptr) {
    return;
  }
  // The effect is decoded into memory of its own, so the bytes may go.
  state_->effect = Mix_LoadWAV_RW(source, 1);
  if (state_->effect != nullptr) {
    Mix_PlayChannel(kEffectChannel, state_->effect, 0);
  }
}

void SdlAudio::stopSound() {
  if (state_->effect != nullptr) {
    Mix_HaltChannel(kEffectChannel);
    Mix_FreeChunk(state_->effect);
    state_->effect = nullptr;
  }
}

}  // namespace platform
