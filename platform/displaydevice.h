#pragma once

namespace platform {

// The display that the game's surfaces belong to. A DirectDraw display can be taken away by another program (a mode
// change, a full-screen game), after which every surface must be restored and drawn anew. Nothing takes this
// platform's display away, so it is never lost by itself; a loss can be forced to exercise the restore path.
class DisplayDevice {
 public:
  // The cooperative-level test: whether the display was lost since the last restore.
  bool isLost() const { return lost_; }
  void restoreAllSurfaces() { lost_ = false; }
  void forceLost() { lost_ = true; }

 private:
  bool lost_ = false;
};

}  // namespace platform
