#include "platform/sdlaudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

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

// The synthesiser writes a line for every event it has no room for, a hundred thousand a second under some
// songs; each song opened may write a few, and the rest are dropped. Called on the output's thread too.
constexpr int kSynthesiserLinesPerSong = 5;
std::atomic<int> synthesiserLinesLeft{kSynthesiserLinesPerSong};

void WriteSynthesiserLine(int level, const char* message, void* /*data*/) {
  int left = synthesiserLinesLeft.load(std::memory_order_relaxed);
  while (left > 0 && !synthesiserLinesLeft.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
  }
  if (left > 0) {
    const char* kind = level == FLUID_WARN ? "warning" : level == FLUID_INFO ? "info" : "error";
    std::fprintf(stderr, "fluidsynth: %s: %s\n", kind, message);
  }
}

bool SoundOff(const QString& why) {
  Notice()(QStringLiteral("sound off: no sound output could be opened (%1); the game goes on silent").arg(why));
  return false;
}

bool OpenOutput() {
  // SDL would otherwise take SIGINT and SIGTERM for its own event queue, which this program never reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  snd_lib_error_set_handler(&IgnoreAlsaReport);
  for (const int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO}) {
    fluid_set_log_function(level, &WriteSynthesiserLine, nullptr);
  }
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

// Larger than any song the game ships by far; a song file is read whole into memory and parsed again by the
// synthesiser at every play.
constexpr qint64 kLargestSong = 16 * 1024 * 1024;

QByteArray ReadWholeFile(const QString& path, qint64 largest = std::numeric_limits<qint64>::max()) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > largest) {
    return {};
  }
  return file.readAll();
}

quint32 BigEndian32(const QByteArray& bytes, qsizetype at) {
  return qFromBigEndian<quint32>(bytes.constData() + at);
}

// The forward reader of one track chunk's events. Every read stays inside the chunk.
class TrackReader {
 public:
  TrackReader(const QByteArray& bytes, qsizetype from, qsizetype to) : bytes_(bytes), at_(from), end_(to) {}

  bool atEnd() const { return at_ >= end_; }
  std::optional<quint8> byte() {
    if (atEnd()) {
      return std::nullopt;
    }
    return static_cast<quint8>(bytes_[at_++]);
  }
  // A variable-length number: at most four bytes of seven bits.
  std::optional<quint32> number() {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
      const std::optional<quint8> b = byte();
      if (!b) {
        return std::nullopt;
      }
      value = (value << 7) | (*b & 0x7fu);
      if ((*b & 0x80u) == 0) {
        return value;
      }
    }
    return std::nullopt;
  }
  std::optional<QByteArray> take(quint32 length) {
    if (length > static_cast<quint64>(end_ - at_)) {
      return std::nullopt;
    }
    const QByteArray part = bytes_.mid(at_, static_cast<qsizetype>(length));
    at_ += static_cast<qsizetype>(length);
    return part;
  }

 private:
  const QByteArray& bytes_;
  qsizetype at_;
  qsizetype end_;
};

struct TempoChange {
  quint64 tick;
  quint32 microsecondsPerBeat;
};

// What the scan of a song keeps: the times of its notes and its tempo changes, in ticks, and its length.
struct SongEvents {
  std::vector<quint64> notes;
  std::vector<TempoChange> tempos;
  quint64 lengthTicks = 0;
};

// The ticks a track may run: the synthesiser counts them in a signed 32-bit number.
constexpr quint64 kLongestTrackTicks = 0x7fffffff;

// One track's events, read as the synthesiser reads them; false where it would refuse the track.
bool ScanTrack(TrackReader track, SongEvents& song) {
  quint64 tick = 0;
  quint8 running = 0;
  while (!track.atEnd()) {
    const std::optional<quint32> delta = track.number();
    std::optional<quint8> status = track.byte();
    if (!delta || !status) {
      return false;
    }
    tick += *delta;
    if (tick > kLongestTrackTicks) {
      return false;
    }
    std::optional<quint8> first;
    if ((*status & 0x80u) == 0) {  // running status: the byte read is the event's first data byte
      if (running == 0) {
        return false;
      }
      first = status;
      status = running;
    }
    if (*status < 0xf0) {
      running = *status;
      const int count = (*status & 0xf0) == 0xc0 || (*status & 0xf0) == 0xd0 ? 1 : 2;
      quint8 data[2] = {0, 0};
      for (int i = 0; i < count; ++i) {
        const std::optional<quint8> b = i == 0 && first ? first : track.byte();
        if (!b || (*b & 0x80u) != 0) {
          return false;
        }
        data[i] = *b;
      }
      if ((*status & 0xf0) == 0x90 && data[1] != 0) {
        song.notes.push_back(tick);
      }
    } else if (*status == 0xf0) {  // a system exclusive message
      // After it and after a meta event the synthesiser takes a byte without a status as more of the same kind,
      // where a file means the channel message before: such a byte ends the song here.
      running = 0;
      const std::optional<quint32> length = track.number();
      if (!length || !track.take(*length)) {
        return false;
      }
    } else if (*status == 0xff) {  // a meta event
      running = 0;
      const std::optional<quint8> type = track.byte();
      const std::optional<quint32> length = type ? track.number() : std::nullopt;
      const std::optional<QByteArray> body = length ? track.take(*length) : std::nullopt;
      if (!body) {
        return false;
      }
      // The lengths the synthesiser insists on; a track with another is refused whole.
      const std::pair<quint8, qsizetype> fixed[] = {{0x2f, 0}, {0x51, 3}, {0x54, 5}, {0x58, 4}, {0x59, 2}};
      for (const auto& [fixedType, fixedLength] : fixed) {
        if (*type == fixedType && body->size() != fixedLength) {
          return false;
        }
      }
      if (*type == 0x51) {
        const auto* b = reinterpret_cast<const quint8*>(body->constData());
        song.tempos.push_back({tick, (quint32{b[0]} << 16) | (quint32{b[1]} << 8) | b[2]});
      } else if (*type == 0x2f) {  // the end of the track: what follows in its chunk is not played
        break;
      }
    } else {  // escaped bytes, system common and real-time messages: the synthesiser refuses them in a file
      return false;
    }
  }
  song.lengthTicks = std::max(song.lengthTicks, tick);
  return true;
}

// Shorter than this a song would be started again hundreds of times a second; no song is that short.
constexpr quint64 kShortestSongMicroseconds = 100'000;
// The notes the synthesiser can start within a hundredth of a second: more, and every play floods the terminal
// with its warnings (a note for which it has no voice, or a full queue of the voices' events: notes of one key
// fill it soonest), or holds the output for seconds.
constexpr quint64 kNoteSliceMicroseconds = 10'000;
constexpr std::size_t kNotesAtOnce = 64;
constexpr quint32 kDefaultMicrosecondsPerBeat = 500'000;
// The tracks the synthesiser's player holds: a song of more it plays as one that lasts no time.
constexpr int kMostTracks = 127;

// A standard MIDI file that the synthesiser can play over and over: its header and every track it announces
// complete and well formed, at least one note, and a length in time. The synthesiser takes any bytes when a
// song is opened and only reads them once it plays; a song it cannot read, or one that lasts no time, it then
// starts again at once, forever, inside the mixer, which holds the audio output for as long and floods the
// terminal with its warnings.
bool IsPlayableSong(const QByteArray& bytes) {
  constexpr qsizetype kChunkHead = 8;
  constexpr qsizetype kHeader = kChunkHead + 6;
  if (bytes.size() < kHeader || !bytes.startsWith("MThd") || BigEndian32(bytes, 4) != 6) {
    return false;
  }
  const quint16 format = qFromBigEndian<quint16>(bytes.constData() + 8);
  const int tracks = qFromBigEndian<quint16>(bytes.constData() + 10);
  const quint16 division = qFromBigEndian<quint16>(bytes.constData() + 12);  // ticks per beat
  if (format > 2 || tracks == 0 || tracks > kMostTracks || division == 0 ||
      (division & 0x8000u) != 0) {  // not frames of SMPTE time
    return false;
  }
  SongEvents song;
  qsizetype at = kHeader;
  for (int t = 0; t < tracks; ++t) {
    if (bytes.size() - at < kChunkHead || bytes.mid(at, 4) != "MTrk") {
      return false;
    }
    const quint32 length = BigEndian32(bytes, at + 4);
    if (length > static_cast<quint64>(bytes.size() - at - kChunkHead)) {
      return false;
    }
    const qsizetype end = at + kChunkHead + static_cast<qsizetype>(length);
    if (!ScanTrack(TrackReader(bytes, at + kChunkHead, end), song)) {
      return false;
    }
    at = end;
  }
  if (song.notes.empty() || song.lengthTicks == 0) {
    return false;
  }
  // The tempo is the song's, whichever track changes it; the times below are in microseconds times the division.
  std::stable_sort(song.tempos.begin(), song.tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  std::sort(song.notes.begin(), song.notes.end());
  quint64 tempoTick = 0;
  quint64 tempoTime = 0;
  quint32 tempo = kDefaultMicrosecondsPerBeat;
  auto nextTempo = song.tempos.cbegin();
  const auto timeOf = [&](quint64 tick) {
    while (nextTempo != song.tempos.cend() && nextTempo->tick <= tick) {
      tempoTime += (nextTempo->tick - tempoTick) * tempo;
      tempoTick = nextTempo->tick;
      tempo = nextTempo->microsecondsPerBeat;
      ++nextTempo;
    }
    return (tempoTime + (tick - tempoTick) * tempo) / division;
  };
  for (quint64& note : song.notes) {  // in order, so the tempo changes are passed once
    note = timeOf(note);
  }
  for (std::size_t i = kNotesAtOnce; i < song.notes.size(); ++i) {
    if (song.notes[i] - song.notes[i - kNotesAtOnce] < kNoteSliceMicroseconds) {
      return false;
    }
  }
  return timeOf(song.lengthTicks) >= kShortestSongMicroseconds;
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
  std::atomic<qint64> mixedFrames{0};  // counted on the output's own thread
  int bytesPerFrame = 1;

  // An effect on the whole output that leaves the sound as it is; the mixer's post-mix slot stays free.
  static void CountMixed(int /*channel*/, void* /*stream*/, int bytes, void* state) {
    auto* self = static_cast<State*>(state);
    self->mixedFrames.fetch_add(bytes / self->bytesPerFrame, std::memory_order_relaxed);
  }
};

SdlAudio::SdlAudio() : state_(std::make_unique<State>()) {}

SdlAudio::~SdlAudio() {
  if (state_->output != Output::Open) {
    return;
  }
  closeAll();
  stopSound();
  Mix_UnregisterEffect(MIX_CHANNEL_POST, &State::CountMixed);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::outputReady() {
  if (state_->output == Output::NotTried) {
    state_->output = OpenOutput() ? Output::Open : Output::Failed;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (state_->output == Output::Open && Mix_QuerySpec(&frequency, &format, &channels) != 0) {
      state_->bytesPerFrame = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
      Mix_RegisterEffect(MIX_CHANNEL_POST, &State::CountMixed, nullptr, state_.get());
    }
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
  synthesiserLinesLeft.store(kSynthesiserLinesPerSong, std::memory_order_relaxed);
  state_->musicBytes = ReadWholeFile(path, kLargestSong);
  SDL_RWops* source = IsPlayableSong(state_->musicBytes) ? ReadFrom(state_->musicBytes) : nullptr;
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

qint64 SdlAudio::mixedFrames() const { return state_->mixedFrames.load(std::memory_order_relaxed); }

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
