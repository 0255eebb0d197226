#pragma once

// The inventory and equipment panels of the game window.

// Redraws the equipment panel's seven slot pictures and the worn-item markers of the inventory from the own
// player's record.
void RefreshEquipmentSlots();
