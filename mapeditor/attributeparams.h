#pragma once

#include "core/records.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

// The attribute parameters: the values a painted attribute tile takes, set by the attribute dialogs and by the
// eyedropper, read by the painter. All are 0 or empty when the program starts and outlive the editor.
extern std::int32_t EditorWarpMap;
extern std::int32_t EditorWarpX;
extern std::int32_t EditorWarpY;
extern std::int32_t EditorItemNum;
extern std::int32_t EditorItemValue;
extern std::int32_t EditorKeyItem;
extern std::int32_t EditorKeyTake;
extern std::int32_t EditorKeyOpenX;
extern std::int32_t EditorKeyOpenY;
extern QString EditorKeyOpenMsg;
extern std::int32_t EditorShopNum;
extern Byte EditorClassBlock1;
extern Byte EditorClassBlock2;
extern Byte EditorClassBlock3;
extern Byte EditorArenaMap;
extern Byte EditorArenaX;
extern Byte EditorArenaY;
extern QString EditorSoundFile;
extern std::int32_t EditorSprite;
extern std::int32_t EditorSpritePriceItem;
extern std::int32_t EditorSpritePriceAmount;
extern QString EditorSignLine1;
extern QString EditorSignLine2;
extern QString EditorSignLine3;
extern QString EditorNoticeTitle;
extern QString EditorNoticeText;
extern QString EditorNoticeSound;
extern std::int32_t EditorNewClass;
extern std::int32_t EditorRequiredClass;
extern std::int32_t EditorScriptNum;
extern std::int32_t EditorSpawnNpc;
extern std::int32_t EditorSpawnAmount;
extern std::int32_t EditorSpawnRange;
extern std::int32_t EditorQuestNum;

// An attribute parameter as the painter writes it and the eyedropper reads it back, in its own width.
using AttributeParameter = std::variant<std::int32_t*, Byte*, QString*>;

struct NamedAttributeParameter {
  std::string_view name;
  AttributeParameter parameter;
};

// Every attribute parameter, by the name the tile attribute table (core/tileattributes.h) gives it.
std::span<const NamedAttributeParameter> AttributeParameters();

// The parameter of that name, none for a name the editor does not hold.
std::optional<AttributeParameter> AttributeParameterNamed(std::string_view name);

// Puts every attribute parameter back to 0 or empty, as at program start (for tests).
void ResetAttributeParameters();
