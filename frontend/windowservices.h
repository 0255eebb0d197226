#pragma once

// What the start-up and the login screens use of the layers above them (the game window, the map editor and the
// display). Each of those layers implements its part and registers it at start-up, so that this layer never
// reaches into their internals.

#include <QList>
#include <QString>

class QAction;

namespace platform {
class CheckBox;
class PictureBox;
}  // namespace platform

// An option check box of the game window and the config.ini key it writes when its value changes.
struct OptionSwitch {
  platform::CheckBox* box;
  QString key;
};

class GameWindowService {
 public:
  virtual ~GameWindowService() = default;
  // The game window itself: shown, hidden, and skinned by the login window.
  virtual platform::PictureBox& window() = 0;
  // The ten option boxes, in the order the start-up reads them back.
  virtual QList<OptionSwitch> optionSwitches() = 0;
  // Reads the item sheet into the hidden picture box that holds it, as the display reads the sheet.
  virtual void loadItemSheet() = 0;
};

class MapEditorService {
 public:
  virtual ~MapEditorService() = default;
  // The check mark of the editor's grid menu entry ("Poner Regla").
  virtual void setMapGridChecked(bool checked) = 0;
  // The sprite sheet of the sprite-change dialog.
  virtual platform::PictureBox& spriteSheet() = 0;
};

class DisplayService {
 public:
  virtual ~DisplayService() = default;
  virtual void open() = 0;
  [[noreturn]] virtual void shutDown() = 0;
};

void SetGameWindowService(GameWindowService* service);
void SetMapEditorService(MapEditorService* service);
void SetDisplayService(DisplayService* service);

// The registered services. Reaching one that no layer registered is a programming error: it ends the program.
GameWindowService& GameWindow();
MapEditorService& MapEditor();
DisplayService& GameDisplay();
