#include "frontend/windowservices.h"

#include <QtGlobal>

namespace {

GameWindowService* gameWindow = nullptr;
MapEditorService* mapEditor = nullptr;
DisplayService* display = nullptr;

template <typename Service>
Service& Registered(Service* service, const char* what) {
  if (service == nullptr) {
    qFatal("%s was used before it was registered", what);
  }
  return *service;
}

}  // namespace

void SetGameWindowService(GameWindowService* service) { gameWindow = service; }
void SetMapEditorService(MapEditorService* service) { mapEditor = service; }
void SetDisplayService(DisplayService* service) { display = service; }

GameWindowService& GameWindow() { return Registered(gameWindow, "The game window"); }
MapEditorService& MapEditor() { return Registered(mapEditor, "The map editor"); }
DisplayService& GameDisplay() { return Registered(display, "The display"); }
