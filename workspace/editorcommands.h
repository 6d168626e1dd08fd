#pragma once
// The editing screens reached from the main window's menus and popups that
// are not the grid's own: their callbacks registered before the panels load,
// and the main window's services they use installed as hooks.
void RegisterEditorScreenCallbacks();
