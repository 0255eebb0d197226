/*
 * Tests how strings are protected for the current user with a key file kept in a credentials
 * folder. ProtectForCurrentUser gives "prot1:" followed by base64 of a blob, and
 * UnprotectForCurrentUser gives the text back in an optional that stays empty for anything
 * changed, malformed or made under another key. The fixture points the process-wide folder at a
 * temporary directory before each test and resets it afterwards, so no two tests share a key. The
 * key is made only by protecting, as 32 bytes readable only by the user, and a key that others can
 * read or of the wrong size is never used.
 */
#include "platform/credentials.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// The same alphabet and lack of padding as the stored values, so Blob and FromBlob undo each other
// exactly.
constexpr auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray Blob(const QString& stored) {
  // mid(6) drops the six characters of "prot1:" before decoding.
  return QByteArray::fromBase64(stored.mid(6).toLatin1(), kBase64);
}
QString FromBlob(const QByteArray& blob) { return QStringLiteral("prot1:") + QString::fromLatin1(blob.toBase64(kBase64)); }

class Credentials : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    platform::SetCredentialsFolder(keyFolder());
  }
  // An empty folder returns to the default location, which matters because the folder setting
  // outlives each test.
  void TearDown() override { platform::SetCredentialsFolder({}); }

  // A path inside the temporary directory that does not exist yet, so a test can see whether an
  // operation creates it.
  QString keyFolder() const { return dir_.filePath("config/amberfall"); }
  QString keyFile() const { return keyFolder() + "/userkey"; }

  QTemporaryDir dir_;
};

TEST_F(Credentials, AProtectedValueComesBackAndIsNotPlainText) {
  // ASCII text, characters outside Latin-1, the empty string and a long value must all come back
  // exactly.
  for (const QString& plain : {QStringLiteral("secreto"), QStringLiteral("contraseña€"), QString(),
                               QString(200, u'p')}) {
    const QString stored = platform::ProtectForCurrentUser(plain);
    ASSERT_TRUE(stored.startsWith("prot1:")) << plain.toStdString();
    // The empty string is contained in every string, so the plain-text check is skipped for it.
    if (!plain.isEmpty()) {
      EXPECT_FALSE(stored.contains(plain));
    }
    const auto back = platform::UnprotectForCurrentUser(stored);
    ASSERT_TRUE(back.has_value()) << plain.toStdString();
    EXPECT_EQ(*back, plain);
  }
}

TEST_F(Credentials, TheSameTextProtectsDifferentlyEachTime) {
  const QString a = platform::ProtectForCurrentUser("secreto");
  const QString b = platform::ProtectForCurrentUser("secreto");
  // Each protection starts its blob with a fresh nonce, so equal texts give different stored
  // values that both unprotect.
  EXPECT_NE(a, b);
  EXPECT_EQ(platform::UnprotectForCurrentUser(a), std::optional<QString>("secreto"));
  EXPECT_EQ(platform::UnprotectForCurrentUser(b), std::optional<QString>("secreto"));
}

TEST_F(Credentials, TheKeyIsMadeOnlyWhenProtectingAndOnlyTheUserCanReadIt) {
  // "AAAA" decodes to three bytes, too short for any blob, and the refusal must not create the
  // folder or the key.
  EXPECT_FALSE(platform::UnprotectForCurrentUser("prot1:AAAA").has_value());
  EXPECT_FALSE(QFileInfo::exists(keyFolder()));  // unprotecting creates nothing
  platform::ProtectForCurrentUser("x");
  const QFileInfo key(keyFile());
  ASSERT_TRUE(key.isFile());
  EXPECT_EQ(key.size(), 32);
  struct stat st {};
  ASSERT_EQ(::stat(keyFile().toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(keyFolder().toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(QDir(keyFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"userkey"});
}

TEST_F(Credentials, AChangedValueIsRefused) {
  const QString stored = platform::ProtectForCurrentUser("secreto");
  const QByteArray blob = Blob(stored);
  // 16 bytes of nonce, then one byte for each of the 7 characters of "secreto", then a 32-byte
  // tag.
  ASSERT_EQ(blob.size(), 16 + 7 + 32);
  // Every byte of nonce, ciphertext and tag.
  for (qsizetype i = 0; i < blob.size(); ++i) {
    QByteArray changed = blob;
    // Flipping the lowest bit of each byte in turn must be refused for every position, nonce and
    // tag included.
    changed[i] = static_cast<char>(changed[i] ^ 0x01);
    EXPECT_FALSE(platform::UnprotectForCurrentUser(FromBlob(changed)).has_value()) << i;
  }
  // A blob one byte short, one byte long, or shifted by its first byte is refused, as are stray
  // text after the value, a wrong prefix and leading space.
  EXPECT_FALSE(platform::UnprotectForCurrentUser(FromBlob(blob.left(blob.size() - 1))).has_value());
  EXPECT_FALSE(platform::UnprotectForCurrentUser(FromBlob(blob + 'x')).has_value());
  EXPECT_FALSE(platform::UnprotectForCurrentUser(FromBlob(blob.mid(1))).has_value());
  EXPECT_FALSE(platform::UnprotectForCurrentUser(stored + "A").has_value());
  EXPECT_FALSE(platform::UnprotectForCurrentUser(stored + "!").has_value());
  EXPECT_FALSE(platform::UnprotectForCurrentUser("prot2:" + stored.mid(6)).has_value());
  EXPECT_FALSE(platform::UnprotectForCurrentUser(" " + stored).has_value());
  EXPECT_TRUE(platform::UnprotectForCurrentUser(stored).has_value());
}

TEST_F(Credentials, PlainTextAndGarbageAreRefused) {
  platform::ProtectForCurrentUser("x");  // a key exists
  for (const QString& value : {QString(), QStringLiteral("secreto"), QStringLiteral("prot1:"),
                               QStringLiteral("prot1:secreto"), QStringLiteral("prot1:!!!!"),
                               QStringLiteral("prot1:") + QString(43, u'A'), QStringLiteral("PROT1:AAAA"),
                               QStringLiteral("prot1:ñññ"), QStringLiteral("prot1:") + QString(100000, u'A')}) {
    EXPECT_FALSE(platform::UnprotectForCurrentUser(value).has_value()) << value.left(40).toStdString();
  }
}

TEST_F(Credentials, AValueProtectedUnderAnotherKeyIsRefused) {
  const QString mine = platform::ProtectForCurrentUser("secreto");
  QTemporaryDir other;
  // A second folder gives a second key: each key opens only its own values, in both directions.
  platform::SetCredentialsFolder(other.filePath("amberfall"));
  const QString theirs = platform::ProtectForCurrentUser("secreto");
  EXPECT_FALSE(platform::UnprotectForCurrentUser(mine).has_value());
  EXPECT_TRUE(platform::UnprotectForCurrentUser(theirs).has_value());
  platform::SetCredentialsFolder(keyFolder());
  EXPECT_FALSE(platform::UnprotectForCurrentUser(theirs).has_value());
  EXPECT_TRUE(platform::UnprotectForCurrentUser(mine).has_value());
}

TEST_F(Credentials, WithoutTheKeyFileNothingUnprotects) {
  const QString stored = platform::ProtectForCurrentUser("secreto");
  ASSERT_TRUE(QFile::remove(keyFile()));
  // With the key gone, unprotecting fails and does not make a new key.
  EXPECT_FALSE(platform::UnprotectForCurrentUser(stored).has_value());
  EXPECT_FALSE(QFileInfo::exists(keyFile()));
  // A new key is made by the next protection; the old value stays unreadable.
  platform::ProtectForCurrentUser("otro");
  EXPECT_FALSE(platform::UnprotectForCurrentUser(stored).has_value());
}

TEST_F(Credentials, AKeyFileOthersCanReadOrOfTheWrongSizeIsNotUsed) {
  const QString stored = platform::ProtectForCurrentUser("secreto");
  // Only the permission bits change, not the contents, yet a key others can read is refused until
  // it is back to 0600.
  ASSERT_EQ(::chmod(keyFile().toLocal8Bit().constData(), 0644), 0);
  EXPECT_FALSE(platform::UnprotectForCurrentUser(stored).has_value());
  ASSERT_EQ(::chmod(keyFile().toLocal8Bit().constData(), 0600), 0);
  EXPECT_TRUE(platform::UnprotectForCurrentUser(stored).has_value());

  QFile key(keyFile());
  ASSERT_TRUE(key.open(QIODevice::Append));
  // One more byte makes the key 33 bytes, so it is no longer used.
  key.write("x");
  key.close();
  EXPECT_FALSE(platform::UnprotectForCurrentUser(stored).has_value());
  // Protecting replaces an unusable key with a good one.
  const QString fresh = platform::ProtectForCurrentUser("nuevo");
  EXPECT_EQ(QFileInfo(keyFile()).size(), 32);
  EXPECT_EQ(platform::UnprotectForCurrentUser(fresh), std::optional<QString>("nuevo"));
}

TEST_F(Credentials, TheFolderCanComeFromTheEnvironment) {
  // The explicit folder is cleared so that the environment variable is consulted. Once the
  // variable is unset, the default folder, ending in /amberfall, applies again.
  platform::SetCredentialsFolder({});
  QTemporaryDir env;
  qputenv("AMBERFALL_CREDENTIALS_DIR", env.filePath("keys").toLocal8Bit());
  EXPECT_EQ(platform::CredentialsFolder(), env.filePath("keys"));
  const QString stored = platform::ProtectForCurrentUser("secreto");
  EXPECT_TRUE(QFileInfo(env.filePath("keys/userkey")).isFile());
  EXPECT_TRUE(platform::UnprotectForCurrentUser(stored).has_value());
  qunsetenv("AMBERFALL_CREDENTIALS_DIR");
  EXPECT_TRUE(platform::CredentialsFolder().endsWith("/amberfall"));
  EXPECT_NE(platform::CredentialsFolder(), env.filePath("keys"));
}

}  // namespace
