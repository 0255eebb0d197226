/*
 * A QLabel that shows only plain text, raises click on a left release inside it, and measures
 * itself in the design face's own pixels. Its paintEvent picks one of three paths from the
 * hot-area and skin flags: a plain label, a caption drawn over the skin or nothing, or a button it
 * paints itself with a gradient and a frame.
 */
#include "platform/label.h"

#include "platform/faces.h"
#include "platform/showntext.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

QColor ColorFromBgr(std::uint32_t bgr) {
  // For example 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

Label::Label(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

Label::Label(const QString& caption, QWidget* parent) : Label(parent) { setText(caption); }

void Label::setCaption(const QString& caption) {
  // The text is set before adjustSize, so an auto-sized label takes the size of the new caption.
  setText(ShownText(caption));
  if (autoSize_) {
    adjustSize();
  }
}

void Label::setAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  if (autoSize_) {
    adjustSize();
  }
}

QSize Label::sizeHint() const {
  QFont design = font();
  const QString family = DesignPixelFamily(design.family());
  // When the design face is the same family, Qt's own measure is already in design pixels.
  if (family == design.family()) {
    return QLabel::sizeHint();
  }
  design.setFamily(family);
  // The same label in the face's own pixels, measured as Qt measures a label.
  static QLabel* const measure = new QLabel;
  measure->setTextFormat(textFormat());
  measure->setFont(design);
  measure->setText(text());
  measure->setWordWrap(wordWrap());
  measure->setAlignment(alignment());
  measure->setMargin(margin());
  measure->setIndent(indent());
  measure->setFrameStyle(frameStyle());
  measure->setLineWidth(lineWidth());
  measure->setContentsMargins(contentsMargins());
  measure->setMinimumSize(minimumSize());
  return measure->sizeHint();
}

void Label::setForeColor(std::uint32_t bgr) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, ColorFromBgr(bgr));
  setPalette(p);
  foreColorGiven_ = true;
}

void Label::setHotArea(bool hot, SkinnedCaption skinned) {
  hotArea_ = hot;
  captionOverSkin_ = skinned == SkinnedCaption::Drawn;
  setCursor(hot ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // Turning the hot area off keeps the alignment it has now, which is the centred one.
  setAlignment(hot ? Qt::AlignCenter : alignment());
  update();
}

void Label::setSkinned(bool skinned) {
  skinned_ = skinned;
  update();
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A release only counts as a click while the pointer is still over the label, so dragging off
  // before letting go clicks nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit click();
  }
}

void Label::paintEvent(QPaintEvent* event) {
  if (!hotArea_) {
    QLabel::paintEvent(event);
    return;
  }
  if (skinned_) {
    // The skin draws the button; a caption of the label's own stands over it.
    if (captionOverSkin_) {
      QLabel::paintEvent(event);
    }
    return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool hover = underMouse();
  // The half-pixel inset puts the 1-pixel frame on pixel centres, so it draws sharp.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient fill(r.topLeft(), r.bottomLeft());
  fill.setColorAt(0, hover ? QColor(138, 98, 52) : QColor(112, 78, 40));
  fill.setColorAt(1, hover ? QColor(92, 62, 30) : QColor(70, 46, 22));
  p.setBrush(fill);
  p.setPen(QPen(QColor(214, 176, 98), 1));
  p.drawRoundedRect(r, 4, 4);
  // The palette colour is used only after setForeColor; until then the caption is drawn in the
  // designed cream.
  p.setPen(foreColorGiven_ ? palette().color(QPalette::WindowText) : QColor(250, 236, 200));
  p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace platform
