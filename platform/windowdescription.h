#pragma once

#include "platform/windowframe.h"

#include <cstdint>
#include <functional>
#include <optional>

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace platform {

// What a window is, held by the window itself: one child object that goes when the window goes, so no table
// beside the windows has to forget it. It keeps the frame given with SetFrame, the owner given with SetOwner, the
// designed client size, whether the window takes input, where it is placed, and when the program last activated
// it. The window routines (windowframe, windowing) read and write it; it also watches its window's shows, moves
// and exposures, which the frame's hints and places follow (windowframe.cpp).
class WindowDescription final : public QObject {
  Q_OBJECT

 public:
  // The window's description, made the first time it is asked for.
  static WindowDescription& of(QWidget& window);
  // The window's description, or null while it has none.
  static WindowDescription* find(const QWidget& window);

  // How many windows are disabled: the input filter of the disabled windows looks at nothing while none is.
  static int disabledCount();

  ~WindowDescription() override;

  QWidget& window() const { return *static_cast<QWidget*>(parent()); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);

  // Given with SetFrame; none for a window that the platform frames as Qt does.
  std::optional<WindowFrame> frame;
  QPointer<QWidget> owner;
  QSize designSize;

  // The place. A centring asked for before a show is made at that show, once the size is the one shown.
  enum class Centring { None, OnOwner, InScreen };
  Centring pendingCentring = Centring::None;
  std::optional<QPoint> pendingFrameCorner;  // the outer frame's corner, made as the window is mapped
  std::optional<QPoint> unframedCorner;      // the outer frame's corner asked before the frame is known
  std::optional<QPoint> stood;               // the outer frame's corner as Withdraw took it, for its next normal show
  std::optional<QPoint> placedWhereItStood;  // the corner it was last put back at
  bool awaitingStoodPlace = false;           // that place is checked once the window manager has framed it
  bool statesAsked = false;                  // the task-bar state was checked once the window was mapped
  bool startUpPlaced = false;                // the frame's start-up place was made at the first show
  bool awaitingFrame = false;                // a centred place waits for the window manager's frame
  QRect centredIn;                           // where it was centred
  QMargins placedWith;                       // the frame it was placed with
  QMargins knownFrame;                       // the window manager's frame, once known

  // The program's own order of activations (a show or an activation of the window), for the owner of a box.
  std::uint64_t activation = 0;

  // Called on each restore from the minimised state (WatchRestores), and whether the window manager has shown the
  // window iconic since the program last showed it (its WM_STATE, watched).
  std::function<void()> restored;
  bool iconicSinceShown = false;
  std::uint16_t shownAtSequence = 0;  // the X request made as the program last showed it, for the events' order
  bool showingMinimised = false;       // the show under way is ShowMinimised's, the one show that maps it iconic

 signals:
  // The window manager's frame became known (it framed the window, or framed it otherwise).
  void framed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit WindowDescription(QWidget& window);
  bool enabled_ = true;
};

}  // namespace platform
