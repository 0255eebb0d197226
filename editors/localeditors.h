#pragma once

// The choosers of the editors that work on the client's own copy of a record: quests and classes.

// Shows the quest chooser modally.
void ShowQuestChooser();
// Shows the class chooser modally.
void ShowClassChooser();
