// Handlers of the server's messages: the administrators' editor data.
#include "dispatch/handlers.h"

#include "core/fieldreader.h"

bool HandleItemEditor(FieldReader& /*fields*/) { return true; }

bool HandleUpdateItem(FieldReader& /*fields*/) { return true; }

bool HandleEditItem(FieldReader& /*fields*/) { return true; }

bool HandleNpcEditor(FieldReader& /*fields*/) { return true; }

bool HandleUpdateNpc(FieldReader& /*fields*/) { return true; }

bool HandleEditNpc(FieldReader& /*fields*/) { return true; }

bool HandleEditSkill(FieldReader& /*fields*/) { return true; }

bool HandleEditMap(FieldReader& /*fields*/) { return true; }

bool HandleShopEditor(FieldReader& /*fields*/) { return true; }

bool HandleUpdateShop(FieldReader& /*fields*/) { return true; }

bool HandleEditShop(FieldReader& /*fields*/) { return true; }

bool HandleSpellEditor(FieldReader& /*fields*/) { return true; }

bool HandleUpdateSpell(FieldReader& /*fields*/) { return true; }

bool HandleEditSpell(FieldReader& /*fields*/) { return true; }

bool HandleEmoticonEditor(FieldReader& /*fields*/) { return true; }

bool HandleUpdateEmoticon(FieldReader& /*fields*/) { return true; }

bool HandleEditEmoticon(FieldReader& /*fields*/) { return true; }

bool HandleArrowEditor(FieldReader& /*fields*/) { return true; }

bool HandleUpdateArrow(FieldReader& /*fields*/) { return true; }

bool HandleEditArrow(FieldReader& /*fields*/) { return true; }

bool HandleMapReport(FieldReader& /*fields*/) { return true; }
