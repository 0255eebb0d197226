// Handlers of the server's messages: players and NPCs on the map.
#include "dispatch/handlers.h"

#include "core/fieldreader.h"

bool HandleItemWorn(FieldReader& /*fields*/) { return true; }

bool HandleNpcHp(FieldReader& /*fields*/) { return true; }

bool HandleAttributeNpcHp(FieldReader& /*fields*/) { return true; }

bool HandlePlayerData(FieldReader& /*fields*/) { return true; }

bool HandlePlayerMove(FieldReader& /*fields*/) { return true; }

bool HandleNpcMove(FieldReader& /*fields*/) { return true; }

bool HandleAttributeNpcMove(FieldReader& /*fields*/) { return true; }

bool HandlePlayerDir(FieldReader& /*fields*/) { return true; }

bool HandleNpcDir(FieldReader& /*fields*/) { return true; }

bool HandleAttributeNpcDir(FieldReader& /*fields*/) { return true; }

bool HandlePlayerXY(FieldReader& /*fields*/) { return true; }

bool HandleAttack(FieldReader& /*fields*/) { return true; }

bool HandleNpcAttack(FieldReader& /*fields*/) { return true; }

bool HandleAttributeNpcAttack(FieldReader& /*fields*/) { return true; }

bool HandleSpawnNpc(FieldReader& /*fields*/) { return true; }

bool HandleSpawnAttributeNpc(FieldReader& /*fields*/) { return true; }

bool HandleNpcDead(FieldReader& /*fields*/) { return true; }

bool HandleAttributeNpcDead(FieldReader& /*fields*/) { return true; }

bool HandleChangeDir(FieldReader& /*fields*/) { return true; }

bool HandleCheckSprite(FieldReader& /*fields*/) { return true; }
