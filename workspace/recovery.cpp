// The backup timer's recovery copies and the File command that opens one.
#include "project/recovery.h"

#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/projectfile.h"
#include "project/projectio.h"
#include "workspace/grid.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

// One timer for the whole run, made on first use, so that successive ticks share its state.
RecoveryTimer& timer()
{
    static RecoveryTimer t;
    return t;
}

// The writer handed to the timer and to WriteRecoveryFile. A failure is logged and returned but
// not shown, since a tick can come while the user is working.
int saveRecovery(const std::string& path)
{
    SaveReport report;
    int rc = SaveXml(path, P(), ProjectFileHeader::current(), &report);
    if (rc != 0) qmzLog(LOG_MAJOR, "Recovery file not saved: %s", report.error.c_str());
    return rc;
}

bool recoveryAllowed()
{
    // One of the three conditions is enough to stop the copies. Only the value 1 of the setting
    // does so; 0 or 2 leaves them on.
    return settings().advanced.DoNotSaveRecoveryFiles != 1 && !mailingMode && !noRecoveryFiles;
}

}  // namespace

std::string BackupTick() { return timer().tick(recoveryAllowed(), saveRecovery); }

std::string WriteRecoveryCopyNow()
{
    // An empty result means that no copy was made, here because nothing changed, copies are off or
    // the program is busy.
    if (!IsProjectChanged() || !recoveryAllowed() || IsBusy()) return {};
    std::string path = WriteRecoveryFile(vt::sys::dataFolder(), vt::sys::now(), saveRecovery);
    if (!path.empty()) qmzLog(LOG_WARNING, "Unsaved changes kept in the recovery file %s", path.c_str());
    return path;
}

int backupTimerCallback(int, int, int event, void*, int, int)
{
    if (event == ui::EV_TIMER_TICK) BackupTick();
    return 0;
}

void OpenRecoveryCallback(int, int, void*, int)
{
    qmzLog(LOG_WARNING, "Loading recovery file...");
    if (IsProjectChanged()) {
        if (!xlcConfirmPopup(WARNING_TITLE, MAIN_DATA_WILL_BE_LOST)) return;
        if (workspaceHooks().untouchReservations) workspaceHooks().untouchReservations();
    }
    ui::FileRequest request;
    request.folder = vt::sys::dataFolder();
    request.filter = "*.xml";
    request.title = MAIN_LOAD_FILE_TITLE;
    ui::FileAnswer answer = ui::fileSelectPopup(request);
    if (answer.status == ui::FILE_NONE || answer.path.empty()) return;
    // The question was asked already; a failed load keeps the project and its changes.
    const int previous = startupLoading;
    startupLoading = 1;
    const int r = LoadProject(answer.path);
    // Restored whatever the load returned, so the suppressed question applies to this load only.
    startupLoading = previous;
    if (r == 0) RefreshWorkspace();
    WriteConfig("config.ini");
}
