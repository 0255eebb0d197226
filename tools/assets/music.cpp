/*
 * Builds short standard MIDI files from fixed note lists and saves one per tune. Each tune names
 * its file, instrument, tempo in microseconds per quarter note and notes measured in eighths; Midi
 * turns one tune into a single-track format 0 file, and WriteMusic saves each through SaveBytes.
 */
#include "music.h"

#include <initializer_list>

#include "bytes.h"

namespace assets {
namespace {

constexpr int kTicksPerQuarter = 480;

struct Note {
  int key;  // MIDI note number, 0 = rest
  // Length in eighth notes; two eighths make one quarter of 480 ticks, so 6 eighths become 1440
  // ticks.
  int eighths;
};

struct Tune {
  const char* file;
  int program;  // General MIDI instrument, 0-based
  int quarterMicroseconds;
  std::initializer_list<Note> notes;
};

const Tune kTunes[] = {
    {"Title.mid",
     48,
     600000,
     {{60, 2},
      {64, 2},
      {67, 2},
      {72, 4},
      {71, 2},
      {67, 2},
      {69, 2},
      {65, 2},
      {67, 6},
      {0, 2},
      {60, 2},
      {64, 2},
      {67, 4}}},
    {"Intro.mid", 46, 750000, {{57, 2}, {60, 2}, {64, 2}, {69, 4}, {67, 2}, {64, 2}, {62, 4}, {60, 2}, {57, 6}}},
    {"Town.mid",
     73,
     450000,
     {{67, 1},
      {69, 1},
      {71, 2},
      {74, 2},
      {71, 2},
      {69, 1},
      {67, 1},
      {64, 2},
      {66, 2},
      {67, 4},
      {0, 1},
      {71, 1},
      {72, 2},
      {71, 2},
      {69, 2},
      {67, 4}}},
};

// MIDI variable-length number: seven bits a byte, most significant first, the high bit set on
// every byte but the last; 480 is written as 0x83 0x60.
void AppendVarLen(QByteArray& out, std::uint32_t value) {
  QByteArray reversed;
  reversed.append(static_cast<char>(value & 0x7F));
  while (value >>= 7) reversed.append(static_cast<char>(0x80 | (value & 0x7F)));
  for (auto i = reversed.size(); i-- > 0;) out.append(reversed[i]);
}

QByteArray Midi(const Tune& tune) {
  QByteArray track;
  AppendVarLen(track, 0);
  track.append("\xFF\x51\x03", 3);  // tempo
  // Three big-endian bytes; 600000 microseconds a quarter is 100 beats a minute.
  AppendBE(track, static_cast<std::uint32_t>(tune.quarterMicroseconds), 3);
  AppendVarLen(track, 0);
  track.append(static_cast<char>(0xC0));
  track.append(static_cast<char>(tune.program));
  // A rest sends no event, so its ticks only delay the next note-on, or the end-of-track event if
  // the tune ends on a rest.
  std::uint32_t pending = 0;  // delta time of rests before the next note
  for (const Note& n : tune.notes) {
    const auto length = static_cast<std::uint32_t>(n.eighths * kTicksPerQuarter / 2);
    if (n.key == 0) {
      pending += length;
      continue;
    }
    AppendVarLen(track, pending);
    track.append(static_cast<char>(0x90)).append(static_cast<char>(n.key)).append(static_cast<char>(96));
    AppendVarLen(track, length);
    track.append(static_cast<char>(0x80)).append(static_cast<char>(n.key)).append(static_cast<char>(0));
    pending = 0;
  }
  AppendVarLen(track, pending);
  track.append("\xFF\x2F\x00", 3);  // end of track

  QByteArray file("MThd");
  AppendBE(file, 6, 4);
  AppendBE(file, 0, 2);  // format 0: one track
  AppendBE(file, 1, 2);
  AppendBE(file, kTicksPerQuarter, 2);
  file.append("MTrk");
  // The chunk length needs the finished track, so the track is built before the header.
  AppendBE(file, static_cast<std::uint32_t>(track.size()), 4);
  return file + track;
}

}  // namespace

void WriteMusic(const QString& folder) {
  for (const Tune& tune : kTunes) SaveBytes(folder + u'/' + QString::fromLatin1(tune.file), Midi(tune));
}

}  // namespace assets
