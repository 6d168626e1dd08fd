#pragma once
// Menu commands of the outside systems that need no screen of their own: the
// mobile-data upload (also run by every save of the project).

// The menu's upload: the result in a popup. 0 when the data was sent.
int MobileUploadCommand();

// Registers the menu commands and installs the save's upload hook.
void RegisterExternalCallbacks();
