#pragma once

// The stand-in for the Windows per-user data protection: a text protected here can be read back only by the same
// user on the same machine, and any change to it is detected.
//
// Construction (Qt Core only): a random 32-byte key per user, kept in "<config>/amberfall/userkey" (the folder
// QStandardPaths::GenericConfigLocation names, usually ~/.config; folder mode 0700, file mode 0600, owned by the
// user). Two keys are derived from it, kEnc = HMAC-SHA256(key, "amberfall enc") and kMac = HMAC-SHA256(key,
// "amberfall mac"). Encrypt-then-MAC with HMAC-SHA256 as the pseudo-random function:
//   nonce      16 random bytes (QRandomGenerator::system())
//   keystream  block i (i = 0, 1, ...) = HMAC-SHA256(kEnc, nonce || i as 32-bit big-endian)
//   ciphertext UTF-8 of the text XOR keystream
//   tag        HMAC-SHA256(kMac, version byte 1 || nonce || ciphertext), compared in constant time
// Text form: "prot1:" + base64url without padding of (nonce || ciphertext || tag).
//
// The key file is created only when something is protected; without it nothing unprotects. A key file that is not
// exactly 32 bytes, not a regular file of the current user, or readable or writable by anyone else is not used:
// protecting replaces it with a fresh key, unprotecting refuses.

#include <optional>

#include <QString>

namespace platform {

// The protected form of `plain`, or "" when no key could be made or stored.
QString ProtectForCurrentUser(const QString& plain);

// The text a value of ProtectForCurrentUser held, or nothing for anything else: plain text, garbage, a changed
// value, a value protected under another key, or no key file. Never logs the value.
std::optional<QString> UnprotectForCurrentUser(const QString& stored);

// The folder of the key file: the one set here when set, else $AMBERFALL_CREDENTIALS_DIR when set, else
// GenericConfigLocation + "/amberfall". Tests point it elsewhere; an empty folder restores the default.
QString CredentialsFolder();
void SetCredentialsFolder(const QString& folder);

}  // namespace platform
