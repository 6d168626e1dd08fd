/*
 * Turns the state of one panel's controls into an occupancy query, has the grid computed from it
 * and paints the result into TABLE. The controls themselves hold the room, tutors, groups and
 * weeks; only the course and the highlighted legend number live in file variables. Callbacks
 * change a control or one of these variables and then call mark(), which reads everything afresh,
 * so a change has to be made before mark() runs. Both Show functions refill the lists, set the
 * starting choices, paint once and then run the shared modal session.
 */
#include "workspace/occupancyscreen.h"

#include <algorithm>

#include "editors/availability.h"
#include "editors/studyscreens.h"
#include "editors/editorframe.h"
#include "editors/scheduleeditor.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/room.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "platform/ui/ui.h"
#include "forms/fillers.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

// A cached handle, not an owned one: the panel can also be loaded and discarded by the resident
// panel code, so occupancyPanelHandle() checks it before each use.
int gPanel = 0;
// The query takes its course from here, not from the COURSE control, so a new choice there reaches
// the grid only through mark1().
int gCourseId = 0;
int gMarker = 3;  // the legend label highlighted (STRING_3: tutors teaching)

// The order matters: the label at index i stands for legend number i + 1, both when painting and
// when a label is clicked.
const char* const kLegend[6] = {"STRING", "STRING_2", "STRING_3", "STRING_4", "STRING_5", "STRING_6"};

// The controls only describe a query, so apply() has nothing to store and reports success.
class OccupancySession : public EditorSession {
public:
    void open(int panel) { attach(panel, EDITOR_EDIT); }
    bool apply() override { return true; }
    std::string helpKey() const override { return "Zasedenost"; }
};

// One session object for the whole program: the key and quit callbacks must reach the same object
// that the Show functions are running.
OccupancySession& session()
{
    static OccupancySession s;
    return s;
}

// Returns the values of all items in list order, whether selected or not. This suits the SEL_
// lists, where being in the list means being chosen.
std::vector<int> listValues(int panel, const char* list)
{
    std::vector<int> v;
    for (int i = 0; i < ui::itemCount(panel, list); ++i) v.push_back(ui::itemValue(panel, list, i));
    return v;
}

// Moves the selected item of one list to the other, keeping both in name order.
void moveSelected(int panel, const char* from, const char* to)
{
    const int i = ui::getIndex(panel, from);
    // With nothing selected both lists stay as they are.
    if (i < 0) return;
    // The label and value are read before the deletion, after which index i no longer refers to
    // this item.
    const std::string label = ui::itemLabel(panel, from, i);
    const int value = ui::itemValue(panel, from, i);
    ui::deleteItems(panel, from, i, 1);
    // Passing over equal names puts the item behind them: moving a second "B" into A, B, C steps
    // past A and B and inserts at index 2.
    int at = 0;
    while (at < ui::itemCount(panel, to) && CustStrCmp(ui::itemLabel(panel, to, at), label) <= 0) ++at;
    ui::insertItem(panel, to, at, label, value);
}

// Walks from the course in COURSE down to its turn parts. Each item's value is the turn part's id,
// which OccupancyInsertAt() reads back.
void fillTurnParts(int panel)
{
    // Cleared before the course is looked up, so that an unknown course leaves an empty list and
    // not the parts of the previous one.
    ui::clearItems(panel, "TURNPART");
    const Course* c = getCourseById(ui::intValue(panel, "COURSE", 0));
    if (!c) return;
    for (const CoursePart* cp : c->courseParts)
        for (const Turn* t : cp->turns)
            for (const TurnPart* tp : t->turnParts)
                ui::insertItem(panel, "TURNPART", -1, mapTurnType(cp->type) + " (" + GetGroupString(&tp->groups) + ")",
                               tp->id);
}

// Resets the screen's choices. Rooms keep the project's order; tutors, groups and courses are
// sorted by name through pointers, so the project's own containers are not reordered.
void fillLists(int panel)
{
    ui::clearItems(panel, "ROOMS");
    for (const Room& r : P().roomArray) ui::insertItem(panel, "ROOMS", -1, r.name, r.id);
    std::vector<const Tutor*> tutors;
    for (const Tutor& t : P().tutorArray) tutors.push_back(&t);
    std::stable_sort(tutors.begin(), tutors.end(), [](const Tutor* a, const Tutor* b) {
        return CustStrCmp(a->surname + " " + a->name, b->surname + " " + b->name) < 0;
    });
    ui::clearItems(panel, "TUTORS");
    // Everyone goes back to the offered list, so the chosen list must be emptied or a tutor would
    // stand in both. The groups below are handled the same way.
    ui::clearItems(panel, "SEL_TUTORS");
    for (const Tutor* t : tutors) ui::insertItem(panel, "TUTORS", -1, t->surname + " " + t->name, t->id);
    std::vector<const Group*> groups;
    for (const Group* g : P().groupMap) groups.push_back(g);
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group* a, const Group* b) { return CustStrCmp(a->name, b->name) < 0; });
    ui::clearItems(panel, "GROUPS");
    ui::clearItems(panel, "SEL_GROUPS");
    for (const Group* g : groups) ui::insertItem(panel, "GROUPS", -1, g->name, g->id);
    // The week lists are filled before a week is selected in them. Both ends start at the shown
    // week, which gives a range of one week.
    FillWeekFromToLists(panel, "FROM", "TO");
    const int week = GetSelectedWeek();
    ui::setInt(panel, "FROM", week);
    ui::setInt(panel, "TO", week);
    std::vector<const Course*> courses;
    for (const Course* c : P().courseMap) courses.push_back(c);
    std::stable_sort(courses.begin(), courses.end(),
                     [](const Course* a, const Course* b) { return CustStrCmp(a->name, b->name) < 0; });
    ui::clearItems(panel, "COURSE");
    for (const Course* c : courses) ui::insertItem(panel, "COURSE", -1, c->name, c->id);
    // Comes last because it reads the course from COURSE, which has just been refilled.
    fillTurnParts(panel);
}

void prepareTable(int panel)
{
    // Keeps the row count within 0..MAX_TIME_SLOTS whatever the project's time list says.
    const int rows = std::clamp(P().timeList.count, 0, MAX_TIME_SLOTS);
    // Rows are rebuilt only when their number changes; an ordinary repaint reuses them and just
    // renews the labels.
    if (ui::rowCount(panel, "TABLE") != rows) {
        ui::deleteRows(panel, "TABLE", 1, -1);
        ui::insertRows(panel, "TABLE", -1, rows);
    }
    for (int r = 0; r < rows; ++r) {
        const char* t = GetStartTime(r);
        // A slot without a start time shows its number instead: r = 4 gives "5".
        ui::setRowLabel(panel, "TABLE", r + 1, t ? t : std::to_string(r + 1));
    }
    for (int d = 0; d < 7 && d < ui::columnCount(panel, "TABLE"); ++d)
        ui::setColumnLabel(panel, "TABLE", d + 1, messageText("MAIN_FULL_DOW_" + std::to_string(d)));
}

// The grid counts days and slots from 0 and the table from 1, so day 2, slot 5 is written to row
// 6, column 3.
void writeGrid(int panel, const OccupancyGrid& grid)
{
    // Taken from the table, so prepareTable() must have run for the current project first, as
    // mark() sees to.
    const int rows = ui::rowCount(panel, "TABLE");
    // Holds back redrawing while each cell gets four settings. The loop has no early exit, so the
    // matching call below is always reached.
    ui::suspendTableUpdates(panel, "TABLE", true);
    for (int d = 0; d < 7 && d < ui::columnCount(panel, "TABLE"); ++d) {
        for (int s = 0; s < rows; ++s) {
            const OccupancyCell& c = grid.at(d, s);
            ui::setCellText(panel, "TABLE", s + 1, d + 1, c.text);
            ui::setCellBackColor(panel, "TABLE", s + 1, d + 1, c.back);
            // Colour and boldness are set for plain cells too, which clears the highlighting left
            // by the previous paint.
            ui::setCellTextColor(panel, "TABLE", s + 1, d + 1, c.highlighted ? 0xFF0000 : 0x000000);
            ui::setCellBold(panel, "TABLE", s + 1, d + 1, c.highlighted);
        }
    }
    ui::suspendTableUpdates(panel, "TABLE", false);
    // With gMarker at 3, index 2 (STRING_3) turns red and the other five labels go back to black.
    for (int i = 0; i < 6; ++i) ui::setTextColor(panel, kLegend[i], i + 1 == gMarker ? 0xFF0000 : 0x000000);
}

// Gives the active cell as a day and slot counted from 0. On false the outputs are left untouched,
// and callers pass uninitialised variables, so they must test the result first.
bool activeCell(int panel, int* day, int* slot)
{
    int row = 0, column = 0;
    ui::activeCell(panel, "TABLE", row, column);
    // Row 0 and column 0 are no cells of the week, nor are columns past the seventh.
    if (row < 1 || column < 1 || column > 7) return false;
    *day = column - 1;
    *slot = row - 1;
    return true;
}

// Hands the message boxes to showDetails() as functions and repaints only when it returns true.
void details(int panel, int day, int slot)
{
    OccupancyPopups popups;
    popups.message = [](const std::string& t, const std::string& m) { editorPopups().message(t, m); };
    popups.messageWithDelete = [](const std::string& t, const std::string& m) { return xlcMessagePopupWithDelete(t, m); };
    if (showDetails(CurrentOccupancyQuery(), day, slot, popups)) mark();
}

int durationFor(const TurnPart* tp, int week)
{
    // Without a turn there are no durations to read, so the lesson gets the default of 2 half
    // hours.
    if (!tp || !tp->turn) return 2;
    const float hours = parseDurationStringForWeek(&tp->turn->durations, week);
    const int count = static_cast<int>(hours * 2 + 0.5f);
    return count < 1 ? 2 : std::min(count, 16);
}

}  // namespace

// Tries the cached handle, then a panel already loaded from the same file, and loads one only when
// both fail.
int occupancyPanelHandle()
{
    if (gPanel > 0 && ui::isPanel(gPanel)) return gPanel;
    // Only a top-level panel counts, which is how LoadPanels() loads this file.
    for (int p : ui::panels())
        if (ui::panelResource(p) == "zasedenost.ui" && ui::panelParent(p) == 0) return gPanel = p;
    // Registered before loading, so that the callback names in the panel file are known by then.
    RegisterOccupancyCallbacks();
    // A failed load leaves a handle that is not positive, so the next call searches and loads
    // again.
    gPanel = ui::loadPanel(0, "zasedenost.ui");
    return gPanel;
}

OccupancyQuery CurrentOccupancyQuery()
{
    OccupancyQuery q;
    const int panel = occupancyPanelHandle();
    // Without a panel the caller gets a default query.
    if (panel <= 0) return q;
    q.roomId = ui::intValue(panel, "ROOMS", 0);
    q.tutors = listValues(panel, "SEL_TUTORS");
    q.groups = listValues(panel, "SEL_GROUPS");
    q.fromWeek = ui::intValue(panel, "FROM", 1);
    q.toWeek = ui::intValue(panel, "TO", 1);
    q.courseId = gCourseId;
    return q;
}

void mark()
{
    const int panel = occupancyPanelHandle();
    if (panel <= 0) return;
    // The order is fixed: rows must match the time list before writing, and highlighting marks
    // cells in the grid that writeGrid() then shows in red.
    prepareTable(panel);
    OccupancyGrid grid = ComputeOccupancy(CurrentOccupancyQuery());
    HighlightOccupancy(grid, OccupancyLegendMarker(gMarker));
    writeGrid(panel, grid);
}

void mark1(int courseId)
{
    gCourseId = courseId;
    mark();
}

int ShowOccupancyScreen()
{
    const int panel = occupancyPanelHandle();
    if (panel <= 0) return -1;
    // Each opening starts afresh: earlier choices are dropped, the legend returns to 3 and the
    // course is taken from the refilled COURSE ring.
    fillLists(panel);
    gMarker = 3;
    gCourseId = ui::intValue(panel, "COURSE", 0);
    mark();
    session().open(panel);
    return ModalRunner::run(session());
}

int ShowOccupancyScreenFor(const OccupancyPreset& preset)
{
    const int panel = occupancyPanelHandle();
    if (panel <= 0) return -1;
    // Gives the preset a known start: the chosen lists are empty and both weeks are the shown one.
    fillLists(panel);
    // The preset's tutors and groups move to the chosen lists, in their order.
    auto choose = [panel](const char* from, const char* to, const std::vector<int>& ids) {
        for (int id : ids) {
            const int i = ui::indexOfValue(panel, from, id);
            // Skips ids that are not on offer. An id given twice is added once, since its first
            // pass removed it from the offered list.
            if (i < 0) continue;
            const std::string label = ui::itemLabel(panel, from, i);
            ui::deleteItems(panel, from, i, 1);
            ui::insertItem(panel, to, -1, label, id);
        }
    };
    choose("TUTORS", "SEL_TUTORS", preset.tutors);
    choose("GROUPS", "SEL_GROUPS", preset.groups);
    // A ring is set only to a value it holds; otherwise it keeps what fillLists() left there.
    if (preset.roomId > 0 && ui::indexOfValue(panel, "ROOMS", preset.roomId) >= 0) ui::setInt(panel, "ROOMS", preset.roomId);
    if (ui::indexOfValue(panel, "COURSE", preset.courseId) >= 0) ui::setInt(panel, "COURSE", preset.courseId);
    // The parts listed so far belong to the course fillLists() ended on, so they are listed again
    // for the preset's course before one is selected.
    fillTurnParts(panel);
    if (ui::indexOfValue(panel, "TURNPART", preset.turnPartId) >= 0) ui::setInt(panel, "TURNPART", preset.turnPartId);
    // Weeks 0..0 or a reversed range such as 5..3 fail this test, and the shown week stays
    // selected.
    if (preset.fromWeek >= 1 && preset.toWeek >= preset.fromWeek) {
        ui::setInt(panel, "FROM", preset.fromWeek);
        ui::setInt(panel, "TO", preset.toWeek);
    }
    gMarker = 3;
    mark1(preset.courseId);
    session().open(panel);
    return ModalRunner::run(session());
}

// Takes day and slot counted from 0. The course comes from the COURSE control here, while the grid
// uses gCourseId.
int OccupancyInsertAt(int day, int slot)
{
    const int panel = occupancyPanelHandle();
    if (panel <= 0) return 0;
    const OccupancyQuery q = CurrentOccupancyQuery();
    const int courseId = ui::intValue(panel, "COURSE", 0);
    const int tpId = ui::intValue(panel, "TURNPART", 0);
    // With no turn part chosen the lesson is added for the course alone, with the default
    // duration.
    const TurnPart* tp = tpId > 0 ? getTurnPartById(tpId) : nullptr;
    // Limits the insert to the selected weeks. Normal mode must be restored afterwards, so do not
    // return between here and enableNormalScheduleInsertMode().
    enableSchedulePartiallyInsertMode(q.fromWeek, q.toWeek);
    int stored = 0;
    // Zero means the new lesson was accepted; otherwise the confirm step and the editor are
    // skipped and stored stays 0.
    if (addNewSchedule(courseId, tp ? tpId : 0, q.roomId, day, slot, durationFor(tp, q.fromWeek)) == 0) {
        if (settings().settingsFlags & USE_QUICK_INSERT) stored = performScheduleConfirmAction();
        else stored = runScheduleScreen();
    }
    enableNormalScheduleInsertMode();
    mark();
    return stored;
}

void RegisterOccupancyCallbacks()
{
    // Wraps a handler so that it runs on commit events only and gets just the panel. The function
    // is captured by value because the callback outlives this call.
    auto onCommit = [](std::function<void(int panel)> fn) {
        return [fn](int panel, int, int event, void*, int, int) {
            if (event == ui::EV_COMMIT) fn(panel);
            return 0;
        };
    };
    ui::registerCallback("ZasedenostCallback", [](int, int, int event, void*, int data1, int) {
        return event == ui::EV_KEY ? session().handleKey(data1) : 0;
    });
    ui::registerCallback("OccupancySelectRoomCallback", onCommit([](int) { mark(); }));
    // The move comes before the repaint because mark() reads the chosen list. The other three list
    // callbacks follow the same order.
    ui::registerCallback("OccupancyAddTutorCallback", onCommit([](int p) { moveSelected(p, "TUTORS", "SEL_TUTORS"), mark(); }));
    ui::registerCallback("OccupancyRemoveTutorCallback",
                         onCommit([](int p) { moveSelected(p, "SEL_TUTORS", "TUTORS"), mark(); }));
    ui::registerCallback("OccupancyAddGroupCallback", onCommit([](int p) { moveSelected(p, "GROUPS", "SEL_GROUPS"), mark(); }));
    ui::registerCallback("OccupancyRemoveGroupCallback",
                         onCommit([](int p) { moveSelected(p, "SEL_GROUPS", "GROUPS"), mark(); }));
    ui::registerCallback("OccupancyChangeFromWeekCallback", onCommit([](int p) {
        int from = ui::intValue(p, "FROM", 1), to = ui::intValue(p, "TO", 1);
        // Changing the first week may shift the last one, so only TO is written back; the callback
        // for the last week mirrors this.
        OccupancyFromWeekChanged(&from, &to);
        ui::setInt(p, "TO", to);
        mark();
    }));
    ui::registerCallback("OccupancyChangeToWeekCallback", onCommit([](int p) {
        int from = ui::intValue(p, "FROM", 1), to = ui::intValue(p, "TO", 1);
        OccupancyToWeekChanged(&from, &to);
        ui::setInt(p, "FROM", from);
        mark();
    }));
    // Builds the handler for one direction. Both ends of the range may move, so both are written
    // back before the repaint.
    auto step = [](bool forward) {
        return [forward](int p) {
            int from = ui::intValue(p, "FROM", 1), to = ui::intValue(p, "TO", 1);
            if (forward) OccupancyWeekForward(&from, &to);
            else OccupancyWeekBack(&from, &to);
            ui::setInt(p, "FROM", from);
            ui::setInt(p, "TO", to);
            mark();
        };
    };
    ui::registerCallback("weekForwOccCallback", onCommit(step(true)));
    ui::registerCallback("weekBackOccCallback", onCommit(step(false)));
    ui::registerCallback("changeOccupancyColorCallback", [](int panel, int control, int event, void*, int, int) {
        if (event != ui::EV_LEFT_CLICK) return 0;
        const std::string name = ui::ctrlName(panel, control);
        // Finds the clicked label's legend number: STRING_4 is index 3 and gives 4. A control with
        // another name leaves the marker alone.
        for (int i = 0; i < 6; ++i)
            if (name == kLegend[i]) gMarker = i + 1;
        mark();
        return 0;
    });
    ui::registerCallback("OccupancyTableCallback", [](int panel, int, int event, void*, int y, int x) {
        int row = 0, column = 0;
        if (event != ui::EV_LEFT_DOUBLE_CLICK && event != ui::EV_RIGHT_CLICK) return 0;
        if (ui::cellFromPoint(panel, "TABLE", x, y, row, column) != ui::AREA_CELL || column > 7) return 1;
        // The popup menu's commands get no cell; they ask for the active one later, so the clicked
        // cell must become active before the menu opens.
        ui::setActiveCell(panel, "TABLE", row, column);
        if (event == ui::EV_LEFT_DOUBLE_CLICK) {
            details(panel, column - 1, row - 1);
        } else {
            static int bar = 0;
            // Loaded on the first right click and kept. It is loaded again if the handle has
            // stopped being a menu bar.
            if (bar <= 0 || !ui::isMenuBar(bar)) bar = ui::loadMenuBar(panel, "zasedenost.ui", "OCCUPANCY_MENU");
            if (bar > 0) ui::runPopupMenu(bar, "OCC_POPUP", panel, y, x);
        }
        return 1;
    });
    ui::registerCallback("ShowDetailsCallback", onCommit([](int p) {
        int day, slot;
        if (activeCell(p, &day, &slot)) details(p, day, slot);
    }));
    ui::registerCallback("OccupancyInsertCallback", onCommit([](int p) {
        int day, slot;
        if (activeCell(p, &day, &slot)) OccupancyInsertAt(day, slot);
    }));
    ui::registerCallback("OccupancySelectCourseCallback", onCommit([](int p) {
        // The turn parts must follow the course before the grid is repainted for it.
        fillTurnParts(p);
        mark1(ui::intValue(p, "COURSE", 0));
    }));
    ui::registerCallback("EditGroupBlockCallback", onCommit([](int p) {
        // The group highlighted among the chosen ones, else among the offered ones.
        int group = 0;
        for (const char* list : {"SEL_GROUPS", "GROUPS"}) {
            const int i = ui::getIndex(p, list);
            if (i >= 0) {
                group = ui::itemValue(p, list, i, 0);
                break;
            }
        }
        if (group <= 0) {
            editorPopups().message(MESSAGE_TITLE, MAIN_NO_GROUP_SELECTED);
            return;
        }
        if (EditGroupDetails(group) == 1) mark();
    }));
    ui::registerCallback("QuitOccupancyCallback", onCommit([](int) { ModalRunner::close(session(), 0); }));
    ui::registerMenuCallback("OccupancyDetailsMenuCallback", [](int, int, void*, int) {
        int day, slot;
        // Menu callbacks do not use a panel argument, so the panel is looked up.
        const int p = occupancyPanelHandle();
        if (p > 0 && activeCell(p, &day, &slot)) details(p, day, slot);
    });
    ui::registerMenuCallback("OccupancyInsertMenuCallback", [](int, int, void*, int) {
        int day, slot;
        const int p = occupancyPanelHandle();
        if (p > 0 && activeCell(p, &day, &slot)) OccupancyInsertAt(day, slot);
    });
    ui::registerMenuCallback("ShowOccupancyCallback", [](int, int, void*, int) { ShowOccupancyScreen(); });
}
