/*
 * Defines the attribute parameter globals and one table that names each of them, so the tile
 * attribute table can refer to a parameter by its variable name. Name lookup scans that table and
 * returns a pointer variant typed by the parameter's width. Reset assigns a default value through
 * each pointer. The table is the only list: a global left out of it cannot be found by name, bound
 * or reset.
 */
#include "mapeditor/attributeparams.h"

std::int32_t EditorWarpMap = 0;
std::int32_t EditorWarpX = 0;
std::int32_t EditorWarpY = 0;
std::int32_t EditorItemNum = 0;
std::int32_t EditorItemValue = 0;
std::int32_t EditorKeyItem = 0;
std::int32_t EditorKeyTake = 0;
std::int32_t EditorKeyOpenX = 0;
std::int32_t EditorKeyOpenY = 0;
QString EditorKeyOpenMsg;
std::int32_t EditorShopNum = 0;
Byte EditorClassBlock1 = 0;
Byte EditorClassBlock2 = 0;
Byte EditorClassBlock3 = 0;
Byte EditorArenaMap = 0;
Byte EditorArenaX = 0;
Byte EditorArenaY = 0;
QString EditorSoundFile;
std::int32_t EditorSprite = 0;
std::int32_t EditorSpritePriceItem = 0;
std::int32_t EditorSpritePriceAmount = 0;
QString EditorSignLine1;
QString EditorSignLine2;
QString EditorSignLine3;
QString EditorNoticeTitle;
QString EditorNoticeText;
QString EditorNoticeSound;
std::int32_t EditorNewClass = 0;
std::int32_t EditorRequiredClass = 0;
std::int32_t EditorScriptNum = 0;
std::int32_t EditorSpawnNpc = 0;
std::int32_t EditorSpawnAmount = 0;
std::int32_t EditorSpawnRange = 0;
std::int32_t EditorQuestNum = 0;

// Each parameter under its own name, written once.
#define PARAMETER(variable) NamedAttributeParameter{#variable, &variable}
const NamedAttributeParameter kParameters[] = {
    PARAMETER(EditorWarpMap), PARAMETER(EditorWarpX), PARAMETER(EditorWarpY),
    PARAMETER(EditorItemNum), PARAMETER(EditorItemValue),
    PARAMETER(EditorKeyItem), PARAMETER(EditorKeyTake),
    PARAMETER(EditorKeyOpenX), PARAMETER(EditorKeyOpenY), PARAMETER(EditorKeyOpenMsg),
    PARAMETER(EditorShopNum),
    PARAMETER(EditorClassBlock1), PARAMETER(EditorClassBlock2), PARAMETER(EditorClassBlock3),
    PARAMETER(EditorArenaMap), PARAMETER(EditorArenaX), PARAMETER(EditorArenaY),
    PARAMETER(EditorSoundFile),
    PARAMETER(EditorSprite), PARAMETER(EditorSpritePriceItem), PARAMETER(EditorSpritePriceAmount),
    PARAMETER(EditorSignLine1), PARAMETER(EditorSignLine2), PARAMETER(EditorSignLine3),
    PARAMETER(EditorNoticeTitle), PARAMETER(EditorNoticeText), PARAMETER(EditorNoticeSound),
    PARAMETER(EditorNewClass), PARAMETER(EditorRequiredClass),
    PARAMETER(EditorScriptNum),
    PARAMETER(EditorSpawnNpc), PARAMETER(EditorSpawnAmount), PARAMETER(EditorSpawnRange),
    PARAMETER(EditorQuestNum),
};
#undef PARAMETER

std::span<const NamedAttributeParameter> AttributeParameters() { return kParameters; }

std::optional<AttributeParameter> AttributeParameterNamed(std::string_view name) {
  // Linear scan; names are distinct because each entry is a distinct variable, so at most one
  // entry can match.
  for (const NamedAttributeParameter& p : kParameters) {
    if (p.name == name) {
      return p.parameter;
    }
  }
  return std::nullopt;
}

void ResetAttributeParameters() {
  for (const NamedAttributeParameter& p : kParameters) {
    // The generic lambda is instantiated for each alternative: {} gives 0 for the integer types
    // and an empty string for QString.
    std::visit([](auto* parameter) { *parameter = {}; }, p.parameter);
  }
}
