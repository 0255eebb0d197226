/*
 * Byte-order helpers append the low `bytes` bytes of a value; for example, 0x1234 with 2 bytes
 * gives 34 12 in little-endian and 12 34 in big-endian.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <stdexcept>

namespace assets {

// Byte-order helpers for the hand-written RIFF (little-endian) and MIDI (big-endian) files.
inline void AppendLE(QByteArray& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>(value >> (8 * i) & 0xFF));
}
inline void AppendBE(QByteArray& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.append(static_cast<char>(value >> (8 * i) & 0xFF));
}

inline void SaveBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // Throws runtime_error naming the path if opening, writing every byte or flushing fails.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
    throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

}  // namespace assets
