// Handlers of the server's messages: map transfer, items on the map and doors.
#include "dispatch/handlers.h"

#include "core/fieldreader.h"

bool HandleCheckForMap(FieldReader& /*fields*/) { return true; }

bool HandleMapData(FieldReader& /*fields*/) { return true; }

bool HandleMapItemData(FieldReader& /*fields*/) { return true; }

bool HandleMapNpcData(FieldReader& /*fields*/) { return true; }

bool HandleMapAttributeNpcData(FieldReader& /*fields*/) { return true; }

bool HandleMapDone(FieldReader& /*fields*/) { return true; }

bool HandleSpawnItem(FieldReader& /*fields*/) { return true; }

bool HandleMapKey(FieldReader& /*fields*/) { return true; }
