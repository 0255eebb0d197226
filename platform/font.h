#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include <QFont>
#include <QPoint>
#include <QString>

namespace platform {

// A font for text drawn on a surface, made from a Windows face name and character cell height. Glyphs are
// drawn without antialiasing, so every pixel of a character is either set or not. Windows' fixed-pitch
// system face "Fixedsys" is Wine's, whose characters take exactly 8 pixels, as the text placement of the game view
// assumes; without its file, DejaVu Sans Mono is sized to the same advance.
class Font {
 public:
  // The pixels one character sets, relative to the top-left corner of its cell, and how far the next one starts.
  struct Glyph {
    std::vector<QPoint> pixels;
    // The pixels one step left, right, up or down of a character pixel that are not character pixels themselves:
    // the one-pixel outline drawn around outlined text.
    std::vector<QPoint> ring;
    // The box holding both, right and bottom just outside; empty for a character without pixels.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int advance = 0;
  };

  // The fixed-pitch system face.
  Font();
  Font(const QString& face, int height);

  const QFont& qfont() const { return font_; }
  int cellHeight() const { return cellHeight_; }
  // The width of every character, 0 for a face whose characters differ in width.
  int fixedAdvance() const { return fixedAdvance_; }

  // Rendered once per character and kept, at the same address, for the font's life.
  const Glyph& glyph(QChar c) const;

 private:
  void useFixedPitchFace();

  QFont font_;
  int cellHeight_ = 0;
  int ascent_ = 0;
  int fixedAdvance_ = 0;
  mutable std::unordered_map<char16_t, Glyph> glyphs_;
  // The characters of the game's single-byte code page, found without hashing: text is drawn every frame.
  mutable std::array<const Glyph*, 256> singleByte_{};
};

}  // namespace platform
