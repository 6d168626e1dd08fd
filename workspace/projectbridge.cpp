/*
 * Forwards the shell's open and save commands unchanged to the project layer.
 */
#include "workspace/projectbridge.h"

#include "project/projectio.h"

int ShellLoadFile(const std::string& path) { return LoadFile(path); }
int ShellSaveProject() { return SaveXmlFile(); }
int ShellSaveProjectAs() { return SaveAsXmlFile(); }
