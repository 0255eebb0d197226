#include "dispatch/editorservices.h"

#include <array>

namespace {

AdminWindowsService* adminWindows = nullptr;

std::array<std::function<void()>, 7>& Openers() {
  static std::array<std::function<void()>, 7> openers;
  return openers;
}

}  // namespace

void SetAdminWindowsService(AdminWindowsService* service) { adminWindows = service; }
AdminWindowsService* AdminWindows() { return adminWindows; }

void SetRecordEditorOpener(RecordEditor kind, std::function<void()> open) {
  Openers().at(static_cast<std::size_t>(kind)) = std::move(open);
}

bool OpenRecordEditor(RecordEditor kind) {
  // A copy: the routine runs a modal window, during which an editor may register or unregister.
  const std::function<void()> open = Openers().at(static_cast<std::size_t>(kind));
  if (!open) {
    return false;
  }
  open();
  return true;
}
