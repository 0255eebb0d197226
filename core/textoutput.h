#pragma once

// Text in front of the player: the chat box lines and the outlined text drawn on the game view.

#include <array>
#include <cstdint>
#include <memory>

#include <QString>

namespace platform {
class Font;
class RichTextBox;
class Surface;
}  // namespace platform

// An RGB value as a Windows COLORREF holds it: red in the low byte.
constexpr std::uint32_t RgbColor(int red, int green, int blue) {
  return static_cast<std::uint32_t>(red & 0xFF) | static_cast<std::uint32_t>(green & 0xFF) << 8 |
         static_cast<std::uint32_t>(blue & 0xFF) << 16;
}

// The sixteen console colours of chat lines and drawn text. By the callers' convention 10 confirms, 12 refuses
// or warns, 15 informs.
inline constexpr std::array<std::uint32_t, 16> ConsoleColors = {
    RgbColor(0, 0, 0),       RgbColor(0, 0, 128),     RgbColor(0, 128, 0),     RgbColor(0, 128, 128),
    RgbColor(128, 0, 0),     RgbColor(128, 0, 128),   RgbColor(128, 128, 0),   RgbColor(192, 192, 192),
    RgbColor(128, 128, 128), RgbColor(0, 0, 255),     RgbColor(0, 255, 0),     RgbColor(0, 255, 255),
    RgbColor(255, 0, 0),     RgbColor(255, 0, 255),   RgbColor(255, 255, 0),   RgbColor(255, 255, 255)};

// The RGB value of console colour `number`. The chat messages carry their colour from the server, so a number
// outside 0..15 can arrive; it shows as 15, the informing white, instead of failing.
std::uint32_t ConsoleColor(int number);

// The font of all text drawn on the game view, made by SetFont and kept until the program ends; until then the
// outlined text uses the stand-in of the fixed-pitch system face.
extern std::unique_ptr<platform::Font> TextFont;

void SetFont(const QString& face, int height);

// Text with its top-left corner at (x, y) in `color` (an RGB value), with a one-pixel outline of RGB(50, 0, 0);
// the Dark form's outline is RGB(34, 0, 0). The text is shown as the single-byte code page holds it.
void DrawOutlinedText(platform::Surface& dc, int x, int y, const QString& text, std::uint32_t color);
void DrawOutlinedTextDark(platform::Surface& dc, int x, int y, const QString& text, std::uint32_t color);

// Appends a line to the game window's chat box in console colour `color`; the view follows it only while the
// window's auto-scroll box is ticked. Every line starts with a line break, so the box's first line stays empty.
void AddText(const QString& text, int color);

// Appends a line to `box`: a colour below 16 is a console colour, any other value an RGB value.
void AddRichText(platform::RichTextBox& box, const QString& text, std::int32_t color);
