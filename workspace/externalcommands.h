#pragma once
// Menu commands of the outside systems that need no screen of their own: the
// mobile-data upload (also run by every save of the project), the import
// from a foreign database, and the PowerCampus exports.
#include "database/foreignimport.h"
#include "model/services.h"

// The wait cursor and the busy switch while a command runs.
struct CommandScope {
    BusyScope busy;
    CommandScope();
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;
};

// The menu's upload: the result in a popup. 0 when the data was sent.
int MobileUploadCommand();

// One item of the import from a foreign database; the outcome in a popup.
// 0 when every row was read.
int DbImportCommand(ForeignImportItem item);

// The PowerCampus commands with the progress popup; a failure is shown
// with its reason. 0 or -1.
enum PcCommand { PC_EXPORT, PC_SYNC, PC_STUDENTS, PC_LECTURERS };
int PowerCampusCommand(PcCommand command);

// Registers the menu commands and installs the save's upload hook.
void RegisterExternalCallbacks();
