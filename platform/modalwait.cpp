#include "platform/modalwait.h"

namespace platform {
namespace {

int depth = 0;

std::function<void()>& Work() {
  static std::function<void()> work;
  return work;
}

}  // namespace

ModalWait::ModalWait() { ++depth; }

ModalWait::~ModalWait() { --depth; }

int ModalWaitDepth() { return depth; }

void SetModalWaitWork(std::function<void()> work) { Work() = std::move(work); }

void RunModalWaitWork() {
  // A copy: the work may register other work while it runs.
  const std::function<void()> work = Work();
  if (work) {
    work();
  }
}

}  // namespace platform
