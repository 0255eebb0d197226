/*
 * Adapts the frame loop and the notice window to the HandlerServices interface, and installs one
 * function-local static instance through SetHandlerServices when RegisterHandlerServices runs.
 */
#include "gamewindow/handlerservices.h"

#include "dispatch/handlerservices.h"
#include "gamewindow/frmproblem.h"
#include "world/frameloop.h"

namespace {

class GameWindowHandlerServices final : public HandlerServices {
 public:
  void RunGameLoop() override { ::RunGameLoop(); }
  void ShowProblemMessage(const QString& text) override { ::ShowProblemMessage(text); }
};

}  // namespace

void RegisterHandlerServices() {
  static GameWindowHandlerServices services;
  SetHandlerServices(&services);
}
