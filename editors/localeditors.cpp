#include "editors/localeditors.h"

// The quest and class editors are not there yet: the admin panel's buttons check the access level and open
// nothing.
void ShowQuestChooser() {}
void ShowClassChooser() {}
