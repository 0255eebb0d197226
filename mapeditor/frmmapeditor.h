#pragma once

#include "platform/loadedform.h"
#include "platform/menuitem.h"
#include "platform/picturebox.h"
#include "platform/scrollbar.h"

#include <array>

#include <QMainWindow>
#include <QMenu>

class QFrame;
class QKeyEvent;

// The map editor window: the tileset picker with its selection box, and the editor's menus.
class frmMapEditor : public platform::LoadedForm<frmMapEditor, QMainWindow> {
  Q_OBJECT
  friend class platform::LoadedForm<frmMapEditor, QMainWindow>;

 public:
  platform::ScrollBar* scrlPicture;
  platform::PictureBox* picBack;  // the view onto the tileset picture
  platform::PictureBox* picBackSelect;  // the tileset picture, moved up and down inside picBack
  QFrame* shpSelected;  // the red selection box on the picture

  QMenu* mnuFile;
  platform::MenuItem* mnuSave;
  platform::MenuItem* mnuExit;
  platform::MenuItem* mnuMinimize;
  QMenu* mnuMap;
  platform::MenuItem* mnuProperties;
  platform::MenuItem* mnuFill;
  platform::MenuItem* mnuEyeDropper;
  QMenu* mnuDisplay;
  platform::MenuItem* mnuScreenshot;
  platform::MenuItem* mnuNPCs;
  platform::MenuItem* mnuPlayers;
  platform::MenuItem* mnuAttributeNpcs;
  platform::MenuItem* mnuMapGrid;  // "Poner Regla": the tile grid over the map
  platform::MenuItem* mnuDayNight;  // "Ver Dia o Noche": the night over the map while editing
  QMenu* mnuTileSheet;
  std::array<platform::MenuItem*, 11> mnuSet{};
  QMenu* mnuTypes;
  std::array<platform::MenuItem*, 4> mnuType{};  // 1..3; [0] unused

  // Shift is held over the window: clicks in the picker resize the selection box.
  bool ShiftDown = false;

  // Registers what the layers below reach of the map editor.
  static void RegisterServices();

  // The editor's own open and close steps.
  static void OpenMapEditor();
  static void CloseMapEditor();
  static void SaveMapAndCloseEditor();
  // A "mapdata" that arrives while the editor is open closes it this way.
  static void CloseMapEditorForServer();

  // Picks the tileset cell at picture pixel (x, y) with the left button; with any button then puts the selection
  // box on the selected cell.
  void PickTilesetCell(int button, int shift, double x, double y);
  // Shows the part of the tileset picture that the scroll bar selects.
  void ScrollTilesetView();

  // The menu items' actions.
  void mnuSave_Click();
  void mnuExit_Click();
  void mnuMinimize_Click();
  void mnuEyeDropper_Click();
  void mnuScreenshot_Click();
  void mnuMapGrid_Click();
  void mnuDayNight_Click();
  void mnuSet_Click(int index);
  void mnuType_Click(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  frmMapEditor();
  static void HideEditorWindows();
  void buildMenus();
  // Puts the palette beside the editor, wherever the editor stands.
  void placePalette();
  void picBackSelect_Mouse(int button, int shift, int x, int y);
  // Loads the picker's picture from a path under the program folder; a missing file leaves an empty picker.
  void loadTileset(const QString& path);
  // The size rule: the window as wide as the picker and never taller than the tileset picture; the view and the
  // scroll bar fill the window's height, and the scroll bar reaches the picture's last rows.
  void applySizeRule();
  void layoutClientArea();
  void setScrollMax(double rows);
  bool keyPressed(QKeyEvent& key);
  bool keyReleased(QKeyEvent& key);
};
