/*
 * Keeps the registered chat output in a function-local static that each SetChatOutput call
 * replaces.
 */
#include "core/chatoutput.h"

namespace {

ChatOutput*& Installed() {
  static ChatOutput* output = nullptr;
  return output;
}

}  // namespace

void SetChatOutput(ChatOutput* output) { Installed() = output; }

ChatOutput* CurrentChatOutput() { return Installed(); }
