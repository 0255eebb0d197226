#include "dispatch/handlerservices.h"

#include <QtGlobal>

namespace {

HandlerServices* registered = nullptr;
MapEditorHandlerService* mapEditor = nullptr;

}  // namespace

void SetHandlerServices(HandlerServices* services) { registered = services; }

HandlerServices& Handlers() {
  if (registered == nullptr) {
    qFatal("The message handlers' services were used before they were registered");
  }
  return *registered;
}

void SetMapEditorHandlerService(MapEditorHandlerService* service) { mapEditor = service; }

void CloseMapEditor() {
  if (mapEditor != nullptr) {
    mapEditor->CloseMapEditor();
  }
}
