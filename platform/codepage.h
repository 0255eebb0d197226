#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The single-byte code page of everything on the wire and on disk (Windows-1252). Conversion uses one fixed
// table, independent of the machine's locale; a character the code page cannot hold becomes "?". The five bytes
// the code page leaves undefined map to the control characters of the same value, so every byte round-trips.
QByteArray ToWindows1252(QStringView text);
QString FromWindows1252(QByteArrayView bytes);

// The Windows-1252 byte for one character, or '?' when it has none.
char ToWindows1252Char(QChar c);

}  // namespace platform
