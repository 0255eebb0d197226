#pragma once

namespace platform {
class RichTextBox;
}

// Where `AddText` writes: the chat box of the game window and the state of its auto-scroll box. The game window
// implements it and registers it at start-up; core cannot reach the window itself.
class ChatOutput {
 public:
  virtual ~ChatOutput() = default;

  // The chat box; asking for it may load the window, as touching a control of an unloaded form did.
  virtual platform::RichTextBox& chatBox() = 0;
  // Whether the view follows new lines: the check box as it stands now, not the setting it was loaded from.
  virtual bool autoScrollOn() = 0;
};

// nullptr (the start): `AddText` has nowhere to write and does nothing.
void SetChatOutput(ChatOutput* output);
ChatOutput* CurrentChatOutput();
