/*
 * Turns a text into a versioned, authenticated string tied to a per-user key file, and turns it
 * back. ProtectForCurrentUser loads the key or creates it, derives separate encryption and tag
 * keys, XORs the UTF-8 bytes with an HMAC keystream, appends the tag and base64-encodes the
 * result. UnprotectForCurrentUser checks the prefix, the length and the base64 first, then loads
 * an existing key without creating one, and verifies the tag before it decrypts. Every path goes
 * through CredentialsFolder, whose override is process-wide state that tests set.
 */
#include "platform/credentials.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>

#include <unistd.h>

#include <array>
#include <cstdint>

namespace platform {
namespace {

// Sizes in bytes. SHA-256's 32-byte output serves as both the tag and one keystream block.
constexpr qsizetype kKeyBytes = 32;
constexpr qsizetype kNonceBytes = 16;
constexpr qsizetype kTagBytes = 32;
constexpr qsizetype kBlockBytes = 32;
// Far more than any remembered password; keeps a hostile value from costing anything.
constexpr qsizetype kMaxStoredChars = 4096;
// The version byte goes into the tag but is never stored in the blob, so changing it makes every
// earlier value fail the tag check.
constexpr char kVersion = 1;
constexpr QLatin1StringView kPrefix("prot1:");
constexpr QLatin1StringView kKeyFileName("userkey");
// Decoding in UnprotectForCurrentUser passes these same flags plus abort-on-error.
constexpr auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Process-wide override of the folder; an empty string means none is set.
QString& FolderOverride() {
  static QString folder;
  return folder;
}

QString KeyPath() { return CredentialsFolder() + u'/' + kKeyFileName; }

QByteArray Hmac(const QByteArray& key, const QByteArray& message) {
  return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

struct Keys {
  QByteArray enc;
  QByteArray mac;
};

// Two different labels give two separate 32-byte keys from one master key, so encryption and
// tagging never share a key.
Keys Derive(const QByteArray& master) {
  return {Hmac(master, QByteArrayLiteral("amberfall enc")), Hmac(master, QByteArrayLiteral("amberfall mac"))};
}

// Counter mode over HMAC: each block hashes the nonce plus a 4-byte counter, 20 bytes of input.
// For a length of 40, blocks 0 and 1 give 64 bytes, cut to 40; a length of 0 runs no block and
// returns empty.
QByteArray Keystream(const QByteArray& encKey, const QByteArray& nonce, qsizetype length) {
  QByteArray stream;
  stream.reserve(length + kBlockBytes);
  for (std::uint32_t block = 0; stream.size() < length; ++block) {
    QByteArray input = nonce;
    for (int shift = 24; shift >= 0; shift -= 8) {
      input.append(static_cast<char>((block >> shift) & 0xFFu));
    }
    stream.append(Hmac(encKey, input));
  }
  stream.truncate(length);
  return stream;
}

// Needs a stream at least as long as the data; both callers build it with exactly the data's
// length.
QByteArray Xor(QByteArray data, const QByteArray& stream) {
  for (qsizetype i = 0; i < data.size(); ++i) {
    data[i] = static_cast<char>(data[i] ^ stream[i]);
  }
  return data;
}

QByteArray Tag(const QByteArray& macKey, const QByteArray& nonce, const QByteArray& ciphertext) {
  return Hmac(macKey, QByteArray(1, kVersion) + nonce + ciphertext);
}

// ORs together every byte difference instead of stopping at the first, so the time taken does not
// depend on how many leading bytes match.
bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) {
    return false;
  }
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) {
    diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return diff == 0;
}

// Each byte is the low 8 bits of its own 32-bit value from the system generator.
QByteArray RandomBytes(qsizetype n) {
  QByteArray bytes(n, '\0');
  QRandomGenerator* rng = QRandomGenerator::system();
  for (qsizetype i = 0; i < n; ++i) {
    bytes[i] = static_cast<char>(rng->generate() & 0xFFu);
  }
  return bytes;
}

// The key of the current user, or nothing when there is no usable key file.
std::optional<QByteArray> LoadKey() {
  const QFileInfo info(KeyPath());
  constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther;
  // All checks must pass before anything is read: a regular file, not a symlink, exactly 32 bytes,
  // owned by the running user, with no group or other permission bits.
  if (!info.isFile() || info.isSymLink() || info.size() != kKeyBytes || info.ownerId() != ::getuid() ||
      (info.permissions() & kOthers) != 0) {
    return std::nullopt;
  }
  QFile file(info.filePath());
  if (!file.open(QIODevice::ReadOnly)) {
    return std::nullopt;
  }
  // Reads one byte more than needed, so a file that grew after the size check fails the length
  // test.
  QByteArray key = file.read(kKeyBytes + 1);
  if (key.size() != kKeyBytes) {
    return std::nullopt;
  }
  return key;
}

// The key of the current user, made and stored first when there is none.
std::optional<QByteArray> LoadOrCreateKey() {
  if (auto key = LoadKey()) {
    return key;
  }
  // The folder is created if needed and limited to its owner before any key is written; failure at
  // either step means nothing is protected.
  const QString folder = CredentialsFolder();
  if (!QDir().mkpath(folder) ||
      !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
    return std::nullopt;
  }
  const QByteArray key = RandomBytes(kKeyBytes);
  // The key is written to a temporary file that is renamed on commit, so a half-written key never
  // replaces the one at the path.
  QSaveFile file(KeyPath());
  if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      file.write(key) != key.size() || !file.commit()) {
    return std::nullopt;
  }
  QFile::setPermissions(KeyPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return LoadKey();  // what another process may have raced in is what counts
}

}  // namespace

QString CredentialsFolder() {
  if (!FolderOverride().isEmpty()) {
    return FolderOverride();
  }
  const QString env = qEnvironmentVariable("AMBERFALL_CREDENTIALS_DIR");
  if (!env.isEmpty()) {
    // A relative path in the variable is resolved against the current directory.
    return QDir(env).absolutePath();
  }
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/amberfall");
}

void SetCredentialsFolder(const QString& folder) {
  FolderOverride() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

// An empty result means failure; a successful one always carries the prefix, even for empty text.
// For "abc", the blob is 16 + 3 + 32 = 51 bytes, which encodes to 68 characters, 74 with the
// prefix.
QString ProtectForCurrentUser(const QString& plain) {
  const auto key = LoadOrCreateKey();
  if (!key) {
    return {};
  }
  const Keys keys = Derive(*key);
  const QByteArray nonce = RandomBytes(kNonceBytes);
  const QByteArray utf8 = plain.toUtf8();
  const QByteArray ciphertext = Xor(utf8, Keystream(keys.enc, nonce, utf8.size()));
  const QByteArray blob = nonce + ciphertext + Tag(keys.mac, nonce, ciphertext);
  return kPrefix + QString::fromLatin1(blob.toBase64(kBase64));
}

std::optional<QString> UnprotectForCurrentUser(const QString& stored) {
  // The size limit is checked before decoding, so an oversized value costs nothing more.
  if (!stored.startsWith(kPrefix) || stored.size() > kMaxStoredChars) {
    return std::nullopt;
  }
  const QByteArray text = stored.mid(kPrefix.size()).toLatin1();
  const auto decoded = QByteArray::fromBase64Encoding(text, kBase64 | QByteArray::AbortOnBase64DecodingErrors);
  // 48 bytes is the smallest valid blob: nonce plus tag around an empty ciphertext, which decrypts
  // to empty text.
  if (!decoded || decoded.decoded.size() < kNonceBytes + kTagBytes) {
    return std::nullopt;
  }
  // Uses LoadKey rather than LoadOrCreateKey, so reading a value never creates a key file.
  const auto key = LoadKey();
  if (!key) {
    return std::nullopt;
  }
  const QByteArray& blob = decoded.decoded;
  const QByteArray nonce = blob.first(kNonceBytes);
  const QByteArray ciphertext = blob.sliced(kNonceBytes, blob.size() - kNonceBytes - kTagBytes);
  const QByteArray tag = blob.last(kTagBytes);
  const Keys keys = Derive(*key);
  // The tag is verified before decrypting, so a changed ciphertext is never decrypted at all.
  if (!ConstantTimeEqual(tag, Tag(keys.mac, nonce, ciphertext))) {
    return std::nullopt;
  }
  const QByteArray utf8 = Xor(ciphertext, Keystream(keys.enc, nonce, ciphertext.size()));
  QString plain = QString::fromUtf8(utf8);
  // Decoding the bytes and encoding them again must give the same bytes; invalid UTF-8 comes back
  // changed and is refused.
  if (plain.toUtf8() != utf8) {
    return std::nullopt;  // only this code makes values, and it makes valid UTF-8
  }
  return plain;
}

}  // namespace platform
