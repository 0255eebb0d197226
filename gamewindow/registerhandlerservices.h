#pragma once

// Registers what the message handlers reach of the game window's layer: the frame loop, the notice window, and
// the status area and panels that the own character's messages fill.
void RegisterHandlerServices();
