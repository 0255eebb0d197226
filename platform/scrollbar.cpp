#include "platform/scrollbar.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <QTimer>

#include <tuple>

namespace platform {

namespace {

// The Windows system colours of a scroll bar: button face, its light and dark edges, the arrows.
const QColor kFace(192, 192, 192);
const QColor kHighlight(255, 255, 255);
const QColor kShadow(128, 128, 128);
const QColor kDarkShadow(0, 0, 0);
const QColor kArrow(0, 0, 0);

// Where the parts of a bar lie, as Windows lays out a scroll bar control: an arrow button at each end as long as
// the bar is thick (sharing the length when the bar is shorter than two of them), and between them the track,
// holding a square thumb when it has room for one and the range is not empty.
struct Layout {
  QRect subLine, addLine, groove, slider, subPage, addPage;
};

Layout LayOut(const QStyleOptionSlider& bar) {
  const bool horizontal = bar.orientation == Qt::Horizontal;
  const QRect r = bar.rect;
  const int length = horizontal ? r.width() : r.height();
  const int thickness = horizontal ? r.height() : r.width();
  const int arrow = std::min(thickness, length / 2);
  const int track = length - 2 * arrow;
  // Along the bar: a part from `start`, `size` long, as a rectangle across the bar's whole thickness.
  const auto part = [&](int start, int size) {
    return horizontal ? QRect(r.x() + start, r.y(), size, r.height()) : QRect(r.x(), r.y() + start, r.width(), size);
  };
  Layout l;
  l.subLine = part(0, arrow);
  l.addLine = part(length - arrow, arrow);
  l.groove = part(arrow, track);
  const int thumb = thickness;
  if (track >= thumb && bar.maximum > bar.minimum) {
    const int at = arrow + QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                           track - thumb, bar.upsideDown);
    l.slider = part(at, thumb);
    l.subPage = part(arrow, at - arrow);
    l.addPage = part(at + thumb, length - arrow - at - thumb);
  } else {
    l.subPage = l.groove;  // no thumb: the whole track pages back
  }
  return l;
}

// Hit tests and the thumb's drag follow the bar's own layout; everything else is the application's style.
class ScrollBarStyle : public QProxyStyle {
 public:
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr) {
      return QProxyStyle::subControlRect(control, option, part, widget);
    }
    const Layout l = LayOut(*bar);
    switch (part) {
      case SC_ScrollBarSubLine: return l.subLine;
      case SC_ScrollBarAddLine: return l.addLine;
      case SC_ScrollBarGroove: return l.groove;
      case SC_ScrollBarSlider: return l.slider;
      case SC_ScrollBarSubPage: return l.subPage;
      case SC_ScrollBarAddPage: return l.addPage;
      default: return {};
    }
  }
};

QStyle* SharedStyle() {
  static QPointer<ScrollBarStyle> style;
  if (style.isNull()) {
    style = new ScrollBarStyle;
    style->setParent(qApp);
  }
  return style.data();
}

// A raised button: light edges top and left, dark ones bottom and right, two pixels deep.
void RaisedButton(QPainter& p, const QRect& r, bool inverted) {
  const auto c = [inverted](const QColor& colour) {
    return inverted ? QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue()) : colour;
  };
  p.fillRect(r, c(kFace));
  if (r.width() < 2 || r.height() < 2) {
    return;
  }
  const auto edge = [&](const QRect& box, const QColor& topLeft, const QColor& bottomRight) {
    p.fillRect(QRect(box.left(), box.top(), box.width(), 1), topLeft);
    p.fillRect(QRect(box.left(), box.top(), 1, box.height()), topLeft);
    p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), bottomRight);
    p.fillRect(QRect(box.right(), box.top(), 1, box.height()), bottomRight);
  };
  edge(r, c(kFace), c(kDarkShadow));
  if (r.width() > 3 && r.height() > 3) {
    edge(r.adjusted(1, 1, -1, -1), c(kHighlight), c(kShadow));
  }
}

// The arrow of a button, pointing along `direction` (-1 towards the start, 1 towards the end of the bar): a
// triangle whose tip is one pixel across and each row behind it two pixels wider.
void Arrow(QPainter& p, const QRect& r, bool horizontal, int direction, const QColor& colour) {
  const int rows = std::max(1, (std::min(r.width(), r.height()) - 4) / 3);
  const QPoint centre = r.center();
  const int first = (horizontal ? centre.x() : centre.y()) - rows / 2;
  for (int k = 0; k < rows; ++k) {
    const int along = direction < 0 ? first + k : first + rows - 1 - k;
    if (horizontal) {
      p.fillRect(QRect(along, centre.y() - k, 1, 2 * k + 1), colour);
    } else {
      p.fillRect(QRect(centre.x() - k, along, 2 * k + 1, 1), colour);
    }
  }
}

// The track's dotted fill: white and grey pixels in a checker, or their inverse where it is pressed.
void Track(QPainter& p, const QRect& r, bool pressed) {
  if (r.isEmpty()) {
    return;
  }
  QImage pattern(2, 2, QImage::Format_RGB32);
  const QRgb light = pressed ? qRgb(0, 0, 0) : kHighlight.rgb();
  const QRgb dark = pressed ? qRgb(63, 63, 63) : kFace.rgb();
  pattern.setPixel(0, 0, light);
  pattern.setPixel(1, 1, light);
  pattern.setPixel(1, 0, dark);
  pattern.setPixel(0, 1, dark);
  QBrush brush(pattern);
  p.setBrushOrigin(0, 0);
  p.fillRect(r, brush);
}

}  // namespace

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent), flash_(new QTimer(this)) {
  setStyle(SharedStyle());
  // A Windows scroll bar control takes the focus when clicked and is a tab stop, so that its keys reach it; Qt's
  // takes none.
  setFocusPolicy(Qt::StrongFocus);
  // The value follows the thumb only when it is let go.
  setTracking(false);
  setRange(0, 32767);
  setSingleStep(1);
  setPageStep(1);
  connect(this, &QAbstractSlider::valueChanged, this, [this](int) { emit change(); });
  connect(flash_, &QTimer::timeout, this, [this] {
    focusMark_ = !focusMark_;
    update();
  });
}

// Qt's scroll bar turns its controls round for the wheel, which makes its Left key step towards Max.
void ScrollBar::keyPressEvent(QKeyEvent* event) {
  SliderAction action = SliderNoAction;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: action = SliderSingleStepSub; break;
    case Qt::Key_Right:
    case Qt::Key_Down: action = SliderSingleStepAdd; break;
    case Qt::Key_PageUp: action = SliderPageStepSub; break;
    case Qt::Key_PageDown: action = SliderPageStepAdd; break;
    case Qt::Key_Home: action = SliderToMinimum; break;
    case Qt::Key_End: action = SliderToMaximum; break;
    default: QScrollBar::keyPressEvent(event); return;
  }
  triggerAction(action);
  event->accept();
}

void ScrollBar::focusInEvent(QFocusEvent* event) {
  QScrollBar::focusInEvent(event);
  focusMark_ = true;
  // A flash time of 0 or less: the mark stays on.
  const int flash = QApplication::cursorFlashTime();
  if (flash > 0) {
    flash_->start(flash / 2);
  }
  update();
}

void ScrollBar::focusOutEvent(QFocusEvent* event) {
  QScrollBar::focusOutEvent(event);
  flash_->stop();
  focusMark_ = false;
  update();
}

void ScrollBar::paintEvent(QPaintEvent*) {
  QStyleOptionSlider option;
  initStyleOption(&option);
  const Layout l = LayOut(option);
  const bool horizontal = orientation() == Qt::Horizontal;
  const bool sunken = option.state.testFlag(QStyle::State_Sunken);
  const auto pressed = [&](QStyle::SubControl part) { return sunken && option.activeSubControls.testFlag(part); };
  const bool enabled = isEnabled() && maximum() > minimum();
  QPainter p(this);
  Track(p, l.subPage, pressed(QStyle::SC_ScrollBarSubPage));
  Track(p, l.addPage, pressed(QStyle::SC_ScrollBarAddPage));
  for (const auto& [box, part, direction] : {std::tuple{l.subLine, QStyle::SC_ScrollBarSubLine, -1},
                                             std::tuple{l.addLine, QStyle::SC_ScrollBarAddLine, 1}}) {
    if (box.isEmpty()) {
      continue;
    }
    if (pressed(part)) {
      // Pressed: flat, one shadow line round it, the arrow a pixel down and right.
      p.fillRect(box, kFace);
      p.setPen(kShadow);
      p.drawRect(box.adjusted(0, 0, -1, -1));
      Arrow(p, box.translated(1, 1), horizontal, direction, kArrow);
    } else {
      RaisedButton(p, box, false);
      if (enabled) {
        Arrow(p, box, horizontal, direction, kArrow);
      } else {
        Arrow(p, box.translated(1, 1), horizontal, direction, kHighlight);
        Arrow(p, box, horizontal, direction, kShadow);
      }
    }
  }
  if (!l.slider.isEmpty()) {
    RaisedButton(p, l.slider, focusMark_ && hasFocus());
  }
}

}  // namespace platform
