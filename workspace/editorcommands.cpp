#include "workspace/editorcommands.h"

#include "editors/coursechooser.h"
#include "editors/editorframe.h"
#include "project/configini.h"
#include "project/langpanels.h"
#include "workspace/shell.h"

void RegisterEditorScreenCallbacks()
{
    editorWeekHook() = [] { return GetSelectedWeek(); };
    editorPanelLoader() = [](const std::string& file) { return QMZLoadPanel(0, file, 1, Config().language); };
    RegisterCourseChooserCallbacks();
}
