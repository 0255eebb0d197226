#include "world/viewservices.h"

namespace {

GameViewService* gameView = nullptr;
MapEditorViewService* mapEditorView = nullptr;

}  // namespace

void SetGameViewService(GameViewService* service) { gameView = service; }
void SetMapEditorViewService(MapEditorViewService* service) { mapEditorView = service; }

GameViewService* GameView() { return gameView; }
MapEditorViewService* MapEditorView() { return mapEditorView; }
