#include "platform/font.h"

#include "platform/faces.h"

#include <algorithm>
#include <limits>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace platform {
namespace {

// Windows' fixed-pitch system face: a bitmap of one size, 8 x 15 cells, whatever height is asked.
const QString kFixedsys = QStringLiteral("Fixedsys");
constexpr int kFixedsysPixelSize = 15;
constexpr int kFixedCellWidth = 8;
// Without its file, DejaVu Sans Mono stands in, sized to the same 8-pixel cells. Pixel sizes smaller than the
// lower bound are unreadable; larger than the upper one, nothing near 8 pixels is left to find.
const QString kFixedFamily = QStringLiteral("DejaVu Sans Mono");
const QString kFixedFontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
constexpr int kSmallestPixelSize = 6;
constexpr int kLargestPixelSize = 24;
constexpr int kDefaultPixelSize = 12;

// The family that stands in for "Fixedsys" when Wine's face is missing: found by name, else loaded from its file;
// a platform without it gets whatever fixed-pitch face the system has.
QFont FixedPitchFont() {
  static const bool known = QFontDatabase::families().contains(kFixedFamily) ||
                            QFontDatabase::addApplicationFont(kFixedFontFile) >= 0;
  QFont font(known ? kFixedFamily : QString());
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

void SetCrisp(QFont& font) {
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setKerning(false);
}

}  // namespace

Font::Font() { useFixedPitchFace(); }

Font::Font(const QString& face, int height) {
  LoadDesignedFaces();
  if (face.compare(kFixedsys, Qt::CaseInsensitive) == 0) {
    // "Fixedsys" is a bitmap font of one size: whatever height is asked, its cells stay 8 pixels wide.
    useFixedPitchFace();
    return;
  }
  // A surface is drawn pixel for pixel: a raster face in its own pixels, not as it is made for a scaled screen.
  font_ = QFont(DesignPixelFamily(face));
  font_.setPixelSize(height > 0 ? std::min(height, 255) : kDefaultPixelSize);
  SetCrisp(font_);
  const QFontMetrics metrics(font_);
  cellHeight_ = metrics.height();
  ascent_ = metrics.ascent();
}

void Font::useFixedPitchFace() {
  LoadDesignedFaces();
  fixedAdvance_ = kFixedCellWidth;
  const QString family = DesignPixelFamily(kFixedsys);
  font_ = QFont(family);
  font_.setPixelSize(kFixedsysPixelSize);
  SetCrisp(font_);
  if (QFontInfo(font_).family().compare(family, Qt::CaseInsensitive) == 0 &&
      QFontMetrics(font_).horizontalAdvance(QChar(u'M')) == kFixedCellWidth) {
    const QFontMetrics metrics(font_);
    cellHeight_ = metrics.height();
    ascent_ = metrics.ascent();
    return;
  }
  font_ = FixedPitchFont();
  SetCrisp(font_);
  // The smallest size whose characters are 8 pixels wide keeps the cell near Fixedsys' 8 x 15.
  int size = kSmallestPixelSize;
  for (; size < kLargestPixelSize; ++size) {
    font_.setPixelSize(size);
    if (QFontMetrics(font_).horizontalAdvance(QChar(u'M')) >= kFixedCellWidth) {
      break;
    }
  }
  font_.setPixelSize(size);
  const QFontMetrics metrics(font_);
  cellHeight_ = metrics.height();
  ascent_ = metrics.ascent();
}

const Font::Glyph& Font::glyph(QChar c) const {
  const char16_t code = c.unicode();
  if (code < singleByte_.size() && singleByte_[code] != nullptr) {
    return *singleByte_[code];
  }
  const auto found = glyphs_.find(code);
  if (found != glyphs_.end()) {
    return found->second;
  }
  const QFontMetrics metrics(font_);
  Glyph glyph;
  glyph.advance = fixedAdvance_ > 0 ? fixedAdvance_ : metrics.horizontalAdvance(c);
  // Room on every side for parts of a character that reach out of its cell (accents, descenders, overhangs).
  const int pad = std::max(metrics.height(), glyph.advance);
  QImage mask(glyph.advance + 2 * pad, cellHeight_ + 2 * pad, QImage::Format_Alpha8);
  mask.fill(0);
  {
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font_);
    painter.setPen(Qt::black);
    painter.drawText(pad, pad + ascent_, QString(c));
  }
  const auto set = [&mask](int x, int y) {
    return x >= 0 && y >= 0 && x < mask.width() && y < mask.height() && mask.constScanLine(y)[x] >= 0x80;
  };
  // The mask has a blank border of `pad` pixels, so the ring of every character pixel lies inside it.
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      if (set(x, y)) {
        glyph.pixels.emplace_back(x - pad, y - pad);
      } else if (set(x - 1, y) || set(x + 1, y) || set(x, y - 1) || set(x, y + 1)) {
        glyph.ring.emplace_back(x - pad, y - pad);
      }
    }
  }
  if (!glyph.ring.empty()) {
    glyph.left = glyph.top = std::numeric_limits<int>::max();
    glyph.right = glyph.bottom = std::numeric_limits<int>::min();
    for (const QPoint& p : glyph.ring) {  // every character pixel lies between two ring pixels
      glyph.left = std::min(glyph.left, p.x());
      glyph.top = std::min(glyph.top, p.y());
      glyph.right = std::max(glyph.right, p.x() + 1);
      glyph.bottom = std::max(glyph.bottom, p.y() + 1);
    }
  }
  const Glyph& stored = glyphs_.emplace(code, std::move(glyph)).first->second;
  if (code < singleByte_.size()) {
    singleByte_[code] = &stored;
  }
  return stored;
}

}  // namespace platform
