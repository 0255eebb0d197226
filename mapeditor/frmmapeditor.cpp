#include "mapeditor/frmmapeditor.h"

#include "core/helpers.h"
#include "core/mapcache.h"
#include "core/messages.h"
#include "core/player.h"
#include "core/settings.h"
#include "core/tables.h"
#include "dispatch/handlerservices.h"
#include "frontend/windowservices.h"
#include "gamewindow/frmsolvane.h"
#include "gamewindow/gamewindowservices.h"
#include "mapeditor/attributedialogs.h"
#include "mapeditor/editorstate.h"
#include "mapeditor/frmattributes.h"
#include "mapeditor/frmspritechange.h"
#include "mapeditor/painting.h"
#include "platform/controlname.h"
#include "platform/dialogs.h"
#include "platform/keypreview.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/windowdescription.h"
#include "platform/windowing.h"
#include "world/viewservices.h"
#include "platform/windowframe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QWindowStateChangeEvent>

namespace {

constexpr int kCell = 32;
constexpr int kScrollWidth = 17;
// The view's width before the first picture sets it: one tileset row of 14 cells.
constexpr int kDesignViewWidth = 448;
constexpr int kDesignViewHeight = 307;

// The client area below the menu bar; it lays out the scroll bar and the view at each resize.
class ClientArea final : public QWidget {
 public:
  ClientArea(QWidget* parent, std::function<void()> resized) : QWidget(parent), resized_(std::move(resized)) {}

 protected:
  void resizeEvent(QResizeEvent* /*event*/) override { resized_(); }

 private:
  std::function<void()> resized_;
};

}  // namespace

frmMapEditor::frmMapEditor() {
  // No control box: the frame offers no close, minimise or maximise button.
  platform::SetFrame(*this, {.border = platform::Border::Sizable,
                             .controlBox = false,
                             .minButton = false,
                             .maxButton = false,
                             .startUp = platform::StartUp::Manual});
  setWindowTitle(QStringLiteral("Editor de Mapas"));
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSizeF(8.25);
  setFont(tahoma);

  auto* client = new ClientArea(this, [this] { layoutClientArea(); });
  setCentralWidget(client);
  NEW_CONTROL(scrlPicture, Qt::Vertical, client);
  scrlPicture->setMax(512);
  scrlPicture->setLargeChange(10);
  connect(scrlPicture, &platform::ScrollBar::change, this, &frmMapEditor::ScrollTilesetView);
  NEW_CONTROL(picBack, client);
  picBack->setBackColor(0x000000);
  NEW_CONTROL(picBackSelect, picBack);
  picBackSelect->setBackColor(0x000000);
  picBackSelect->setGeometry(0, 0, 0, 0);
  NEW_CONTROL(shpSelected, picBackSelect);
  shpSelected->setFrameShape(QFrame::Box);
  shpSelected->setFrameShadow(QFrame::Plain);
  shpSelected->setLineWidth(1);
  QPalette red = shpSelected->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  shpSelected->setPalette(red);
  shpSelected->setAttribute(Qt::WA_TransparentForMouseEvents);
  shpSelected->setGeometry(0, 0, kCell, kCell);
  picBack->setGeometry(kScrollWidth, 0, kDesignViewWidth, kDesignViewHeight);
  connect(picBackSelect, &platform::PictureBox::mouseDown, this, &frmMapEditor::picBackSelect_Mouse);
  connect(picBackSelect, &platform::PictureBox::mouseMove, this, &frmMapEditor::picBackSelect_Mouse);

  buildMenus();
  // Shift is followed through the window's key preview, which passes a held key's auto-repeat on as one press.
  new platform::KeyPreview(
      this, [this](QKeyEvent& key) { return keyPressed(key); }, [this](QKeyEvent& key) { return keyReleased(key); });

  // Left and Top name the outer frame's corner.
  platform::MoveFrameTo(*this, {11, 57});
  applySizeRule();
  platform::SetDesignSize(*this,
                          {kScrollWidth + kDesignViewWidth, menuBar()->sizeHint().height() + kDesignViewHeight});
  // The palette stands beside the frame, which the window manager gives only once it maps the window.
  connect(&platform::WindowDescription::of(*this), &platform::WindowDescription::framed, this,
          &frmMapEditor::placePalette);
}

void frmMapEditor::buildMenus() {
  QMenuBar* bar = menuBar();
  // Each item carries its own name, by which the test driver finds it.
  auto item = [this](QMenu* menu, const char* name, const char16_t* caption, bool checkable = false) {
    auto* action = new platform::MenuItem(QString::fromUtf16(caption), this, checkable);
    action->setObjectName(QString::fromLatin1(name));
    menu->addAction(action);
    return action;
  };
  SET_CONTROL(mnuFile, bar->addMenu(QStringLiteral("Salir")));
  mnuSave = item(mnuFile, "mnuSave", u"Guardar");
  mnuExit = item(mnuFile, "mnuExit", u"Salir");
  mnuFile->addSeparator();
  mnuMinimize = item(mnuFile, "mnuMinimize", u"Minimizar");
  connect(mnuSave, &platform::MenuItem::click, this, &frmMapEditor::mnuSave_Click);
  connect(mnuExit, &platform::MenuItem::click, this, &frmMapEditor::mnuExit_Click);
  connect(mnuMinimize, &platform::MenuItem::click, this, &frmMapEditor::mnuMinimize_Click);

  SET_CONTROL(mnuMap, bar->addMenu(QStringLiteral("Mapa")));
  mnuProperties = item(mnuMap, "mnuProperties", u"Propiedades del Mapa");
  mnuFill = item(mnuMap, "mnuFill", u"Pintar todo");
  mnuEyeDropper = item(mnuMap, "mnuEyeDropper", u"Convertir cursor");
  connect(mnuProperties, &platform::MenuItem::click, this, [] { ShowMapProperties(); });
  connect(mnuFill, &platform::MenuItem::click, this, [] { FillWholeMap(); });
  connect(mnuEyeDropper, &platform::MenuItem::click, this, &frmMapEditor::mnuEyeDropper_Click);

  SET_CONTROL(mnuDisplay, bar->addMenu(QStringLiteral("Pantalla")));
  mnuScreenshot = item(mnuDisplay, "mnuScreenshot", u"Modo Fotografia", true);
  // Three entries that do nothing, and that nothing reads.
  mnuNPCs = item(mnuDisplay, "mnuNPCs", u"NPCs");
  mnuPlayers = item(mnuDisplay, "mnuPlayers", u"Jugadores");
  mnuAttributeNpcs = item(mnuDisplay, "mnuAttributeNpcs", u"Atributos del NPCs");
  mnuDisplay->addSeparator();
  mnuMapGrid = item(mnuDisplay, "mnuMapGrid", u"Poner Regla", true);
  mnuDayNight = item(mnuDisplay, "mnuDayNight", u"Ver Dia o Noche", true);
  connect(mnuScreenshot, &platform::MenuItem::click, this, &frmMapEditor::mnuScreenshot_Click);
  connect(mnuMapGrid, &platform::MenuItem::click, this, &frmMapEditor::mnuMapGrid_Click);
  connect(mnuDayNight, &platform::MenuItem::click, this, &frmMapEditor::mnuDayNight_Click);

  SET_CONTROL(mnuTileSheet, bar->addMenu(QStringLiteral("Tiles")));
  for (int n = 0; n <= 10; ++n) {
    const QString caption = n == 6 ? QStringLiteral("Tile 6 (Noche)") : QStringLiteral("Tile %1").arg(n);
    auto* set = new platform::MenuItem(caption, this, true);
    set->setObjectName(QStringLiteral("mnuSet(%1)").arg(n));
    mnuTileSheet->addAction(set);
    mnuSet.at(static_cast<std::size_t>(n)) = set;
    connect(set, &platform::MenuItem::click, this, [this, n] { mnuSet_Click(n); });
  }
  mnuSet.at(0)->setChecked(true);

  SET_CONTROL(mnuTypes, bar->addMenu(QStringLiteral("Seleccionar")));
  const char16_t* modes[] = {u"Capas", u"Atributos", u"Ver Luces"};
  for (int m = 1; m <= 3; ++m) {
    auto* type = item(mnuTypes, "", modes[m - 1], true);
    type->setObjectName(QStringLiteral("mnuType(%1)").arg(m));
    mnuType.at(static_cast<std::size_t>(m)) = type;
    connect(type, &platform::MenuItem::click, this, [this, m] { mnuType_Click(m); });
  }
  mnuType.at(1)->setChecked(true);
}

// --- Opening and closing ------------------------------------------------------------------------------------------

void frmMapEditor::OpenMapEditor() {
  EditingMap = true;
  frmAttributes& palette = frmAttributes::get();
  platform::SetOwner(palette, &frmSolvane::get());
  palette.show();
  frmMapEditor& editor = get();
  platform::SetOwner(editor, &frmSolvane::get());
  editor.show();
  editor.placePalette();
  EditorTileset = 0;
  editor.loadTileset(QStringLiteral("\\GFX\\tiles0.bmp"));
  editor.setScrollMax(std::floor((editor.picBackSelect->height() - editor.picBack->height()) / double{kCell}));
  // The menus name what the picker shows: tileset 0, and a mode in which the palette is there.
  for (std::size_t n = 0; n < editor.mnuSet.size(); ++n) {
    editor.mnuSet.at(n)->setChecked(n == 0);
  }
  if (MapEditorMode() == EditorMode::Lights) {
    editor.mnuType_Click(static_cast<int>(EditorMode::Layers));
  }
}

// The steps every way of closing shares: the editing ends, both windows go and the game window shows.
void frmMapEditor::HideEditorWindows() {
  EditingMap = false;
  if (isLoaded()) {
    get().hide();
  }
  if (frmAttributes::isLoaded()) {
    frmAttributes::get().hide();
  }
  frmSolvane::get().show();
}

void frmMapEditor::CloseMapEditor() {
  HideEditorWindows();
  SetEyeDropper(false);
}

void frmMapEditor::SaveMapAndCloseEditor() {
  SendMapData();
  CloseMapEditor();
}

void frmMapEditor::CloseMapEditorForServer() {
  // The pointers stay as they are: an eyedropper that was on still shows its crosshair.
  HideEditorWindows();
  CloseDialogsForServerMap();
}

void frmMapEditor::closeEvent(QCloseEvent* event) {
  // The frame (Alt+F4) never closes the editor: only "Guardar", "Salir" and the server do, by hiding it.
  event->ignore();
}

// --- The tileset picker -------------------------------------------------------------------------------------------

void frmMapEditor::loadTileset(const QString& path) {
  if (!picBackSelect->loadPicture(platform::ResolvePath(path))) {
    // A missing or unreadable picture leaves the picker empty; the rest of the state is set as usual.
    picBackSelect->clearPicture();
  }
  const QSize size = picBackSelect->hasPicture() ? picBackSelect->picture().size() : QSize();
  picBackSelect->resize(size);
  if (!size.isEmpty()) {
    picBack->resize(size.width(), picBack->height());
  }
  applySizeRule();
}

void frmMapEditor::setScrollMax(double rows) {
  const double limited = std::clamp(rows, 0.0, double{std::numeric_limits<std::int16_t>::max()});
  scrlPicture->setMax(static_cast<std::int16_t>(limited));
}

void frmMapEditor::ScrollTilesetView() {
  // In 32 bits: a value above 1,023 rows would overflow 16 bits.
  const std::int32_t top = -(std::int32_t{scrlPicture->value()} * kCell);
  picBackSelect->move(0, top);
}

void frmMapEditor::applySizeRule() {
  const int menu = menuBar()->sizeHint().height();
  setFixedWidth(kScrollWidth + picBack->width());
  // Never taller than the tileset picture; an empty picker leaves the height free.
  const int pictureHeight = picBackSelect->hasPicture() ? picBackSelect->height() : 0;
  setMinimumHeight(menu + kCell);
  setMaximumHeight(pictureHeight > 0 ? std::max(menu + kCell, menu + pictureHeight) : QWIDGETSIZE_MAX);
  layoutClientArea();
}

void frmMapEditor::layoutClientArea() {
  const QWidget* client = centralWidget();
  if (client == nullptr || scrlPicture == nullptr || picBack == nullptr) {
    return;
  }
  const int height = client->height();
  scrlPicture->setGeometry(0, 0, kScrollWidth, height);
  picBack->setGeometry(kScrollWidth, 0, picBack->width(), height);
  setScrollMax(platform::RoundHalfEven((picBackSelect->height() - picBack->height()) / double{kCell}));
}

void frmMapEditor::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if ((windowState() & Qt::WindowMinimized) == 0 && frmAttributes::isLoaded()) {
    frmAttributes& palette = frmAttributes::get();
    if (palette.windowState() != Qt::WindowNoState) {
      palette.setWindowState(Qt::WindowNoState);
    }
    placePalette();
  }
}

void frmMapEditor::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  placePalette();
}

// The palette stands beside the editor with their tops level: at its right, or at its left when the screen has
// no room at the right, so that it never hides the editor's menus; when neither side has room it keeps to the
// screen's right edge. It stays on the screen from top to bottom.
void frmMapEditor::placePalette() {
  if (!frmAttributes::isLoaded() || (windowState() & Qt::WindowMinimized) != 0) {
    return;
  }
  frmAttributes& palette = frmAttributes::get();
  const QRect editor = platform::OuterFrame(*this);
  const QSize size = platform::OuterFrame(palette).size();
  const QRect room = screen() != nullptr ? screen()->availableGeometry() : QRect();
  QPoint at(editor.right() + 1, editor.top());
  if (!room.isEmpty()) {
    if (at.x() + size.width() - 1 > room.right()) {
      at.setX(editor.left() - size.width() >= room.left() ? editor.left() - size.width()
                                                          : room.right() + 1 - size.width());
    }
    at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - size.height())));
  }
  platform::MoveFrameTo(palette, at);
}

void frmMapEditor::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) {
    return;
  }
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  const bool restored = (change->oldState() & Qt::WindowMinimized) != 0 && (windowState() & Qt::WindowMinimized) == 0;
  if (restored && frmAttributes::isLoaded()) {
    frmAttributes& palette = frmAttributes::get();
    palette.setWindowState(palette.windowState() & ~Qt::WindowMinimized);
  }
}

void frmMapEditor::picBackSelect_Mouse(int button, int shift, int x, int y) {
  if (button == 1) {
    // With the button held Qt goes on reporting moves from outside the picture: the cell stays on the picture.
    const int columns = std::max(1, picBackSelect->width() / kCell);
    const int rows = std::max(1, picBackSelect->height() / kCell);
    const int c = std::clamp(static_cast<int>(std::floor(x / double{kCell})), 0, columns - 1);
    const int r = std::clamp(static_cast<int>(std::floor(y / double{kCell})), 0, rows - 1);
    if (!ShiftDown) {
      PickTilesetCell(button, shift, c * kCell, r * kCell);
    } else {
      // The box grows and shrinks at its right and bottom edges only, never below one cell.
      QRect box = SelectionBox();
      if (box.left() + box.width() <= c * kCell || (box.width() > kCell && box.left() <= c * kCell)) {
        box.setWidth(c * kCell + kCell - box.left());
      }
      if (box.top() + box.height() <= r * kCell || (box.height() > kCell && box.top() <= r * kCell)) {
        box.setHeight(r * kCell + kCell - box.top());
      }
      SetSelectionBox(box);
    }
  }
  if (MapEditorMode() == EditorMode::Attributes) {
    QRect box = SelectionBox();
    box.setSize({kCell, kCell});
    SetSelectionBox(box);
  }
  const QRect box = SelectionBox();
  EditorTileCol = box.left() / kCell;
  EditorTileRow = box.top() / kCell;
}

void frmMapEditor::PickTilesetCell(int button, int /*shift*/, double x, double y) {
  if (button == 1) {
    EditorTileCol = static_cast<std::int32_t>(std::floor(x / kCell));
    EditorTileRow = static_cast<std::int32_t>(std::floor(y / kCell));
  }
  QRect box = SelectionBox();
  box.moveTo(EditorTileCol * kCell, EditorTileRow * kCell);
  if (button == 1) {
    box.setSize({kCell, kCell});
  }
  SetSelectionBox(box);
}

bool frmMapEditor::keyPressed(QKeyEvent& key) {
  if (key.key() == Qt::Key_Shift) {
    ShiftDown = true;
  }
  return false;
}

bool frmMapEditor::keyReleased(QKeyEvent& /*key*/) {
  ShiftDown = false;
  return false;
}

// --- The menus ----------------------------------------------------------------------------------------------------

// Both questions let the server's messages run: a "mapdata" meanwhile closes the editor and drops the edits, and
// then a Yes has nothing left to save or to leave.
void frmMapEditor::mnuSave_Click() {
  if (platform::MsgBox(QStringLiteral("Seguro quieres guardar los cambios?"), platform::vbYesNo) != platform::vbYes ||
      !EditingMap) {
    return;
  }
  PhotoMode = 0;  // the check mark of "Modo Fotografia" stays as it is
  SaveMapAndCloseEditor();
}

void frmMapEditor::mnuExit_Click() {
  if (platform::MsgBox(QStringLiteral("Seguro quieres salir sin guardar los cambios?"), platform::vbYesNo) !=
          platform::vbYes ||
      !EditingMap) {
    return;
  }
  PhotoMode = 0;
  CloseMapEditor();
  // The record goes back to what the map cache holds; without a cache file the edited record stays.
  LoadMapFromCache(GetPlayerMap(LocalPlayerIndex));
}

void frmMapEditor::mnuMinimize_Click() {
  setWindowState(windowState() | Qt::WindowMinimized);
  frmAttributes& palette = frmAttributes::get();
  palette.setWindowState(palette.windowState() | Qt::WindowMinimized);
}

void frmMapEditor::mnuEyeDropper_Click() {
  const bool on = EyeDropperOn() || frmSolvane::get().cursor().shape() == Qt::CrossCursor;
  SetEyeDropper(!on);
}

void frmMapEditor::mnuScreenshot_Click() {
  const bool wasOn = mnuScreenshot->isChecked();
  PhotoMode = wasOn ? 0 : 1;
  mnuScreenshot->setChecked(!wasOn);
}

void frmMapEditor::mnuMapGrid_Click() {
  const bool wasOn = mnuMapGrid->isChecked();
  WriteIni(QStringLiteral("CONFIG"), QStringLiteral("MapGrid"), wasOn ? QStringLiteral("0") : QStringLiteral("1"),
           kConfigFile);
  mnuMapGrid->setChecked(!wasOn);
}

void frmMapEditor::mnuDayNight_Click() { mnuDayNight->setChecked(!mnuDayNight->isChecked()); }

void frmMapEditor::mnuSet_Click(int index) {
  const auto n = static_cast<std::size_t>(index);
  if (!mnuSet.at(n)->isChecked()) {
    mnuSet.at(n)->setChecked(true);
    loadTileset(QStringLiteral("\\GFX\\Tiles%1.bmp").arg(index));
    EditorTileset = static_cast<Byte>(index);
  }
  for (std::size_t other = 0; other < mnuSet.size(); ++other) {
    if (other != n) {
      mnuSet.at(other)->setChecked(false);
    }
  }
}

void frmMapEditor::mnuType_Click(int index) {
  mnuType.at(static_cast<std::size_t>(index))->setChecked(true);
  frmAttributes& palette = frmAttributes::get();
  switch (static_cast<EditorMode>(index)) {
    case EditorMode::Layers:
      palette.fraLayers->show();
      palette.fraAttribs->hide();
      mnuTileSheet->menuAction()->setEnabled(true);
      palette.show();
      placePalette();
      break;
    case EditorMode::Attributes: {
      palette.fraLayers->hide();
      palette.fraAttribs->show();
      QRect box = SelectionBox();
      box.setSize({kCell, kCell});
      SetSelectionBox(box);
      mnuTileSheet->menuAction()->setEnabled(true);
      palette.show();
      placePalette();
      break;
    }
    case EditorMode::Lights:
      palette.fraLayers->hide();
      palette.fraAttribs->hide();
      for (std::size_t n = 0; n < mnuSet.size(); ++n) {
        mnuSet.at(n)->setChecked(n == 6);
      }
      loadTileset(QStringLiteral("\\GFX\\Tiles6.bmp"));
      EditorTileset = 6;
      // The box keeps its size, so a block of light cells can be painted.
      mnuTileSheet->menuAction()->setEnabled(false);
      palette.hide();
      break;
  }
  for (int other = 1; other <= 3; ++other) {
    if (other != index) {
      mnuType.at(static_cast<std::size_t>(other))->setChecked(false);
    }
  }
}

// --- Services -----------------------------------------------------------------------------------------------------

namespace {

class MapEditorForLogin final : public MapEditorService {
 public:
  void setMapGridChecked(bool checked) override { frmMapEditor::get().mnuMapGrid->setChecked(checked); }
  platform::PictureBox& spriteSheet() override { return *frmSpriteChange::get().picSprites; }
};

// "editmap" opens the editor; a map record that arrives while it is open ends the editing.
class MapEditorForHandlers final : public MapEditorHandlerService {
 public:
  void open() override { frmMapEditor::OpenMapEditor(); }
  void close() override { frmMapEditor::CloseMapEditorForServer(); }
};

// The frame loop reads the night entry's mark every frame; the first read loads the editor hidden.
class MapEditorForWorld final : public MapEditorViewService {
 public:
  bool dayNightChecked() override { return frmMapEditor::get().mnuDayNight->isChecked(); }
};

// The game window's view hands the editor its mouse and the tile under the pointer.
class MapEditorForGameWindow final : public MapEditorWindowService {
 public:
  void handleViewMouse(int button, int shift, double x, double y) override {
    HandleMapEditorMouse(button, shift, x, y);
  }
  void setCaption(const QString& caption) override { frmMapEditor::get().setWindowTitle(caption); }
};

}  // namespace

void frmMapEditor::RegisterServices() {
  static MapEditorForGameWindow gameWindow;
  SetMapEditorWindowService(&gameWindow);
  static MapEditorForLogin login;
  SetMapEditorService(&login);
  static MapEditorForHandlers handlers;
  SetMapEditorHandlerService(&handlers);
  static MapEditorForWorld world;
  SetMapEditorViewService(&world);
}
