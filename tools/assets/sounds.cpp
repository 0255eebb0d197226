#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bytes.h"

namespace assets {
namespace {

constexpr int kSampleRate = 22050;

// A tone gliding from one pitch to another under a falling envelope, with some noise mixed in.
struct Effect {
  const char* file;
  double startHz;
  double endHz;
  int milliseconds;
  double noise;  // 0 pure tone .. 1 pure noise
};

constexpr Effect kEffects[] = {
    {"salir.wav", 880, 660, 120, 0.0}, {"level.wav", 440, 1320, 600, 0.0}, {"Thunder.wav", 60, 30, 900, 0.8},
    {"warp.wav", 1400, 200, 400, 0.0}, {"sword.wav", 2200, 900, 150, 0.5}, {"pain.wav", 320, 140, 250, 0.1},
    {"miss.wav", 500, 800, 120, 0.3},  {"key.wav", 1600, 1600, 90, 0.0},   {"critical.wav", 900, 1800, 250, 0.2},
};
constexpr int kMagicSounds = 12;  // "magic" n ".wav", the sound numbers of spells

QByteArray Wav(const Effect& e) {
  const int count = kSampleRate * e.milliseconds / 1000;
  QByteArray samples;
  double phase = 0;
  std::uint32_t seed = 0x2545F491;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / count;
    phase += 2 * std::numbers::pi * (e.startHz + (e.endHz - e.startHz) * t) / kSampleRate;
    seed = seed * 1664525u + 1013904223u;
    const double noise = static_cast<double>(seed >> 8) / (1 << 23) - 1;
    const double envelope = std::min(1.0, i / (0.005 * kSampleRate)) * std::pow(1 - t, 1.5);
    const double v = envelope * ((1 - e.noise) * std::sin(phase) + e.noise * noise);
    AppendLE(samples, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 0.6 * 32767))), 2);
  }
  QByteArray wav("RIFF");
  AppendLE(wav, static_cast<std::uint32_t>(36 + samples.size()), 4);
  wav.append("WAVEfmt ");
  AppendLE(wav, 16, 4);  // format chunk size
  AppendLE(wav, 1, 2);   // PCM
  AppendLE(wav, 1, 2);   // mono
  AppendLE(wav, kSampleRate, 4);
  AppendLE(wav, kSampleRate * 2, 4);  // bytes per second
  AppendLE(wav, 2, 2);                // bytes per sample frame
  AppendLE(wav, 16, 2);               // bits per sample
  wav.append("data");
  AppendLE(wav, static_cast<std::uint32_t>(samples.size()), 4);
  return wav + samples;
}

}  // namespace

void WriteSounds(const QString& folder) {
  for (const Effect& e : kEffects) SaveBytes(folder + u'/' + QString::fromLatin1(e.file), Wav(e));
  for (int n = 1; n <= kMagicSounds; ++n) {
    const Effect magic{"", 300.0 + 80 * n, 900.0 + 120 * n, 350, 0.05 * (n % 4)};
    SaveBytes(folder + QStringLiteral("/magic%1.wav").arg(n), Wav(magic));
  }
}

}  // namespace assets
