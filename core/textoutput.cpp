#include "core/textoutput.h"

#include "core/chatoutput.h"
#include "platform/codepage.h"
#include "platform/font.h"
#include "platform/heldview.h"
#include "platform/label.h"
#include "platform/richtextbox.h"
#include "platform/surface.h"

#include <algorithm>

std::unique_ptr<platform::Font> TextFont;

namespace {

constexpr std::uint32_t kOutline = RgbColor(50, 0, 0);
constexpr std::uint32_t kDarkOutline = RgbColor(34, 0, 0);

const platform::Font& CurrentTextFont() {
  if (TextFont) {
    return *TextFont;
  }
  static const platform::Font systemFace;
  return systemFace;
}

QRgb PixelColor(std::uint32_t color) { return platform::ColorFromBgr(color).rgb(); }

// What the single-byte text call could show: characters outside the code page come out as "?". Text that is all
// ASCII or Latin-1 letters (the game's usual) is already that, and needs no copy.
QString SingleByteText(const QString& text) {
  const bool unchanged = std::all_of(text.begin(), text.end(), [](QChar c) {
    return c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF);
  });
  return unchanged ? text : platform::FromWindows1252(platform::ToWindows1252(text));
}

void DrawWithOutline(platform::Surface& dc, int x, int y, const QString& text, std::uint32_t color,
                     std::uint32_t outline) {
  // Either way far outside any surface; keeps the one-pixel offsets of the outline from overflowing.
  constexpr int kFar = 1 << 30;
  x = std::clamp(x, -kFar, kFar);
  y = std::clamp(y, -kFar, kFar);
  const platform::Font& font = CurrentTextFont();
  dc.drawOutlinedText(x, y, SingleByteText(text), font, PixelColor(color), PixelColor(outline));
}

// Appends a line break and the text at the end of the box and leaves the caret one character before the end,
// which brings the new line into view.
void AppendLine(platform::RichTextBox& box, const QString& text, std::uint32_t color) {
  box.setSelStart(box.textLength());
  box.setSelColor(color);
  box.setSelText(QStringLiteral("\r\n"));
  box.setSelText(text);
  box.setSelStart(box.textLength() - 1);
}

}  // namespace

std::uint32_t ConsoleColor(int number) {
  if (number < 0 || number >= static_cast<int>(ConsoleColors.size())) {
    return ConsoleColors[15];
  }
  return ConsoleColors[static_cast<std::size_t>(number)];
}

void SetFont(const QString& face, int height) { TextFont = std::make_unique<platform::Font>(face, height); }

void DrawOutlinedText(platform::Surface& dc, int x, int y, const QString& text, std::uint32_t color) {
  DrawWithOutline(dc, x, y, text, color, kOutline);
}

void DrawOutlinedTextDark(platform::Surface& dc, int x, int y, const QString& text, std::uint32_t color) {
  DrawWithOutline(dc, x, y, text, color, kDarkOutline);
}

void AddText(const QString& text, int color) {
  ChatOutput* output = CurrentChatOutput();
  if (output == nullptr) {
    return;
  }
  platform::RichTextBox& box = output->chatBox();
  if (output->autoScrollOn()) {
    AppendLine(box, text, ConsoleColor(color));
    return;
  }
  // The caret put back alone would leave the view on the new line whenever the caret can still be seen there.
  const platform::HeldView view(box);
  const int caret = box.selStart();
  AppendLine(box, text, ConsoleColor(color));
  box.setSelStart(caret);
}

void AddRichText(platform::RichTextBox& box, const QString& text, std::int32_t color) {
  AppendLine(box, text, color >= 0 && color < 16 ? ConsoleColor(color) : static_cast<std::uint32_t>(color) & 0xFFFFFFu);
}
