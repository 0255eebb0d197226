#include "dispatch/messagedispatcher.h"

#include "core/fieldreader.h"
#include "core/helpers.h"
#include "dispatch/frmdebug.h"
#include "platform/commandline.h"
#include "platform/modalwait.h"
#include "platform/textbox.h"

namespace {

// Only the argument alone, in lower case, asks for the log.
bool DebugLogWanted() { return QStringView(platform::CommandLine()).trimmed() == u"-debug"; }

void AddDebugLine(const QString& line) {
  frmDebug& log = frmDebug::get();
  if (!log.isVisible()) {
    log.show();
  }
  AddTextToTextBox(*log.txtDebug, line, true);
}

}  // namespace

void AddToDebugLog(const QString& line) {
  if (DebugLogWanted()) {
    AddDebugLine(line);
  }
}

MessageDispatcher::MessageDispatcher(const std::vector<MessageRoute>& routes) {
  for (const MessageRoute& route : routes) {
    (route.match == NameMatch::Exact ? exact_ : anyCase_).insert(route.name, Route{route.handler, route.waits});
  }
}

const MessageDispatcher::Route* MessageDispatcher::findRoute(const QString& name) const {
  if (const auto exact = exact_.constFind(name); exact != exact_.cend()) {
    return &*exact;
  }
  const auto anyCase = anyCase_.constFind(name.toLower());
  return anyCase != anyCase_.cend() ? &*anyCase : nullptr;
}

MessageHandler MessageDispatcher::find(const QString& name) const {
  const Route* route = findRoute(name);
  return route != nullptr ? route->handler : nullptr;
}

void MessageDispatcher::dispatch(const QString& message) const {
  FieldReader fields(message);
  const bool log = DebugLogWanted();
  if (log) {
    AddDebugLine(QStringLiteral("((( Processed Packet ") + fields.name() + QStringLiteral(" )))"));
  }
  const Route* route = findRoute(fields.name());
  if (route == nullptr) {
    return;  // its one line, above, is all that an unknown name leaves
  }
  if (route->waits != nullptr && platform::ModalWaitDepth() >= kMaxModalWaits && route->waits(fields)) {
    if (log) {
      AddDebugLine(QStringLiteral("((( Skipped Packet ") + fields.name() + QStringLiteral(" )))"));
    }
    return;
  }
  // The handler may pump events and so run further messages, nested, before it returns (or never return).
  if (!route->handler(fields) && log) {
    AddDebugLine(QStringLiteral("((( Rejected Packet ") + fields.name() + QStringLiteral(" )))"));
  }
}
