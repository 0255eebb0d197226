#pragma once

#include <QHash>
#include <QString>

#include <utility>

namespace platform {

// One key of one section of an INI file, with the semantics of the Windows profile-string calls: section and
// key names compared without regard to case, blanks around names and values ignored, a value in matching quotes
// read without them, ";" comment lines and lines without "=" skipped. The file is single-byte Windows-1252 text.
namespace ini {

// The value of the key, or `fallback` when the file, the section or the key is missing.
QString ReadString(const QString& path, const QString& section, const QString& key, const QString& fallback = {});

// Every value of a file as ReadString reads them, for many reads in a row: by section and key, both case-folded.
// Empty when the file is missing; copies share their data.
using Values = QHash<std::pair<QString, QString>, QString>;
Values ReadValues(const QString& path);
// One key of what ReadValues gave, as ReadString gives it.
QString Lookup(const Values& values, const QString& section, const QString& key, const QString& fallback = {});

// Writes or replaces the key, creating the file and the section when needed; every other line of the file stays
// as it was, byte for byte. A line break in the value would split it into a second line, so line breaks become
// blanks. The file is replaced as a whole, so a failed write never leaves it half-written. Returns success.
bool WriteString(const QString& path, const QString& section, const QString& key, const QString& value);

}  // namespace ini
}  // namespace platform
