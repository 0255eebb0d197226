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

// A message that was refused or skipped is told to whoever runs the program from a terminal; the log window holds
// one line per message that came in, and nothing else. The name is one of the table's, in some letter case.
void TellTerminal(const char* what, const QString& name) {
  qWarning("((( %s Packet %s )))", what, qUtf8Printable(name));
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
      TellTerminal("Skipped", fields.name());
    }
    return;
  }
  // The handler may pump events and so run further messages, nested, before it returns (or never return).
  if (!route->handler(fields) && log) {
    TellTerminal("Rejected", fields.name());
  }
}
