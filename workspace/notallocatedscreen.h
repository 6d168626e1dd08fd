#pragma once
// The hours-not-placed screen (panel NOT_ALLOC of not_allocated_screen.ui):
// every turn part short of its planned hours with the weeks that miss
// hours; from a row the occupancy screen opens on that turn part and its
// first weeks missing hours. The rows come from engine/notallocated.h.

// Opens the screen modally (the Optimisation menu's command): the
// allocation figures are recounted first. -1 when the panel cannot be loaded.
int ShowNotAllocatedScreen();
// Refills the open screen's table (the selected row stays).
void refreshNotAllocatedTable(int panel);
// The occupancy screen on a turn part, then the table refilled.
void insertNotAllocatedAction(int panel, int turnPartId);
// Registers NotAllocatedPrintoutCallback and the screen's callbacks.
void RegisterNotAllocatedCallbacks();
