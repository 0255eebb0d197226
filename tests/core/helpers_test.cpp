/*
 * Checks the small shared helpers: reading and writing INI values under the program folder, the
 * per-frame INI read cache, file lookup that ignores case, cutting text, appending to a text box
 * and a bounded random draw. Tests that touch files first make a TestFolder and write or read
 * their files through it.
 */
#include "core/helpers.h"

#include "platform/showntext.h"
#include "platform/textbox.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <QDir>

#include <set>

namespace {

// The file is written as CONFIG.INI but read as \config.ini, so the lookup ignores the case of the
// name. A 300-character value comes back as its first 254 characters, and a missing file gives an
// empty string.
TEST(ReadIni, ResolvesUnderTheProgramFolderAndCutsLongValues) {
  TestFolder folder;
  folder.write("CONFIG.INI", "[CONFIG]\r\nLong=" + QByteArray(300, 'v') + "\r\nMusic=1\r\n");
  EXPECT_EQ(ReadIni("CONFIG", "Music", "\\config.ini"), QStringLiteral("1"));
  EXPECT_EQ(ReadIni("CONFIG", "Long", "\\config.ini"), QString(254, u'v'));
  EXPECT_EQ(ReadIni("CONFIG", "Music", "\\missing.ini"), QString());
}

TEST(WriteIni, CreatesTheFileUnderTheProgramFolder) {
  TestFolder folder;
  WriteIni("IPCONFIG", "PORT", "4000", "\\config.ini");
  // WriteIni made the file because none existed; the expected bytes fix CRLF line ends and no
  // blank lines.
  EXPECT_EQ(folder.read("config.ini"), QByteArray("[IPCONFIG]\r\nPORT=4000\r\n"));
}

// While any IniReadsOfOneFrame lives, the first read of a file keeps its whole contents, so later
// changes on disk go unseen. A nested frame ending keeps what was read, a WriteIni drops it, and
// once the outermost frame ends, reads go to the disk again.
TEST(IniReadsOfOneFrame, KeepsWhatWasReadUntilAWriteOrItsEnd) {
  TestFolder folder;
  folder.write("config.ini", "[CONFIG]\r\nMusic=1\r\n");
  {
    const IniReadsOfOneFrame outer;
    EXPECT_EQ(ReadIni("CONFIG", "Music", "\\config.ini"), QStringLiteral("1"));
    folder.write("config.ini", "[CONFIG]\r\nMusic=0\r\nSound=0\r\n");  // another program's change
    {
      const IniReadsOfOneFrame inner;
      EXPECT_EQ(ReadIni("CONFIG", "Music", "\\config.ini"), QStringLiteral("1"));
    }
    EXPECT_EQ(ReadIni("CONFIG", "Music", "\\config.ini"), QStringLiteral("1"));  // the inner end forgets nothing
    EXPECT_EQ(ReadIni("CONFIG", "Sound", "\\config.ini"), QString());  // the file as first read, every key
    WriteIni("CONFIG", "Other", "2", "\\config.ini");
    EXPECT_EQ(ReadIni("CONFIG", "Music", "\\config.ini"), QStringLiteral("0"));  // a write forgets
    EXPECT_EQ(ReadIni("CONFIG", "Sound", "\\config.ini"), QStringLiteral("0"));
    EXPECT_EQ(ReadIni("CONFIG", "Other", "\\config.ini"), QStringLiteral("2"));
    folder.write("config.ini", "[CONFIG]\r\nMusic=1\r\n");
    // The write above made the next read take the file afresh, with Music=0, so this later change
    // on disk is again unseen.
    EXPECT_EQ(ReadIni("CONFIG", "Music", "\\config.ini"), QStringLiteral("0"));
    EXPECT_EQ(ReadIni("CONFIG", "Music", "\\other.ini"), QString());  // kept per file
  }
  EXPECT_EQ(ReadIni("CONFIG", "Music", "\\config.ini"), QStringLiteral("1"));  // read again after the frame
}

// A leading backslash is optional and case is ignored. Names starting with a dot, folders and
// missing files all count as absent.
TEST(FileExists, CountsOnlyVisibleRegularFiles) {
  TestFolder folder;
  folder.write("GFX/items.bmp", "x");
  folder.write("GFX/.hidden.bmp", "x");
  QDir().mkpath(folder.file("maps/map1.dat"));  // a folder of that name
  EXPECT_TRUE(FileExists("\\GFX\\items.bmp"));
  EXPECT_TRUE(FileExists("gfx\\ITEMS.bmp"));
  EXPECT_FALSE(FileExists("\\GFX\\.hidden.bmp"));
  EXPECT_FALSE(FileExists("maps\\map1.dat"));
  EXPECT_FALSE(FileExists("\\GFX"));
  EXPECT_FALSE(FileExists("\\GFX\\sprites.bmp"));
}

// TrimAtNul keeps what comes before the first NUL, so a lone NUL gives an empty string.
TEST(TextHelpers, CutAtTheRightPlace) {
  EXPECT_EQ(TrimAtNul(QStringLiteral("abc") + QChar(0) + QStringLiteral("def")), QStringLiteral("abc"));
  EXPECT_EQ(TrimAtNul(QStringLiteral("abc")), QStringLiteral("abc"));
  EXPECT_EQ(TrimAtNul(QString(QChar(0))), QString());

  const struct {
    const char* text;
    const char* last;
    const char* extension;
  } cases[] = {
      {"http://host/a/b/file.rar", "file.rar", "rar"},
      {"archive.part1.rar", "archive.part1.rar", "rar"},
      {"noext", "noext", "noext"},
      {"", "", ""},
      {"trailing/", "", "trailing/"},
      {"dir.d/name", "name", "d/name"},
  };
  // GetLastPart returns what follows the last separator, or the whole text when there is none, so
  // a trailing slash gives an empty string. GetFileExtension returns what follows the last dot,
  // slashes included, or the whole text when there is no dot.
  for (const auto& c : cases) {
    EXPECT_EQ(GetLastPart(QString::fromUtf8(c.text), "/"), QString::fromUtf8(c.last)) << c.text;
    EXPECT_EQ(GetFileExtension(QString::fromUtf8(c.text)), QString::fromUtf8(c.extension)) << c.text;
  }
}

// With the flag set, a line feed follows the text; either way the caret ends one position before
// the end of the box's text.
TEST(AddTextToTextBox, AppendsAndPutsTheCaretOneBeforeTheEnd) {
  platform::TextBox box;
  AddTextToTextBox(box, QStringLiteral("((( Processed Packet maxinfo )))"), true);
  EXPECT_EQ(box.text(), QStringLiteral("((( Processed Packet maxinfo )))\n"));
  EXPECT_EQ(box.selStart(), box.text().size() - 1);  // before the line feed
  AddTextToTextBox(box, QStringLiteral("abc"), false);
  EXPECT_EQ(box.text(), QStringLiteral("((( Processed Packet maxinfo )))\nabc"));
  EXPECT_EQ(box.selStart(), box.text().size() - 1);

  // A line longer than the box lays out keeps its start and its break.
  const QString word(platform::kShownTextLength + 1, u'w');
  box.setText(QString());
  AddTextToTextBox(box, word, true);
  // The box is expected to hold what ShownText makes of the word, followed by the line feed.
  EXPECT_TRUE(box.text() == platform::ShownText(word) + u'\n');
}

// Two thousand draws over the six values 2 to 7 make missing any one of them practically
// impossible; equal bounds give that bound.
TEST(RandomBetween, CoversTheWholeRangeAndNothingElse) {
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = RandomBetween(2, 7);
    ASSERT_GE(v, 2);
    ASSERT_LE(v, 7);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(RandomBetween(5, 5), 5);
}

}  // namespace
