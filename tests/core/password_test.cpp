/*
 * Tests how the remembered password is read back from the config file. Each test runs inside its
 * own TestFolder and points the credentials folder at a fresh temporary directory, so the keys
 * used to protect values exist only for that test; TearDown points it back at an empty path.
 * Values are written under CONFIG/Password and must read back only when they were protected with
 * the current keys.
 */
#include "core/helpers.h"
#include "core/settings.h"
#include "platform/credentials.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class RememberedPasswordTest : public ::testing::Test {
 protected:
  // keys_ is a QTemporaryDir, so every test starts with no stored keys.
  void SetUp() override { platform::SetCredentialsFolder(keys_.filePath("amberfall")); }
  void TearDown() override { platform::SetCredentialsFolder({}); }

  void store(const QString& value) { WriteIni("CONFIG", "Password", value, kConfigFile); }

  TestFolder folder_;
  QTemporaryDir keys_;
};

TEST_F(RememberedPasswordTest, TheDefaultsRememberNothing) {
  EXPECT_FALSE(RememberedPassword().has_value());  // no config.ini
  WriteDefaultSettings();
  EXPECT_FALSE(RememberedPassword().has_value());  // Password=""
}

TEST_F(RememberedPasswordTest, AValueProtectedForThisUserIsRead) {
  store(platform::ProtectForCurrentUser("contraseña"));
  EXPECT_EQ(RememberedPassword(), std::optional<QString>("contraseña"));
}

TEST_F(RememberedPasswordTest, PlainTextGarbageAndOtherUsersValuesAreIgnored) {
  const QString mine = platform::ProtectForCurrentUser("secreto");
  // Switching to a second folder and back gives a value protected under other keys, which this
  // folder must refuse.
  QTemporaryDir other;
  platform::SetCredentialsFolder(other.filePath("amberfall"));
  const QString theirs = platform::ProtectForCurrentUser("ajeno");
  platform::SetCredentialsFolder(keys_.filePath("amberfall"));

  for (const QString& value : {QStringLiteral("secreto"), QStringLiteral("prot1:zzzz"), theirs,
                               mine.left(mine.size() - 2)}) {
    store(value);
    EXPECT_FALSE(RememberedPassword().has_value()) << value.toStdString();
  }
  store(mine);
  EXPECT_EQ(RememberedPassword(), std::optional<QString>("secreto"));
}

}  // namespace
