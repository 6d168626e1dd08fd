/*
 * Saves and loads the current project, choosing between an XML file and the database by comparing
 * the path with DATABASE_PROJECT. The save commands settle on a path and pass it to SaveFile,
 * while the load command settles unsaved changes first and then calls LoadFile. Dialogs, messages
 * and database work go through the shared hooks, which are tested before use because an entry may
 * be empty. The name and the named flag are file-wide state and change only after a save or load
 * has succeeded.
 */
#include "project/projectio.h"

#include "project/recovery.h"

#include <memory>

#include "model/log.h"
#include "model/messages.h"
#include "model/services.h"
#include "model/textformat.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "project/configini.h"
#include "project/projectfile.h"

namespace {

std::string g_name;
// Kept apart from g_name, and the two can differ: a Save as from a project without a name sets
// g_name but leaves this at 0.
int g_named = 0;

const char* kSavedBadly = "XML document is always wrongly saved: please check this - maybe disc error?";
const char* kInvalid =
    "XML document is invalid: please check this - probably some charcacters from file are deleted accidentaly!";

// Without a showMessage hook the text is dropped here, so callers must still report failure
// through their return value.
void showError(const std::string& text)
{
    if (projectIoHooks().showMessage) projectIoHooks().showMessage(ERROR_TITLE, text);
}

// Copies the file about to be replaced to its dated backup name.
void keepBackup(const std::string& path)
{
    // Mode 0 keeps no backup, 2 a hidden one, and other values a visible one. A first save to a
    // new path has nothing to copy.
    int mode = settings().advanced.KeepFilesMode;
    if (mode == 0 || !vt::sys::fileExists(path)) return;
    std::optional<std::string> old = vt::sys::readFile(path);
    std::string copy = GetCopyName(path);
    if (mode == 2) {
        // Hidden: a leading dot on Linux.
        size_t s = copy.rfind('/');
        // For "/a/b.xml" the last slash is at 2, so the dot goes in at 3 and gives "/a/.b.xml"; a
        // name without a slash gets it at 0.
        copy.insert(s == std::string::npos ? 0 : s + 1, ".");
    }
    std::string err;
    if (!old || !vt::sys::writeFileAtomic(copy, *old, false, &err))
        qmzLog(LOG_WARNING, "The backup copy '%s' could not be written: %s", copy.c_str(), err.c_str());
}

}  // namespace

// The hooks are built on the first call and shared from then on, so an entry assigned through this
// reference is seen by later saves and loads.
ProjectIoHooks& projectIoHooks()
{
    static ProjectIoHooks hooks;
    return hooks;
}

const std::string& CurrentProjectName() { return g_name; }
int ProjectNamed() { return g_named; }

void SetProjectName(const std::string& path)
{
    g_name = path;
    if (!path.empty()) SetLastOpenedFile(path);
}

void ClearProjectName()
{
    g_name.clear();
    g_named = 0;
}

bool IsRecoveryCopy(const std::string& path)
{
    // The numbered copies and the old-day copy, directly in the data folder:
    // the rotation renames and deletes exactly these.
    const std::string& data = vt::sys::dataFolder();
    // The size test also turns down the data folder itself, which would leave an empty name. The
    // folder string has to end in a slash; otherwise the remainder would start with one and be
    // refused below.
    if (path.size() <= data.size() || path.compare(0, data.size(), data) != 0) return false;
    const std::string name = path.substr(data.size());
    return name.find('/') == std::string::npos && ParseRecoveryName(name, nullptr);
}

int SaveFile(const std::string& path)
{
    ProjectIoHooks& hooks = projectIoHooks();
    // The publish uploads the mobile data itself, after its confirmation.
    if (path != DATABASE_PROJECT && (settings().settingsFlags & ALLOW_MOBILE_EXPORT) && hooks.sendMobileData)
        hooks.sendMobileData();
    if (path == DATABASE_PROJECT) {
        if (!hooks.publish) {
            showError("No database is configured: the project was not saved.");
            return -1;
        }
        // A failed publish hands its own code to the caller and leaves the changed mark alone; no
        // message is shown from here.
        int r = hooks.publish();
        if (r != 0) return r;
        NeedToBeSaved(0);
        return 0;
    }
    ProjectFileHeader header = ProjectFileHeader::current();
    // Returns true even if the copy failed, so a missing backup is logged but not reported to
    // SaveXml as an error.
    auto backup = [&](const std::string&) {
        keepBackup(path);
        return true;
    };
    SaveReport report;
    int r = SaveXml(path, P(), header, &report, backup);
    // This failure is recognised by the wording of the error text, so the phrase must stay in step
    // with SaveXml. It alone earns a second attempt; other errors are reported at once.
    bool readBack = r != 0 && report.error.find("does not read back") != std::string::npos;
    if (readBack) {
        // Starts the second attempt with an empty report, so the text examined afterwards cannot
        // be left over from the first.
        report = SaveReport();
        r = SaveXml(path, P(), header, &report, backup);
        readBack = r != 0 && report.error.find("does not read back") != std::string::npos;
    }
    if (r != 0) {
        const std::string why = vt::text::pathToText(report.error);
        showError(readBack ? std::string(kSavedBadly) + "\n" + why : "The project could not be saved: " + why);
        return -1;
    }
    NeedToBeSaved(0);
    return 0;
}

std::string SaveAsStartPath(const std::string& current)
{
    const size_t slash = current.rfind('/');
    const std::string name = slash == std::string::npos ? current : current.substr(slash + 1);
    // These cases come before the shipped-file test because their names are no use as a
    // suggestion. Below, the home folder and the name are joined directly, so the folder string
    // must bring its own slash.
    if (current.empty() || current == DATABASE_PROJECT || IsRecoveryCopy(current)) return vt::sys::homeFolder();
    // A shipped sample is never written over: its name, in the home folder.
    if (vt::sys::isShippedFile(current)) return vt::sys::homeFolder() + name;
    return current;
}

int SaveXmlFile()
{
    // A shipped sample is saved like a project without a name.
    if (!g_name.empty() && !vt::sys::isShippedFile(g_name)) return SaveFile(g_name);
    ProjectIoHooks& hooks = projectIoHooks();
    std::string path =
        hooks.chooseFile ? hooks.chooseFile(MAIN_SAVE_FILE_TITLE, SaveAsStartPath(g_name), true) : std::string();
    // A cancelled choice and a missing chooser both end here with -1 and no message.
    if (path.empty()) return -1;
    int r = SaveFile(path);
    // The name is taken over only after the write succeeded, so a failed save leaves the project
    // under its earlier name.
    if (r == 0) {
        g_named = 1;
        SetProjectName(path);
        RefreshWorkspace();
    }
    return r;
}

int SaveAsXmlFile()
{
    ProjectIoHooks& hooks = projectIoHooks();
    std::string path =
        hooks.chooseFile ? hooks.chooseFile(MAIN_SAVE_FILE_TITLE, SaveAsStartPath(g_name), true) : std::string();
    if (path.empty()) return -1;
    int r = SaveFile(path);
    if (r == 0) {
        SetProjectName(path);
        RefreshWorkspace();
    }
    return r;
}

// A result of 0 covers a cancelled load as well as a successful one, so callers cannot tell them
// apart by it.
int LoadXmlFile()
{
    qmzLog(LOG_WARNING, "Loading new file...");
    ProjectIoHooks& hooks = projectIoHooks();
    if (IsProjectChanged()) {
        if (!hooks.confirmDataLoss || !hooks.confirmDataLoss()) return 0;
        if (hooks.untouchReservations) hooks.untouchReservations();
    }
    std::optional<std::string> last = GetLastOpenedFile();
    if (last)
        qmzLog(LOG_WARNING, "Last opened file = %s", last->c_str());
    else
        qmzLog(LOG_WARNING, "Last opened file not found - NULL");
    std::string path = hooks.chooseFile ? hooks.chooseFile(MAIN_LOAD_FILE_TITLE, last.value_or(""), false) : "";
    if (path.empty() || !vt::sys::fileExists(path)) return 0;
    int r = LoadFile(path);
    // Runs after a failed load too; r still carries the result of LoadFile.
    WriteConfig("config.ini");
    return r;
}

int LoadFile(const std::string& path, bool silent)
{
    ProjectIoHooks& hooks = projectIoHooks();
    if (path == DATABASE_PROJECT) {
        if (!hooks.loadFromDatabase) {
            if (!silent) showError("No database is configured: nothing was loaded.");
            qmzLog(LOG_WARNING, "Loading from the database refused: no database is configured");
            return -1;
        }
        // The hook makes the loaded project current itself, so this branch has no ReplaceProject
        // call.
        const int r = hooks.loadFromDatabase(silent);
        if (r != 0) return r;
        // The database is the project: Save publishes it again.
        SetProjectName(DATABASE_PROJECT);
        g_named = 1;
        const int changed = hooks.checkDBForUpdates && hooks.checkDBForUpdates(1) == 2 ? 1 : 0;
        NeedToBeSaved(changed);
        if (hooks.afterLoad) hooks.afterLoad();
        RefreshWorkspace();
        return 0;
    }
    if (!vt::sys::fileExists(path)) {
        if (!silent)
            showError(MAIN_IO_FILE_NA.empty() ? "The file '" + vt::text::pathToText(path) + "' does not exist."
                                              : fmtMsg(MAIN_IO_FILE_NA, vt::text::pathToText(path)));
        return -1;
    }
    // Reading goes into a separate project, so an error can return below without having touched
    // the current one.
    auto fresh = std::make_unique<Project>();
    ProjectFileHeader header = ProjectFileHeader::current();
    LoadReport report;
    int r;
    {
        // The inner block ends the busy state before an error message can appear.
        BusyScope busy;
        r = LoadXml(path, *fresh, header, LoadSections{}, &report);
    }
    if (r != 0) {
        qmzLog(LOG_WARNING, "Loading of '%s' failed: %s", path.c_str(), report.error.c_str());
        if (!silent) showError(std::string(kInvalid) + "\n" + vt::text::pathToText(report.error));
        return r;
    }
    ReplaceProject(std::move(fresh));
    // Header values reach the settings only now, since a failed load must not alter them.
    FileBuildNumber() = header.build;
    header.misc.applyTo(settings());
    ApplySchoolYearSettings(header.schoolYear);

    int changed = 0;
    // Tested first, so a recovery copy that also lost records is handled here; the message about
    // the lost records still follows below.
    if (IsRecoveryCopy(path)) {
        // Unnamed, so that a save asks for a name instead of writing into the
        // rotating set of recovery copies; the content is in no project file yet.
        ClearProjectName();
        changed = 1;
    } else if (report.leftOut > 0) {
        // Records were left out: a plain Save would write the file without
        // them. Unnamed, the file is only replaced by a Save as onto it.
        qmzLog(LOG_WARNING, "'%s' did not fit into the stores and is opened without a name", path.c_str());
        ClearProjectName();
        changed = 1;
        if (hooks.checkDBForUpdates) hooks.checkDBForUpdates(1);
    } else {
        SetProjectName(path);
        g_named = 1;
        if (hooks.checkDBForUpdates && hooks.checkDBForUpdates(1) == 2) changed = 1;
    }
    // Set after the project and name are in place; a result of 2 from checkDBForUpdates counts as
    // a change even for a freshly read file.
    NeedToBeSaved(changed);
    if (hooks.afterLoad) hooks.afterLoad();
    if (report.leftOut > 0 && !silent) {
        std::string list;
        for (const std::string& s : report.leftOutSections) list += (list.empty() ? "" : ", ") + s;
        if (hooks.showMessage)
            hooks.showMessage(WARNING_TITLE, "Records that did not fit into the project's stores were left out: " +
                                                 list +
                                                 ".\nThe project is opened without a name, so that saving it does "
                                                 "not overwrite the file with fewer records.");
    }
    RefreshWorkspace();
    return 0;
}
