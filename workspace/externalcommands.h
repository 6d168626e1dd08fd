#pragma once
// Menu commands of the outside systems that need no screen of their own: the
// mobile-data upload (also run by every save of the project) and the import
// from a foreign database.
#include "database/foreignimport.h"

// The menu's upload: the result in a popup. 0 when the data was sent.
int MobileUploadCommand();

// One item of the import from a foreign database; the outcome in a popup.
// 0 when every row was read.
int DbImportCommand(ForeignImportItem item);

// Registers the menu commands and installs the save's upload hook.
void RegisterExternalCallbacks();
