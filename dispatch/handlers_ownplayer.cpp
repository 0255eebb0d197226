// Handlers of the server's messages: the own character and its status panel.
#include "dispatch/handlers.h"

#include "core/fieldreader.h"

bool HandleProfile(FieldReader& /*fields*/) { return true; }

bool HandlePlayerInv(FieldReader& /*fields*/) { return true; }

bool HandlePlayerInvUpdate(FieldReader& /*fields*/) { return true; }

bool HandlePlayerWornEq(FieldReader& /*fields*/) { return true; }

bool HandlePlayerPoints(FieldReader& /*fields*/) { return true; }

bool HandlePlayerHp(FieldReader& /*fields*/) { return true; }

bool HandlePlayerMp(FieldReader& /*fields*/) { return true; }

bool HandlePlayerSp(FieldReader& /*fields*/) { return true; }

bool HandlePlayerStatsPacket(FieldReader& /*fields*/) { return true; }

bool HandleUpdateSkill(FieldReader& /*fields*/) { return true; }

bool HandleUpdatePlayerSkill(FieldReader& /*fields*/) { return true; }

bool HandleSpells(FieldReader& /*fields*/) { return true; }

bool HandleOnlineList(FieldReader& /*fields*/) { return true; }
