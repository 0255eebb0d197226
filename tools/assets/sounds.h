#pragma once

#include <QString>

namespace assets {

// Writes the short sound effects (16-bit mono PCM WAV) into `folder`; throws std::runtime_error on failure.
void WriteSounds(const QString& folder);

}  // namespace assets
