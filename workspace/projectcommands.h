#pragma once
// The whole-project commands of the menus: import from another project file
// (a merge batch), undo of an import, a new project from parts of the open
// one, the project file check and the blocks import.

int ImportFromFileCommand();
int UndoMergeCommand();
int NewFileCommand();
int CheckXmlCommand();
int ImportBlocksCommand();

// Registers the menu commands and the callbacks of their panels.
void RegisterProjectCommandCallbacks();
