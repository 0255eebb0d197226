/*
 * Keeps the admin window service, with a do-nothing default until one is registered, and a table
 * of open routines indexed by RecordEditor's value. Each editor fills its slot through
 * SetRecordEditorOpener, and handlers run it through OpenRecordEditor.
 */
#include "dispatch/editorservices.h"

#include "platform/services.h"

#include <array>

namespace {

AdminWindowsService* adminWindows = nullptr;

class NoAdminWindows final : public AdminWindowsService {
 public:
  void ShowRecordPicker(const QStringList&) override {}
  void ShowMapReport(const QStringList&) override {}
};

// Seven slots, one per RecordEditor value from 0 to 6, all empty at first; a kind outside them
// makes at() throw std::out_of_range.
std::array<std::function<void()>, 7>& Openers() {
  static std::array<std::function<void()>, 7> openers;
  return openers;
}

}  // namespace

void SetAdminWindowsService(AdminWindowsService* service) { adminWindows = service; }
AdminWindowsService& AdminWindows() { return platform::ServiceOrDefault<NoAdminWindows>(adminWindows); }

void SetRecordEditorOpener(RecordEditor kind, std::function<void()> open) {
  Openers().at(static_cast<std::size_t>(kind)) = std::move(open);
}

void OpenRecordEditor(RecordEditor kind) {
  // A copy: the routine runs a modal window, during which an editor may register or unregister.
  const std::function<void()> open = Openers().at(static_cast<std::size_t>(kind));
  if (open) {
    open();
  }
}
