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
