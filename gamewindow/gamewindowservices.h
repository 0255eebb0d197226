#pragma once

// What the game window uses of the layers above it, the map editor and the content editors. Each registers its
// part at start-up; until one does, what it stands for does nothing (the accessors give a service that does
// nothing).

#include <QString>

class MapEditorWindowService {
 public:
  virtual ~MapEditorWindowService() = default;
  // A mouse press or a drag on the map view while the editor is open: the button (1 left, 2 right), the shift
  // state and the map pixel under the pointer.
  virtual void handleViewMouse(int button, int shift, double x, double y) = 0;
  // The editor window's caption, which follows the tile under the pointer.
  virtual void setCaption(const QString& caption) = 0;
};

class AdminPanelService {
 public:
  virtual ~AdminPanelService() = default;
  // Brings the admin panel up: hidden, then shown again.
  virtual void ReshowAdminPanel() = 0;
};

void SetMapEditorWindowService(MapEditorWindowService* service);
void SetAdminPanelService(AdminPanelService* service);

MapEditorWindowService& MapEditorWindow();
AdminPanelService& AdminPanel();
