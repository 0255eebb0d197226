#pragma once

// The tile attribute codes, each described once: what the map editor's overlay draws on such a tile, the palette
// option that paints it, the dialog that sets its parameters and where the painter puts each of them on the tile.
// The world draws the letters, the palette makes its options and the painter and eyedropper move the parameters
// from this one table. The editor binds the table's names once (mapeditor/attributebindings): a dialog or parameter
// name that the editor does not have ends the program at its first use, naming it, and tests/mapeditor fails on it
// first; tests/core checks that every row is whole and that no two rows share an option.
//
// A new code needs, in full:
// - its enumerator in TileType and its row in kTileAttributes, in code order (the static_assert below checks it);
//   its option's name and caption, its letter and colour, its place in the palette's frame (or -1);
// - when it has parameters: each one's variable in mapeditor/attributeparams (declared, defined and named in
//   kParameters) and the tile field it goes into, here;
// - when it has a dialog: the dialog's window class in mapeditor/ and its row in AttributeDialogs()
//   (mapeditor/attributedialogs.cpp), under the window name given here;
// - when it changes walking: its case in TestTileAhead (world/movement.cpp); what else the game does on such a tile
//   (signs, spawns, sprite shops) is the server's, or the code's own handler's where one reads the tile's Type.

#include <array>
#include <cstdint>

// A tile's `Type`, as the server and the map cache hold it.
enum TileType : std::uint8_t {
  TILE_TYPE_WALKABLE = 0,
  TILE_TYPE_BLOCKED = 1,
  TILE_TYPE_WARP = 2,
  TILE_TYPE_ITEM = 3,
  TILE_TYPE_NPCAVOID = 4,
  TILE_TYPE_KEY = 5,
  TILE_TYPE_KEYOPEN = 6,
  TILE_TYPE_HEAL = 7,
  TILE_TYPE_KILL = 8,
  TILE_TYPE_SHOP = 9,
  TILE_TYPE_CBLOCK = 10,
  TILE_TYPE_ARENA = 11,
  TILE_TYPE_SOUND = 12,
  TILE_TYPE_SPRITE_CHANGE = 13,
  TILE_TYPE_SIGN = 14,
  TILE_TYPE_DOOR = 15,
  TILE_TYPE_NOTICE = 16,
  TILE_TYPE_CHEST = 17,
  TILE_TYPE_CLASS_CHANGE = 18,
  TILE_TYPE_SCRIPTED = 19,
  TILE_TYPE_NPC_SPAWN = 20,
  TILE_TYPE_BANK = 21,
  TILE_TYPE_CASINO = 22,
  TILE_TYPE_PESCA = 23,
  TILE_TYPE_MINERIA = 24,
  TILE_TYPE_QUEST = 25,
};

// Where a painted attribute keeps a parameter on its tile: one of the three numbers or the three texts.
enum class TileField : std::uint8_t { Param1, Param2, Param3, Text1, Text2, Text3 };

// What painting an attribute does to the tile's fields that none of its parameters writes.
enum class OtherFields : std::uint8_t { Cleared, Kept };

struct TileAttributeParameter {
  const char* name;  // the editor's attribute parameter ("EditorWarpMap"), which keeps its own width
  TileField field;
};

struct TileAttribute {
  TileType code;
  const char16_t* letter;   // drawn on such a tile while the map is edited
  int letterColor;          // its console colour
  const char* option;       // the palette's option (its control name)
  const char16_t* caption;  // and the option's caption
  int paletteRow;           // the option's row in the palette's frame, -1 for an option the frame does not offer
  OtherFields otherFields;
  const char* dialog;       // the window name of the dialog its option opens, or none
  TileAttributeParameter parameters[3];  // what the dialog sets, up to the first without a name

  constexpr int parameterCount() const {
    int n = 0;
    while (n < 3 && parameters[n].name != nullptr) {
      ++n;
    }
    return n;
  }
};

// Codes 1 and up, in code order; 0 (walkable) has no row.
inline constexpr auto kTileAttributes = std::to_array<TileAttribute>({
    {TILE_TYPE_BLOCKED, u"B", 12, "optBlocked", u"Bloque", 0, OtherFields::Kept, nullptr, {}},
    {TILE_TYPE_WARP, u"W", 9, "optWarp", u"Transportarse", 1, OtherFields::Cleared, "frmMapWarp",
     {{"EditorWarpMap", TileField::Param1}, {"EditorWarpX", TileField::Param2}, {"EditorWarpY", TileField::Param3}}},
    {TILE_TYPE_ITEM, u"I", 15, "optItem", u"Item", 2, OtherFields::Cleared, "frmMapItem",
     {{"EditorItemNum", TileField::Param1}, {"EditorItemValue", TileField::Param2}}},
    {TILE_TYPE_NPCAVOID, u"N", 15, "optNpcAvoid", u"No permitir NPC", 3, OtherFields::Cleared, nullptr, {}},
    {TILE_TYPE_KEY, u"K", 15, "optKey", u"Lllave", 4, OtherFields::Cleared, "frmMapKey",
     {{"EditorKeyItem", TileField::Param1}, {"EditorKeyTake", TileField::Param2}}},
    {TILE_TYPE_KEYOPEN, u"O", 15, "optKeyOpen", u"Abrir con llave", 5, OtherFields::Cleared, "frmKeyOpen",
     {{"EditorKeyOpenX", TileField::Param1},
      {"EditorKeyOpenY", TileField::Param2},
      {"EditorKeyOpenMsg", TileField::Text1}}},
    {TILE_TYPE_HEAL, u"H", 10, "optHeal", u"Cura", 6, OtherFields::Cleared, nullptr, {}},
    {TILE_TYPE_KILL, u"K", 12, "optKill", u"Mata", 7, OtherFields::Cleared, nullptr, {}},
    {TILE_TYPE_SHOP, u"S", 14, "optShop", u"Tienda", 14, OtherFields::Cleared, "frmShop",
     {{"EditorShopNum", TileField::Param1}}},
    {TILE_TYPE_CBLOCK, u"CB", 0, "optCBlock", u"Bloquear por raza", 15, OtherFields::Cleared, "frmBClass",
     {{"EditorClassBlock1", TileField::Param1},
      {"EditorClassBlock2", TileField::Param2},
      {"EditorClassBlock3", TileField::Param3}}},
    {TILE_TYPE_ARENA, u"A", 10, "optArena", u"Arena", 16, OtherFields::Cleared, "frmArena",
     {{"EditorArenaMap", TileField::Param1}, {"EditorArenaX", TileField::Param2}, {"EditorArenaY", TileField::Param3}}},
    {TILE_TYPE_SOUND, u"PS", 14, "optSound", u"Reproducir Sonido", 8, OtherFields::Cleared, "frmSound",
     {{"EditorSoundFile", TileField::Text1}}},
    {TILE_TYPE_SPRITE_CHANGE, u"SC", 14, "optSprite", u"Cambiar Sprite", 13, OtherFields::Cleared, "frmSpriteChange",
     {{"EditorSprite", TileField::Param1},
      {"EditorSpritePriceItem", TileField::Param2},
      {"EditorSpritePriceAmount", TileField::Param3}}},
    {TILE_TYPE_SIGN, u"SI", 14, "optSign", u"Indicacion", 12, OtherFields::Cleared, "frmSign",
     {{"EditorSignLine1", TileField::Text1},
      {"EditorSignLine2", TileField::Text2},
      {"EditorSignLine3", TileField::Text3}}},
    {TILE_TYPE_DOOR, u"D", 0, "optDoor", u"Puerta", 11, OtherFields::Cleared, nullptr, {}},
    {TILE_TYPE_NOTICE, u"N", 10, "optNotice", u"Noticia", 10, OtherFields::Cleared, "frmNotice",
     {{"EditorNoticeTitle", TileField::Text1},
      {"EditorNoticeText", TileField::Text2},
      {"EditorNoticeSound", TileField::Text3}}},
    {TILE_TYPE_CHEST, u"C", 6, "optChest", u"Chest", -1, OtherFields::Cleared, nullptr, {}},
    {TILE_TYPE_CLASS_CHANGE, u"CG", 15, "optClassChange", u"Cambiar Raza", -1, OtherFields::Cleared, "frmClassChange",
     {{"EditorNewClass", TileField::Param1}, {"EditorRequiredClass", TileField::Param2}}},
    {TILE_TYPE_SCRIPTED, u"SC", 14, "optScripted", u"Scripts", 9, OtherFields::Cleared, "frmScript",
     {{"EditorScriptNum", TileField::Param1}}},
    {TILE_TYPE_NPC_SPAWN, u"NPC", 10, "optNPC", u"NPC en lugar fijo", -1, OtherFields::Cleared, "frmNPCSpawn",
     {{"EditorSpawnNpc", TileField::Param1},
      {"EditorSpawnAmount", TileField::Param2},
      {"EditorSpawnRange", TileField::Param3}}},
    {TILE_TYPE_BANK, u"Bank", 14, "optBank", u"Banco", 17, OtherFields::Cleared, nullptr, {}},
    {TILE_TYPE_CASINO, u"CAS", 12, "optCasino", u"Casino", 19, OtherFields::Kept, nullptr, {}},
    {TILE_TYPE_PESCA, u"PES", 12, "optPesca", u"Pesca", 18, OtherFields::Kept, nullptr, {}},
    {TILE_TYPE_MINERIA, u"MIN", 14, "optMineria", u"Mineria", 20, OtherFields::Kept, nullptr, {}},
    {TILE_TYPE_QUEST, u"QST", 14, "optQuest", u"Quest", 21, OtherFields::Kept, "frmQuestEditor",
     {{"EditorQuestNum", TileField::Param1}}},
});

// Row i describes code i + 1, so a code finds its row without a search (the overlay looks one up for every tile).
static_assert([] {
  for (std::size_t i = 0; i < kTileAttributes.size(); ++i) {
    if (static_cast<std::size_t>(kTileAttributes[i].code) != i + 1) {
      return false;
    }
  }
  return true;
}());

// The row of an attribute code, none for 0 (walkable) and for codes without one.
constexpr const TileAttribute* TileAttributeOf(int code) {
  return code >= 1 && code <= static_cast<int>(kTileAttributes.size())
             ? &kTileAttributes[static_cast<std::size_t>(code - 1)]
             : nullptr;
}
