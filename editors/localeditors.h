#pragma once

// The editors that work on the client's own copy of a record (quests, classes, skills): their ways in.

// Shows the quest chooser modally (the admin panel's "Editar Quest").
void ShowQuestChooser();
// Shows the class chooser modally (the admin panel's "Editor de clases").
void ShowClassChooser();
// Shows the skill list modeless (the server's "editskill").
void ShowSkillList();
