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

void ResetAttributeParameters() {
  EditorWarpMap = EditorWarpX = EditorWarpY = 0;
  EditorItemNum = EditorItemValue = 0;
  EditorKeyItem = EditorKeyTake = 0;
  EditorKeyOpenX = EditorKeyOpenY = 0;
  EditorKeyOpenMsg.clear();
  EditorShopNum = 0;
  EditorClassBlock1 = EditorClassBlock2 = EditorClassBlock3 = 0;
  EditorArenaMap = EditorArenaX = EditorArenaY = 0;
  EditorSoundFile.clear();
  EditorSprite = EditorSpritePriceItem = EditorSpritePriceAmount = 0;
  EditorSignLine1.clear();
  EditorSignLine2.clear();
  EditorSignLine3.clear();
  EditorNoticeTitle.clear();
  EditorNoticeText.clear();
  EditorNoticeSound.clear();
  EditorNewClass = EditorRequiredClass = 0;
  EditorScriptNum = 0;
  EditorSpawnNpc = EditorSpawnAmount = EditorSpawnRange = 0;
  EditorQuestNum = 0;
}
