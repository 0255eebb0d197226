/*
 * Keeps the registered game view and map editor view as plain pointers set by the two setters.
 * GameView requires a registered view, while MapEditorView falls back to NoMapEditorView, whose
 * day-night mark always reads false.
 */
#include "world/viewservices.h"

#include "platform/services.h"

namespace {

GameViewService* gameView = nullptr;
MapEditorViewService* mapEditorView = nullptr;

class NoMapEditorView final : public MapEditorViewService {
 public:
  bool dayNightChecked() override { return false; }
};

}  // namespace

void SetGameViewService(GameViewService* service) { gameView = service; }
void SetMapEditorViewService(MapEditorViewService* service) { mapEditorView = service; }

GameViewService& GameView() { return platform::RequiredService(gameView, "GameViewService"); }
MapEditorViewService& MapEditorView() { return platform::ServiceOrDefault<NoMapEditorView>(mapEditorView); }
