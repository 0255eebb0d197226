#include "gamewindow/inventory.h"

// The equipment panel has no slot pictures yet, so there is nothing to redraw.
void RefreshEquipmentSlots() {}
