#pragma once

#include <QString>

namespace platform {

// One key of one section of an INI file, with the semantics of the Windows profile-string calls: section and
// key names compared without regard to case, blanks around names and values ignored, a value in matching quotes
// read without them, ";" comment lines and lines without "=" skipped. The file is single-byte Windows-1252 text.
namespace ini {

// The value of the key, or `fallback` when the file, the section or the key is missing.
QString ReadString(const QString& path, const QString& section, const QString& key, const QString& fallback = {});

// Writes or replaces the key, creating the file and the section when needed; every other line of the file stays
// as it was, byte for byte. A line break in the value would split it into a second line, so line breaks become
// blanks. The file is replaced as a whole, so a failed write never leaves it half-written. Returns success.
bool WriteString(const QString& path, const QString& section, const QString& key, const QString& value);

}  // namespace ini
}  // namespace platform
