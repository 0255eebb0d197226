// Handlers of the server's messages: login, update and game start.
#include "dispatch/handlers.h"

#include "core/fieldreader.h"

bool HandleMensaje(FieldReader& /*fields*/) { return true; }

bool HandleKickear(FieldReader& /*fields*/) { return true; }

bool HandleUpdater(FieldReader& /*fields*/) { return true; }

bool HandleMaxInfo(FieldReader& /*fields*/) { return true; }

bool HandleAlertMsg(FieldReader& /*fields*/) { return true; }

bool HandlePlainMsg(FieldReader& /*fields*/) { return true; }

bool HandleAllChars(FieldReader& /*fields*/) { return true; }

bool HandleLoginOk(FieldReader& /*fields*/) { return true; }

bool HandleNewCharClasses(FieldReader& /*fields*/) { return true; }

bool HandleClassData(FieldReader& /*fields*/) { return true; }

bool HandleClassesData(FieldReader& /*fields*/) { return true; }

bool HandleInGame(FieldReader& /*fields*/) { return true; }

bool HandleHighIndex(FieldReader& /*fields*/) { return true; }
