#pragma once

#include <QString>

namespace platform {

// The most of one text that a control lays out. It is more than any of the game's windows shows at once, and
// few enough that a text of one unbroken word, which the word-wrapping layout measures again for every line it
// breaks, is laid out within a frame. The server may send a text of millions of characters in one message.
inline constexpr qsizetype kShownTextLength = 2048;

// The start of `text` that a control shows: the whole text up to kShownTextLength characters, never half of a
// surrogate pair.
QString ShownText(const QString& text);

}  // namespace platform
