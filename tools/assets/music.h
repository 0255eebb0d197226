#pragma once

#include <QString>

namespace assets {

// Writes the short tunes (standard MIDI files, format 0) into `folder`; throws std::runtime_error on failure.
void WriteMusic(const QString& folder);

}  // namespace assets
