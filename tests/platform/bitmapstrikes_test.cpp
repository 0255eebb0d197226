// The fonts made of one strike of a raster face: only out of a file laid out as they are read.
#include "platform/bitmapstrikes.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// A file that cannot be opened reads as an empty array, so a font that is not installed fails the
// assertion below rather than feeding empty bytes to every case.
QByteArray Read(const char* path) {
  QFile file(QString::fromUtf8(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(StrikeFont, IsMadeOnlyOfAStrikeTheFileHoldsWhole) {
  const QByteArray file = Read("/usr/share/wine/fonts/ms_sans_serif.ttf");
  ASSERT_FALSE(file.isEmpty());
  // A copy of the same size with only its first byte changed, so the tables and bitmaps are all
  // still there; only the file's leading kind mark stops it from being a font file.
  QByteArray otherVersion = file;
  otherVersion[0] = 'x';
  const struct {
    const char* what;
    QByteArray bytes;
    int cell;
    int height;
    bool made;
  } cases[] = {
      {"the 13-pixel strike", file, 13, 11, true},
      {"the 20-pixel strike", file, 20, 16, true},
      {"a strike the file has not", file, 14, 12, false},
      {"a character height beyond a byte", file, 13, 256, false},
      {"the file cut in its bitmaps", file.left(file.size() - 4000), 13, 11, false},
      {"the file cut after its table directory", file.left(300), 13, 11, false},
      {"no file", QByteArray(), 13, 11, false},
      {"another kind of file", otherVersion, 13, 11, false},
      {"a face without bitmaps", Read("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"), 13, 11,
       false},
  };
  // Each case is tried plain and bold, and both expect the same result: boldness never changes
  // whether a strike can be made from the bytes.
  for (const auto& c : cases) {
    for (const bool bold : {false, true}) {
      EXPECT_EQ(platform::StrikeFont(c.bytes, c.cell, c.height, QStringLiteral("MS Sans Serif"), bold).has_value(),
                c.made)
          << c.what << (bold ? ", bold" : "");
    }
  }
}

}  // namespace
