#include "gamewindow/skills.h"

#include "core/outgoingmessage.h"

// Sends a REQUESTEDITSKILL message with no further fields.
void SendRequestEditSkill() { OutgoingMessage(u"REQUESTEDITSKILL").send(); }
