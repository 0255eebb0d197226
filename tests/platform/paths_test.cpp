/*
 * Tests for the platform path helpers, which turn backslash-separated paths into real paths below
 * a TestFolder. The expected results show that relative paths resolve against that folder. Each
 * case writes files into the folder first and then compares the resolved path with folder.path()
 * or folder.file().
 */
#include "platform/paths.h"

#include "testfolder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Each part is matched against the existing entries without regard to case, and a leading
// backslash changes nothing. Parts that do not exist keep the caller's spelling after the last
// part that does. An empty path gives the folder itself.
TEST(ResolvePath, MatchesEachPartWithoutRegardToCase) {
  TestFolder folder;
  folder.write("GFX/Tiles0.bmp", "x");
  folder.write("maps/map1.dat", "x");
  folder.write("config.ini", "x");
  const struct {
    const char* gamePath;
    const char* expected;  // relative to the folder
  } cases[] = {
      {"\\GFX\\tiles0.bmp", "GFX/Tiles0.bmp"},
      {"gfx\\TILES0.BMP", "GFX/Tiles0.bmp"},
      {"Maps\\map1.dat", "maps/map1.dat"},
      {"\\config.ini", "config.ini"},
      {"CONFIG.INI", "config.ini"},
      // What does not exist yet keeps its spelling, below the part that exists.
      {"\\gfx\\New\\File.bmp", "GFX/New/File.bmp"},
      {"Music\\Title.mid", "Music/Title.mid"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // An empty expectation maps to the folder path with no trailing slash.
    const QString expected = c.expected[0] ? folder.path() + u'/' + QString::fromUtf8(c.expected) : folder.path();
    EXPECT_EQ(platform::ResolvePath(QString::fromUtf8(c.gamePath)), expected) << c.gamePath;
  }
  // An absolute path inside the folder is taken as it stands.
  EXPECT_EQ(platform::ResolvePath(folder.path() + "\\gfx\\tiles0.bmp"), folder.file("GFX/Tiles0.bmp"));
}

// Both spellings can exist only on a case-sensitive file system. There, an exact match is chosen
// over a case-insensitive one.
TEST(ResolvePath, ExactSpellingWinsOverOtherCases) {
  TestFolder folder;
  folder.write("Music/a.mid", "1");
  folder.write("music/a.mid", "2");
  EXPECT_EQ(platform::ResolvePath("music\\a.mid"), folder.file("music/a.mid"));
  EXPECT_EQ(platform::ResolvePath("Music\\a.mid"), folder.file("Music/a.mid"));
}

// A safe name is exactly one part. Empty, ".", "..", separators of either kind, drive colons,
// quotes, control characters, wildcards and redirection characters are refused. Non-ASCII text, a
// leading dot and ".." inside a name are allowed.
TEST(IsSafeFileName, OutsideNamesAreOnePlainPart) {
  const struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"Title.mid", true},  {"mi canción.mid", true}, {".hidden", true}, {"a..b", true},
      {"", false},          {".", false},             {"..", false},     {"../x.mid", false},
      {"..\\x.mid", false}, {"a/b.wav", false},        {"a\\b", false},   {"C:x", false},
      {"/etc/passwd", false}, {"a\"b", false},        {"a\nb", false},   {"a\tb", false},
      {"a*b", false},       {"a?b", false},           {"a|b", false},    {"a<b>", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::IsSafeFileName(QString::fromUtf8(c.name)), c.safe) << '"' << c.name << '"';
  }
}

// The name is found case-insensitively in the given subfolder. Anything that climbs out gives an
// empty optional.
TEST(ResolveNameInFolder, RefusesAnythingButOnePart) {
  TestFolder folder;
  folder.write("Music/Title.mid", "x");
  EXPECT_EQ(platform::ResolveNameInFolder("Music", "title.MID"), folder.file("Music/Title.mid"));
  EXPECT_FALSE(platform::ResolveNameInFolder("Music", "..\\config.ini"));
  EXPECT_FALSE(platform::ResolveNameInFolder("Music", "../config.ini"));
  EXPECT_FALSE(platform::ResolveNameInFolder("Music", ".."));
}

TEST(ResolvePathInFolder, TakesPlainPartsThatStayInsideTheFolder) {
  TestFolder folder;
  folder.write("Flashs/Sub/Deep/x.swf", "x");
  folder.write("outside.swf", "x");
  // The link points from inside Flashs back to the folder itself, so "link\outside.swf" would
  // reach a file outside Flashs.
  ASSERT_TRUE(QFile::link(folder.path(), folder.path() + "/Flashs/link"));
  const struct {
    const char* path;
    const char* expected;  // relative to the folder, or nothing
  } cases[] = {
      {"Sub\\Deep\\x.swf", "Flashs/Sub/Deep/x.swf"},
      {"sub/deep/X.SWF", "Flashs/Sub/Deep/x.swf"},
      {"Sub\\New.swf", "Flashs/Sub/New.swf"},  // not there yet: as written
      {"Sub\\..\\..\\outside.swf", nullptr},
      {"..\\outside.swf", nullptr},
      {"Sub\\.\\Deep\\x.swf", nullptr},
      {"Sub\\\\Deep\\x.swf", nullptr},
      {"\\Sub\\Deep\\x.swf", nullptr},
      {"Sub\\", nullptr},
      {"", nullptr},
      {"C:\\x.swf", nullptr},
      {"link\\outside.swf", nullptr},  // out through a link
  };
  for (const auto& c : cases) {
    const std::optional<QString> resolved = platform::ResolvePathInFolder("Flashs", QString::fromUtf8(c.path));
    if (c.expected == nullptr) {
      // On failure the message shows the path that was wrongly accepted.
      EXPECT_FALSE(resolved) << c.path << " " << resolved.value_or(QString()).toStdString();
    } else {
      EXPECT_EQ(resolved.value_or(QString()), folder.file(c.expected)) << c.path;
    }
  }
}

}  // namespace
