#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

struct CodeCase {
  char16_t unicode;
  unsigned char byte;
};

// The code page's characters outside ASCII and Latin-1, and its edges.
const CodeCase kCases[] = {
    {u'A', 0x41},    {0x00, 0x00},    {0x7F, 0x7F},    {0x20AC, 0x80},  {0x201A, 0x82}, {0x0192, 0x83},
    {0x2026, 0x85},  {0x0160, 0x8A},  {0x0152, 0x8C},  {0x017D, 0x8E},  {0x2018, 0x91}, {0x201D, 0x94},
    {0x2122, 0x99},  {0x0161, 0x9A},  {0x0178, 0x9F},  {0x00A0, 0xA0},  {u'ñ', 0xF1},   {u'í', 0xED},
    {u'Ñ', 0xD1},    {0x00FF, 0xFF},
    // Bytes the code page leaves undefined stay their own control characters, so every byte round-trips.
    {0x0081, 0x81},  {0x008D, 0x8D},  {0x008F, 0x8F},  {0x0090, 0x90},  {0x009D, 0x9D},
};

TEST(Windows1252, MapsEachCharacterBothWays) {
  for (const CodeCase& c : kCases) {
    const QString text(QChar(c.unicode));
    const QByteArray bytes = platform::ToWindows1252(text);
    ASSERT_EQ(bytes.size(), 1);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), c.byte) << "U+" << std::hex << int(c.unicode);
    EXPECT_EQ(platform::FromWindows1252(bytes), text) << "byte " << std::hex << int(c.byte);
  }
}

TEST(Windows1252, EveryByteRoundTrips) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) {
    all.append(static_cast<char>(b));
  }
  EXPECT_EQ(platform::ToWindows1252(platform::FromWindows1252(all)), all);
}

TEST(Windows1252, UnmappableCharactersBecomeQuestionMarks) {
  // A character outside the code page, a CJK one, an emoji (one surrogate pair: one mark), a lone surrogate.
  const QString text = QStringLiteral("a\u0101b\u4E2Dc") + QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0xD800) +
                       u'd';
  EXPECT_EQ(platform::ToWindows1252(text), QByteArray("a?b?c??d"));
}

}  // namespace
