#pragma once
// The settings screen (misc_screen: view, printing and export, generation,
// general), with the column-template editor and the translation tools.
#include <functional>
#include <string>

int MiscMenuCommand();

// Opens a data file in a text editor (the file shortcuts of the general
// page); 0 when the editor was started. Replaceable for tests.
std::function<int(const std::string& path)>& textEditorHook();

void RegisterMiscScreenCallbacks();
