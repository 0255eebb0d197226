#pragma once

// Prepares the client once the update pass is over: folders, settings, state flags, picture sheets, the
// connection test, the title music, and the login menu.
void StartClient();
