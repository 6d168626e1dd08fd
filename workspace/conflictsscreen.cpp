// The conflicts screen: table, switches, go-to, export and progress panel.
#include "workspace/conflictsscreen.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/conflicts.h"
#include "exchange/conflictscsv.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"
#include "workspace/grid.h"
#include "workspace/gridfill.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kPanelFile = "conflicts_screen.ui";
constexpr const char* kProgressFile = "conflicts_progress.ui";
constexpr const char* kHelpKey = "ConflictsScreen";
// The merge commands are dimmed while the screen is loaded: a merge import
// would open the screen in a mode of its own.
struct MergeCommand {
    const char* item;
    const char* callback;
};
constexpr MergeCommand kDimmedWhileLoaded[] = {{"IMPORT_XML", "ImportFromFileCallback"}, {"UNDO_MERGE", "UndoMergeCallback"}};
// Painting stops at column 5; columns 6 and 7 are left out.
constexpr int kHighlightedColumns = 5;

// Zero means the screen is not loaded; the functions below test for that before touching a
// control.
int gPanel = 0;
int gMergeId = 0;
int gSelectedRow = -1;
int gPaintedRow = -1;  // the row shown selected
// Lowered by the abort button and by closing the screen, raised again at the start of each fill;
// the check learns of it through keepGoing.
bool gContinue = true;
// True from readOptions to showRows. A refresh asked for in between is only noted in
// gRefreshAgain.
bool gFilling = false;
bool gRefreshAgain = false;

std::function<void(int)>& progressHook()
{
    // Built at first use, and the same object that conflictsProgressHook hands out, so a hook set
    // there is the one update calls.
    static std::function<void(int)> hook;
    return hook;
}

// Loading and showing are separate steps: load only prepares the panel and the first update puts
// it on screen, so a check that never reports progress flashes no popup.
class Progress : public ConflictsProgress {
public:
    void load() override
    {
        panel_ = QMZLoadPanel(0, kProgressFile, 1, Config().language);
        // A failed load is stored as 0, which makes update and unload do nothing with the panel;
        // the check can go on without a progress display.
        if (panel_ < 0) panel_ = 0;
        shown_ = false;
    }
    void update(int checked, int count, int found) override
    {
        if (panel_ <= 0) return;
        const auto now = std::chrono::steady_clock::now();
        // The first report is always shown; later ones are dropped until 100 ms have passed since
        // the last one shown. Reports at 0, 40, 90 and 120 ms appear at 0 and 120. A dropped
        // report also lets no events through, so a click on abort waits for the next one shown.
        const bool first = !shown_;
        if (first) {
            ui::centerPanel(panel_);
            ui::installPopup(panel_);
            shown_ = true;
        } else if (now - last_ < std::chrono::milliseconds(100)) {
            return;
        }
        last_ = now;
        // The product is formed in long long because checked * 100 can exceed an int: 30 million
        // checked would already give 3 billion. 30 of 40 gives 75, and a count of 0 gives 0
        // instead of a division by zero.
        const int percent = count > 0 ? static_cast<int>(static_cast<long long>(checked) * 100 / count) : 0;
        ui::setText(panel_, "CHECKED", fmtMsg(CFLT_CHECKED, checked, count, percent));
        ui::setText(panel_, "FOUND", fmtMsg(CFLT_FOUND, found));
        // Clicks and other events are handled here, in the middle of a check. The abort button, a
        // close of the screen or a change to the project can all run before this returns, which is
        // why the fill state is kept in the flags above.
        ui::processSystemEvents();
        if (progressHook()) progressHook()(panel_);
    }
    bool keepGoing() override { return gContinue; }
    void unload() override
    {
        if (panel_ > 0) {
            // The popup is removed only if an update had installed it; a panel that was loaded but
            // never shown is just discarded.
            if (shown_) ui::removePopup(panel_);
            ui::discardPanel(panel_);
        }
        panel_ = 0;
        shown_ = false;
    }

private:
    int panel_ = 0;
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_{};
};

// Columns 1 to 5 of the selected row in the occupied colour; the row
// painted before goes back to transparent.
void highlightSelected()
{
    if (gPanel <= 0) return;
    const int rows = ui::rowCount(gPanel, "TABLE");
    // The old row is cleared only if it still exists, as the table may have become shorter since
    // it was painted.
    if (gPaintedRow >= 1 && gPaintedRow <= rows && gPaintedRow != gSelectedRow)
        ui::setRangeBackColor(gPanel, "TABLE", gPaintedRow, 1, gPaintedRow, kHighlightedColumns, ui::COLOR_TRANSPARENT);
    gPaintedRow = -1;
    // A selection beyond the end is kept but not painted. With row 8 selected and a refill of 5
    // rows nothing is highlighted; if a later refill has 8 rows again, row 8 is painted once more.
    if (gSelectedRow < 1 || gSelectedRow > rows) return;
    ui::setRangeBackColor(gPanel, "TABLE", gSelectedRow, 1, gSelectedRow, kHighlightedColumns, occuColor());
    gPaintedRow = gSelectedRow;
}

// The rows shown, as the table holds them.
std::vector<ConflictRow> gShown;

// The table's texts come from the rows shown (no cell is stored per row).
std::string shownText(int row, int column)
{
    // Table rows count from 1 and gShown from 0, so row 1 reads element 0; a row outside the list
    // gives an empty text.
    if (row < 1 || row > static_cast<int>(gShown.size())) return {};
    const ConflictRow& r = gShown[static_cast<size_t>(row - 1)];
    switch (column) {
    case 1: return r.label;
    case 2: return r.room;
    case 3: return r.time;
    case 4: return r.type;
    case 5: return std::to_string(r.first);
    case 6: return std::to_string(r.second);
    case 7: return std::to_string(r.bits);
    }
    return {};
}

// The course column widest; the numbers of columns 5 to 7 hidden.
void shareColumns()
{
    if (gPanel > 0) ui::shareColumnWidths(gPanel, "TABLE", {5, 2, 3, 2, 0, 0, 0});
}

// The table becomes the list; an empty list says that nothing was found.
void writeRows(const ConflictList& list)
{
    const std::vector<ConflictRow>& rows = list.rows();
    // Only the first count() entries are taken. The copy is what shownText reads, so it has to be
    // replaced before the table is told its new row count.
    gShown.assign(rows.begin(), rows.begin() + list.count());
    gPaintedRow = -1;
    ui::setTableRows(gPanel, "TABLE", static_cast<int>(gShown.size()), shownText,
                     settings().advanced.ConflictRowHeight);
    ui::setTablePlaceholder(gPanel, "TABLE", gShown.empty() ? CFLT_NONE_FOUND : std::string());
    shareColumns();
    highlightSelected();
}

// Connects the conflict check to the panel. readOptions and showRows work as a pair: the first
// raises gFilling, the wait cursor and the busy state, the second takes all three back. A fill has
// to end in showRows, or later refreshes would only be noted and never run.
class Host : public ConflictsScreenHost {
public:
    ConflictOptions readOptions() override
    {
        // A fill holds the background timers and shows the wait cursor until
        // its rows are shown.
        gFilling = true;
        // Clears an abort left from an earlier fill, which would otherwise stop this one at once.
        gContinue = true;
        ui::setWaitCursor(true);
        // Held in a member because the busy state has to outlast this call and end in showRows.
        busy_ = std::make_unique<BusyScope>();
        // Reading the check boxes also stores them in the configuration, so every fill updates the
        // remembered switches.
        ConflictOptions o = ConflictOptionsFromSwitches(ui::intValue(gPanel, "SHOWSELECTED", 0) != 0,
                                                        ui::intValue(gPanel, "FINDSTUDOLS", 0) != 0,
                                                        ui::intValue(gPanel, "FINDRESERVATIONS", 0) != 0, gMergeId,
                                                        ProjectHasGroupTree());
        o.debugLog = debugFlag != 0;
        return o;
    }
    // The rows stay until the new ones are known (writeRows keeps those
    // that did not change).
    void clearRows() override {}
    void showRows(const ConflictList& list) override
    {
        // The screen may have been closed during the check; the rows are then dropped, but the
        // busy state and cursor must still be restored.
        if (gPanel > 0) writeRows(list);
        busy_.reset();
        ui::setWaitCursor(false);
        gFilling = false;
    }
    ConflictsProgress* progress() override { return &progress_; }

private:
    Progress progress_;
    std::unique_ptr<BusyScope> busy_;
};

Host& host()
{
    // One object for the whole run, since SetConflictsScreen is given its address.
    static Host h;
    return h;
}

// The shell's refresh after a change: a change made while a fill lets
// events through is checked once the fill has ended.
void refreshAfterChange()
{
    if (gFilling) {
        gRefreshAgain = true;
        return;
    }
    do {
        // Cleared before the check so that only changes arriving during this pass ask for another.
        // Two changes during one pass cause a single further check, and closing the screen ends
        // the loop.
        gRefreshAgain = false;
        RefreshConflictsTable();
    } while (gRefreshAgain && gPanel > 0);
}

void dimMergeCommands(bool dimmed)
{
    if (mainMenuBar <= 0) return;
    for (const MergeCommand& c : kDimmedWhileLoaded) {
        if (!ui::menuItemExists(mainMenuBar, c.item)) continue;
        // A command that is not there yet stays dimmed.
        ui::setMenuItemDimmed(mainMenuBar, c.item, dimmed || IsPendingMenuCallback(c.callback));
    }
}

void setSwitches(int mergeId)
{
    // Hidden boxes get a value as well, because readOptions reads all three whether they are
    // visible or not.
    const ConflictSwitches w = ConflictSwitchesAtOpening(mergeId);
    ui::setVisible(gPanel, "SHOWSELECTED", w.selectedVisible);
    ui::setInt(gPanel, "SHOWSELECTED", w.selected ? 1 : 0);
    ui::setVisible(gPanel, "FINDSTUDOLS", w.studentsVisible);
    ui::setInt(gPanel, "FINDSTUDOLS", w.students ? 1 : 0);
    ui::setVisible(gPanel, "FINDRESERVATIONS", w.webVisible);
    ui::setInt(gPanel, "FINDRESERVATIONS", w.web ? 1 : 0);
}

void layout(int width, int height)
{
    // The margins leave room for the controls below the table: a panel of 800 by 600 gives a table
    // of 780 by 470. The lower limits keep the size positive on a very small panel.
    ui::setCtrlSize(gPanel, "TABLE", std::max(100, width - 20), std::max(50, height - 130));
    shareColumns();
    // Places a control by its distance from the bottom edge and keeps its left position; at height
    // 600 an offset of 30 puts its top at 570.
    auto top = [&](const char* ctrl, int offset) {
        ui::setCtrlPosition(gPanel, ctrl, height - offset, ui::ctrlRect(gPanel, ctrl).left);
    };
    for (const char* c : {"EXPORT", "QUIT", "FINDRESERVATIONS"}) top(c, 30);
    top("SHOWSELECTED", 60);
    top("GOTO", 70);
    top("FINDSTUDOLS", 90);
    top("LEGEND", 120);
}

void selectRow(int row)
{
    gSelectedRow = row;
    highlightSelected();
}

void exportCommand()
{
    ui::FileRequest r;
    r.save = true;
    r.title = MAIN_SAVE_FILE_TITLE;
    r.filter = "*.csv";
    const std::string last = ConflictsExportDefault();
    const size_t slash = last.rfind('/');
    // Only the folder part is used: "/a/b/list.csv" starts the dialog in "/a/b". Without a slash
    // the request's folder stays unset.
    if (slash != std::string::npos) r.folder = last.substr(0, slash);
    const ui::FileAnswer a = ui::fileSelectPopup(r);
    if (a.status == ui::FILE_NONE || a.path.empty()) return;
    ui::setWaitCursor(true);
    const int result = ExportConflicts(a.path);
    ui::setWaitCursor(false);
    if (result != 0) xlcMessagePopup(ERROR_TITLE, fmtMsg(MAIN_CANNOT_SAVE, vt::text::pathToText(a.path)));
}

int onCommit(int event, const std::function<void()>& fn)
{
    if (event == ui::EV_COMMIT) fn();
    return 0;
}

}  // namespace

ConflictSwitches ConflictSwitchesAtOpening(int mergeId)
{
    const ConfigValues& c = Config();
    const AdvancedSettings& a = settings().advanced;
    ConflictSwitches w;
    w.selectedVisible = mergeId == 0;
    // For the whole project the box is visible but starts unticked, whatever was stored. For a
    // merge import it is hidden and the stored switch decides.
    w.selected = mergeId > 0 && c.sel_ols_as_cnflts;
    w.studentsVisible = (settings().advancedFlags & ADV_FIND_STUDENT_CONFLICTS) != 0;
    // A stored choice counts only while its feature is enabled, so a hidden box never turns the
    // student check on.
    w.students = w.studentsVisible && c.find_stud_ols;
    // Either of the two reservation checks being set to 1 is enough to offer the box.
    w.webVisible = a.FindConflictsReservationReservation == 1 || a.FindConflictsScheduleReservation == 1;
    w.web = w.webVisible && c.find_web_reservations;
    return w;
}

ConflictOptions ConflictOptionsFromSwitches(bool selected, bool students, bool web, int mergeId, bool groupTree)
{
    // The switches are stored before the options are built, so the next opening starts from what
    // this fill used. The merge id and the group tree flag are only passed on.
    ConfigValues& c = Config();
    c.sel_ols_as_cnflts = selected ? 1 : 0;
    c.find_stud_ols = students ? 1 : 0;
    c.find_web_reservations = web ? 1 : 0;
    ConflictOptions o;
    o.selectedAsConflicts = selected;
    o.findStudents = students;
    o.findWebReservations = web;
    o.mergeId = mergeId;
    o.groupTree = groupTree;
    return o;
}

ConflictOptions ConflictOptionsFromConfig(int mergeId)
{
    // Uses the opening rules of the check boxes, so the options agree with what the screen would
    // show, without storing anything.
    const ConflictSwitches w = ConflictSwitchesAtOpening(mergeId);
    ConflictOptions o;
    o.selectedAsConflicts = w.selected;
    o.findStudents = w.students;
    o.findWebReservations = w.web;
    o.mergeId = mergeId;
    o.groupTree = ProjectHasGroupTree();
    return o;
}

int ExportConflicts(const std::string& path)
{
    // The path is remembered only after the file was written, so a failed export leaves the
    // previous default in place.
    if (ExportConflictsCsv(conflictsChecker().list(), path) != 0) return -1;
    Config().last_conflicts = path;
    return 0;
}

std::string ConflictsExportDefault() { return Config().last_conflicts.value_or(std::string()); }

int conflictsPanelHandle() { return gPanel; }
int conflictsSelectedRow() { return gSelectedRow; }
int conflictsMergeId() { return gMergeId; }
std::function<void(int)>& conflictsProgressHook() { return progressHook(); }

int ShowConflictsScreen(int mergeId)
{
    // A handle left in gPanel is not enough: if its panel no longer exists, the screen is loaded
    // afresh. A live panel is reused with its selection kept.
    const bool reopened = gPanel > 0 && ui::isPanel(gPanel);
    if (!reopened) {
        const int p = QMZLoadPanel(0, kPanelFile, 1, Config().language);
        // Returns before any global changes, so a failed load leaves the screen state as it was.
        if (p < 0) return -1;
        gPanel = p;
        gSelectedRow = gPaintedRow = -1;
        gShown.clear();
        ui::setPanelSizable(gPanel, true);
        shareColumns();
    }
    std::string legend = ConflictsLegendText((settings().advancedFlags & ADV_FIND_STUDENT_CONFLICTS) != 0);
    ui::setText(gPanel, "LEGEND", legend);
    setSwitches(mergeId);
    dimMergeCommands(true);
    // Switches, merge id and host must all be in place before the refresh below, which reads them
    // back through readOptions. A negative id is treated as the whole project.
    gMergeId = mergeId > 0 ? mergeId : 0;
    SetConflictsScreen(&host());
    refreshAfterChange();
    // The fill may have let events through, and one of them may have closed the screen.
    if (gPanel > 0) {
        ui::displayPanel(gPanel);
        shareColumns();  // the table has its size once shown
    }
    return 0;
}

void CloseConflictsScreen()
{
    // Lowered first, so a check still under way gets false from keepGoing.
    gContinue = false;
    // The host is detached before its panel goes, so that no later refresh is directed at a
    // discarded table.
    SetConflictsScreen(nullptr);
    if (gPanel > 0) {
        ui::hidePanel(gPanel);
        ui::discardPanel(gPanel);
    }
    gPanel = 0;
    gShown.clear();
    gSelectedRow = gPaintedRow = -1;
    gMergeId = 0;
    dimMergeCommands(false);
}

void GotoConflictAction()
{
    // The row is compared with the present table, as a refill can leave the selection beyond its
    // end.
    if (gPanel <= 0 || gSelectedRow < 1 || gSelectedRow > ui::rowCount(gPanel, "TABLE")) return;
    // Row 1 of the table is entry 0 of the checker's list. This holds because the table shows that
    // list in its own order.
    const ConflictTarget t = conflictsChecker().target(gSelectedRow - 1);
    if (t.view < 0) return;
    // The week and the selector of the target view are set before ChangeView; the grid cell comes
    // last, once the view it belongs to is current.
    if (t.week > 0) SetSelectedWeek(t.week);
    switch (t.view) {
    case VIEW_ROOM:
        if (t.roomId > 0) ui::setInt(mainPanel, "ROOM", t.roomId);
        break;
    case VIEW_TUTOR:
        ui::setInt(mainPanel, "TUTOR", t.tutorId);
        break;
    case VIEW_GROUPS:
        ForceGroup(t.programId, t.year, t.branchId, t.groupId);
        break;
    case VIEW_COURSE:
        ForceCourse(t.programId, t.year, t.branchId, t.courseId);
        break;
    case VIEW_STUDENT:
        ForceStudent(t.programId, t.year, t.branchId, t.studentId);
        break;
    }
    ChangeView(t.view);
    const auto& lessons = P().scheduleArray;
    // The row was built by an earlier check, so its lesson index is tested against the present
    // array before use.
    if (t.lessonIndex >= 0 && t.lessonIndex < static_cast<int>(lessons.size()))
        RefreshSelectors(&lessons[static_cast<size_t>(t.lessonIndex)]);
    // The grid's cell of the day and the first slot the two lessons share.
    const int column = t.day >= 0 ? DayColumn(t.day) : -1;
    // Slot and column count from 0 and table cells from 1, so slot 0 in column 2 becomes row 1,
    // column 3.
    if (column >= 0 && t.slot >= 0 && t.slot < ui::rowCount(mainPanel, "TABLE"))
        ui::setActiveCell(mainPanel, "TABLE", t.slot + 1, column + 1);
}

void RegisterConflictsScreenCallbacks()
{
    WorkspaceHooks& h = workspaceHooks();
    h.closeConflictsScreen = CloseConflictsScreen;
    h.refreshConflictsTable = refreshAfterChange;
    // A project opened while the screen is loaded: its rows would name
    // lessons of the previous project.
    static bool chained = false;
    // The other hooks are simply overwritten, but afterLoad wraps its predecessor; without the
    // guard, each further registration would add another refresh to every project load.
    if (!chained) {
        chained = true;
        // The earlier hook is captured by value and runs first, so the conflicts are checked after
        // its work on the loaded project is done.
        h.afterLoad = [previous = h.afterLoad] {
            if (previous) previous();
            if (gPanel > 0) refreshAfterChange();
        };
    }
    ui::registerMenuCallback("ConflictsPrintoutCallback", [](int, int, void*, int) { ShowConflictsScreen(0); });
    ui::registerCallback("ConflictsScreenCallback", [](int panel, int, int event, void*, int data1, int data2) {
        if (event == ui::EV_PANEL_SIZE) {
            layout(data1, data2);
            return 0;
        }
        if (event == ui::EV_CLOSE) {
            CloseConflictsScreen();
            return 1;
        }
        return HelpKeyHandler(kHelpKey, panel, event, data1);
    });
    ui::registerCallback("CloseConflictsScreenCallback", [](int, int, int event, void*, int, int) {
        return onCommit(event, CloseConflictsScreen);
    });
    // The handler needs no value of its own: the refresh reads the check boxes again in
    // readOptions.
    ui::registerCallback("ShowSelectedCallback", [](int, int, int event, void*, int, int) {
        return onCommit(event, refreshAfterChange);
    });
    ui::registerCallback("GoToConflictCallback", [](int, int, int event, void*, int, int) {
        return onCommit(event, GotoConflictAction);
    });
    ui::registerCallback("ExportConflictsCallback", [](int, int, int event, void*, int, int) {
        return onCommit(event, exportCommand);
    });
    // Only lowers the flag; the popup and the busy state are taken down by the normal end of the
    // fill.
    ui::registerCallback("AborsConflictsCalback", [](int, int, int event, void*, int, int) {
        return onCommit(event, [] { gContinue = false; });
    });
    ui::registerCallback("ConflictsTableCallback", [](int panel, int, int event, void*, int y, int x) {
        if (event != ui::EV_LEFT_CLICK && event != ui::EV_LEFT_DOUBLE_CLICK) return 0;
        int row = 0, column = 0;
        // The event delivers y before x, while cellFromPoint takes x first. Clicks outside the
        // cells or on a row below 1 are ignored.
        if (ui::cellFromPoint(panel, "TABLE", x, y, row, column) != ui::AREA_CELL || row < 1) return 0;
        // A single click moves the selection; a double click acts on the row held in gSelectedRow.
        if (event == ui::EV_LEFT_CLICK) selectRow(row);
        else GotoConflictAction();
        return 0;
    });
}
