#pragma once
// Working on the timetable by hand in the main window's grids: the lesson
// editor's connection to the main window, and the callbacks of the grid's
// clicks, popup commands and move mode.

// Registers the callbacks of the hand-editing screens (the lesson editor's
// panel among them) and connects the editors to the main window. Called
// before the panels load; safe to call again.
void RegisterHandEditingCallbacks();
