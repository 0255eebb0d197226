/*
 * Tests the config.ini settings file, each test in a fresh TestFolder so that no file exists at
 * the start. The first test checks the exact bytes of the first-run defaults, the second how a
 * switch value is read, and the third which display mode is chosen from the two switches.
 */
#include "core/settings.h"

#include "core/helpers.h"
#include "testfolder.h"

#include <gtest/gtest.h>

namespace {

TEST(Settings, FirstRunDefaultsAreWrittenInOrder) {
  TestFolder folder;
  EXPECT_FALSE(SettingsFileExists());
  WriteDefaultSettings();
  EXPECT_TRUE(SettingsFileExists());
  // Comparing raw bytes pins the section order, the key order and the CRLF line endings at once.
  EXPECT_EQ(folder.read("config.ini"),
            QByteArray("[UPDATER]\r\nFileName=Amberfall Online.exe\r\nWebSite=\r\n"
                       "[IPCONFIG]\r\nIP=127.0.0.1\r\nPORT=4000\r\n"
                       "[CONFIG]\r\nAccount=\r\nPassword=\r\nWebSite=\r\nSpeechBubbles=1\r\nNpcBar=1\r\n"
                       "NPCName=1\r\nNPCDamage=1\r\nPlayerBar=1\r\nPlayerName=1\r\nPlayerDamage=1\r\nMapGrid=1\r\n"
                       "Music=1\r\nSound=1\r\nAutoScroll=1\r\n"));
}

TEST(Settings, SwitchesReadAsTheNumberOneWithDefaultsForUnreadableValues) {
  TestFolder folder;
  folder.write("config.ini",
               "[CONFIG]\r\nMusic=0\r\nSound=1\r\nNpcBar=\r\nNPCName=si\r\nPlayerBar= 1 \r\nPlayerName=2\r\n"
               "MapGrid=1.0\r\nAutoScroll=0.4\r\nchica=abc\r\n");
  // Only a value that reads as the number 1 turns a switch on; an empty or unreadable value falls
  // back to the key's default, and a key with no default is off.
  const struct {
    const char* key;
    bool on;
  } cases[] = {
      {"Music", false},
      {"Sound", true},
      {"NpcBar", true},         // empty: the default, on
      {"NPCName", true},        // not a number: the default
      {"PlayerBar", true},      // blanks around the number
      {"PlayerName", false},    // a number, but not 1
      {"MapGrid", true},        // 1.0 is the number 1
      {"AutoScroll", false},    // 0.4 is not
      {"SpeechBubbles", true},  // missing: the default
      {"chica", false},         // no default: off
      {"grande", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConfigSwitchOn(c.key), c.on) << c.key;
  }
}

TEST(Settings, DisplayModeDefaultsToTheSmallOne) {
  TestFolder folder;
  // With no file, and so with neither switch written, the small mode is chosen.
  EXPECT_TRUE(SmallDisplayModeChosen());  // no file at all
  SetConfigSwitch("grande", true);
  SetConfigSwitch("chica", false);
  EXPECT_FALSE(SmallDisplayModeChosen());
  SetConfigSwitch("chica", true);
  SetConfigSwitch("grande", false);
  EXPECT_TRUE(SmallDisplayModeChosen());
  // A switch turned on is stored as the text 1.
  EXPECT_EQ(ReadIni("CONFIG", "chica", kConfigFile), QStringLiteral("1"));
}

}  // namespace
