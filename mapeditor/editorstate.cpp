/*
 * Reads and sets the editor's mode, selection box and eyedropper directly on frmMapEditor's
 * widgets, and defines the tileset selection globals. Turning the eyedropper on gives both windows
 * the crosshair and keeps the game window's previous pointer, so turning it off puts that pointer
 * back.
 */
#include "mapeditor/editorstate.h"

#include "gamewindow/frmsolvane.h"
#include "mapeditor/frmmapeditor.h"

#include <algorithm>
#include <optional>

#include <QCursor>
#include <QFrame>

Byte EditorTileset = 0;
std::int32_t EditorTileCol = 0;
std::int32_t EditorTileRow = 0;

namespace {

// The game window's own pointer picture, kept while the eyedropper's crosshair stands in for it.
std::optional<QCursor>& GameWindowPointer() {
  static std::optional<QCursor> pointer;
  return pointer;
}

}  // namespace

EditorMode MapEditorMode() {
  const frmMapEditor& editor = frmMapEditor::get();
  // Menu entries 1..3 match the enum values one to one; with none of them checked, the mode is
  // Layers.
  for (int m = 1; m <= 3; ++m) {
    if (editor.mnuType.at(static_cast<std::size_t>(m))->isChecked()) {
      return static_cast<EditorMode>(m);
    }
  }
  return EditorMode::Layers;
}

QRect SelectionBox() { return frmMapEditor::get().shpSelected->geometry(); }

void SetSelectionBox(const QRect& box) {
  QRect kept = box;
  // Neither side goes below one 32-pixel cell; a 0 × 64 box becomes 32 × 64.
  kept.setWidth(std::max(32, box.width()));
  kept.setHeight(std::max(32, box.height()));
  frmMapEditor::get().shpSelected->setGeometry(kept);
}

int SelectionColumns() { return SelectionBox().width() / 32; }
int SelectionRows() { return SelectionBox().height() / 32; }

bool EyeDropperOn() { return frmMapEditor::get().cursor().shape() == Qt::CrossCursor; }

void SetEyeDropper(bool on) {
  frmMapEditor& editor = frmMapEditor::get();
  frmSolvane& game = frmSolvane::get();
  std::optional<QCursor>& own = GameWindowPointer();
  if (on) {
    // Saved only when the game window does not already show the crosshair, so a second call with
    // on does not store the crosshair as its pointer.
    if (game.cursor().shape() != Qt::CrossCursor) {
      own = game.cursor();
    }
    editor.setCursor(Qt::CrossCursor);
    game.setCursor(Qt::CrossCursor);
    return;
  }
  editor.setCursor(Qt::ArrowCursor);
  // The game window goes back to its own pointer picture, not to the standard arrow.
  if (game.cursor().shape() == Qt::CrossCursor) {
    game.setCursor(own ? *own : QCursor(Qt::ArrowCursor));
  }
}
