/*
 * Keeps one registered implementation for each upper-layer service in a file-local pointer, which
 * its Set call overwrites and its accessor hands out.
 */
#include "frontend/windowservices.h"

#include "platform/services.h"

namespace {

GameWindowService* gameWindow = nullptr;
MapEditorService* mapEditor = nullptr;
DisplayService* display = nullptr;

}  // namespace

// Nothing here owns or deletes the object, so it must outlive every later accessor call.
void SetGameWindowService(GameWindowService* service) { gameWindow = service; }
void SetMapEditorService(MapEditorService* service) { mapEditor = service; }
void SetDisplayService(DisplayService* service) { display = service; }

GameWindowService& GameWindow() { return platform::RequiredService(gameWindow, "GameWindowService"); }
MapEditorService& MapEditor() { return platform::RequiredService(mapEditor, "MapEditorService"); }
DisplayService& GameDisplay() { return platform::RequiredService(display, "DisplayService"); }
