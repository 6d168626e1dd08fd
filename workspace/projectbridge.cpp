#include "workspace/projectbridge.h"

#include "model/log.h"
#include "model/messages.h"
#include "model/services.h"
#include "platform/sys.h"

// Until the project file reader is part of the program, opening reports that
// it cannot read project files, and saving that it cannot write them.
int ShellLoadFile(const std::string& path)
{
    if (!vt::sys::fileExists(path)) return -1;
    qmzLog(LOG_WARNING, "Project files cannot be read by this build: '%s'", path.c_str());
    xlcMessagePopup(ERROR_TITLE, "Project files cannot be read by this build.");
    return -2;
}

int ShellSaveProject()
{
    xlcMessagePopup(ERROR_TITLE, "Project files cannot be written by this build.");
    return -1;
}

int ShellSaveProjectAs() { return ShellSaveProject(); }
