#include "dispatch/handlerservices.h"

#include <QtGlobal>

namespace {

HandlerServices* registered = nullptr;

}  // namespace

void SetHandlerServices(HandlerServices* services) { registered = services; }

HandlerServices& Handlers() {
  if (registered == nullptr) {
    qFatal("The message handlers' services were used before they were registered");
  }
  return *registered;
}
