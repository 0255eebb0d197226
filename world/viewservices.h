#pragma once

// What the frame loop and the drawing use of the game window and of the map editor. Those layers implement it and
// register it at start-up. The world draws only into the game window's view, so reaching GameView before it is
// registered is a wiring fault and ends the program; without the map editor its mark reads unchecked.

namespace platform {
class PictureBox;
class SurfaceView;
class Timer;
}  // namespace platform

class GameViewService {
 public:
  virtual ~GameViewService() = default;
  // The map view, picScreen: the back buffer is shown in it, and its size places the screen text.
  virtual platform::SurfaceView& picScreen() = 0;
  // Gives the keyboard focus to the view (which passes it on to the chat input).
  virtual void focusView() = 0;
  // The five green "+" labels beside the stats.
  virtual void setStatPointLabelsVisible(bool visible) = 0;
  // The inventory panel picInv3: whether it is shown, and hiding it.
  virtual bool inventoryPanelVisible() = 0;
  virtual void hideInventoryPanel() = 0;
  // The inventory slot picture picInv(index), index 0..23.
  virtual platform::SurfaceView& inventorySlot(int index) = 0;
  // The hidden picture picItems that holds the item sheet, the source of the inventory icons.
  virtual platform::PictureBox& itemSheet() = 0;
  // The timers that start the rain and the snow drops one by one, tmrRainDrop and tmrSnowDrop.
  virtual platform::Timer& rainTimer() = 0;
  virtual platform::Timer& snowTimer() = 0;
};

class MapEditorViewService {
 public:
  virtual ~MapEditorViewService() = default;
  // The check mark of the editor's menu item "Ver Dia o Noche".
  virtual bool dayNightChecked() = 0;
};

void SetGameViewService(GameViewService* service);
void SetMapEditorViewService(MapEditorViewService* service);

GameViewService& GameView();
MapEditorViewService& MapEditorView();
