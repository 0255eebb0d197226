/*
 * Keeps the map editor and admin panel services that other layers register, as file-level pointers
 * that a setter may also set back to null. Each accessor returns the registered service, or
 * through ServiceOrDefault a stand-by object whose methods do nothing, so callers never test for
 * null.
 */
#include "gamewindow/gamewindowservices.h"

#include "platform/services.h"

namespace {

MapEditorWindowService* mapEditorWindow = nullptr;
AdminPanelService* adminPanel = nullptr;

class NoMapEditorWindow final : public MapEditorWindowService {
 public:
  void handleViewMouse(int, int, double, double) override {}
  void setCaption(const QString&) override {}
};

class NoAdminPanel final : public AdminPanelService {
 public:
  void ReshowAdminPanel() override {}
};

}  // namespace

void SetMapEditorWindowService(MapEditorWindowService* service) { mapEditorWindow = service; }
void SetAdminPanelService(AdminPanelService* service) { adminPanel = service; }
MapEditorWindowService& MapEditorWindow() { return platform::ServiceOrDefault<NoMapEditorWindow>(mapEditorWindow); }
AdminPanelService& AdminPanel() { return platform::ServiceOrDefault<NoAdminPanel>(adminPanel); }
