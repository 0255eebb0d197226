#include "mapeditor/painting.h"

#include "core/player.h"
#include "core/records.h"
#include "core/tables.h"
#include "mapeditor/attributeparams.h"
#include "mapeditor/editorstate.h"
#include "mapeditor/frmattributes.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

constexpr int kCell = 32;
constexpr std::int64_t kTilesetColumns = 14;

Map& CurrentMap() { return MapRecords(GetPlayerMap(LocalPlayerIndex)); }

// The tile number field and the tileset byte of a layer.
struct LayerFields {
  std::int32_t& number;
  Byte& tileset;
};

LayerFields Layer(Tile& tile, TileLayer layer) {
  switch (layer) {
    case TileLayer::Ground: return {tile.Ground, tile.GroundSet};
    case TileLayer::Mask: return {tile.Mask, tile.MaskSet};
    case TileLayer::Anim: return {tile.Anim, tile.AnimSet};
    case TileLayer::Mask2: return {tile.Mask2, tile.Mask2Set};
    case TileLayer::M2Anim: return {tile.M2Anim, tile.M2AnimSet};
    case TileLayer::Fringe: return {tile.Fringe, tile.FringeSet};
    case TileLayer::FAnim: return {tile.FAnim, tile.FAnimSet};
    case TileLayer::Fringe2: return {tile.Fringe2, tile.Fringe2Set};
    case TileLayer::F2Anim: return {tile.F2Anim, tile.F2AnimSet};
  }
  return {tile.Ground, tile.GroundSet};
}

TileLayer SelectedLayer() { return frmAttributes::get().SelectedLayer(); }

// The tileset cell `rows` below and `columns` right of the selected one.
std::int32_t CellNumber(std::int64_t rows, std::int64_t columns) {
  return static_cast<std::int32_t>((EditorTileRow + rows) * kTilesetColumns + EditorTileCol + columns);
}

void SetParameters(Tile& tile, std::int32_t p1, std::int32_t p2, std::int32_t p3, const QString& t1 = {},
                   const QString& t2 = {}, const QString& t3 = {}) {
  tile.Param1 = p1;
  tile.Param2 = p2;
  tile.Param3 = p3;
  tile.Text1 = t1;
  tile.Text2 = t2;
  tile.Text3 = t3;
}

// An attribute painted on a tile: its code, and its parameters as each code carries them.
void PaintAttribute(Tile& tile, int code) {
  tile.Type = static_cast<Byte>(code);
  switch (code) {
    case TILE_TYPE_WARP: SetParameters(tile, EditorWarpMap, EditorWarpX, EditorWarpY); break;
    case TILE_TYPE_ITEM: SetParameters(tile, EditorItemNum, EditorItemValue, 0); break;
    case TILE_TYPE_KEY: SetParameters(tile, EditorKeyItem, EditorKeyTake, 0); break;
    case TILE_TYPE_KEYOPEN: SetParameters(tile, EditorKeyOpenX, EditorKeyOpenY, 0, EditorKeyOpenMsg); break;
    case TILE_TYPE_SHOP: SetParameters(tile, EditorShopNum, 0, 0); break;
    case TILE_TYPE_CBLOCK: SetParameters(tile, EditorClassBlock1, EditorClassBlock2, EditorClassBlock3); break;
    case TILE_TYPE_ARENA: SetParameters(tile, EditorArenaMap, EditorArenaX, EditorArenaY); break;
    case TILE_TYPE_SOUND: SetParameters(tile, 0, 0, 0, EditorSoundFile); break;
    case TILE_TYPE_SPRITE_CHANGE:
      SetParameters(tile, EditorSprite, EditorSpritePriceItem, EditorSpritePriceAmount);
      break;
    case TILE_TYPE_SIGN: SetParameters(tile, 0, 0, 0, EditorSignLine1, EditorSignLine2, EditorSignLine3); break;
    case TILE_TYPE_NOTICE:
      SetParameters(tile, 0, 0, 0, EditorNoticeTitle, EditorNoticeText, EditorNoticeSound);
      break;
    case TILE_TYPE_CLASS_CHANGE: SetParameters(tile, EditorNewClass, EditorRequiredClass, 0); break;
    case TILE_TYPE_SCRIPTED: SetParameters(tile, EditorScriptNum, 0, 0); break;
    case TILE_TYPE_NPC_SPAWN: SetParameters(tile, EditorSpawnNpc, EditorSpawnAmount, EditorSpawnRange); break;
    case TILE_TYPE_QUEST: tile.Param1 = EditorQuestNum; break;
    // Blocked, casino, fishing and mining set only the kind: whatever the tile held stays.
    case TILE_TYPE_BLOCKED:
    case TILE_TYPE_CASINO:
    case TILE_TYPE_PESCA:
    case TILE_TYPE_MINERIA: break;
    default: SetParameters(tile, 0, 0, 0); break;
  }
}

// A byte-wide parameter read back from a tile made elsewhere, which may hold any number there.
Byte ToParameterByte(std::int32_t value) { return static_cast<Byte>(std::clamp<std::int32_t>(value, 0, 255)); }

// The eyedropper in attributes mode: the parameters take the tile's values back, then the code's option is
// selected as a click would select it, opening its dialog on those values.
void PickAttribute(const Tile& tile) {
  const int code = tile.Type;
  switch (code) {
    case TILE_TYPE_WARP:
      EditorWarpMap = tile.Param1;
      EditorWarpX = tile.Param2;
      EditorWarpY = tile.Param3;
      break;
    case TILE_TYPE_ITEM:
      EditorItemNum = tile.Param1;
      EditorItemValue = tile.Param2;
      break;
    case TILE_TYPE_KEY:
      EditorKeyItem = tile.Param1;
      EditorKeyTake = tile.Param2;
      break;
    case TILE_TYPE_KEYOPEN:
      EditorKeyOpenX = tile.Param1;
      EditorKeyOpenY = tile.Param2;
      EditorKeyOpenMsg = tile.Text1;
      break;
    case TILE_TYPE_SHOP: EditorShopNum = tile.Param1; break;
    case TILE_TYPE_CBLOCK:
      EditorClassBlock1 = ToParameterByte(tile.Param1);
      EditorClassBlock2 = ToParameterByte(tile.Param2);
      EditorClassBlock3 = ToParameterByte(tile.Param3);
      break;
    case TILE_TYPE_ARENA:
      EditorArenaMap = ToParameterByte(tile.Param1);
      EditorArenaX = ToParameterByte(tile.Param2);
      EditorArenaY = ToParameterByte(tile.Param3);
      break;
    case TILE_TYPE_SOUND: EditorSoundFile = tile.Text1; break;
    case TILE_TYPE_SPRITE_CHANGE:
      EditorSprite = tile.Param1;
      EditorSpritePriceItem = tile.Param2;
      EditorSpritePriceAmount = tile.Param3;
      break;
    case TILE_TYPE_SIGN:
      EditorSignLine1 = tile.Text1;
      EditorSignLine2 = tile.Text2;
      EditorSignLine3 = tile.Text3;
      break;
    case TILE_TYPE_NOTICE:
      EditorNoticeTitle = tile.Text1;
      EditorNoticeText = tile.Text2;
      EditorNoticeSound = tile.Text3;
      break;
    case TILE_TYPE_CLASS_CHANGE:
      EditorNewClass = tile.Param1;
      EditorRequiredClass = tile.Param2;
      break;
    case TILE_TYPE_SCRIPTED: EditorScriptNum = tile.Param1; break;
    case TILE_TYPE_NPC_SPAWN:
      EditorSpawnNpc = tile.Param1;
      EditorSpawnAmount = tile.Param2;
      EditorSpawnRange = tile.Param3;
      break;
    case TILE_TYPE_QUEST: EditorQuestNum = tile.Param1; break;
    default: break;
  }
  if (code >= TILE_TYPE_BLOCKED && code <= TILE_TYPE_QUEST) {
    frmAttributes::get().SelectAttribute(code);
  }
}

// The tile's selected layer (layers mode) or light (lights mode) is the cell to copy.
void PickCell(Tile& tile, EditorMode mode) {
  std::int64_t n = 0;
  if (mode == EditorMode::Layers) {
    const LayerFields layer = Layer(tile, SelectedLayer());
    n = layer.number;
    EditorTileset = layer.tileset;
  } else {
    n = tile.Light;
  }
  const std::int64_t row = n >= 0 ? n / kTilesetColumns : -((-n + kTilesetColumns - 1) / kTilesetColumns);
  EditorTileRow = static_cast<std::int32_t>(row);
  EditorTileCol = static_cast<std::int32_t>(n - kTilesetColumns * row);
  SetSelectionBox(QRect(EditorTileCol * kCell, EditorTileRow * kCell, kCell, kCell));
}

void PickTile(std::int64_t tx, std::int64_t ty) {
  Tile& tile = CurrentMap().Tiles(tx, ty);
  const EditorMode mode = MapEditorMode();
  if (mode == EditorMode::Attributes) {
    PickAttribute(tile);
  } else {
    PickCell(tile, mode);
  }
}

// One tile painted with the selected cell `rows` and `columns` away from the selected one (layers, lights), or
// with the selected attribute.
void PaintTile(Tile& tile, EditorMode mode, std::int64_t rows = 0, std::int64_t columns = 0) {
  switch (mode) {
    case EditorMode::Layers: {
      const LayerFields layer = Layer(tile, SelectedLayer());
      layer.number = CellNumber(rows, columns);
      layer.tileset = EditorTileset;
      break;
    }
    case EditorMode::Lights: tile.Light = CellNumber(rows, columns); break;
    case EditorMode::Attributes: PaintAttribute(tile, frmAttributes::get().SelectedAttribute()); break;
  }
}

void EraseTile(Tile& tile, EditorMode mode) {
  switch (mode) {
    case EditorMode::Layers: Layer(tile, SelectedLayer()).number = 0; break;  // the tileset byte stays
    case EditorMode::Lights: tile.Light = 0; break;
    case EditorMode::Attributes:
      tile.Type = TILE_TYPE_WALKABLE;
      SetParameters(tile, 0, 0, 0);
      break;
  }
}

void PaintStroke(std::int64_t tx, std::int64_t ty) {
  Map& map = CurrentMap();
  const EditorMode mode = MapEditorMode();
  const int columns = SelectionColumns();
  const int rows = SelectionRows();
  if (columns <= 1 && rows <= 1) {
    PaintTile(map.Tiles(tx, ty), mode);
    return;
  }
  // A block copies the selected rectangle of the tileset, cut at the map's right and bottom edges; attributes
  // are never painted in blocks.
  if (mode == EditorMode::Attributes) {
    return;
  }
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      if (IsOnMap(tx + j, ty + i)) {
        PaintTile(map.Tiles(tx + j, ty + i), mode, i, j);
      }
    }
  }
}

// The cell of a map pixel, rounded down; a coordinate beyond any map gives a cell far outside it.
std::int64_t CellOf(double pixel) {
  if (!std::isfinite(pixel)) {
    return -1;
  }
  return static_cast<std::int64_t>(std::floor(std::clamp(pixel, -1e9, 1e9) / kCell));
}

// Asks a question of the painter; Yes goes on only while the editor is still open (the server's map may have
// closed it while the box was up).
bool Confirmed(const QString& question, const std::optional<QString>& title) {
  return platform::MsgBox(question, platform::vbYesNo, title) == platform::vbYes && EditingMap;
}

QString ClearQuestion(TileLayer layer) {
  switch (layer) {
    case TileLayer::Ground: return QStringLiteral("Seguro quieres borrar toda la capa base?");
    case TileLayer::Mask: return QStringLiteral("Seguro quieres borrar toda la capa 1?");
    case TileLayer::Anim: return QStringLiteral("Seguro quieres borrar toda la animacion de la capa 1?");
    case TileLayer::Mask2: return QStringLiteral("Seguro quieres borrar toda la capa 2?");
    case TileLayer::M2Anim: return QStringLiteral("Seguro quieres borrar toda la animacion de la capa 2?");
    case TileLayer::Fringe: return QStringLiteral("Seguro quieres borrar toda la capa superior?");
    case TileLayer::FAnim: return QStringLiteral("Seguro quieres borrar toda la animacion de la capa superior 1?");
    case TileLayer::Fringe2: return QStringLiteral("Seguro quieres borrar toda la capa superior 2?");
    case TileLayer::F2Anim: return QStringLiteral("Seguro quieres borrar toda la animacion de la capa superior 2?");
  }
  return {};
}

template <class Change>
void ForEveryTile(Change change) {
  Map& map = CurrentMap();
  for (std::int64_t y = 0; y <= MaxMapY; ++y) {
    for (std::int64_t x = 0; x <= MaxMapX; ++x) {
      change(map.Tiles(x, y));
    }
  }
}

}  // namespace

void HandleMapEditorMouse(int button, int /*shift*/, double x, double y) {
  if (!EditingMap || (button != 1 && button != 2)) {
    return;
  }
  const std::int64_t tx = CellOf(x);
  const std::int64_t ty = CellOf(y);
  if (EyeDropperOn()) {
    // Both pointers go back first: the pick may open a dialog, and the held button then paints what was picked.
    SetEyeDropper(false);
    if (IsOnMap(tx, ty)) {
      PickTile(tx, ty);
    }
    return;
  }
  if (!IsOnMap(tx, ty)) {
    return;
  }
  if (button == 1) {
    PaintStroke(tx, ty);
  } else {
    EraseTile(CurrentMap().Tiles(tx, ty), MapEditorMode());
  }
}

void FillWholeMap() {
  if (!Confirmed(QStringLiteral("Seguro quieres pintar todo el mapa?"), std::nullopt)) {
    return;
  }
  const EditorMode mode = MapEditorMode();
  ForEveryTile([mode](Tile& tile) { PaintTile(tile, mode); });
}

void ClearWholeLayer() {
  const TileLayer layer = SelectedLayer();
  if (!Confirmed(ClearQuestion(layer), GameTitle)) {
    return;
  }
  ForEveryTile([layer](Tile& tile) {
    const LayerFields fields = Layer(tile, layer);
    fields.number = 0;
    fields.tileset = 0;
  });
}

void ClearAllAttributes() {
  if (!Confirmed(QStringLiteral("Seguro que quieres borrar todo este atributo del mapa?"), GameTitle)) {
    return;
  }
  // Only the kind goes: the parameters stay on the tiles and travel with the map.
  ForEveryTile([](Tile& tile) { tile.Type = TILE_TYPE_WALKABLE; });
}
