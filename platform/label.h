#pragma once

#include <QLabel>

namespace platform {

// A label: plain text only, never markup, and a click when the mouse is released over it. A label that acts as a
// button (a hot area) shows its caption framed like a button in the designed look. Once the window wears a skin,
// a hot area whose caption is the label's own (its design gives it one, as "Comenzar") draws that caption alone
// over the skin, as any label draws its caption; one whose caption only the designed look gives (a click area of
// the design without a caption) draws nothing, so that the skin's own picture of the button shows through.
class Label : public QLabel {
  Q_OBJECT

 public:
  explicit Label(QWidget* parent = nullptr);
  Label(const QString& caption, QWidget* parent);

  QString caption() const { return text(); }
  // A caption longer than a control lays out keeps its start (ShownText).
  void setCaption(const QString& caption);

  // Sized to its caption, now and at every later caption, with its top-left corner kept: the Windows label's
  // AutoSize.
  void setAutoSize(bool autoSize);

  // Colours as the game gives them: red in the low byte, as in a Windows COLORREF. A hot area writes its caption
  // in this colour once one is given; until then in its designed cream.
  void setForeColor(std::uint32_t bgr);

  // What a hot area's caption is over a skin.
  enum class SkinnedCaption {
    Hidden,  // the designed look's alone: the skin shows the button
    Drawn,   // the label's own: drawn over the skin
  };
  void setHotArea(bool hot, SkinnedCaption skinned = SkinnedCaption::Hidden);
  bool isHotArea() const { return hotArea_; }
  void setSkinned(bool skinned);

  // The caption's size in the design's pixels, whatever the screen's ratio: a raster face made for a scaled screen
  // reports its glyphs' boxes enlarged (faces.h), so its text is measured in the face's own pixels.
  QSize sizeHint() const override;

 signals:
  void click();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool hotArea_ = false;
  bool skinned_ = false;
  bool captionOverSkin_ = false;
  bool autoSize_ = false;
  bool foreColorGiven_ = false;
};

// The colour of a value with red in the low byte, as in a Windows COLORREF.
QColor ColorFromBgr(std::uint32_t bgr);

}  // namespace platform
