#include "workspace/grid.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "model/collation.h"
#include "model/course.h"
#include "model/group.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/room.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "model/weektable.h"
#include "platform/sys.h"
#include "project/configini.h"
#include "forms/fillers.h"
#include "workspace/gridlayout.h"
#include "workspace/menucommands.h"
#include "workspace/shell.h"
#include "workspace/views.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kTable = "TABLE";
constexpr const char* kCompact = "TABLE_2";

struct GridState {
    SelectorHolder groupState, courseState, studentState;
    Selector groupSel, courseSel, studentSel;
    int preparedPanel = 0;  // the panel whose tables fit the time list
    int preparedSlots = -1;
    GridImage image;
    std::function<bool(IntList*)> chooseGroups;
    bool syncMark = false;
};

GridState& G()
{
    static GridState g;
    return g;
}

void prepareSelectorsOnce(int panel)
{
    GridState& g = G();
    if (g.groupSel.panel == panel && g.groupSel.state) return;
    g.groupSel = Selector{&g.groupState, panel, "PROGRAM", "YEAR_2", "BRANCH", "GROUP", "", "", false};
    g.courseSel = Selector{&g.courseState, panel, "PROGRAM", "YEAR_2", "BRANCH", "", "COURSE", "", false};
    g.studentSel = Selector{&g.studentState, panel, "PROGRAM", "YEAR_2", "BRANCH", "", "", "STUDENT", false};
}

unsigned toUi(uint32_t colour) { return colour; }  // same encodings (0xRRGGBB, transparent, default)

int bitmapFor(int picture)
{
    switch (picture) {
    case PICTURE_LOCKED: return lockedBitmap;
    case PICTURE_MARKED: return markedBitmap;
    case PICTURE_LOCKED_MARKED: return lockedMarkedBitmap;
    default: return 0;
    }
}

void writeTable(int panel, const char* table, const GridImage& img, bool compact)
{
    const int rows = std::min(img.rows, ui::rowCount(panel, table));
    const int cols = std::min(7, ui::columnCount(panel, table));
    for (int c = 0; c < cols; ++c) {
        ui::setColumnLabel(panel, table, c + 1, img.headers[size_t(c)]);
        for (int r = 0; r < rows; ++r) {
            const GridCell& cell = img.cell(compact, c, r);
            ui::CellStyle st;
            st.back = toUi(cell.back);
            st.text = toUi(cell.color);
            st.bold = cell.bold;
            st.bottomLine = cell.bottomLine;
            st.align = ui::ALIGN_LEFT;
            const int bitmap = bitmapFor(cell.picture);
            if (cell.picture != PICTURE_NONE) {
                st.type = ui::CELL_PICTURE;
                ui::setCellText(panel, table, r + 1, c + 1, "");
                ui::setCellStyle(panel, table, r + 1, c + 1, st);
                ui::setCellBitmap(panel, table, r + 1, c + 1, ui::isBitmap(bitmap) ? bitmap : 0);
            } else {
                st.type = ui::CELL_TEXT;
                ui::setCellStyle(panel, table, r + 1, c + 1, st);
                ui::setCellText(panel, table, r + 1, c + 1, cell.text);
            }
        }
    }
}

// Group view: the groups the request shows, from the group selector.
bool groupRequest(GridRequest& req)
{
    const int panel = mainPanel;
    const int value = ui::intValue(panel, "GROUP", SEL_GROUP_NONE);
    if (value == SEL_GROUP_NONE) return false;
    if (value == SEL_GROUP_ALL) {
        ClearIntList(&chosenGroups);
        const int n = ui::itemCount(panel, "GROUP");
        for (int i = 2; i < n; ++i) {
            int id = ui::itemValue(panel, "GROUP", i, -1);
            if (id >= 1) AddToIntList(&chosenGroups, id);
        }
        req.allGroups = true;
    } else if (value != SEL_GROUP_CHOOSE) {
        ClearIntList(&chosenGroups);
        AddToIntList(&chosenGroups, value);
    }
    req.groups = chosenGroups;
    return true;
}

void dimMenus(int view)
{
    const int bar = mainMenuBar;
    if (bar <= 0) return;
    const Project& p = P();
    auto dim = [&](const char* item, bool d) {
        if (!ui::menuItemExists(bar, item)) return;
        // A command nobody implements yet stays dimmed.
        for (const auto& c : workspace_menus::kMainMenu)
            if (std::string_view(c.item) == item && IsPendingMenuCallback(c.callback)) d = true;
        ui::setMenuItemDimmed(bar, item, d);
    };
    dim("PROGRAM", view != VIEW_GROUPS && view != VIEW_COURSE);
    dim("PROGRAM_WEEK", view != VIEW_COURSE);
    dim("ICAL", view != VIEW_TUTOR);
    dim("SAVEPDF_ALL", false);
    dim("SEND_TUTORS", p.tutorArray.empty());
    const bool rooms = !p.roomArray.empty(), tutors = !p.tutorArray.empty();
    const bool groups = GetSelectorGroupListSize(&G().groupSel) > 2;
    const bool courses = ui::itemCount(mainPanel, "COURSE") > 0;
    const bool students = ui::itemCount(mainPanel, "STUDENT") > 0;
    bool obligations = true;  // dimmed
    switch (view) {
    case VIEW_ROOM:
        dim("PRINT_ONE_DAY", true), dim("ONE_DAY", true), dim("GROUPS_ALL", true);
        dim("PRINT", !rooms), dim("SAVEPDF", !rooms), dim("SAVEPDF_GRID", !rooms), dim("SEND", !rooms);
        break;
    case VIEW_TUTOR:
        obligations = !tutors;
        for (const char* i : {"PRINT", "PRINT_ONE_DAY", "ONE_DAY", "SEND", "SAVEPDF", "SAVEPDF_GRID"}) dim(i, !tutors);
        dim("GROUPS_ALL", true);
        break;
    case VIEW_GROUPS: {
        dim("PRINT_ONE_DAY", true), dim("ONE_DAY", true);
        for (const char* i : {"PRINT", "SAVEPDF", "SAVEPDF_GRID", "GROUPS_ALL", "SEND"}) dim(i, !groups);
        const int g = ui::intValue(mainPanel, "GROUP", SEL_GROUP_NONE);
        obligations = !groups || g < 1;
        break;
    }
    case VIEW_COURSE:
        obligations = !courses;
        for (const char* i : {"PRINT", "SAVEPDF", "SAVEPDF_GRID", "SEND"}) dim(i, !courses);
        dim("PRINT_ONE_DAY", true), dim("ONE_DAY", true), dim("GROUPS_ALL", true);
        break;
    case VIEW_STUDENT:
        for (const char* i : {"PRINT_ONE_DAY", "ONE_DAY", "SEND", "SAVEPDF", "SAVEPDF_ALL", "SAVEPDF_GRID", "GROUPS_ALL"}) dim(i, true);
        dim("PRINT", !students);
        break;
    }
    ui::setDimmed(mainPanel, "OBLIGATIONS", obligations);
    dim("OBLIGATIONS_LIST", obligations);
}

}  // namespace

std::function<bool(IntList*)>& chooseGroupsHook() { return G().chooseGroups; }

const GridImage& LastGridImage() { return G().image; }

// ---- layout -------------------------------------------------------------------

void PrepareWorkspaceTables(int panel)
{
    const int slots = std::clamp(P().timeList.count, 0, MAX_TIME_SLOTS);
    for (const char* table : {kTable, kCompact}) {
        ui::suspendTableUpdates(panel, table, true);
        if (ui::columnCount(panel, table) < 7) ui::insertColumns(panel, table, -1, 7 - ui::columnCount(panel, table));
        const int rows = ui::rowCount(panel, table);
        if (rows > slots) ui::deleteRows(panel, table, slots + 1, -1);
        if (rows < slots) ui::insertRows(panel, table, -1, slots - rows);
        for (int s = 0; s < slots; ++s) {
            const char* a = GetStartTime(s);
            const char* b = GetEndTime(s);
            ui::setRowLabel(panel, table, s + 1, std::string(a ? a : "") + " - " + (b ? b : ""));
        }
        ui::setRowLabelWidth(panel, table, GRID_ROW_LABEL_WIDTH);
        ui::suspendTableUpdates(panel, table, false);
    }
    G().preparedPanel = panel;
    G().preparedSlots = slots;
}

void AdjustPanel(int panel)
{
    if (panel <= 0) return;
    // The layout counts from the top of the area below the menu bar, as the form does.
    const ui::Rect r = ui::panelContentRect(panel);
    const int slots = std::max(1, P().timeList.count);
    const int days = getNumDaysToShow();
    WorkspaceLayout L = ComputeWorkspaceLayout(r.width, r.height, slots, days);
    for (const ControlPlace& c : L.controls) {
        if (!ui::hasCtrl(panel, c.name)) continue;
        ui::Rect cr = ui::ctrlRect(panel, c.name);
        ui::setCtrlPosition(panel, c.name, c.top >= 0 ? r.top + c.top : cr.top, c.left >= 0 ? r.left + c.left : cr.left);
        if (c.width >= 0) ui::setCtrlSize(panel, c.name, c.width, cr.height);
    }
    ui::setCtrlSize(panel, kTable, L.tableWidth, L.tableHeight);
    ui::setScrollBars(panel, kTable, ui::SCROLL_VERTICAL | (L.tableHorizontalScroll ? ui::SCROLL_HORIZONTAL : 0));
    ui::setCtrlSize(panel, kCompact, L.compactWidth, L.compactHeight);
    ui::setScrollBars(panel, kCompact, L.compactHorizontalScroll ? ui::SCROLL_HORIZONTAL : ui::SCROLL_NONE);
    for (int c = 1; c <= 7; ++c) {
        ui::setColumnWidth(panel, kTable, c, L.tableColumnWidth);
        ui::setColumnWidth(panel, kCompact, c, L.compactColumnWidth);
    }
    const int rows = ui::rowCount(panel, kCompact);
    for (int row = 1; row <= rows; ++row) ui::setRowHeight(panel, kCompact, row, std::max(1, L.compactRowHeight));
}

// ---- filling ------------------------------------------------------------------

GridRequest CurrentGridRequest()
{
    GridRequest req;
    req.view = CurrentView();
    req.week = GetSelectedWeek();
    const int panel = mainPanel;
    switch (req.view) {
    case VIEW_ROOM:
        if (ui::itemCount(panel, "ROOM") > 0) req.roomId = ui::intValue(panel, "ROOM", -1);
        break;
    case VIEW_TUTOR:
        if (ui::itemCount(panel, "TUTOR") > 0) req.tutorId = ui::intValue(panel, "TUTOR", -1);
        break;
    case VIEW_GROUPS:
        groupRequest(req);
        break;
    case VIEW_COURSE:
        req.courseId = ui::itemCount(panel, "COURSE") > 0 ? ui::intValue(panel, "COURSE", -1) : -1;
        break;
    case VIEW_STUDENT:
        req.studentId = ui::itemCount(panel, "STUDENT") > 0 ? ui::intValue(panel, "STUDENT", -1) : -1;
        break;
    }
    return req;
}

void WriteGridImage(int panel, const GridImage& image)
{
    for (const char* table : {kTable, kCompact}) ui::suspendTableUpdates(panel, table, true);
    writeTable(panel, kTable, image, false);
    writeTable(panel, kCompact, image, true);
    for (const char* table : {kTable, kCompact}) ui::suspendTableUpdates(panel, table, false);
}

namespace {

const GridImage& display(GridRequest req)
{
    FillGridImage(&G().image, req);
    if (mainPanel > 0 && ui::isPanel(mainPanel)) WriteGridImage(mainPanel, G().image);
    return G().image;
}

GridRequest requestFor(int view, int week)
{
    GridRequest r;
    r.view = view;
    r.week = week;
    return r;
}

}  // namespace

const GridImage& DisplayRoom(int roomId, int week)
{
    GridRequest r = requestFor(VIEW_ROOM, week);
    r.roomId = roomId;
    return display(r);
}

const GridImage& DisplayTutor(int tutorId, int week)
{
    GridRequest r = requestFor(VIEW_TUTOR, week);
    r.tutorId = tutorId;
    return display(r);
}

const GridImage& DisplayGroups(const IntList& groups, int week, bool all)
{
    GridRequest r = requestFor(VIEW_GROUPS, week);
    r.groups = groups;
    r.allGroups = all;
    return display(r);
}

const GridImage& DisplayCourse(int courseId, int week)
{
    GridRequest r = requestFor(VIEW_COURSE, week);
    r.courseId = courseId;
    return display(r);
}

const GridImage& DisplayStudent(int studentId, int week)
{
    GridRequest r = requestFor(VIEW_STUDENT, week);
    r.studentId = studentId;
    return display(r);
}

void SetSyncMark(bool on)
{
    G().syncMark = on;
    if (mainPanel > 0 && ui::isPanel(mainPanel))
        ui::setTextColor(mainPanel, "SYNCTXT", on ? 0x00FF00u : ui::COLOR_DEFAULT);
}

bool SyncMarkOn() { return G().syncMark; }

void RefreshGrid()
{
    const int panel = mainPanel;
    if (panel <= 0 || !ui::isPanel(panel)) return;
    prepareSelectorsOnce(panel);
    const int slots = std::clamp(P().timeList.count, 0, MAX_TIME_SLOTS);
    if (G().preparedPanel != panel) {
        // A newly loaded main window: recovery copies run unless switched off.
        ui::setTimerEnabled(panel, "BACKUP_TIMER", !noRecoveryFiles && !mailingMode);
        // The database check and the approval icon (both hold while busy).
        ui::setTimerEnabled(panel, "CHECK_DB_TIMER", true);
        ui::setTimerEnabled(panel, "TIMER_APPROVAL", true);
    }
    if (G().preparedPanel != panel || G().preparedSlots != slots) PrepareWorkspaceTables(panel);
    AdjustPanel(panel);

    const int view = CurrentView();
    if (Selector* sel = GetWorkspaceCurrentSelector()) RefreshSelections(sel);
    ui::setVisible(panel, "SYNCTXT", (settings().displayFlags & SYNC) != 0);
    ui::setTextColor(panel, "SYNCTXT", G().syncMark ? 0x00FF00u : ui::COLOR_DEFAULT);

    GridRequest req = CurrentGridRequest();
    FillGridImage(&G().image, req);
    WriteGridImage(panel, G().image);
    dimMenus(view);

    WorkspaceHooks& h = workspaceHooks();
    if (!(h.moveModeOn && h.moveModeOn())) {
        ui::setVisible(panel, "SHOWROOMS", false);
        ui::setVisible(panel, "SHOWALLSIZES", false);
        ui::setPanelCursor(panel, ui::CURSOR_NORMAL);
    }
    UpdateWeekSlider(panel, "WEEK", "WEEKSLIDE", req.week);
    RefreshRoomViewTable();
    RefreshTutorViewTable();
    ui::processDrawEvents();
}

// ---- selectors of the main window -------------------------------------------------

Selector* GetWorkspaceSelector(int view)
{
    prepareSelectorsOnce(mainPanel);
    switch (view) {
    case VIEW_GROUPS: return &G().groupSel;
    case VIEW_COURSE: return &G().courseSel;
    case VIEW_STUDENT: return &G().studentSel;
    default: return nullptr;
    }
}

Selector* GetWorkspaceCurrentSelector() { return GetWorkspaceSelector(CurrentView()); }

namespace {

void force(SelectorHolder& st, int programId, int year, int branchId)
{
    st.program = programId;
    st.year = year;
    st.branch = branchId;
}

}  // namespace

void ForceGroup(int programId, int year, int branchId, int groupId)
{
    force(G().groupState, programId, year, branchId);
    G().groupState.group = groupId;
}

void ForceCourse(int programId, int year, int branchId, int courseId)
{
    force(G().courseState, programId, year, branchId);
    G().courseState.course = courseId;
}

void ForceStudent(int programId, int year, int branchId, int studentId)
{
    force(G().studentState, programId, year, branchId);
    G().studentState.student = studentId;
}

void RefreshSelectors(const Schedule* lesson)
{
    if (!lesson || mainPanel <= 0) return;
    const int view = CurrentView();
    const TurnPart* tp = getTurnPartByCourseAndId(lesson->course_id, lesson->turn_part_id);
    if (view != VIEW_ROOM) ui::setInt(mainPanel, "ROOM", lesson->room_id);
    if (view != VIEW_TUTOR && tp && tp->turn && !tp->turn->tutors.data.empty())
        ui::setInt(mainPanel, "TUTOR", tp->turn->tutors[0]);
    if (view != VIEW_GROUPS && tp && !tp->groups.data.empty()) {
        if (const Group* g = GetGroupById(tp->groups[0])) {
            const Branch* b = getBranchById(g->branch_id);
            ForceGroup(b ? b->program_id : 0, b ? b->year : 1, b ? b->id : 0, g->id);
        }
    }
    if (view != VIEW_COURSE) {
        if (const Course* c = getCourseById(lesson->course_id)) {
            const Branch* b = c->branches.data.empty() ? nullptr : getBranchById(c->branches[0]);
            ForceCourse(b ? b->program_id : 0, b ? b->year : 1, 0, c->id);
        }
    }
}

void FindDefaults()
{
    // The first match at each level: programme, year 1, branch, group.
    const auto& programs = P().programArray;
    const int program = programs.size() > 1 ? programs[1].id : 0;
    int branch = 0;
    for (const Branch& b : P().branchArray)
        if ((program == 0 || b.program_id == program) && b.year == 1) {
            branch = b.id;
            break;
        }
    int group = SEL_GROUP_NONE;
    if (branch != 0)
        for (const Group* g : P().groupMap)
            if (g->branch_id == branch && g->parent_id == 0) {
                group = g->id;
                break;
            }
    for (SelectorHolder* st : {&G().groupState, &G().courseState, &G().studentState}) {
        *st = SelectorHolder{};
        st->program = program;
        st->branch = branch;
    }
    G().groupState.group = group;
}

void RefreshRoomList()
{
    if (mainPanel <= 0) return;
    const int keep = ui::itemCount(mainPanel, "ROOM") > 0 ? ui::intValue(mainPanel, "ROOM", -1) : -1;
    ui::clearItems(mainPanel, "ROOM");
    for (const Room& r : P().roomArray) ui::insertItem(mainPanel, "ROOM", -1, ComposeRoomNameWithProperties(r), r.id);
    if (ui::indexOfValue(mainPanel, "ROOM", keep) >= 0) ui::setInt(mainPanel, "ROOM", keep);
}

void RefreshTutorList()
{
    if (mainPanel <= 0) return;
    const int keep = ui::itemCount(mainPanel, "TUTOR") > 0 ? ui::intValue(mainPanel, "TUTOR", -1) : -1;
    std::vector<const Tutor*> tutors;
    for (const Tutor& t : P().tutorArray) tutors.push_back(&t);
    std::stable_sort(tutors.begin(), tutors.end(), [](const Tutor* a, const Tutor* b) {
        return CustStrICmpTutor(tutorFullName(*a), tutorFullName(*b)) < 0;
    });
    ui::clearItems(mainPanel, "TUTOR");
    for (const Tutor* t : tutors) ui::insertItem(mainPanel, "TUTOR", -1, tutorFullName(*t), t->id);
    if (ui::indexOfValue(mainPanel, "TUTOR", keep) >= 0) ui::setInt(mainPanel, "TUTOR", keep);
}

void refreshSelectLists()
{
    RefreshRoomList();
    RefreshTutorList();
}

const Branch* GetSelectedBranch()
{
    const Selector* sel = GetWorkspaceCurrentSelector();
    if (!sel || !sel->state) return nullptr;
    return getBranchById(sel->state->branch);
}

const IntList& GetChosenGroups() { return chosenGroups; }

void SetZoom(int panel, bool detailed)
{
    ui::setVisible(panel, kTable, detailed);
    ui::setVisible(panel, "ZOOM_OFF", detailed);
    ui::setVisible(panel, kCompact, !detailed);
    ui::setVisible(panel, "ZOOM_ON", !detailed);
}

// ---- week tables on screens ------------------------------------------------------

void clearWeekTableScreen(int panel, const std::string& table)
{
    ui::setRangeBackColor(panel, table, 1, 1, -1, -1, ui::COLOR_TRANSPARENT);
}

void resetTableData(int panel, const std::string& table, const WeekTable* grid)
{
    const int rows = ui::rowCount(panel, table), cols = std::min(7, ui::columnCount(panel, table));
    ui::suspendTableUpdates(panel, table, true);
    for (int c = 1; c <= cols; ++c)
        for (int r = 1; r <= rows && r <= MAX_TIME_SLOTS; ++r) {
            ui::setCellPointSize(panel, table, r, c, 0);
            ui::setCellBackColor(panel, table, r, c, grid ? mapColorInv(WeekTableType(grid, c - 1, r - 1)) : ui::COLOR_TRANSPARENT);
        }
    ui::suspendTableUpdates(panel, table, false);
}

void ResetTableCellsToStrMode(int panel, const std::string& table)
{
    const int rows = ui::rowCount(panel, table), cols = ui::columnCount(panel, table);
    ui::suspendTableUpdates(panel, table, true);
    for (int c = 1; c <= cols; ++c)
        for (int r = 1; r <= rows; ++r) {
            ui::setCellType(panel, table, r, c, ui::CELL_TEXT);
            ui::setCellText(panel, table, r, c, "");
        }
    ui::suspendTableUpdates(panel, table, false);
}

int WriteAlphabet(const std::string& line1, const std::string& line2, const std::string& line3)
{
    std::string err;
    if (!vt::sys::writeFileAtomic(vt::sys::dataPath("sortorder"), line1 + "\n" + line2 + "\n" + line3 + "\n", false,
                                  &err)) {
        qmzLog(LOG_MINOR, "Cannot write the sorting: %s", err.c_str());
        return -1;
    }
    return 0;
}

// ---- callbacks -------------------------------------------------------------------

int MainSelectLookCallback(int panel, int control, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    ChangeView(ui::intValue(panel, control, VIEW_ROOM));
    WorkspaceHooks& h = workspaceHooks();
    if (h.moveModeOn && h.moveModeOn() && h.endMoveMode) h.endMoveMode();
    return 0;
}

int MainSelectRoomCallback(int, int, int event, void*, int, int)
{
    if (event == ui::EV_COMMIT) RefreshWorkspace();
    return 0;
}

int MainSelectTutorCallback(int, int, int event, void*, int, int)
{
    if (event == ui::EV_COMMIT) RefreshWorkspace();
    return 0;
}

int WorkspaceSelectGroupCallback(int panel, int control, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    Selector* sel = GetWorkspaceCurrentSelector();
    if (sel) UpdateSelector(sel, panel, control);
    if (CurrentView() == VIEW_GROUPS && ui::ctrlName(panel, control) == "GROUP" &&
        ui::intValue(panel, control, SEL_GROUP_NONE) == SEL_GROUP_CHOOSE && G().chooseGroups) {
        IntList picked = chosenGroups;
        if (G().chooseGroups(&picked)) chosenGroups = picked;
    }
    RefreshWorkspace();
    return 0;
}

int RefreshWorkspaceCallback(int panel, int control, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    if (Selector* sel = GetWorkspaceCurrentSelector()) UpdateSelector(sel, panel, control);
    RefreshWorkspace();
    return 0;
}

int WeekslideCallback(int panel, int control, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT && event != ui::EV_VALUE_CHANGED) return 0;
    HandleWeekChange(panel, control, event, "WEEKSLIDE", "WEEK", "DATE", "LEFTARROW", "RIGHTARROW",
                     [] { RefreshWorkspace(); });
    return 0;
}

int DateInputCallback(int panel, int control, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    int week = 0;
    const int rc = WeekFromDateText(ui::text(panel, control), &week);
    if (rc == -2) {
        ui::setFocus(panel, control);
        return 1;
    }
    if (rc == -1) {
        xlcMessagePopup(ERROR_TITLE, DTU_WRONG_WEEK);
        ui::setFocus(panel, control);
        return 1;
    }
    UpdateWeekSlider(panel, "WEEK", "WEEKSLIDE", week);
    RefreshWorkspace();
    return 0;
}

int DateCheckCallback(int panel, int control, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    int d = 0, m = 0;
    ParseDateText(ui::text(panel, control), &d, &m);
    return 0;
}

int MainZoomCallback(int panel, int control, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    SetZoom(panel, ui::ctrlName(panel, control) == "ZOOM_ON");
    return 0;
}

int LClickModeCallback(int panel, int control, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    Config().main_edit_mode = ui::intValue(panel, control, 0) ? 1 : 0;
    return 0;
}

bool LClickModeOn() { return Config().main_edit_mode != 0; }

// ---- installation ------------------------------------------------------------------

void InstallGridScreens()
{
    ui::registerCallback("MainSelectLookCallback", MainSelectLookCallback);
    ui::registerCallback("MainSelectRoomCallback", MainSelectRoomCallback);
    ui::registerCallback("MainSelectTutorCallback", MainSelectTutorCallback);
    ui::registerCallback("WorkspaceSelectGroupCallback", WorkspaceSelectGroupCallback);
    ui::registerCallback("RefreshWorkspaceCallback", RefreshWorkspaceCallback);
    ui::registerCallback("WeekslideCallback", WeekslideCallback);
    ui::registerCallback("DateInputCallback", DateInputCallback);
    ui::registerCallback("DateCheckCallback", DateCheckCallback);
    ui::registerCallback("MainZoomCallback", MainZoomCallback);
    ui::registerCallback("LClickModeCallback", LClickModeCallback);
    ui::registerCallback("backupTimerCallback", backupTimerCallback);
    ui::registerMenuCallback("OpenRecoveryCallback", OpenRecoveryCallback);

    WorkspaceHooks& h = workspaceHooks();
    h.refresh = RefreshGrid;
    h.adjustPanel = AdjustPanel;
    h.findDefaults = FindDefaults;
    h.selectedWeek = [] {
        return mainPanel > 0 ? std::clamp(ui::intValue(mainPanel, "WEEKSLIDE", 1), 1, 52) : 1;
    };
    h.setWeek = [](int week) {
        if (mainPanel > 0) UpdateWeekSlider(mainPanel, "WEEK", "WEEKSLIDE", week);
    };
    auto previous = h.afterLoad;
    h.afterLoad = [previous] {
        if (previous) previous();
        refreshSelectLists();
        G().preparedSlots = -1;  // the time list may differ
    };
}
