#include "gamewindow/gamewindowservices.h"

namespace {

MapEditorWindowService* mapEditorWindow = nullptr;
AdminPanelService* adminPanel = nullptr;

}  // namespace

void SetMapEditorWindowService(MapEditorWindowService* service) { mapEditorWindow = service; }
void SetAdminPanelService(AdminPanelService* service) { adminPanel = service; }
MapEditorWindowService* MapEditorWindow() { return mapEditorWindow; }
AdminPanelService* AdminPanel() { return adminPanel; }
