/*
 * Keeps the process-wide list of window kinds. Register appends and marks the list unsorted,
 * LoadedFormKinds sorts it by class name on its first read after that, and UnloadAllForms repeats
 * its passes until no kind holds a window.
 */
#include "platform/loadedform.h"

#include "platform/eventpump.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

struct Registry {
  QList<LoadedFormKind> kinds;
  bool sorted = true;
};

Registry& Kinds() {
  // A function-local static is built on first use, so registrations running before main() never
  // meet an unbuilt list.
  static Registry registry;
  return registry;
}

}  // namespace

namespace loadedform_detail {

// Runs before main(): the list is put in order at its first reading.
bool Register(const LoadedFormKind& kind) {
  Kinds().kinds.append(kind);
  Kinds().sorted = false;
  return true;
}

}  // namespace loadedform_detail

const QList<LoadedFormKind>& LoadedFormKinds() {
  Registry& registry = Kinds();
  if (!registry.sorted) {
    std::sort(registry.kinds.begin(), registry.kinds.end(), [](const LoadedFormKind& a, const LoadedFormKind& b) {
      return std::strcmp(a.form->className(), b.form->className()) < 0;
    });
    registry.sorted = true;
  }
  return registry.kinds;
}

void UnloadAllForms() {
  bool unloaded = true;
  // Unloading one window may load another, so a pass that unloaded anything is followed by
  // another.
  while (unloaded) {
    unloaded = false;
    for (const LoadedFormKind& kind : LoadedFormKinds()) {
      if (kind.loaded() != nullptr) {
        kind.unload();
        unloaded = true;
      }
    }
  }
  // Unload only schedules deletion, so this deletes the windows now.
  FlushDeferredDeletes();
}

}  // namespace platform
