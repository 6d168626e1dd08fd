// Changed state, the window title, opening a project, the synchronised
// programmes, leaving the program and the main window's keys.
#include <algorithm>
#include <sstream>

#include "model/log.h"
#include "model/messages.h"
#include "model/passwords.h"
#include "model/project.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpacks.h"
#include "project/projectfile.h"
#include "project/projectio.h"
#include "project/settingsfiles.h"
#include "forms/fillers.h"
#include "workspace/shell.h"
#include "workspace/mainfillers.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kDatabase = DATABASE_PROJECT;

// Programme ids, not names, in the order the file lists them. checkSyncPrograms empties and
// refills this one vector, so a reference obtained from SyncProgramIds shows the new contents
// after the next project load.
std::vector<int> gSyncPrograms;
// Becomes true only once the user has agreed to leave through ExitProgram. A termination signal
// ends the loops without setting it, and VeskMain clears it at start through resetShellState.
bool gExiting = false;

// Strips white space at both ends and keeps it inside: " \tAB c\r" has its first kept character at
// 2 and its last at 5, giving "AB c". Input made only of white space gives an empty string.
std::string trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r\n\f\v");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(a, b - a + 1);
}

// Shift+F11: templates, machine settings and colour scheme again; the open
// project's own values stay.
void reloadSettingsKeepingProject()
{
    // The project's values must be copied out before LoadMiscSettings overwrites the shared
    // settings, and put back last, or the reload would win over them.
    const ProjectLevelSettings kept = ProjectLevelSettings::from(settings());
    LoadMiscSettings();
    LoadColorScheme();
    kept.applyTo(settings());
}

void stepWeek(int delta)
{
    int week = GetSelectedWeek();
    // The step stops at the ends of the year instead of wrapping: from week 52, +1 gives 53,
    // clamped to 52, so the function returns without a redraw.
    int next = std::clamp(week + delta, 1, 52);
    if (next == week) return;
    SetSelectedWeek(next);
    RefreshWorkspace();
}

}  // namespace

std::string WindowTitleFor(const std::string& fileName)
{
    std::string title = std::string(PRODUCT_NAME) + " " + PRODUCT_VERSION;
    if (!fileName.empty()) title += " - " + vt::text::pathToText(fileName);
    return title;
}

void SetQMZWindowTitle(const std::string& fileName)
{
    currentFile = fileName;
    // An empty name clears the title but leaves the remembered file alone. Start-up relies on
    // this: it sets the empty title before it asks for the last opened file to load.
    if (!fileName.empty()) SetLastOpenedFile(fileName);
    if (mainPanel > 0) ui::setPanelTitle(mainPanel, WindowTitleFor(fileName));
}

// Takes the name from the last opened file, not from currentFile. Until a load or save has set
// projectLoaded, the title shows just product and version, even if a last file is remembered.
void ShellRefreshTail()
{
    if (mainPanel <= 0) return;
    std::optional<std::string> last = GetLastOpenedFile();
    ui::setPanelTitle(mainPanel, WindowTitleFor(projectLoaded && last ? *last : std::string()));
}

int LoadProject(const std::string& name, bool ask)
{
    // The database name is no path, so the file check is skipped for it. For files the check comes
    // before the question about unsaved changes, so an unusable name never makes the user give up
    // work.
    if (name != kDatabase) {
        std::optional<std::string> bytes = vt::sys::fileExists(name) ? vt::sys::readFile(name) : std::nullopt;
        if (!bytes || bytes->empty()) {
            xlcMessagePopup(ERROR_TITLE, fmtMsg(MAIN_IO_FILE_NA, vt::text::pathToText(name)));
            return -1;
        }
    }
    if (ask && IsProjectChanged() && !startupLoading) {
        if (!xlcConfirmPopup(WARNING_TITLE, MAIN_DATA_WILL_BE_LOST)) return 1;
        if (workspaceHooks().untouchReservations) workspaceHooks().untouchReservations();
    }
    int r;
    {
        ui::setWaitCursor(true);
        r = LoadFile(name);
        ui::setWaitCursor(false);
    }
    if (r != 0) {
        // The previous project is still the open one, with its title and state.
        qmzLog(LOG_WARNING, "Opening '%s' failed (%d); the previous project stays open", name.c_str(), r);
        // The synchronised programmes are matched again on failure too, so the ids and the SYNC
        // menu item agree with whatever programmes the model now holds.
        checkSyncPrograms();
        return r;
    }
    if (workspaceHooks().findDefaults) workspaceHooks().findDefaults();
    // Set before the redraw below, because ShellRefreshTail shows a file name only while this is
    // 1. SetQMZWindowTitle then records the name that it reads.
    projectLoaded = 1;
    SetQMZWindowTitle(name);
    RefreshRecentFileMenuItems();
    SetDayOrder();
    LoadDays();
    if (workspaceHooks().afterLoad) workspaceHooks().afterLoad();
    PrepareWeekTables();
    PrepareHrsDropLists();
    // During start-up the redraw is left to VeskMain, which does it after setting the date and
    // placing the window.
    if (!P().roomArray.empty() && !startupLoading) RefreshWorkspace();
    checkSyncPrograms();
    return 0;
}

int SaveProjectCommand(bool askName)
{
    int r = askName ? SaveAsXmlFile() : SaveXmlFile();
    // The title and recent files change only after a successful save that left the project with a
    // name; otherwise they stay as they were and the result is simply passed on.
    if (r == 0 && !CurrentProjectName().empty()) {
        projectLoaded = 1;
        SetQMZWindowTitle(CurrentProjectName());
        RefreshRecentFileMenuItems();
    }
    return r;
}

// Returns 1 both when the user keeps the unsaved changes and when no file is picked; otherwise the
// result of LoadProject.
int OpenProjectCommand()
{
    if (IsProjectChanged()) {
        if (!xlcConfirmPopup(WARNING_TITLE, MAIN_DATA_WILL_BE_LOST)) return 1;
        if (workspaceHooks().untouchReservations) workspaceHooks().untouchReservations();
    }
    vt::ui::FileRequest req;
    req.title = MAIN_LOAD_FILE_TITLE;
    req.filter = "*.xml";
    std::optional<std::string> last = GetLastOpenedFile();
    if (last) {
        // The dialog starts at the last project: "/home/a/plan.xml" has its last slash at 7,
        // giving folder "/home/a" and file "plan.xml". A name without a slash goes whole into the
        // file field, with an empty folder.
        size_t slash = last->rfind('/');
        req.folder = slash == std::string::npos ? "" : last->substr(0, slash);
        req.defaultFile = slash == std::string::npos ? *last : last->substr(slash + 1);
    }
    vt::ui::FileAnswer a = vt::ui::fileSelectPopup(req);
    if (a.status == vt::ui::FILE_NONE || a.path.empty()) return 1;
    int r = LoadProject(a.path, false);  // the question was asked already
    // Written whether or not the load succeeded.
    WriteConfig("config.ini");
    return r;
}

void SaveXmlCallback(int, int, void*, int) { SaveProjectCommand(false); }
void SaveAsXmlCallback(int, int, void*, int) { SaveProjectCommand(true); }
void LoadXmlCallback(int, int, void*, int) { OpenProjectCommand(); }

int checkSyncPrograms()
{
    gSyncPrograms.clear();
    std::optional<std::string> text = vt::sys::readFile(vt::sys::dataPath("syncsPrograms.txt"));
    if (text) {
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line)) {
            if (line.size() > 1023) line.resize(1023);
            line = trim(line);
            if (line.empty() || line[0] == '#' || line[0] == '/' || line[0] == ';') continue;
            // Names must match exactly, including case, after trimming. Only the first programme
            // of that name is taken, and an id already listed is not added twice. Lines starting
            // with #, / or ; are skipped, so a programme whose name begins so cannot be listed.
            for (const Program& p : P().programArray) {
                if (p.name != line) continue;
                if (std::find(gSyncPrograms.begin(), gSyncPrograms.end(), p.id) == gSyncPrograms.end())
                    gSyncPrograms.push_back(p.id);
                break;
            }
        }
    }
    // A pending SYNC command is left alone, since setting the item here could enable a menu entry
    // that has no implementation behind it.
    if (mainMenuBar > 0 && ui::menuItemExists(mainMenuBar, "SYNC") && !IsPendingMenuCallback("syncSchedulesCallback"))
        ui::setMenuItemDimmed(mainMenuBar, "SYNC", gSyncPrograms.empty());
    return static_cast<int>(gSyncPrograms.size());
}

const std::vector<int>& SyncProgramIds() { return gSyncPrograms; }

bool confirm()
{
    if (!IsProjectChanged()) return true;
    if (!xlcConfirmPopup(WARNING_TITLE, MAIN_DATA_WILL_BE_LOST)) return false;
    if (workspaceHooks().untouchReservations) workspaceHooks().untouchReservations();
    return true;
}

bool exitingProgram() { return gExiting; }
void ResetExitState() { gExiting = false; }

int ExitProgram()
{
    if (!confirm()) return 1;
    gExiting = true;
    qmzLog(LOG_INFO, "Exit program from menu started..");
    // This only ends the event loop. Keeping the window's place, writing config.ini and freeing
    // memory happen in VeskMain once the loop returns.
    ui::quitUserInterface(0);
    qmzLog(LOG_INFO, "Program end. Goodbye!");
    return 0;
}

int WorkspacePanelCallback(int, int, int event, void*, int, int)
{
    if (event != ui::EV_GOT_FOCUS) return 0;
    // Coming back to the window changes nothing in the timetable: a lesson
    // picked up to move stays picked up with its marks (a redraw would end
    // move mode outside the room view).
    const WorkspaceHooks& h = workspaceHooks();
    if (h.moveModeOn && h.moveModeOn()) return 0;
    RefreshWorkspace();
    return 0;
}

int WorkspaceCallback(int panel, int control, int event, void* data, int data1, int data2)
{
    WorkspaceHooks& h = workspaceHooks();
    switch (event) {
    case ui::EV_PANEL_SIZE:
        if (h.adjustPanel) h.adjustPanel(panel);
        return 0;
    case ui::EV_GOT_FOCUS:
        return WorkspacePanelCallback(panel, control, event, data, data1, data2);
    case ui::EV_CLOSE:
        // The answer is not needed here: if the user stays, ExitProgram has not ended the loop,
        // and the close event is reported as handled either way.
        ExitProgram();
        return 1;
    case ui::EV_KEY:
        break;
    default:
        return 0;
    }
    const int key = data1;
    const int base = ui::keyWithoutModifiers(key);
    const bool ctrl = key & ui::KEY_CTRL, shift = key & ui::KEY_SHIFT;
    if (ui::isLeadByte(key)) return 0;
    // Plain D switches the display of disabled entries. It has to be tested before the next check,
    // which hands all other character keys back unhandled.
    if (!ctrl && !shift && (base == 'D' || base == 'd')) {
        FlipFlag(&settings().displayFlags, HIDE_DISABLED);
        RefreshWorkspace();
        return 1;
    }
    if (ui::keyIsCharacter(key)) return 0;
    switch (base) {
    case ui::KEY_PAGE_UP:
        stepWeek(-1);
        return 1;
    case ui::KEY_PAGE_DOWN:
        stepWeek(1);
        return 1;
    case ui::KEY_ESC:
        if (h.moveModeOn && h.moveModeOn()) {
            // Move mode ends before the redraw, so the grid is drawn without it. Esc counts as
            // handled even when nothing was being moved.
            if (h.endMoveMode) h.endMoveMode();
            RefreshWorkspace();
        }
        return 1;
    case ui::KEY_F5:
    case ui::KEY_F6:
    case ui::KEY_F7:
    case ui::KEY_F8:
        if (ctrl || shift) return 0;
        // Relies on F5 to F8 having consecutive codes in the order of enum View: F5 gives 0, the
        // room view, and F8 gives 3, the course view. The student view has no key here.
        ChangeView(base - ui::KEY_F5);
        return 1;
    case ui::KEY_F10:
        if (ctrl && h.historyLog) h.historyLog();
        else if (shift && h.untouchReservations) h.untouchReservations();
        return ctrl || shift;
    case ui::KEY_F11:
        if (!shift) return 0;
        ui::setWaitCursor(true);
        reloadSettingsKeepingProject();
        // Colours and texts are applied after the reload so they use the new values, and the
        // redraw comes last to show both.
        ApplyColors();
        LocalizePanels(Config().language);
        RefreshWorkspace();
        ui::setWaitCursor(false);
        return 1;
    case ui::KEY_F12:
        // Ctrl is tested before Shift, so with both held the group passwords command runs. Without
        // either, F12 edits the entity of the current view and redraws to show the result.
        if (ctrl) SetGroupPasswords(0);
        else if (shift) SetTutorPasswords(0);
        else if (h.editShown) {
            h.editShown(CurrentView());
            RefreshWorkspace();
        }
        return 1;
    case ui::KEY_HOME:
        if (ctrl) SetGroupPasswords(1);
        else if (shift) SetTutorPasswords(1);
        else return 0;
        return 1;
    default:
        return 0;
    }
}
