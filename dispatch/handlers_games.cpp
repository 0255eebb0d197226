// Handlers of the server's messages: quests and the mining, casino and fishing games.
#include "dispatch/handlers.h"

#include "core/fieldreader.h"

bool HandleQuest(FieldReader& /*fields*/) { return true; }

bool HandleAbrirMineria(FieldReader& /*fields*/) { return true; }

bool HandleMensajesMineria(FieldReader& /*fields*/) { return true; }

bool HandleMineria1(FieldReader& /*fields*/) { return true; }

bool HandleAbrirCasino(FieldReader& /*fields*/) { return true; }

bool HandleMensajesCasino(FieldReader& /*fields*/) { return true; }

bool HandleAbrirPesca(FieldReader& /*fields*/) { return true; }

bool HandlePesca2(FieldReader& /*fields*/) { return true; }

bool HandleMensajesPesca(FieldReader& /*fields*/) { return true; }

bool HandlePescaAccionesGenerales(FieldReader& /*fields*/) { return true; }
