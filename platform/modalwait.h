#pragma once

#include <functional>

namespace platform {

// A modal window, message box or input box is open for as long as a ModalWait lives (ShowModal, MsgBox and
// InputBox each hold one). Once it is open, from inside its event loop, the wait runs the registered work
// first: the receive side registers handing on the messages that came in the same read as the one whose
// handler opened the wait. The socket raises one arrival per read, so without this they would wait for the
// server's next data.
class ModalWait {
 public:
  ModalWait();
  ~ModalWait();
  ModalWait(const ModalWait&) = delete;
  ModalWait& operator=(const ModalWait&) = delete;
};

// How many modal waits are open, one inside another.
int ModalWaitDepth();

// What every modal wait runs once it is open; an empty function removes it.
void SetModalWaitWork(std::function<void()> work);

// Runs the registered work; called by the waits from inside their loops (or, for a box a test answers, before
// the answer).
void RunModalWaitWork();

}  // namespace platform
