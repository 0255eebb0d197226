#pragma once

// The chat input line of the game window: what a typed line means once Enter ends it.

#include <cstdint>

#include <QString>

// Called for every character key the game window receives, before the chat input takes it: keeps ChatLine equal to
// the input's text, and on Enter (13) empties the input and sends the line as what it is: a sign's text, a chat
// message chosen by its first character, a command of the own access level, an emoticon, or speech.
void ProcessChatLine(std::int32_t keyCode);

// The first online player, from index 1 to HighPlayerIndex, whose trimmed name begins with the trimmed `prefix`
// in any case; 0 for none. An empty prefix finds the first online player.
std::int32_t FindOnlinePlayerByPrefix(const QString& prefix);
