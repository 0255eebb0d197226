// The map editor window, its tileset picker and menus, and the attribute palette, driven by real mouse, key and
// menu events on the wired client against the scripted server.
#include "../gamewindow/gamewindowfixture.h"
#include "screenshots.h"

#include "core/framing.h"
#include "core/helpers.h"
#include "core/mapcache.h"
#include "core/recordlayouts.h"
#include "core/settings.h"
#include "mapeditor/editorstate.h"
#include "mapeditor/frmattributes.h"
#include "mapeditor/frmmapeditor.h"
#include "platform/dialogs.h"
#include "platform/windowing.h"

#include <utility>

#include <QImage>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {

// Fixture for the map editor tests on top of the game window fixture. It answers message boxes
// from the `answers` queue and records their prompts in `asked`. It records each modal dialog's
// title in `dialogs` and deletes the form at once. It also gives helpers that send mouse and Shift
// key events straight to the tileset picker and the editor window.
class MapEditor : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    // Any question with no queued answer gets vbNo, so a test that wants Yes must push it onto
    // `answers` before the action that asks.
    platform::SetMsgBoxResponder([this](const platform::MsgBoxRequest& box) {
      asked << box.prompt;
      return answers.isEmpty() ? platform::vbNo : answers.takeFirst();
    });
    // Each dialog is seen and then unloaded, as its Cancel would.
    platform::SetModalHook([this](QWidget& form) {
      // Deleting the form here means a dialog never stays open, so a test sees only its title,
      // once per time it was shown.
      dialogs << form.windowTitle();
      delete &form;
    });
    // The editor's choices are globals that survive between tests, so each test starts on tileset
    // 0, cell (0, 0) and with photo mode off.
    EditorTileset = 0;
    EditorTileCol = EditorTileRow = 0;
    PhotoMode = 0;
  }

  void TearDown() override {
    // The hooks are cleared before the windows are unloaded, and deferred deletes are flushed
    // before the base fixture's own teardown runs.
    platform::SetModalHook({});
    platform::SetMsgBoxResponder({});
    frmAttributes::Unload();
    frmMapEditor::Unload();
    platform::FlushDeferredDeletes();
    PhotoMode = 0;
    GameWindowTest::TearDown();
  }

  // "editmap" from the server, and the client's events until the editor is open.
  frmMapEditor& OpenFromServer() {
    // The editor opens only once the client has handled the message, so the wait polls EditingMap
    // for up to three seconds rather than checking it straight away.
    server.sendMessage(QStringLiteral("editmap"));
    EXPECT_TRUE(QTest::qWaitFor([] { return EditingMap; }, 3000));
    return frmMapEditor::get();
  }

  // A tileset picture of `rows` rows of `columns` cells, written as GFX\Tiles<n>.bmp of the program folder.
  void WriteTileset(int n, int rows, int columns = 14) {
    // Each cell is 32 by 32 pixels: for example, 8 rows of the default 14 columns give a 448 by
    // 256 picture.
    QImage picture(columns * 32, rows * 32, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 40));
    ASSERT_TRUE(picture.save(folder.file(QStringLiteral("GFX/tiles%1.bmp").arg(n)), "BMP"));
  }

  // Sends one mouse event straight to the picker, with both its local point and that point mapped
  // to the screen. sendEvent delivers it at once, so the picker's state can be checked on the next
  // line.
  static void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
    QWidget* picture = frmMapEditor::get().picBackSelect;
    QMouseEvent event(type, QPointF(at), picture->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(picture, &event);
  }
  static void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    // On the press the button is also held; on the release no button is held any more.
    Mouse(QEvent::MouseButtonPress, button, button, at);
    Mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, at);
  }
  // A drag with the left button held: down at the first point, moves through the rest, up at the last.
  static void Drag(const QList<QPoint>& points) {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, points.first());
    for (const QPoint& p : points.mid(1)) {
      // A move event names no button of its own and reports the left button in the held set.
      Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, p);
    }
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, points.last());
  }
  static void ShiftKey(QEvent::Type type, bool autoRepeat = false) {
    // Sent to the editor window, not the picker, with the Shift modifier only on the press.
    // `autoRepeat` marks the release that Qt pairs with a repeated press.
    QKeyEvent key(type, Qt::Key_Shift, type == QEvent::KeyPress ? Qt::ShiftModifier : Qt::NoModifier, QString(),
                  autoRepeat);
    QApplication::sendEvent(&frmMapEditor::get(), &key);
  }

  // The client area's size: the window below its menu bar.
  static QSize Client() { return frmMapEditor::get().centralWidget()->size(); }

  // Prompts of the message boxes shown, in order.
  QStringList asked;
  // Answers for the next message boxes, taken from the front.
  QList<int> answers;
  // Window titles of the modal dialogs shown, in order.
  QStringList dialogs;
};

TEST_F(MapEditor, EditmapOpensBothWindowsOverTheGameWindowOnTilesetZero) {
  // The fixture reset EditorTileset to 0, so the picker shows the game data's tiles0.bmp.
  frmMapEditor& editor = OpenFromServer();
  frmAttributes& palette = frmAttributes::get();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_TRUE(palette.isVisible());
  EXPECT_EQ(platform::Owner(editor), &window());
  EXPECT_EQ(platform::Owner(palette), &window());
  EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editor de Mapas"));
  EXPECT_EQ(palette.windowTitle(), QStringLiteral("Atributos"));
  EXPECT_EQ(EditorTileset, 0);
  EXPECT_EQ(editor.picBackSelect->size(), QSize(448, 256));  // the game data's tiles0.bmp
  // mnuSet and mnuType are indexed by tileset number and by mode number, so index 1 of mnuType is
  // layers mode.
  EXPECT_TRUE(editor.mnuSet.at(0)->isChecked());
  EXPECT_TRUE(editor.mnuType.at(1)->isChecked());
  EXPECT_TRUE(palette.fraLayers->isVisible());
  EXPECT_FALSE(palette.fraAttribs->isVisible());
  EXPECT_TRUE(palette.optGround->isChecked());
  EXPECT_TRUE(palette.attributeOption(TILE_TYPE_BLOCKED)->isChecked());
  // Neither window closes from its frame or on Esc.
  QTest::keyClick(&editor, Qt::Key_Escape);
  // Esc, the native close request, and QWidget::close are tried in turn; the checks below show
  // that none of them hides either window.
  editor.windowHandle()->close();
  palette.windowHandle()->close();
  editor.close();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_TRUE(palette.isVisible());
  EXPECT_TRUE(editor.windowFlags().testFlag(Qt::CustomizeWindowHint));
  EXPECT_FALSE(editor.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(palette.windowFlags().testFlag(Qt::Tool));
  EXPECT_FALSE(palette.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(MapEditor, ReopeningKeepsTheChoicesButShowsTilesetZeroAndAPalette) {
  // An 8-row tileset 3 in the program folder, so that switching to it loads a picture.
  WriteTileset(3, 8);
  frmMapEditor& editor = OpenFromServer();
  frmAttributes& palette = frmAttributes::get();
  editor.mnuSet.at(3)->trigger();
  EXPECT_EQ(EditorTileset, 3);
  QTest::mouseClick(palette.optFringe2, Qt::LeftButton);
  editor.mnuType.at(2)->trigger();
  QTest::mouseClick(palette.attributeOption(TILE_TYPE_HEAL), Qt::LeftButton);
  editor.mnuType.at(1)->trigger();
  // (70, 40) lies in cell (70 / 32, 40 / 32) = (2, 1), which is kept over the exit below.
  Press({70, 40});
  editor.mnuType.at(2)->trigger();
  editor.mnuDayNight->trigger();
  // The exit asks whether to leave without saving; Yes closes the editor.
  answers << platform::vbYes;
  editor.mnuExit->trigger();
  ASSERT_FALSE(EditingMap);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(palette.isVisible());

  OpenFromServer();
  // The tileset goes back to 0 on every open, while the mode, the night view, the picked cell and
  // both palette choices stay as they were.
  EXPECT_EQ(EditorTileset, 0);
  EXPECT_TRUE(editor.mnuSet.at(0)->isChecked());
  EXPECT_FALSE(editor.mnuSet.at(3)->isChecked());
  EXPECT_TRUE(editor.mnuType.at(2)->isChecked());  // attributes mode stays
  EXPECT_TRUE(palette.fraAttribs->isVisible());
  EXPECT_TRUE(editor.mnuDayNight->isChecked());
  EXPECT_EQ(SelectionBox(), QRect(64, 32, 32, 32));
  EXPECT_EQ(EditorTileCol, 2);
  EXPECT_EQ(EditorTileRow, 1);
  EXPECT_EQ(palette.SelectedLayer(), TileLayer::Fringe2);
  EXPECT_EQ(palette.SelectedAttribute(), TILE_TYPE_HEAL);

  // Lights mode is not kept: the editor opens in layers mode with the palette and the Tiles menu back.
  editor.mnuType.at(3)->trigger();
  // In lights mode the palette is hidden.
  EXPECT_FALSE(palette.isVisible());
  answers << platform::vbYes;
  editor.mnuExit->trigger();
  OpenFromServer();
  EXPECT_TRUE(editor.mnuType.at(1)->isChecked());
  EXPECT_FALSE(editor.mnuType.at(3)->isChecked());
  // The Tiles menu is enabled again, which lights mode had turned off.
  EXPECT_TRUE(editor.mnuTileSheet->menuAction()->isEnabled());
  EXPECT_TRUE(palette.isVisible());
  EXPECT_TRUE(palette.fraLayers->isVisible());
  EXPECT_TRUE(editor.mnuSet.at(0)->isChecked());
  EXPECT_FALSE(editor.mnuSet.at(6)->isChecked());
}

TEST_F(MapEditor, ThePickerSelectsAndShiftResizesAtTheRightAndBottom) {
  OpenFromServer();
  // One Shift click: what it tests, where it clicks, and the box it should leave.
  struct Step {
    const char* what;
    QPoint at;
    QRect box;
  };
  // A plain click picks cell (2, 1), the box's fixed corner for every Shift click below.
  Press({70, 40});
  EXPECT_EQ(SelectionBox(), QRect(64, 32, 32, 32));
  EXPECT_EQ(EditorTileCol, 2);
  EXPECT_EQ(EditorTileRow, 1);
  ShiftKey(QEvent::KeyPress);
  // Worked through: (200, 130) is cell (6, 4), so the box spans columns 2..6 and rows 1..4, which
  // is 5 by 4 cells or 160 by 128 pixels. (101, 69) is cell (3, 2), so the box shrinks to 2 by 2.
  // (129, 65) is cell (4, 2), which gives 3 by 2.
  const Step shifted[] = {
      {"grows to cell (6, 4)", {200, 130}, QRect(64, 32, 160, 128)},
      {"left of and above the box: nothing", {10, 10}, QRect(64, 32, 160, 128)},
      {"inside the box: shrinks to cell (3, 2)", {3 * 32 + 5, 2 * 32 + 5}, QRect(64, 32, 64, 64)},
      {"the box's own corner cell: one cell", {64, 32}, QRect(64, 32, 32, 32)},
      {"one cell, clicked on itself: stays", {70, 40}, QRect(64, 32, 32, 32)},
      {"grows again to 3 x 2", {4 * 32 + 1, 2 * 32 + 1}, QRect(64, 32, 96, 64)},
  };
  // A Shift click never moves the picked cell: EditorTileCol and EditorTileRow stay on the corner
  // cell (2, 1).
  for (const Step& step : shifted) {
    Press(step.at);
    EXPECT_EQ(SelectionBox(), step.box) << step.what;
    EXPECT_EQ(EditorTileCol, 2) << step.what;
    EXPECT_EQ(EditorTileRow, 1) << step.what;
  }
  EXPECT_EQ(SelectionColumns(), 3);
  EXPECT_EQ(SelectionRows(), 2);

  // A held Shift repeats; the release that pairs with a repeat does not end it.
  ShiftKey(QEvent::KeyRelease, true);
  ShiftKey(QEvent::KeyPress);
  EXPECT_TRUE(frmMapEditor::get().ShiftDown);
  // (192, 96) is cell (6, 3), so the box becomes 5 by 3 cells from (2, 1).
  Press({6 * 32, 3 * 32});
  EXPECT_EQ(SelectionBox(), QRect(64, 32, 160, 96));
  ShiftKey(QEvent::KeyRelease);
  EXPECT_FALSE(frmMapEditor::get().ShiftDown);

  // Only the left button selects.
  Press({300, 200}, Qt::RightButton);
  EXPECT_EQ(SelectionBox(), QRect(64, 32, 160, 96));
  // After Shift is released a left click starts a new one-cell box: (300, 200) is cell (9, 6).
  Press({300, 200});
  EXPECT_EQ(SelectionBox(), QRect(288, 192, 32, 32));
  EXPECT_EQ(EditorTileCol, 9);
  EXPECT_EQ(EditorTileRow, 6);
}

TEST_F(MapEditor, ADragPastThePicturesEdgeStaysOnItsCells) {
  OpenFromServer();
  // The release point is far outside the picture and is held to its last cells: column 0, and row
  // 7 of the 8 rows.
  Drag({{10, 10}, {-50, 5000}});
  EXPECT_EQ(SelectionBox(), QRect(0, 7 * 32, 32, 32));  // tiles0.bmp has 8 rows
  // Likewise x = 100000 stops at column 13, the last of 14, and y = -3 stops at row 0.
  Drag({{10, 10}, {100000, -3}});
  EXPECT_EQ(SelectionBox(), QRect(13 * 32, 0, 32, 32));
  EXPECT_EQ(EditorTileCol, 13);
  EXPECT_EQ(EditorTileRow, 0);
  // With Shift the drag pulls the box's corner, again only as far as the picture goes.
  Press({32, 32});
  ShiftKey(QEvent::KeyPress);
  // The drag ends at (9000, 9000), which is held to cell (13, 7), so the box spans columns 1..13
  // and rows 1..7.
  Drag({{40, 40}, {100, 70}, {9000, 9000}});
  EXPECT_EQ(SelectionBox(), QRect(32, 32, 13 * 32, 7 * 32));
  ShiftKey(QEvent::KeyRelease);
}

TEST_F(MapEditor, AttributesModeKeepsOneCellWhateverTheClick) {
  frmMapEditor& editor = OpenFromServer();
  // Cell (2, 1) is picked, then a Shift click grows the box to cell (6, 4) in layers mode.
  Press({70, 40});
  ShiftKey(QEvent::KeyPress);
  Press({200, 130});
  ASSERT_EQ(SelectionBox(), QRect(64, 32, 160, 128));
  // Switching to attributes mode shrinks the box back to its corner cell.
  editor.mnuType.at(2)->trigger();
  EXPECT_EQ(SelectionBox(), QRect(64, 32, 32, 32));
  // In this mode neither a Shift click nor a Shift drag grows the box past one cell.
  Press({200, 130});
  EXPECT_EQ(SelectionBox(), QRect(64, 32, 32, 32));
  Drag({{100, 100}, {300, 200}});
  EXPECT_EQ(SelectionBox(), QRect(64, 32, 32, 32));
  ShiftKey(QEvent::KeyRelease);
  // Without Shift a drag still moves the single cell: its release at (300, 200) lands on cell (9,
  // 6).
  Drag({{100, 100}, {300, 200}});
  EXPECT_EQ(SelectionBox(), QRect(288, 192, 32, 32));
  EXPECT_EQ(EditorTileCol, 9);
  EXPECT_EQ(EditorTileRow, 6);
}

TEST_F(MapEditor, TheMenusMarksAndModes) {
  // Two extra tilesets: tileset 3 has 8 rows and tileset 4 has 20, so tileset 4's picture is 448
  // by 640.
  WriteTileset(3, 8);
  WriteTileset(4, 20);
  frmMapEditor& editor = OpenFromServer();
  frmAttributes& palette = frmAttributes::get();
  Press({70, 40});

  // The checked tileset again reloads nothing and stays checked.
  editor.mnuSet.at(3)->trigger();
  // The picture is cleared between the two triggers, so if the second trigger reloaded tileset 3
  // the picture would be back.
  editor.picBackSelect->clearPicture();
  editor.mnuSet.at(3)->trigger();
  EXPECT_TRUE(editor.mnuSet.at(3)->isChecked());
  EXPECT_FALSE(editor.picBackSelect->hasPicture());
  // "Tile 4" loads its picture, unchecks the rest and leaves the box where it was.
  editor.mnuSet.at(4)->trigger();
  EXPECT_EQ(EditorTileset, 4);
  EXPECT_EQ(editor.picBackSelect->size(), QSize(448, 640));
  // mnuSet holds the entries for tilesets 0 to 10, and exactly one of them is checked.
  for (int n = 0; n <= 10; ++n) {
    EXPECT_EQ(editor.mnuSet.at(static_cast<std::size_t>(n))->isChecked(), n == 4) << n;
  }
  EXPECT_EQ(SelectionBox(), QRect(64, 32, 32, 32));

  // "Ver Luces" and back to "Capas": tileset 6 stays chosen.
  ShiftKey(QEvent::KeyPress);
  Press({100, 100});
  ShiftKey(QEvent::KeyRelease);
  // Lights mode sets the tileset to 6 and moves the check mark to it. It keeps the multi-cell box,
  // hides the palette and turns off the Tiles menu.
  editor.mnuType.at(3)->trigger();
  EXPECT_EQ(EditorTileset, 6);
  EXPECT_EQ(MapEditorMode(), EditorMode::Lights);
  EXPECT_TRUE(editor.mnuSet.at(6)->isChecked());
  EXPECT_FALSE(editor.mnuSet.at(4)->isChecked());
  EXPECT_FALSE(editor.mnuTileSheet->menuAction()->isEnabled());
  EXPECT_FALSE(palette.isVisible());
  EXPECT_EQ(SelectionBox(), QRect(64, 32, 64, 96));  // a block of lights can be painted
  // Going back to layers mode keeps tileset 6 and shows the palette again on its layers frame.
  editor.mnuType.at(1)->trigger();
  EXPECT_EQ(MapEditorMode(), EditorMode::Layers);
  EXPECT_TRUE(editor.mnuTileSheet->menuAction()->isEnabled());
  EXPECT_TRUE(palette.isVisible());
  EXPECT_TRUE(palette.fraLayers->isVisible());
  EXPECT_EQ(EditorTileset, 6);
  EXPECT_TRUE(editor.mnuSet.at(6)->isChecked());
  // Exactly one of the three mode entries is checked.
  for (int m = 1; m <= 3; ++m) {
    EXPECT_EQ(editor.mnuType.at(static_cast<std::size_t>(m))->isChecked(), m == 1) << m;
  }

  // Photo mode follows its mark; "Guardar" ends photo mode and leaves the mark, so the next click unchecks it.
  editor.mnuScreenshot->trigger();
  EXPECT_EQ(PhotoMode, 1);
  EXPECT_TRUE(editor.mnuScreenshot->isChecked());
  answers << platform::vbYes;
  // The queued Yes answers the save question. Saving closes the editor, and the editor is then
  // opened again from the server.
  editor.mnuSave->trigger();
  EXPECT_EQ(PhotoMode, 0);
  EXPECT_TRUE(editor.mnuScreenshot->isChecked());
  OpenFromServer();
  // The mark was still checked, so this trigger unchecks it and photo mode stays at 0.
  editor.mnuScreenshot->trigger();
  EXPECT_EQ(PhotoMode, 0);
  EXPECT_FALSE(editor.mnuScreenshot->isChecked());

  // The grid writes its key; the night view only turns its mark over.
  const bool grid = editor.mnuMapGrid->isChecked();
  editor.mnuMapGrid->trigger();
  EXPECT_EQ(editor.mnuMapGrid->isChecked(), !grid);
  // The grid choice is written to the CONFIG section of the config file as "1" when it is on and
  // "0" when it is off.
  EXPECT_EQ(ReadIni(QStringLiteral("CONFIG"), QStringLiteral("MapGrid"), kConfigFile),
            grid ? QStringLiteral("0") : QStringLiteral("1"));
  editor.mnuMapGrid->trigger();
  EXPECT_EQ(ReadIni(QStringLiteral("CONFIG"), QStringLiteral("MapGrid"), kConfigFile),
            grid ? QStringLiteral("1") : QStringLiteral("0"));
  const bool night = editor.mnuDayNight->isChecked();
  editor.mnuDayNight->trigger();
  EXPECT_EQ(editor.mnuDayNight->isChecked(), !night);

  // The three entries without an action change nothing.
  for (QAction* inert : {static_cast<QAction*>(editor.mnuNPCs), static_cast<QAction*>(editor.mnuPlayers),
                         static_cast<QAction*>(editor.mnuAttributeNpcs)}) {
    inert->trigger();
    EXPECT_FALSE(inert->isChecked());
  }
  EXPECT_TRUE(editor.isVisible());
}

TEST_F(MapEditor, TheEyedropperSwitchesBothPointersAndGivesTheGameWindowItsOwnBack) {
  frmMapEditor& editor = OpenFromServer();
  // The game window's own cursor is kept so that it can be compared once the eyedropper is
  // switched off.
  const QCursor own = window().cursor();
  ASSERT_NE(own.shape(), Qt::CrossCursor);
  editor.mnuEyeDropper->trigger();
  EXPECT_TRUE(EyeDropperOn());
  EXPECT_EQ(window().cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(window().picScreen->cursor().shape(), Qt::CrossCursor);  // the view shows the crosshair too
  editor.mnuEyeDropper->trigger();
  EXPECT_FALSE(EyeDropperOn());
  EXPECT_EQ(editor.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(window().cursor().shape(), own.shape());
  // The pixmaps are compared as well as the shapes, because two bitmap cursors can share a shape
  // and still differ.
  EXPECT_EQ(window().cursor().pixmap().toImage(), own.pixmap().toImage());

  // Only the game window in the crosshair still counts as on: the switch turns both off.
  window().setCursor(Qt::CrossCursor);
  editor.mnuEyeDropper->trigger();
  EXPECT_EQ(window().cursor().pixmap().toImage(), own.pixmap().toImage());

  // Closing the editor ends the eyedropper the same way.
  editor.mnuEyeDropper->trigger();
  answers << platform::vbYes;
  editor.mnuExit->trigger();
  EXPECT_EQ(editor.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(window().cursor().pixmap().toImage(), own.pixmap().toImage());
}

TEST_F(MapEditor, MinimiseTakesBothWindowsAndRestoringTheEditorBringsThePaletteBack) {
  frmMapEditor& editor = OpenFromServer();
  frmAttributes& palette = frmAttributes::get();
  // The menu's minimise also minimises the palette.
  editor.mnuMinimize->trigger();
  EXPECT_TRUE(editor.windowState().testFlag(Qt::WindowMinimized));
  EXPECT_TRUE(palette.windowState().testFlag(Qt::WindowMinimized));
  // Restoring only the editor brings the palette back as well.
  editor.setWindowState(Qt::WindowNoState);
  EXPECT_FALSE(palette.windowState().testFlag(Qt::WindowMinimized));
  EXPECT_TRUE(palette.isVisible());
}

// The palette stands beside the editor, their tops level, wherever the editor is moved: at its right, at its left
// where the screen has no room at the right, at the screen's right edge where neither side has room; never off
// the screen, and never over the editor's menus.
TEST_F(MapEditor, ThePaletteStandsBesideTheEditorWhereverTheEditorStands) {
  // A tileset that makes the editor almost as wide as the screen.
  WriteTileset(5, 8, (QGuiApplication::primaryScreen()->availableGeometry().width() - 60) / 32);
  frmMapEditor& editor = OpenFromServer();
  frmAttributes& palette = frmAttributes::get();
  const QRect screen = editor.screen()->availableGeometry();
  // The frame geometry, which includes the window frame, is what the checks below use for sides
  // and overlaps.
  const auto paletteAt = [&] { return palette.frameGeometry(); };
  // A move is placed only once pending events have run, so each check is made after the queue is
  // processed.
  const auto settle = [] { QApplication::processEvents(); };
  settle();
  // The editor's opening position is fixed.
  ASSERT_EQ(editor.pos(), QPoint(11, 57));
  const int width = editor.frameGeometry().width();
  const int narrow = palette.frameGeometry().width();

  // Where the palette should stand for a case: touching the editor's right edge, touching its left
  // edge, or against the screen's right edge.
  enum class Side { Right, Left, ScreenEdge };
  const struct {
    const char* where;
    int editorX;
    int editorY;
    int tileset;
    EditorMode mode;
    Side side;
  } cases[] = {
      {"where it opens", 11, 57, 0, EditorMode::Layers, Side::Right},
      {"at the screen's right edge", screen.right() + 1 - width, 120, 0, EditorMode::Layers, Side::Left},
      {"low on the screen", 40, screen.bottom() - 60, 0, EditorMode::Layers, Side::Right},
      {"low on the screen, attributes", 40, screen.bottom() - 60, 0, EditorMode::Attributes, Side::Right},
      {"wide, at the screen's left edge", 0, 30, 5, EditorMode::Layers, Side::ScreenEdge},
  };
  // Each case picks its tileset and mode first, because the tileset decides the editor's width. It
  // then moves the editor and lets the palette follow.
  for (const auto& c : cases) {
    editor.mnuSet.at(static_cast<std::size_t>(c.tileset))->trigger();
    editor.mnuType.at(static_cast<std::size_t>(c.mode))->trigger();
    editor.move(c.editorX, c.editorY);
    settle();
    const QRect at = editor.frameGeometry();
    const QRect beside = paletteAt();
    EXPECT_TRUE(palette.isVisible()) << c.where;
    EXPECT_EQ(beside.width(), narrow) << c.where;
    switch (c.side) {
      case Side::Right: EXPECT_EQ(beside.left(), at.right() + 1) << c.where; break;
      case Side::Left: EXPECT_EQ(beside.right() + 1, at.left()) << c.where; break;
      case Side::ScreenEdge: EXPECT_EQ(beside.right(), screen.right()) << c.where; break;
    }
    if (c.side != Side::ScreenEdge) {
      // Against the screen's edge the palette may overlap the wide editor, so the overlap check is
      // skipped in that case.
      EXPECT_FALSE(beside.intersects(at)) << c.where;
    }
    // Whatever the case, the palette covers no menu title, with each title's rectangle taken in
    // screen coordinates.
    for (QAction* menu : editor.menuBar()->actions()) {
      const QRect title = editor.menuBar()->actionGeometry(menu);
      EXPECT_FALSE(beside.intersects(title.translated(editor.menuBar()->mapToGlobal(QPoint(0, 0)))))
          << c.where << ": " << menu->text().toStdString();
    }
    EXPECT_TRUE(screen.contains(beside)) << c.where;
    // The palette's top is level with the editor's, unless that would put its bottom off the
    // screen. For example, with the editor low on the screen the palette is raised so that its
    // bottom ends at the screen's bottom.
    EXPECT_EQ(beside.top(), std::min(at.top(), screen.bottom() + 1 - beside.height())) << c.where;
  }
}

TEST_F(MapEditor, TheWindowIsAsWideAsThePickerAndNoTallerThanItsPicture) {
  WriteTileset(4, 40);
  frmMapEditor& editor = OpenFromServer();
  const int menu = editor.menuBar()->sizeHint().height();
  // The width is held to the picture's 448 pixels plus 17, so the window can't be resized
  // sideways.
  EXPECT_EQ(editor.minimumWidth(), 17 + 448);
  EXPECT_EQ(editor.maximumWidth(), 17 + 448);
  EXPECT_EQ(editor.maximumHeight(), menu + 256);  // tiles0.bmp is 256 pixels high
  EXPECT_LE(Client().height(), 256);
  // Tileset 0 fits the view entirely, so the scroll bar has nothing to scroll.
  EXPECT_EQ(editor.scrlPicture->max(), 0);

  editor.mnuSet.at(4)->trigger();  // 40 rows, 1280 pixels
  EXPECT_EQ(editor.maximumHeight(), menu + 1280);
  // A 400-pixel client shows only part of the 1280-pixel picture, so the picture area and the
  // scroll bar both take the full 400 pixels.
  editor.resize(17 + 448, menu + 400);
  EXPECT_EQ(Client(), QSize(17 + 448, 400));
  EXPECT_EQ(editor.picBack->height(), 400);
  EXPECT_EQ(editor.scrlPicture->height(), 400);
  EXPECT_EQ(editor.scrlPicture->max(), 28);  // (1280 - 400) / 32 = 27.5, to the even 28
  // Asking for more height than the picture stops at the picture's 1280 pixels, and the scroll
  // range goes back to 0.
  editor.resize(17 + 448, menu + 2000);
  EXPECT_EQ(Client().height(), 1280);
  EXPECT_EQ(editor.scrlPicture->max(), 0);
}

TEST_F(MapEditor, TheScrollBarMovesThePictureInWholeRowsAlsoBeyond1023) {
  frmMapEditor& editor = OpenFromServer();
  // A range far beyond the picture, to test large values directly.
  editor.scrlPicture->setMax(4000);
  struct Case {
    std::int16_t value;
    int top;
  };
  // Each step moves the picture up 32 pixels. At value 2000 the top is -64000, which is beyond
  // what a 16-bit value can hold, so the offset must be worked out in a wider type.
  for (const Case c : {Case{10, -320}, Case{2000, -64000}, Case{0, 0}}) {
    editor.scrlPicture->setValue(c.value);
    EXPECT_EQ(editor.picBackSelect->y(), c.top) << c.value;
  }
}

TEST_F(MapEditor, AMissingOrShortTilesetEndsNothing) {
  // Tileset 7 has no file and tileset 8 has only 2 rows.
  QFile::remove(folder.file(QStringLiteral("GFX/tiles7.bmp")));
  WriteTileset(8, 2);
  frmMapEditor& editor = OpenFromServer();
  editor.mnuSet.at(7)->trigger();
  EXPECT_TRUE(editor.isVisible());
  // A missing file leaves the picker with no picture while the editor stays open on tileset 7.
  EXPECT_FALSE(editor.picBackSelect->hasPicture());
  EXPECT_EQ(EditorTileset, 7);
  EXPECT_GE(editor.scrlPicture->max(), 0);
  EXPECT_EQ(editor.minimumWidth(), 17 + 448);  // the picker keeps its width
  Press({70, 40});
  // With no picture a click stays on cell (0, 0), since the clicked point is held to the cells
  // that exist.
  EXPECT_EQ(SelectionBox(), QRect(0, 0, 32, 32));
  editor.mnuSet.at(8)->trigger();  // 64 pixels, shorter than the view
  EXPECT_EQ(editor.scrlPicture->max(), 0);
  EXPECT_LE(Client().height(), 64);
}

TEST_F(MapEditor, SalirAsksAndThrowsTheEditsAwayWhereTheCacheHasTheMap) {
  // The cache has map 1, so leaving without saving can reload it.
  SaveMapToCache(1);
  frmMapEditor& editor = OpenFromServer();
  // The record in memory is edited as if by the editor.
  MapRecords(1).Tiles(1, 1).Ground = 33;
  // No answer is queued, so the fixture answers No, and the editor stays open with the edit kept.
  editor.mnuExit->trigger();  // answered No
  EXPECT_EQ(asked, QStringList{QStringLiteral("Seguro quieres salir sin guardar los cambios?")});
  EXPECT_TRUE(EditingMap);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(MapRecords(1).Tiles(1, 1).Ground, 33);
  // Photo mode is turned on here so the test can check that leaving ends it.
  editor.mnuScreenshot->trigger();
  answers << platform::vbYes;
  editor.mnuExit->trigger();
  EXPECT_FALSE(EditingMap);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(frmAttributes::get().isVisible());
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(PhotoMode, 0);
  // With Yes the edit is thrown away: ground 33 goes back to the cached value 0.
  EXPECT_EQ(MapRecords(1).Tiles(1, 1).Ground, 0);

  // Without a cache file the edited record stays.
  QFile::remove(folder.file(QStringLiteral("maps/map1.dat")));
  QFile::remove(folder.file(QStringLiteral("Maps/map1.dat")));
  OpenFromServer();
  MapRecords(1).Tiles(1, 1).Ground = 34;
  answers << platform::vbYes;
  editor.mnuExit->trigger();
  // With no cache to reload from, the edited value 34 stays and nothing is sent to the server.
  EXPECT_EQ(MapRecords(1).Tiles(1, 1).Ground, 34);
  EXPECT_EQ(Sent(), QStringList{});
}

TEST_F(MapEditor, GuardarAsksThenSendsTheWholeMapAndCloses) {
  frmMapEditor& editor = OpenFromServer();
  MapRecords(1).Tiles(2, 3).Ground = 45;
  // No answer is queued, so the first save is answered No and nothing is sent.
  editor.mnuSave->trigger();  // answered No
  EXPECT_EQ(asked, QStringList{QStringLiteral("Seguro quieres guardar los cambios?")});
  EXPECT_EQ(Sent(), QStringList{});
  EXPECT_TRUE(editor.isVisible());
  answers << platform::vbYes;
  editor.mnuSave->trigger();
  // The expected message is built the same way the client builds it: map number 1, then every
  // field of the record.
  OutgoingMessage expected(u"MAPDATA");
  expected.addNumber(1);
  AddMapFields(expected, MapRecords(1));
  // `seen` counts the messages the server had before, so this waits for exactly one more.
  EXPECT_TRUE(server.waitForMessages(seen + 1));
  EXPECT_EQ(server.fields(seen).first(), QStringLiteral("MAPDATA"));
  EXPECT_TRUE(server.received().endsWith(expected.text().toLatin1()));
  EXPECT_FALSE(EditingMap);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(frmAttributes::get().isVisible());
}

TEST_F(MapEditor, AMapRecordFromTheServerClosesTheOpenEditorAndKeepsTheCrosshair) {
  frmMapEditor& editor = OpenFromServer();
  editor.mnuEyeDropper->trigger();
  // The incoming record is a copy of map 1 with a new name and revision, so the test can see that
  // it was taken in.
  Map incoming = MapRecords(1);
  incoming.Name = QStringLiteral("Nuevo");
  incoming.Revision = 9;
  OutgoingMessage record(u"mapdata");
  record.addNumber(1);
  AddMapFields(record, incoming);
  // The first piece is the message name, which sendMessage is given on its own; the last piece is
  // dropped as well.
  QStringList fields = record.text().split(FieldSeparator);
  fields.removeFirst();
  fields.removeLast();
  server.sendMessage(QStringLiteral("mapdata"), fields);
  ASSERT_TRUE(QTest::qWaitFor([] { return !EditingMap; }, 3000));
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(frmAttributes::get().isVisible());
  EXPECT_TRUE(window().isVisible());
  // The editor closes as the record arrives, and the record replaces map 1's.
  EXPECT_EQ(MapRecords(1).Revision, 9);
  // Unlike closing the editor from its menu, this close keeps the eyedropper's crosshair on both
  // windows.
  EXPECT_EQ(editor.cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(window().cursor().shape(), Qt::CrossCursor);
}

TEST_F(MapEditor, ThePaletteOffersItsOptionsInOrderAndHidesThreeMembers) {
  OpenFromServer();
  frmAttributes& palette = frmAttributes::get();
  frmMapEditor::get().mnuType.at(2)->trigger();
  const QStringList layers = {"Base",        "Capa 1",     "Animacion 1", "Capa 2",     "Animacion 2",
                              "Superior 1",  "Animacion 1", "Superior 2", "Animacion 2"};
  const QStringList offered = {"Bloque",  "Transportarse",  "Item",          "No permitir NPC", "Lllave",
                               "Abrir con llave", "Cura",   "Mata",          "Reproducir Sonido", "Scripts",
                               "Noticia", "Puerta",         "Indicacion",    "Cambiar Sprite",  "Tienda",
                               "Bloquear por raza", "Arena", "Banco",        "Pesca",           "Casino",
                               "Mineria", "Quest"};
  // Collects the captions of a frame's visible option buttons in top-to-bottom order, since
  // findChildren does not return them in layout order.
  auto shown = [](QWidget* frame) {
    QList<QAbstractButton*> options;
    for (auto* option : frame->findChildren<QRadioButton*>()) {
      if (option->isVisible()) {
        options << option;
      }
    }
    std::sort(options.begin(), options.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    QStringList captions;
    for (auto* option : options) {
      captions << option->text();
    }
    return captions;
  };
  frmMapEditor::get().mnuType.at(1)->trigger();
  EXPECT_EQ(shown(palette.fraLayers), layers);
  frmMapEditor::get().mnuType.at(2)->trigger();
  EXPECT_EQ(shown(palette.fraAttribs), offered);
  // Attribute codes 17, 18 and 20 have option buttons, found by their object names, that are never
  // shown.
  const std::pair<int, const char*> hidden[] = {{17, "optChest"}, {18, "optClassChange"}, {20, "optNPC"}};
  for (const auto& [code, name] : hidden) {
    platform::OptionButton* option = palette.attributeOption(code);
    ASSERT_NE(option, nullptr) << name;
    EXPECT_EQ(option->objectName(), QLatin1StringView(name));
    EXPECT_FALSE(option->isVisible()) << name;
  }
  // Codes outside the palette's range, such as 0 and 26, have no option button.
  EXPECT_EQ(palette.attributeOption(0), nullptr);
  EXPECT_EQ(palette.attributeOption(26), nullptr);
}

TEST_F(MapEditor, EveryClickOnAnOptionWithADialogOpensItAlsoWhenItIsSelected) {
  OpenFromServer();
  frmMapEditor::get().mnuType.at(2)->trigger();
  frmAttributes& palette = frmAttributes::get();
  // Two clicks on an option that is already selected open its dialog each time, not only when the
  // choice changes.
  QTest::mouseClick(palette.attributeOption(TILE_TYPE_WARP), Qt::LeftButton);
  QTest::mouseClick(palette.attributeOption(TILE_TYPE_WARP), Qt::LeftButton);
  EXPECT_EQ(dialogs, (QStringList{QStringLiteral("Ir al Mapa:"), QStringLiteral("Ir al Mapa:")}));
  EXPECT_EQ(palette.SelectedAttribute(), TILE_TYPE_WARP);  // whatever the dialog's outcome
  dialogs.clear();
  // These attributes have no dialog, so clicking them opens none.
  for (const int plain : {TILE_TYPE_BLOCKED, TILE_TYPE_HEAL, TILE_TYPE_DOOR, TILE_TYPE_BANK}) {
    QTest::mouseClick(palette.attributeOption(plain), Qt::LeftButton);
  }
  EXPECT_EQ(dialogs, QStringList{});
  EXPECT_EQ(palette.SelectedAttribute(), TILE_TYPE_BANK);

  // The eyedropper's selection from code opens the dialog once, on a visible option and on a hidden one.
  palette.SelectAttribute(TILE_TYPE_WARP);
  EXPECT_EQ(dialogs.size(), 1);
  palette.SelectAttribute(TILE_TYPE_WARP);
  EXPECT_EQ(dialogs.size(), 2);
  // The NPC spawn option is hidden, but selecting it from code still opens its dialog and selects
  // it, and the warp option is no longer checked.
  palette.SelectAttribute(TILE_TYPE_NPC_SPAWN);
  EXPECT_EQ(dialogs.size(), 3);
  EXPECT_EQ(palette.SelectedAttribute(), TILE_TYPE_NPC_SPAWN);
  EXPECT_FALSE(palette.attributeOption(TILE_TYPE_WARP)->isChecked());
  // Codes outside the range open nothing and leave the selection as it was.
  palette.SelectAttribute(0);
  palette.SelectAttribute(26);
  EXPECT_EQ(dialogs.size(), 3);
  EXPECT_EQ(palette.SelectedAttribute(), TILE_TYPE_NPC_SPAWN);

  // The two selections are independent and survive a switch of mode.
  frmMapEditor::get().mnuType.at(1)->trigger();
  // The layer choice and the attribute choice are kept apart, so picking a layer leaves the
  // attribute alone.
  QTest::mouseClick(palette.optMask2, Qt::LeftButton);
  frmMapEditor::get().mnuType.at(2)->trigger();
  EXPECT_EQ(palette.SelectedLayer(), TileLayer::Mask2);
  EXPECT_EQ(palette.SelectedAttribute(), TILE_TYPE_NPC_SPAWN);
}

TEST_F(MapEditor, Screenshots) {
  // The test runs only when this variable names a folder for the pictures.
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  frmMapEditor& editor = OpenFromServer();
  // The editor is made as tall as its picture, so the whole tileset is shown in the capture.
  editor.resize(editor.width(), editor.maximumHeight());
  Press({70, 40});
  ShiftKey(QEvent::KeyPress);
  // Cell (2, 1), then a Shift click on cell (4, 2), gives the 3 by 2 box drawn in the capture.
  Press({4 * 32 + 1, 2 * 32 + 1});
  ShiftKey(QEvent::KeyRelease);
  ASSERT_EQ(SelectionBox(), QRect(64, 32, 96, 64));
  QApplication::processEvents();
  EXPECT_TRUE(editor.grab().save(target + QStringLiteral("/map-editor.png")));
  frmAttributes& palette = frmAttributes::get();
  EXPECT_TRUE(palette.grab().save(target + QStringLiteral("/map-editor-layers.png")));
  // The palette is captured again after switching to attributes mode, so it shows its attributes
  // frame.
  editor.mnuType.at(2)->trigger();
  EXPECT_TRUE(palette.grab().save(target + QStringLiteral("/map-editor-attributes.png")));
  // The game window, the editor and the palette where they stand on the screen.
  QImage screen(editor.screen()->size(), QImage::Format_RGB32);
  screen.fill(Qt::black);
  QPainter painter(&screen);
  // Each visible window is painted at its own position onto a black picture the size of the
  // screen, so the capture shows how they stand against each other.
  for (QWidget* shown : std::initializer_list<QWidget*>{&window(), &editor, &palette}) {
    if (shown->isVisible()) {
      painter.drawPixmap(shown->geometry().topLeft(), shown->grab());
    }
  }
  painter.end();
  EXPECT_TRUE(screen.save(target + QStringLiteral("/map-editor-screen.png")));
}

}  // namespace
