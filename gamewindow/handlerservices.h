#pragma once

// Registers what the message handlers reach of the game window's layer: the frame loop and the notice window.
void RegisterHandlerServices();
