#pragma once

class QKeyEvent;

namespace platform {

// The virtual-key codes of Windows, which the game's key handling is written in.
enum VirtualKey : int {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_PAUSE = 0x13,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_F1 = 0x70,  // F1..F24 follow in order
};

// The virtual-key code of a key event: letters as their capital's code, digits as theirs, F1..F24, the arrows,
// the modifiers and the editing keys; 0 for a key Windows has no code for.
int VirtualKeyCode(const QKeyEvent& event);

// Whether the key is held down now, as the high bit of Windows' GetAsyncKeyState says. The state is
// kept by a filter on the whole application, so it follows the keyboard whichever window has the focus; a key
// released while another program had the focus reads as up, and auto-repeat never reads as a release.
bool KeyIsDown(int virtualKey);

// Installs that filter; KeyIsDown does it on first use. Without an application object nothing is installed and
// every key reads as up.
void TrackKeyState();

}  // namespace platform
