#include "world/display.h"

#include "core/sound.h"
#include "frontend/windowservices.h"
#include "platform/shutdown.h"

void InitDirectDraw() {}

void ShutdownGame() {
  StopBackgroundMusic();
  platform::EndProgram();
}

namespace {

class GameDisplayService final : public DisplayService {
 public:
  void InitDirectDraw() override { ::InitDirectDraw(); }
  [[noreturn]] void ShutdownGame() override { ::ShutdownGame(); }
};

}  // namespace

void RegisterDisplayService() {
  static GameDisplayService display;
  SetDisplayService(&display);
}
