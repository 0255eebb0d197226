#pragma once

#include <cstdint>

#include <QByteArray>

// Flash movie files built byte by byte, for the movie player's and the movie window's tests: a header whose frame
// rectangle, rate (8.8 fixed point) and frame count a test sets, stored plain ("FWS"), packed with zlib ("CWS")
// or with LZMA ("ZWS"), and a tag's worth of padding after it.
namespace moviefiles {

QByteArray Plain(int rate256, int frames);
QByteArray Zlib(int rate256, int frames);
QByteArray Lzma(int rate256, int frames);

// Bytes packed with zlib, as a "CWS" movie carries what follows its first eight bytes.
QByteArray Deflate(const QByteArray& bytes);

// A number as the format stores it: four bytes, lowest first.
QByteArray Le32(std::uint32_t v);

}  // namespace moviefiles
