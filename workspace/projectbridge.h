#pragma once
// The project layer's open and save commands as the shell calls them.
#include <string>

// Opens a project file or "Database" into a fresh project that replaces the
// current one only on success: 0, -1 when the file does not exist, else the
// loader's failure value (the previous project stays).
int ShellLoadFile(const std::string& path);
// Save (asks for a name when the project has none) and Save as: 0 on success.
int ShellSaveProject();
int ShellSaveProjectAs();
