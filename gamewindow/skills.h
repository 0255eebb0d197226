#pragma once

// The skills of the game window without its widgets: the requests about skills.

// Asks the server for the skill editor ("REQUESTEDITSKILL"); the server answers "editskill".
void SendRequestEditSkill();
