#pragma once

// What the message handlers use of the layers above them: the frame loop and the game window's notice window.
// The game window's layer implements it and registers it at start-up.

#include <QString>

class HandlerServices {
 public:
  virtual ~HandlerServices() = default;
  // Runs the frame loop; it returns only when the program ends.
  virtual void RunGameLoop() = 0;
  // Shows a line of text from the server in the notice window, modeless.
  virtual void ShowProblemMessage(const QString& text) = 0;
};

void SetHandlerServices(HandlerServices* services);

// The registered services; reaching them before anything was registered ends the program.
HandlerServices& Handlers();

// What the handlers use of the map editor: closing it when a map record arrives while it is open. The map
// editor's layer registers it; until then there is no editor to close.
class MapEditorHandlerService {
 public:
  virtual ~MapEditorHandlerService() = default;
  virtual void CloseMapEditor() = 0;
};

void SetMapEditorHandlerService(MapEditorHandlerService* service);

// Closes the map editor through the registered service, when there is one.
void CloseMapEditor();
