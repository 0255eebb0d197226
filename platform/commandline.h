#pragma once

#include <optional>

#include <QString>

namespace platform {

// The program's command line after the program's own name, as one text: the arguments joined by blanks.
const QString& CommandLine();

// Tests set the command line the program sees; no value gives the real one back.
void SetCommandLine(std::optional<QString> text);

}  // namespace platform
