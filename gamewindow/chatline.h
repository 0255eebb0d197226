#pragma once

// The chat input line of the game window: what a typed line means once Enter ends it.

#include <cstdint>

// Called for every character key the game window receives, before the chat input takes it: keeps ChatLine equal to
// the input's text, and on Enter (13) empties the input and sends the line as what it is.
void ProcessChatLine(std::int32_t keyCode);
