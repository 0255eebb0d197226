// Handlers of the server's messages: effects and combat feedback.
#include "dispatch/handlers.h"

#include "core/fieldreader.h"

bool HandleMapMsg2(FieldReader& /*fields*/) { return true; }

bool HandleWeather(FieldReader& /*fields*/) { return true; }

bool HandleTime(FieldReader& /*fields*/) { return true; }

bool HandleBlitPlayerDmg(FieldReader& /*fields*/) { return true; }

bool HandleBlitNpcDmg(FieldReader& /*fields*/) { return true; }

bool HandleSound(FieldReader& /*fields*/) { return true; }

bool HandleCheckArrows(FieldReader& /*fields*/) { return true; }

bool HandleSpellAnim(FieldReader& /*fields*/) { return true; }

bool HandleCheckEmoticons(FieldReader& /*fields*/) { return true; }

bool HandleLevelUp(FieldReader& /*fields*/) { return true; }

bool HandleDamageDisplay(FieldReader& /*fields*/) { return true; }

bool HandleItemBreak(FieldReader& /*fields*/) { return true; }
