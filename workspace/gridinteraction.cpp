#include "workspace/gridinteraction.h"

#include "editors/editorframe.h"
#include "editors/scheduleeditor.h"
#include "workspace/shell.h"

void RegisterHandEditingCallbacks()
{
    RegisterScheduleEditorCallbacks();
    scheduleEditorHooks().selectedWeek = [] { return GetSelectedWeek(); };
    editorHelpHook() = [](const std::string& key) { showHelp(getChapter(key)); };
}
