// Resident panels and menu bars: loading, localising, tooltips, colours.
#include <QFile>
#include <QString>

#include <map>

#include "model/log.h"
#include "model/messages.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpacks.h"
#include "project/langpanels.h"
#include "project/permissions.h"
#include "forms/fillers.h"
#include "workspace/menucommands.h"
#include "workspace/shell.h"
#include "workspace/mainfillers.h"

namespace ui = vt::ui;

namespace {

// Handles of resident panels that other screens keep (0 while not loaded).
int gTutorPanel, gTeachersPanel, gChooseTutorPanel, gChooseCoursePanel, gChooseRoomPanel, gGroupsPanel,
    gSchedulePanel, gGenGroupsPanel, gOccupancyPanel, gAddStudentPanel, gChooseProgramPanel, gAddTutorPanel,
    gSubstitutionsPanel, gFinalExamsPanel, gSendEmailsPanel, gAddProctorPanel, gApprovalsPanel, gToSchedulePanel,
    gGroupDetailsPanel, gSimpleCourseSelPanel, gCoursePanel, gBranchesPanel, gAddBranchPanel;

// Menu bars loaded from panel files by number: file -> (number -> bar name).
const std::map<std::string, std::map<int, std::string>>& menuBarNames()
{
    // The numbers are the ones LoadPanels() and QMZLoadMenu use: for workspace.ui, 1 is loaded as
    // the auxiliary popup and 2 as the main one.
    static const std::map<std::string, std::map<int, std::string>> names = {
        {"workspace.ui", {{1, "AUXPMENU"}, {2, "MAINPMENU"}}},
        {"zasedenost.ui", {{1, "OCCUPANCY_MENU"}}},
        {"course_screen.ui", {{1, "COURSETYPE"}}},
    };
    return names;
}

// Filled by loadMenuBar(). Localising a bar needs its name to find the right section of texts.
std::map<int, std::string> gMenuBarName;       // handle -> bar name
// Tells LocalizePanels() which file's texts an extra bar takes.
std::map<int, std::string> gMenuBarFile;       // handle -> panel file
std::vector<int> gExtraMenuBars;               // occupancy and course editor bars

// Either empty or ending in '/', as SetPanelFolder() ensures; panelSource() joins it to the file
// name without adding a separator.
std::string gPanelFolder;

// The definition to load: a file of the panel folder when there is one,
// else the one built into the program.
std::string panelSource(const std::string& file)
{
    if (!gPanelFolder.empty() && vt::sys::fileExists(gPanelFolder + file)) return gPanelFolder + file;
    return file;
}

// A changed name means panelSource() found the file in the panel folder; an unchanged one leaves
// only the built-in resource under :/ui/ to look for.
bool panelFileExists(const std::string& file)
{
    return panelSource(file) != file || QFile::exists(QStringLiteral(":/ui/") + QString::fromStdString(file));
}

// A null section gives an empty set of texts, so callers can pass the result of a lookup without
// testing it.
ui::Texts textsOf(const std::map<std::string, std::string>* section)
{
    ui::Texts t;
    if (section)
        for (const auto& [k, v] : *section) t[k] = v;
    return t;
}

// Ignores bars that are not loaded and items that do not exist, so callers may name items that
// have been removed from the menu.
void dim(int bar, const char* item, bool dimmed)
{
    if (bar > 0 && ui::menuItemExists(bar, item)) ui::setMenuItemDimmed(bar, item, dimmed);
}

}  // namespace

// Items whose command no screen has registered stay visible but dimmed.
void DimPendingCommands()
{
    // An empty callback name is passed over: such an item has no command to wait for.
    for (const auto& c : workspace_menus::kMainMenu)
        if (*c.callback && IsPendingMenuCallback(c.callback)) dim(mainMenuBar, c.item, true);
    for (const auto& c : workspace_menus::kGridPopup)
        if (*c.callback && IsPendingMenuCallback(c.callback)) dim(mainPopupMenu, c.item, true);
}

namespace {

// Writes a translated message into the forms, so it has to run again after each change of
// language.
void setInsufficientRightsNotices()
{
    for (int panel : {gCoursePanel, gSchedulePanel})
        if (panel > 0 && ui::hasCtrl(panel, "READ_ONLY")) ui::setText(panel, "READ_ONLY", MAIN_INSUFFICIENT_RIGHTS);
}

void fillViewRing()
{
    static const char* labels[] = {"Room", "Tutor", "Groups", "Course", "Student"};
    // The form's (localised) items carry the view numbers.
    if (ui::itemCount(mainPanel, "RING") == 5) {
        // Five items in the form keep their labels and only get the values 0 to 4. Any other count
        // is replaced by the fixed labels below, with the same values.
        for (int v = 0; v < 5; ++v) ui::setItemValue(mainPanel, "RING", v, v);
        ui::setIndex(mainPanel, "RING", 0);
        return;
    }
    ui::clearItems(mainPanel, "RING");
    for (int v = 0; v < 5; ++v) ui::insertItem(mainPanel, "RING", -1, labels[v], v);
    ui::setIndex(mainPanel, "RING", 0);
}

// Returns a positive handle, or a negative number with the reason in error; a zero from the
// toolkit is turned into -1. A file and number missing from menuBarNames() are refused before
// anything is loaded.
int loadMenuBar(int parent, const std::string& file, int id, std::string& error)
{
    auto f = menuBarNames().find(file);
    if (f == menuBarNames().end() || !f->second.count(id)) {
        error = "no menu bar " + std::to_string(id) + " in " + file;
        return -1;
    }
    const std::string& name = f->second.at(id);
    int h = ui::loadMenuBar(parent, panelSource(file), name);
    if (h <= 0) {
        error = ui::lastErrorDetail();
        return h < 0 ? h : -1;
    }
    // Recorded only after a successful load, so both maps describe real bars.
    gMenuBarName[h] = name;
    gMenuBarFile[h] = file;
    return h;
}

}  // namespace

// Affects later loads only. "forms" is kept as "forms/", and an empty folder means that just the
// built-in definitions are used.
void SetPanelFolder(const std::string& folder)
{
    gPanelFolder = folder;
    if (!gPanelFolder.empty() && gPanelFolder.back() != '/') gPanelFolder += '/';
}

// Ties each panel file to the variable holding its handle, so that loading, localising, colouring
// and discarding can all walk one list. A new resident panel needs an entry here to take part in
// them.
const std::vector<ResidentPanel>& residentPanels()
{
    static const std::vector<ResidentPanel> list = {
        {"workspace.ui", &mainPanel},
        {"izvajalec.ui", &gTutorPanel},
        {"select_teachers.ui", &gTeachersPanel},
        {"izberi_izvajalec.ui", &gChooseTutorPanel},
        {"izberi_predmet.ui", &gChooseCoursePanel},
        {"izberi_prostor.ui", &gChooseRoomPanel},
        {"skupine.ui", &gGroupsPanel},
        {"urnik.ui", &gSchedulePanel},
        {"gen_skup.ui", &gGenGroupsPanel},
        {"zasedenost.ui", &gOccupancyPanel},
        {"dodaj_student.ui", &gAddStudentPanel},
        {"izberi_program.ui", &gChooseProgramPanel},
        {"dodaj_izvajalec.ui", &gAddTutorPanel},
        {"substitutions.ui", &gSubstitutionsPanel},
        {"final_exams.ui", &gFinalExamsPanel},
        {"send_emails.ui", &gSendEmailsPanel},
        {"add_proctor.ui", &gAddProctorPanel},
        {"approvals.ui", &gApprovalsPanel},
        {"to_schedule.ui", &gToSchedulePanel},
        {"group_details.ui", &gGroupDetailsPanel},
        {"simplecoursesel.ui", &gSimpleCourseSelPanel},
        {"course_screen.ui", &gCoursePanel},
        {"smeri.ui", &gBranchesPanel},
        {"dodaj_smer.ui", &gAddBranchPanel},
    };
    return list;
}

int ResidentPanelHandle(const std::string& file)
{
    // Gives 0 both for a file that is not in the list and for a panel that is not loaded.
    for (const ResidentPanel& r : residentPanels())
        if (file == r.file) return *r.handle > 0 ? *r.handle : 0;
    return 0;
}

namespace {

// Fixed column widths of the resident tables: panel file, table, widths
// (the other editors' tables join here as their forms are built).
struct ColumnWidths {
    const char* file;
    const char* table;
    std::vector<int> widths;
};
const std::vector<ColumnWidths>& fixedColumnWidths()
{
    static const std::vector<ColumnWidths> list = {
        {"izvajalec.ui", "TABLE", {60, 60, 60, 60, 60, 60, 60}},
        {"izvajalec.ui", "COURSES", {220, 60}},
    };
    return list;
}

// Week grids and hour rings of the resident panels, then their first fill.
void prepareResidentTables()
{
    // Registration comes first because PrepareWeekTables() and PrepareHrsDropLists() below work on
    // what has been registered.
    for (const char* file : {"zasedenost.ui", "izvajalec.ui"}) {
        // Panels whose file was missing have handle 0 and are skipped, as in the column width
        // loop.
        int p = ResidentPanelHandle(file);
        if (p > 0 && ui::hasCtrl(p, "TABLE")) RegisterWeekTable(p, "TABLE");
    }
    if (gSchedulePanel > 0 && ui::hasCtrl(gSchedulePanel, "BEGIN")) RegisterHoursRing(gSchedulePanel, "BEGIN", false);
    if (gSchedulePanel > 0 && ui::hasCtrl(gSchedulePanel, "DURATION")) FillDurationCombo(gSchedulePanel, "DURATION");
    PrepareWeekTables();
    PrepareHrsDropLists();
    // After the week grids got their columns.
    for (const ColumnWidths& c : fixedColumnWidths()) {
        int p = ResidentPanelHandle(c.file);
        if (p > 0 && ui::hasCtrl(p, c.table)) SetFixedColumnWidths(p, c.table, c.widths);
    }
}

}  // namespace

// Supplies the panel loader with its toolkit functions. It has to run before LoadPanels(), since
// loadMenuBar() is reached only through these hooks and LocalizePanels() needs the maps it fills.
void InstallPanelLoader()
{
    PanelLoaderHooks h;
    // The number is ignored because each file is loaded as a single panel; for menus it selects
    // the bar.
    h.loadPanel = [](int parent, const std::string& file, int, std::string& error) {
        int r = ui::loadPanel(parent, panelSource(file));
        if (r < 0) error = std::string(ui::errorText(r)) + ": " + ui::lastErrorDetail();
        return r;
    };
    h.loadMenu = loadMenuBar;
    h.showError = [](const std::string& title, const std::string& message) { xlcMessagePopup(title, message); };
    h.localizePanel = [](int panel, const PanelLanguage& texts, std::string& error) {
        // The texts are looked up by the panel's own name, not by its file name.
        std::string name = ui::panelName(panel);
        if (ui::setPanelTexts(panel, textsOf(texts.section(name))) < 0) {
            error = ui::lastErrorDetail();
            return -1;
        }
        // The panel's own menu bar has a section of its own (its names may
        // repeat control names, such as SAVE).
        int bar = ui::panelMenuBar(panel);
        if (bar > 0) {
            // The main window's bar uses the section "mainMenuBar"; a panel named X uses "X_MENU".
            // A missing section is no error, and the bar then keeps its texts.
            const auto* section = texts.section(name == "WORKSPACE" ? "mainMenuBar" : name + "_MENU");
            if (section) ui::setMenuBarTexts(bar, textsOf(section));
        }
        return 0;
    };
    h.localizeMenu = [](int bar, const PanelLanguage& texts, std::string& error) {
        // Only bars loaded through loadMenuBar() are known here, so a panel's own bar is localised
        // with its panel above.
        auto it = gMenuBarName.find(bar);
        if (it == gMenuBarName.end()) {
            error = "unknown menu bar";
            return -1;
        }
        if (ui::setMenuBarTexts(bar, textsOf(texts.section(it->second))) < 0) {
            error = ui::lastErrorDetail();
            return -1;
        }
        return 0;
    };
    // Every loaded panel gets the colour scheme: its background, then its controls by kind.
    h.stylePanel = [](int panel) { ApplyColorScheme(panel); };
    h.discardPanel = [](int panel) { ui::discardPanel(panel); };
    h.discardMenu = [](int bar) {
        // The entries go together with the bar, so the maps never describe a discarded one.
        gMenuBarName.erase(bar);
        gMenuBarFile.erase(bar);
        ui::discardMenuBar(bar);
    };
    setPanelLoaderHooks(std::move(h));
}

// Loads the panels, then the menu bars, then adjusts their contents. It stops with -1 at the first
// failure; whatever was loaded until then keeps its handle, which lets DiscardPanels() release it.
int LoadPanels()
{
    const int language = Config().language;
    for (const ResidentPanel& r : residentPanels()) {
        *r.handle = 0;
        // An absent file is skipped and its handle stays 0, which is why later code tests for a
        // handle above 0. The main window is exempt, so its absence ends in a failed load instead
        // of being passed over.
        if (std::string(r.file) != "workspace.ui" && !panelFileExists(r.file)) continue;
        int h = QMZLoadPanel(0, r.file, 1, language);
        if (h < 0) return -1;
        *r.handle = h;
    }
    // Relies on the loop above having set mainPanel.
    mainMenuBar = ui::panelMenuBar(mainPanel);
    if (mainMenuBar <= 0) {
        qmzLog(LOG_CRITICAL, "The main window has no menu bar");
        xlcMessagePopup(ERROR_TITLE, "The main window (workspace.ui) has no menu bar.");
        return -1;
    }
    auxPopupMenu = QMZLoadMenu(mainPanel, "workspace.ui", 1, language);
    mainPopupMenu = QMZLoadMenu(mainPanel, "workspace.ui", 2, language);
    if (auxPopupMenu < 1 || mainPopupMenu < 1) return -1;
    // An extra bar is loaded only along with its panel. It is collected in gExtraMenuBars so that
    // LocalizePanels() and DiscardPanels() can find it.
    if (gOccupancyPanel > 0) {
        int b = QMZLoadMenu(gOccupancyPanel, "zasedenost.ui", 1, language);
        if (b < 1) return -1;
        gExtraMenuBars.push_back(b);
    }
    if (gCoursePanel > 0) {
        int b = QMZLoadMenu(gCoursePanel, "course_screen.ui", 1, language);
        if (b < 1) return -1;
        gExtraMenuBars.push_back(b);
    }

    // Must precede RemoveViews(), which finds the views to hide by the values assigned here.
    fillViewRing();
    AttachTooltips();
    ApplyColors();
    RemoveViews();
    // Without a permissions file the command is removed altogether, together with its separator,
    // and not merely dimmed.
    if (!vt::sys::fileExists(PermissionsFilePath())) {
        ui::deleteMenuItem(mainMenuBar, "SEPARATOR_11");
        ui::deleteMenuItem(mainMenuBar, "PERMISSIONS");
    }
    DimPendingCommands();
    const uint32_t flags = settings().displayFlags;
    if (!(flags & MOODLE)) {
        dim(mainMenuBar, "EXPORT_MDL", true);
        dim(mainMenuBar, "EXPORT_MDL_CHG", true);
    }
    if (!(flags & POWERCAMPUS))
        for (const char* item : {"EXPORT_POWERCAMPUS", "SYNC_PC", "STUDENTS_TO_PC", "TEACHERS_TO_PC"})
            dim(mainMenuBar, item, true);
    // Dimmed whatever the display flags say.
    dim(mainMenuBar, "SYNC", true);
    if (gChooseTutorPanel > 0 && ui::hasCtrl(gChooseTutorPanel, "LIST")) ui::clearItems(gChooseTutorPanel, "LIST");
    if (gChooseRoomPanel > 0 && ui::hasCtrl(gChooseRoomPanel, "LIST")) ui::clearItems(gChooseRoomPanel, "LIST");
    dim(mainMenuBar, "SAVE", true);
    ui::setDimmed(mainPanel, "SAVE", true);
    ui::setInt(mainPanel, "LCLICK_MODE", Config().main_edit_mode ? 1 : 0);
    PrepareTableBuiltInMenu(mainPanel, "TABLE");
    PrepareTableBuiltInMenu(mainPanel, "TABLE_2");
    // Needs the handles of all panels, so it comes after the loading loop.
    prepareResidentTables();
    setInsufficientRightsNotices();
    if (gBranchesPanel > 0) ui::setPanelSizable(gBranchesPanel, false);
    return 0;
}

// Carries on after a failure so that the rest still changes language; the result is -1 if any step
// failed. The new language stays in Config() even then.
int LocalizePanels(int language)
{
    // The recent file items are taken out before the menu texts change and put back once the menus
    // are done.
    RemoveRecentMenuItems();
    int result = 0;
    Config().language = language;
    // Messages are prepared first because the tooltips and notices set below are copied from them.
    if (PrepareMessages(language) < 0) result = -1;
    for (const ResidentPanel& r : residentPanels())
        if (*r.handle > 0 && QMZLocalizePanel(*r.handle, r.file, language) < 0) result = -1;
    // Both popups come from one file; the localizeMenu hook tells them apart by the name stored
    // for each handle.
    for (int bar : {auxPopupMenu, mainPopupMenu})
        if (bar > 0 && QMZLocalizeMenu(bar, "workspace.ui", language) < 0) result = -1;
    for (int bar : gExtraMenuBars)
        if (QMZLocalizeMenu(bar, gMenuBarFile[bar], language) < 0) result = -1;
    RefreshRecentFileMenuItems();
    // The controls were given the old language's strings, so tooltips and notices have to be set
    // again.
    AttachTooltips();
    setInsufficientRightsNotices();
    PrepareWeekTables();  // the day names are the new language's
    return result;
}

void AttachTooltips()
{
    if (mainPanel <= 0) return;
    // Holds pointers to the message variables, which are read at each call, so the current
    // language's text is used.
    const std::pair<const char*, const std::string*> tips[] = {
        {"RING", &MAIN_VIEW_TOOLTIP},       {"ROOM", &MAIN_ROOM_TOOLTIP},
        {"TUTOR", &MAIN_TUTOR_TOOLTIP},     {"GROUP", &MAIN_GROUP_TOOLTIP},
        {"TABLE", &MAIN_TABLE_TOOLTIP},     {"OBLIGATIONS", &MAIN_OBLIGATIONS_TOOLTIP},
        {"OPTIMIZE", &MAIN_OPTIMIZE_TOOLTIP}, {"ZOOM_ON", &MAIN_VIEWMODE_TOOLTIP},
        {"ZOOM_OFF", &MAIN_VIEWMODE_TOOLTIP}, {"SAVE", &MAIN_SAVE_TOOLTIP},
    };
    for (const auto& [ctrl, text] : tips) ui::setTooltip(mainPanel, ctrl, *text);
}

// Sets just the panel backgrounds and three labels of the main window; controls get their colours
// when a panel is loaded, through the stylePanel hook.
void ApplyColors()
{
    const ColorScheme& c = settings().colors;
    for (const ResidentPanel& r : residentPanels())
        if (*r.handle > 0) ui::setPanelBackColor(*r.handle, c.BkGrColor);
    if (mainPanel > 0) {
        for (const char* label : {"WEEK", "SYNCTXT", "APPROVAL_NUM"})
            ui::setTextColor(mainPanel, label, c.LabelColor);
    }
}

void RemoveViews()
{
    if (mainPanel <= 0) return;
    // Each digit names a view. For "24" view 2 goes first, after which view 4 has moved to index
    // 3, so items are found by value and not by position. Characters outside 0 to 4 are ignored.
    for (char ch : settings().advanced.HiddenViews) {
        if (ch < '0' || ch > '4') continue;
        int index = ui::indexOfValue(mainPanel, "RING", ch - '0');
        if (index >= 0) ui::deleteItems(mainPanel, "RING", index, 1);
    }
    // If the selected view was among those removed, the first remaining one is selected.
    if (ui::itemCount(mainPanel, "RING") > 0 && ui::getIndex(mainPanel, "RING") < 0) ui::setIndex(mainPanel, "RING", 0);
}

// Releases menu bars before the panels and sets each handle to 0, so a second call finds nothing
// left to discard and LoadPanels() can start again.
void DiscardPanels()
{
    if (workspaceHooks().closeConflictsScreen) workspaceHooks().closeConflictsScreen();
    UnregisterPanelFillers(0);
    // Discarded directly and not through the discardMenu hook, which is why both maps are cleared
    // further down.
    for (int bar : gExtraMenuBars) ui::discardMenuBar(bar);
    gExtraMenuBars.clear();
    for (int* bar : {&auxPopupMenu, &mainPopupMenu}) {
        if (*bar > 0) ui::discardMenuBar(*bar);
        *bar = 0;
    }
    gMenuBarName.clear();
    gMenuBarFile.clear();
    if (aboutPanel > 0) ui::discardPanel(aboutPanel);
    aboutPanel = 0;
    for (const ResidentPanel& r : residentPanels()) {
        if (*r.handle > 0) ui::discardPanel(*r.handle);
        *r.handle = 0;
    }
    // This bar was obtained from the main panel and not loaded separately, so only its handle is
    // cleared.
    mainMenuBar = 0;
}
