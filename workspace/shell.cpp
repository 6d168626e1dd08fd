/*
 * Holds the shell's shared state, ties callback names to code, and reads or switches the shown
 * week and view. Registration runs in two steps: the screens and the shell register their own
 * callbacks, then names still free get defaults, noted in two lists so that they can be recognised
 * and removed again. The week and the view are kept in controls of the main window, though hooks
 * can take over the week. Before that window exists the view falls back to rooms and, without a
 * hook, the week to 1.
 */
#include "workspace/shell.h"

#include <algorithm>

#include "model/services.h"
#include "platform/ui/ui.h"
#include "workspace/approvals.h"
#include "workspace/conflictsscreen.h"
#include "workspace/csvcommands.h"
#include "workspace/editorcommands.h"
#include "workspace/sendcommands.h"
#include "workspace/dbcommands.h"
#include "workspace/externalcommands.h"
#include "workspace/moodlescreen.h"
#include "workspace/gensettings.h"
#include "workspace/gridinteraction.h"
#include "workspace/menucommands.h"
#include "workspace/examscreens.h"
#include "workspace/notallocatedscreen.h"
#include "workspace/obligationscreen.h"
#include "workspace/planboardcommand.h"
#include "workspace/substitutionsscreen.h"
#include "workspace/printing.h"
#include "workspace/views.h"
#include "workspace/mailing.h"
#include "workspace/miscscreen.h"
#include "workspace/projectcommands.h"
#include "forms/selectors.h"

namespace ui = vt::ui;

int mainPanel = 0;
int mainMenuBar = 0;
int mainPopupMenu = 0;
int auxPopupMenu = 0;
int aboutPanel = 0;
int debugFlag = 0;
int startupLoading = 0;
int projectLoaded = 0;
int mailingMode = 0;
int noRecoveryFiles = 0;
std::string currentFile;

WorkspaceHooks& workspaceHooks()
{
    // Built at the first call, so it can be used regardless of the order in which files are
    // initialised. Hooks start out unset, hence the test before each call.
    static WorkspaceHooks h;
    return h;
}

namespace {

// Menu commands that got an empty handler because nothing else had registered them.
std::vector<std::string> gPending;
std::vector<std::string> gDefaults;  // control callbacks registered as defaults

// The selector controls each view shows, first one focused.
const std::vector<const char*>& viewSelectors(int view)
{
    static const std::vector<std::vector<const char*>> lists = {
        {"ROOM"},
        {"TUTOR"},
        {"PROGRAM", "YEAR_2", "BRANCH", "GROUP"},
        {"PROGRAM", "YEAR_2", "BRANCH", "COURSE"},
        {"PROGRAM", "YEAR_2", "BRANCH", "STUDENT"},
    };
    // The lists stand in the order of the view numbers. A number outside 0 .. 4 takes the nearest
    // list: 7 gives the student one, -1 the room one.
    return lists[static_cast<size_t>(std::clamp(view, 0, 4))];
}

// ChangeView shows or hides exactly these controls. A selector added to a list above must be added
// here too, or its visibility won't follow the view.
constexpr const char* kSelectors[] = {"ROOM", "TUTOR", "PROGRAM", "YEAR_2", "BRANCH", "GROUP", "COURSE", "STUDENT"};

int redrawOnCommit(int, int, int event, void*, int, int)
{
    if (event == ui::EV_COMMIT) RefreshWorkspace();
    return 0;
}

int ignoreEvent(int, int, int, void*, int, int) { return 0; }

void registerIfMissing(const char* name, ui::CtrlCallback fn)
{
    // A name already registered keeps its handler. Only names filled here are noted, so
    // UnregisterShellDefaults leaves the others alone.
    if (ui::isCallbackRegistered(name)) return;
    ui::registerCallback(name, std::move(fn));
    gDefaults.emplace_back(name);
}

// The shell's own callbacks, defined in the other files of the shell.
void registerOwn()
{
    ui::registerCallback("WorkspaceCallback", WorkspaceCallback);
    ui::registerCallback("QuitPopupCallback", QuitPopupCallback);
    ui::registerCallback("SaveButtonCallback", [](int, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) SaveProjectCommand(false);
        return 0;
    });
    ui::registerCallback("MainQuitCallback", [](int, int, int event, void*, int, int) {
        if (event != ui::EV_COMMIT) return 0;
        // A refusal leaves the program running. After a yes the conflicts screen is closed while
        // the user interface still runs.
        if (!confirm()) return 0;
        if (workspaceHooks().closeConflictsScreen) workspaceHooks().closeConflictsScreen();
        ui::quitUserInterface(0);
        return 0;
    });
    ui::registerMenuCallback("ExitCallback", [](int, int, void*, int) { ExitProgram(); });
    ui::registerMenuCallback("SaveXmlCallback", SaveXmlCallback);
    ui::registerMenuCallback("SaveAsXmlCallback", SaveAsXmlCallback);
    ui::registerMenuCallback("LoadXmlCallback", LoadXmlCallback);
    ui::registerMenuCallback("HelpContentCallback", [](int, int, void*, int) { showHelp(getChapter("default")); });
    ui::registerMenuCallback("AboutCallback", [](int, int, void*, int) { AboutCallbackShow(); });
    ui::registerMenuCallback("SelectLanguageCallback", [](int, int, void*, int) {
        int language = selectLanguage();
        // 0 means that no language was picked, so nothing is reloaded.
        if (language != 0) ChangeLanguage(language);
    });
    RegisterAboutCallbacks();
    RegisterHelpCallbacks();
}

}  // namespace

void RegisterShellCallbacks()
{
    // The real handlers have to come before the defaults below. In the opposite order
    // registerIfMissing would find each name free and claim it for a redraw or for nothing.
    RegisterHandEditingCallbacks();
    RegisterEditorScreenCallbacks();
    RegisterGenerationCallbacks();
    RegisterObligationCallbacks();
    RegisterNotAllocatedCallbacks();
    RegisterSubstitutionsCallbacks();
    RegisterPlanBoardCallbacks();
    RegisterExamCallbacks();
    RegisterCsvCallbacks();
    RegisterSendCallbacks();
    RegisterMoodleCallbacks();
    RegisterExternalCallbacks();
    RegisterDatabaseCallbacks();
    RegisterApprovalCallbacks();
    RegisterConflictsScreenCallbacks();
    RegisterProjectCommandCallbacks();
    RegisterMiscScreenCallbacks();
    RegisterPrintCallbacks();
    RegisterViewCallbacks();
    RegisterMailingCallbacks();
    registerOwn();
    // Controls of the main window whose screens come with the grid and the
    // selectors: until those register theirs, a commit redraws.
    for (const char* name : {"MainSelectLookCallback", "MainSelectRoomCallback", "MainSelectTutorCallback",
                             "WorkspaceSelectGroupCallback", "RefreshWorkspaceCallback", "WeekslideCallback",
                             "DateInputCallback", "MainZoomCallback", "LClickModeCallback", "ShowRoomsCallback"})
        registerIfMissing(name, redrawOnCommit);
    // Controls and timers whose commands are not part of the shell: nothing happens.
    for (const char* name : {"ScheduleTableCallback", "ObligationsCallback", "OptimizeCallback", "TimerCallback",
                             "backupTimerCallback"})
        registerIfMissing(name, ignoreEvent);

    auto pendingMenu = [](const char* callback) {
        // Skips menu entries without a callback name as well as commands that have a handler by
        // now.
        if (!*callback || ui::isCallbackRegistered(callback)) return;
        ui::registerMenuCallback(callback, [](int, int, void*, int) {});
        gPending.emplace_back(callback);
    };
    for (const auto& c : workspace_menus::kMainMenu) pendingMenu(c.callback);
    for (const auto& c : workspace_menus::kGridPopup) pendingMenu(c.callback);
    registerIfMissing("SelectFromMultipleSchedulesCallback", ignoreEvent);
}

const std::vector<std::string>& PendingMenuCallbacks() { return gPending; }

void UnregisterShellDefaults()
{
    // Takes back only what the shell filled in. Clearing the lists afterwards makes a second call
    // harmless and lets a new registration start from empty lists.
    for (const std::string& name : gPending) ui::unregisterCallback(name);
    for (const std::string& name : gDefaults) ui::unregisterCallback(name);
    gPending.clear();
    gDefaults.clear();
}

bool IsPendingMenuCallback(const std::string& name)
{
    return std::find(gPending.begin(), gPending.end(), name) != gPending.end();
}

int GetSelectedWeek()
{
    // A hook, when set, takes precedence over the slider and also works without a main window.
    if (workspaceHooks().selectedWeek) return workspaceHooks().selectedWeek();
    if (mainPanel <= 0) return 1;
    // A slider value outside the year's range is pulled in: 0 gives 1 and 53 gives 52.
    return std::clamp(ui::intValue(mainPanel, "WEEKSLIDE", 1), 1, 52);
}

void SetSelectedWeek(int week)
{
    // Clamped before the branch, so the hook and the slider both get a week in 1 .. 52; 60 arrives
    // as 52.
    week = std::clamp(week, 1, 52);
    if (workspaceHooks().setWeek) {
        // The hook replaces the slider update and is itself in charge of showing the week.
        workspaceHooks().setWeek(week);
        return;
    }
    if (mainPanel > 0) UpdateWeekSlider(mainPanel, "WEEK", "WEEKSLIDE", week);
}

int CurrentView()
{
    if (mainPanel <= 0) return VIEW_ROOM;
    int v = ui::intValue(mainPanel, "RING", VIEW_ROOM);
    return std::clamp(v, 0, 4);
}

void ChangeView(int view)
{
    if (mainPanel <= 0) return;
    if (ui::indexOfValue(mainPanel, "RING", view) < 0) return;  // a hidden view
    // The ring is set before the redraw, because CurrentView reads the view back from it.
    ui::setInt(mainPanel, "RING", view);
    const auto& shown = viewSelectors(view);
    for (const char* name : kSelectors)
        ui::setVisible(mainPanel, name,
                       std::find_if(shown.begin(), shown.end(), [&](const char* s) {
                           // Compared as strings; == on the two char pointers would compare
                           // addresses and not names.
                           return std::string(s) == name;
                       }) != shown.end());
    RefreshWorkspace();
    // The first selector of the list was made visible above, so it can take the focus: ROOM for
    // rooms, PROGRAM for groups.
    ui::setFocus(mainPanel, shown.front());
}
