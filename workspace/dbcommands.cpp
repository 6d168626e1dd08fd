/*
 * Carries out the commands on the shared database by putting questions, locks, progress and
 * messages around the functions that move the data. A publish passes several gates in turn, each
 * of which can end it, and then sends the model; a load fills the project and may then offer a new
 * lock. Which database is meant travels in the global useMiscConnection, which has to be set
 * before a connection is made. RegisterDatabaseCallbacks ties the commands to the menus and also
 * to the project loader's hooks, so opening or saving the project "Database" ends up in the same
 * functions.
 */
#include "workspace/dbcommands.h"

#include <string>

#include "database/dbexport.h"
#include "database/dbimport.h"
#include "database/dblock.h"
#include "database/dbsession.h"
#include "database/dbsettings.h"
#include "database/schedulesync.h"
#include "database/dbsync.h"
#include "exchange/ldapimport.h"
#include "exchange/mobiledata.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/db.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "project/projectio.h"
#include "workspace/externalcommands.h"
#include "workspace/genprogress.h"
#include "workspace/grid.h"
#include "workspace/historyscreen.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

// "12 %" of the step among the 18.
void showStep(ProgressPopup& popup, int step)
{
    // The work runs in the same call chain as the popup, so pending draw events are handled at
    // every step to let the popup repaint. The processEvents service is optional and is tested
    // first.
    popup.step(step, PUBLISH_STEPS);
    ui::processDrawEvents();
    if (services().processEvents) services().processEvents();
}

void failed(const std::string& what, const std::string& reason)
{
    xlcMessagePopup(ERROR_TITLE, reason.empty() ? what : what + "\n" + reason);
}

// The publish and load callbacks each serve two menu items; the item's constant name tells which
// one was clicked.
bool fromMiscItem(int bar, int item, const char* miscItem)
{
    return ui::menuItemName(bar, item) == miscItem;
}

}  // namespace

int UnlockDatabase()
{
    DBLockInfo info;
    if (!CheckForDBLock(&info)) return 1;
    std::string code;
    // Cancelling the prompt stops without a message, as the user has just made that choice. The
    // prompt names the lock's holder and time.
    if (!PromptPopup(WARNING_TITLE, fmtMsg(MAIN_DB_UNLOCK, info.user, info.timestamp), code,
                     static_cast<int>(LOCK_CODE_MAX)))
        return 0;
    std::string why;
    // BreakDBLock gives 0 when the lock was broken, 1 for a wrong code and another value for a
    // failure, whose reason is shown.
    switch (BreakDBLock(code, &why)) {
    case 0: return 1;
    case 1: xlcMessagePopup(ERROR_TITLE, MAIN_DB_WRONG_LOCKCODE); return 0;
    default: failed("The database lock could not be broken.", why); return 0;
    }
}

int PublishCommand(bool misc)
{
    // Set before the probe is made, and it keeps its value after the command ends; the io.publish
    // hook takes its database from it.
    useMiscConnection = misc ? 1 : 0;
    {
        // An unreachable database is told before anything is asked or sent.
        ExportDbAction probe(false, true);
        // The probe lives in its own block, so it is gone before the confirmation waits for the
        // user. The publish further down opens an action of its own and has to check the
        // connection again.
        if (!probe.connected()) {
            if (probe.state() != ExportDbAction::Failed) failed(MAIN_DB_EXPORT_FAILED, probe.reason());
            else xlcMessagePopup(ERROR_TITLE, MAIN_DB_EXPORT_FAILED);
            return -1;
        }
    }
    if (!xlcConfirmPopup(WARNING_TITLE, MAIN_DB_EXP_REWRITE_WARNING)) return 1;
    if (!misc) {
        CommandScope scope;
        SendMobileData(true);
    }
    if ((settings().displayFlags & POWERCAMPUS) && settings().advanced.LDAPAlwaysImportBeforeSaveToDB) {
        // The directory's tutors go out with the project; a failed import is
        // told and the project is published with the tutors it holds.
        LdapImportResult imported;
        {
            CommandScope scope;
            ui::setWaitCursor(true);
            imported = importLDAP();
            ui::setWaitCursor(false);
        }
        // Judged by the counts and not by ok(), so an import that changed some tutors and then
        // failed still updates the list and the grid.
        if (imported.created > 0 || imported.updated > 0) {
            RefreshTutorList();
            RefreshWorkspace();
        }
        if (!imported.ok()) xlcMessagePopup(ERROR_TITLE, imported.error);
    }
    // The lock is settled before the update check and the publish; a 0 here means the user was
    // already told or chose to stop, so no further message follows.
    if (!UnlockDatabase()) return 1;
    ProjectIoHooks& io = projectIoHooks();
    // Called with 0, the check returns 0 while the history screen is open, and that stops the
    // publish. A 2 lets it go on, and the reservations just taken in are then part of the model
    // that is sent.
    if (io.checkDBForUpdates && io.checkDBForUpdates(0) == 0) return 1;

    // Kept outside the block so that the popup and the command scope have ended before the outcome
    // is shown.
    PublishReport rep;
    {
        CommandScope scope;
        ProgressPopup popup;
        popup.section("Publish to the database");
        ExportDbAction action(false, true);
        if (!action.connected()) {
            rep.status = -1;
            rep.reason = action.reason();
        } else {
            PublishHooks hooks;
            hooks.progress = [&popup](int step) { showStep(popup, step); };
            publishModel(action.db(), P(), hooks, &rep);
        }
    }
    // New unique ids or course-part ids: the project file no longer matches
    // the database until it is saved.
    if (rep.modelChanged) NeedToBeSaved(1);
    // Comes after the project was marked changed, so ids given out before a failure are still seen
    // as unsaved.
    if (rep.status != 0) {
        failed(MAIN_DB_EXPORT_FAILED, rep.reason);
        return -1;
    }
    std::string done = MAIN_DB_EXPORT_COMPLETED;
    if (rep.replacedBytes > 0)
        done += "\n" + std::to_string(rep.replacedBytes) +
                " text(s) held characters without a letter and were published with '?'; the event log names them.";
    xlcMessagePopup(MESSAGE_TITLE, done);
    ShowHistoryLog(-1);
    return 0;
}

int CheckDBForUpdates(int showLog)
{
    if (HistoryScreenShown()) return 0;
    if (!DBChanged()) return 1;
    int result = 1;
    // With the log shown, a ShowHistoryLog result of 0 or less is returned at once and no
    // reservations are imported.
    if (showLog) {
        result = ShowHistoryLog(1);
        if (result <= 0) return result;
    }
    // Reservations are brought in only when approval or sync is switched on; otherwise the result
    // so far, 1 or the history screen's answer, stands.
    if (!(settings().displayFlags & (USE_APPROVAL | SYNC))) return result;
    DbSyncReport rep;
    int changed;
    {
        BusyScope busy;
        changed = dbImportReservations(P(), &rep);
    }
    if (!changed) return 1;
    NeedToBeSaved(1);
    RefreshWorkspace();
    return 2;
}

void HistoryLogCommand()
{
    // Only the answer 1 leads to the import; with any other result the project stays as it was.
    if (ShowHistoryLog(DBChanged() ? 1 : 0) != 1) return;
    if (dbImportReservations(P()) == 1) {
        NeedToBeSaved(1);
        RefreshWorkspace();
    }
}

int LoadFromDatabaseCommand(bool silent)
{
    DbLoadReport rep;
    int r;
    {
        CommandScope scope;
        ProgressPopup popup;
        if (!silent) popup.section("Load from the database");
        DbLoadHooks hooks;
        // The hook holds the popup by reference, which works because both end with this block,
        // after LoadFromDB has returned.
        hooks.progress = [&popup](int step) { showStep(popup, step); };
        r = LoadFromDB(silent, hooks, &rep);
    }
    if (r != 0) {
        if (!silent) failed(MAIN_IMPORT_FAILED, rep.error);
        return 1;
    }
    // A silent load ends here, without the list of rows left out and without the offer to lock.
    if (silent) return 0;
    if (rep.leftOut > 0) {
        std::string list;
        for (const std::string& s : rep.leftOutWhat) list += (list.empty() ? "" : ", ") + s;
        xlcMessagePopup(WARNING_TITLE, "Rows that the project cannot hold were left out: " + list +
                                           ".\nThe event log names each of them.");
    }
    std::string code;
    // The code typed here is for the new lock; UnlockDatabase asks separately for the old one if
    // the database is still locked. An empty code counts as declining, and the order of the tests
    // keeps an existing lock untouched in that case.
    if (PromptPopup(MESSAGE_TITLE, MAIN_DB_IMPORT_FINISHED, code, static_cast<int>(LOCK_CODE_MAX)) && !code.empty() &&
        UnlockDatabase()) {
        std::string why;
        if (LockDB(code, &why) == 0) xlcMessagePopup(MESSAGE_TITLE, MAIN_DB_LOCKED);
        else failed("The database could not be locked.", why);
    }
    // The load itself succeeded, so the result is 0 even when the database was not locked
    // afterwards.
    return 0;
}

int SyncSchedulesCommand()
{
    const std::vector<int> programs = SyncProgramIds();
    // With no programmes listed the command ends quietly, and the project is neither changed nor
    // marked.
    if (programs.empty()) return 0;
    ScheduleSyncReport rep;
    {
        CommandScope scope;
        ProgressPopup popup;
        popup.section("Sync in progress... please wait.");
        SyncSchedules(programs, {}, &rep);
    }
    // Status 1 means refused because of a lock and is told as a warning; any other nonzero status
    // is a failure. The project is marked changed only after both are ruled out.
    if (rep.status == 1) {
        xlcMessagePopup(WARNING_TITLE, std::string(MAIN_DB_LOCKED) + "\n" + rep.reason);
        return 1;
    }
    if (rep.status != 0) {
        failed("The lessons were not synchronised.", rep.reason);
        return -1;
    }
    NeedToBeSaved(1);
    RefreshWorkspace();
    if (rep.passedOver > 0)
        xlcMessagePopup(WARNING_TITLE, std::to_string(rep.passedOver) +
                                           " lesson(s) of the database were passed over: their turn part is not in "
                                           "this project, or they lie outside the weeks or the day.\nThe event log "
                                           "names each of them.");
    return 0;
}

void DBSettingsCommand()
{
    // Read again so that the message shows what the settings file holds now.
    ReadDBSettings();
    // Connection strings pass through the masking function before they are displayed, and an unset
    // one is shown as "(none)".
    auto shown = [](const std::string& cs) {
        return cs.empty() ? std::string("(none)") : vt::db::MaskConnectionString(cs);
    };
    xlcMessagePopup(MESSAGE_TITLE,
                    "Publish and Load use the database\n" + shown(dbSettings.export_db_conn_str) +
                        "\nand their second-database items\n" + shown(dbSettings.export_db_conn_str_misc) +
                        "\n\nThe connections are set in " + vt::text::pathToText(vt::sys::dataPath("dbsettings.ini")) +
                        "; a change takes effect at the next publish or load.");
}

void RegisterDatabaseCallbacks()
{
    ui::registerMenuCallback("DBExportCallback", [](int bar, int item, void*, int) {
        PublishCommand(fromMiscItem(bar, item, "PUBLISH_MISC"));
    });
    ui::registerMenuCallback("DBLoadCallback", [](int bar, int item, void*, int) {
        // LoadProject reaches the load through the loadFromDatabase hook, which carries only
        // `silent`, so the choice of database has to be in the global beforehand.
        useMiscConnection = fromMiscItem(bar, item, "LOAD_DB_MISC") ? 1 : 0;
        LoadProject(DATABASE_PROJECT);
    });
    ui::registerMenuCallback("syncSchedulesCallback", [](int, int, void*, int) { SyncSchedulesCommand(); });
    ui::registerMenuCallback("DBSettingsCallback", [](int, int, void*, int) { DBSettingsCommand(); });
    RegisterHistoryCallbacks();
    ProjectIoHooks& io = projectIoHooks();
    // Saving follows the database last chosen: after a load from the second database, this hook
    // publishes to the second one again.
    io.publish = [] { return PublishCommand(useMiscConnection != 0); };
    io.loadFromDatabase = [](bool silent) { return LoadFromDatabaseCommand(silent); };
    io.checkDBForUpdates = [](int showLog) { return CheckDBForUpdates(showLog); };
    // Hooks a caller installed already (a test's) are kept.
    WorkspaceHooks& w = workspaceHooks();
    if (!w.historyLog) w.historyLog = [] { HistoryLogCommand(); };
    if (!w.untouchReservations) w.untouchReservations = [] { UntouchReservations(); };
}
