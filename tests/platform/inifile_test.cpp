/*
 * Checks platform::ini::ReadString and WriteString against files in a fresh TestFolder. Reads
 * follow profile-string rules: names match without regard to case, blanks and one pair of quotes
 * are removed, only the first matching section counts, and a missing file, section or key gives
 * the fallback. Each read looks at the file as it is now, so a rewrite is seen at once. Writes
 * change only the key's own line, add new keys at the end of their section and new sections at the
 * end of the file, create a missing file, and store text as single bytes.
 */
#include "platform/inifile.h"

#include "testfolder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using platform::ini::ReadString;
using platform::ini::WriteString;

// Each line tests one rule: a key before any section, two keys differing only in case, padded
// blanks, quotes, a line without "=", an empty value, a high byte, and a later [config] that
// repeats CONFIG in other case.
const QByteArray kSample =
    "; settings\r\n"
    "Stray=x\r\n"
    "[CONFIG]\r\n"
    "Music=1\r\n"
    "music=2\r\n"
    "  Sound = 0  \r\n"
    "Quoted=\"a b\"\r\n"
    "NoEquals\r\n"
    "Empty=\r\n"
    "Name=Se\xF1or\r\n"
    "\r\n"
    "[IPCONFIG]\r\n"
    "IP=127.0.0.1\r\n"
    "PORT=4000\r\n"
    "[config]\r\n"
    "Late=shadowed\r\n";

TEST(IniRead, FollowsTheProfileStringRules) {
  TestFolder folder;
  folder.write("config.ini", kSample);
  const QString path = folder.file("config.ini");
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"CONFIG", "Music", "1"},
      {"config", "MUSIC", "1"},         // names without regard to case
      {"CONFIG", "Sound", "0"},         // blanks around key and value
      {"CONFIG", "Quoted", "a b"},      // one pair of quotes removed
      {"CONFIG", "NoEquals", "<none>"}, // a line without "=" is no key
      {"CONFIG", "Empty", ""},
      {"CONFIG", "Name", "Señor"},      // single-byte text
      {"CONFIG", "Missing", "<none>"},
      {"IPCONFIG", "PORT", "4000"},
      {"Nowhere", "IP", "<none>"},
      {"CONFIG", "Late", "<none>"},     // only the first section of a name counts
      {"CONFIG", "IP", "<none>"},       // keys of the next section are not this one's
      {"", "Stray", "<none>"},          // a key before every section is in none
      {" CONFIG ", " Music ", "1"},     // the first line of a key counts; names are trimmed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadString(path, c.section, c.key, "<none>"), QString::fromUtf8(c.value))
        << c.section << "/" << c.key;
  }
}

TEST(IniRead, MissingFileGivesTheFallbackAndCreatesNothing) {
  TestFolder folder;
  // The default fallback is an empty string.
  EXPECT_EQ(ReadString(folder.file("config.ini"), "CONFIG", "Music"), QString());
  // Reading must never create the file it asks about.
  EXPECT_FALSE(QFile::exists(folder.file("config.ini")));
}

TEST(IniRead, ARewriteByAnotherProgramIsSeenAtTheNextRead) {
  TestFolder folder;
  const QString path = folder.file(QStringLiteral("config.ini"));
  folder.write("config.ini", "[CONFIG]\r\nMusic=1\r\n");
  EXPECT_EQ(ReadString(path, QStringLiteral("CONFIG"), QStringLiteral("Music"), {}), QStringLiteral("1"));
  folder.write("config.ini", "[CONFIG]\r\nMusic=0\r\nSound=1\r\n");
  EXPECT_EQ(ReadString(path, QStringLiteral("CONFIG"), QStringLiteral("Music"), {}), QStringLiteral("0"));
  EXPECT_EQ(ReadString(path, QStringLiteral("CONFIG"), QStringLiteral("Sound"), {}), QStringLiteral("1"));
  ASSERT_TRUE(WriteString(path, QStringLiteral("CONFIG"), QStringLiteral("Sound"), QStringLiteral("7")));
  EXPECT_EQ(ReadString(path, QStringLiteral("CONFIG"), QStringLiteral("Sound"), {}), QStringLiteral("7"));
  // Once the file is removed, reads fall back again; nothing was kept from the earlier reads.
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_EQ(ReadString(path, QStringLiteral("CONFIG"), QStringLiteral("Music"), QStringLiteral("gone")),
            QStringLiteral("gone"));
}

TEST(IniWrite, ASectionWithABracketInItsNameReadsBackUnderThatName) {
  TestFolder folder;
  const QString path = folder.file(QStringLiteral("UpdaterInfo.ini"));
  // Two section names differing only by a closing bracket: each reads back its own value, so a
  // section name is not cut short at the bracket.
  ASSERT_TRUE(WriteString(path, QStringLiteral("GFX\\o]"), QStringLiteral("Version"), QStringLiteral("3")));
  ASSERT_TRUE(WriteString(path, QStringLiteral("GFX\\o"), QStringLiteral("Version"), QStringLiteral("1")));
  EXPECT_EQ(ReadString(path, QStringLiteral("GFX\\o]"), QStringLiteral("Version"), {}), QStringLiteral("3"));
  EXPECT_EQ(ReadString(path, QStringLiteral("GFX\\o"), QStringLiteral("Version"), {}), QStringLiteral("1"));
}

TEST(IniRead, LongValuesComeWhole) {
  TestFolder folder;
  folder.write("a.ini", "[S]\r\nK=" + QByteArray(300, 'x') + "\r\n");
  EXPECT_EQ(ReadString(folder.file("a.ini"), "S", "K").size(), 300);
}

TEST(IniWrite, ReplacesOnlyTheKeyAndKeepsEveryOtherByte) {
  TestFolder folder;
  folder.write("config.ini", kSample);
  // Section and key match in other case; the padded line becomes "sound=1" with the name as
  // passed, while every other byte, the later [config] and the high byte included, stays as it
  // was.
  ASSERT_TRUE(WriteString(folder.file("config.ini"), "config", "sound", "1"));
  QByteArray expected = kSample;
  expected.replace("  Sound = 0  \r\n", "sound=1\r\n");
  EXPECT_EQ(folder.read("config.ini"), expected);
}

TEST(IniWrite, AddsKeysAtTheEndOfTheirSectionAndNewSectionsAtTheEnd) {
  TestFolder folder;
  // Traced: z goes after x=1 and before the blank line; y=2 gets the missing line break before w;
  // C is appended; each line written ends in CRLF while the LF lines are kept.
  folder.write("a.ini", "[A]\nx=1\n\n[B]\ny=2");  // LF endings and no final line break
  ASSERT_TRUE(WriteString(folder.file("a.ini"), "A", "z", "3"));
  ASSERT_TRUE(WriteString(folder.file("a.ini"), "B", "w", "4"));
  ASSERT_TRUE(WriteString(folder.file("a.ini"), "C", "v", "5"));
  EXPECT_EQ(folder.read("a.ini"), QByteArray("[A]\nx=1\nz=3\r\n\n[B]\ny=2\r\nw=4\r\n[C]\r\nv=5\r\n"));
}

TEST(IniWrite, CreatesTheFileAndWritesSingleByteText) {
  TestFolder folder;
  ASSERT_TRUE(WriteString(folder.file("new.ini"), "CONFIG", "Account", QStringLiteral("Niño€")));
  // The expected bytes show the single-byte form, ñ as 0xF1 and € as 0x80, and reading turns them
  // back into the same text.
  EXPECT_EQ(folder.read("new.ini"), QByteArray("[CONFIG]\r\nAccount=Ni\xF1o\x80\r\n"));
  EXPECT_EQ(ReadString(folder.file("new.ini"), "CONFIG", "Account"), QStringLiteral("Niño€"));
}

TEST(IniWrite, ALineBreakInAValueCannotAddAKey) {
  TestFolder folder;
  ASSERT_TRUE(WriteString(folder.file("a.ini"), "S", "Name", "x\r\nPassword=1"));
  EXPECT_EQ(ReadString(folder.file("a.ini"), "S", "Password", "<none>"), QStringLiteral("<none>"));
  // Each of CR and LF becomes a space, which gives the two spaces, so the value stays on one line.
  EXPECT_EQ(ReadString(folder.file("a.ini"), "S", "Name"), QStringLiteral("x  Password=1"));
}

TEST(IniWrite, HighBytesOfOtherLinesSurvive) {
  TestFolder folder;
  const QByteArray before = "[S]\r\nA=\xE9\xFF\x81\r\n";
  folder.write("a.ini", before);
  ASSERT_TRUE(WriteString(folder.file("a.ini"), "S", "B", "1"));
  // High bytes in lines the write leaves alone come back exactly, and only the new key is added.
  EXPECT_EQ(folder.read("a.ini"), before + "B=1\r\n");
}

}  // namespace
