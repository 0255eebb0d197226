#pragma once

// Registers the bank and shop windows as the service the message handlers open and fill, and the shop, repair
// and bank windows with the login window's skin loader.
void RegisterBankWindows();

// The game window takes input again, unless the shop or the help window still holds it.
void GiveGameWindowBack();
