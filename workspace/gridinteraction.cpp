/*
 * Turns mouse and menu events on the timetable grid into changes of lessons and reservations. A
 * left click is recorded first and carried out by a timer, so that a double click can cancel it,
 * while a right click stores the cell and the ids under it for the popup commands that follow.
 * Move mode is one shared state: it starts from a click or a menu item, marks candidate cells and
 * lessons, survives redraws through a wrapped refresh hook and ends with a move, a swap or a
 * cancel. Changes limited to one week first separate that week from the lesson.
 * RegisterHandEditingCallbacks connects all this and has to run before the grid's events can
 * arrive.
 */
#include "workspace/gridinteraction.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "editors/editorframe.h"
#include "engine/candidates.h"
#include "editors/reservationeditor.h"
#include "editors/roomselector.h"
#include "editors/scheduleeditor.h"
#include "editors/studyscreens.h"
#include "editors/vocabularyscreens.h"
#include "model/blocked_years.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/durations.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/reservations.h"
#include "model/room.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/trim.h"
#include "platform/ui/ui.h"
#include "workspace/grid.h"
#include "workspace/gridfill.h"
#include "workspace/occupancyscreen.h"
#include "workspace/shell.h"
#include "workspace/views.h"

// Shown when a split needs more lessons than the store holds.
static const char* const kStoreFullText =
    "The timetable already holds the largest number of lessons; the lesson cannot be split for one week.";

namespace {

// The bit of a lesson's marks that LockSchedules tests when it is limited to the shown lessons.
constexpr uint32_t kShownMark = 0x1;

// Asked before a split, with the number of extra lessons it takes. With two places left, needed =
// 2 passes and 3 is refused.
bool storeHasRoom(int needed) { return static_cast<int>(P().scheduleArray.size()) + needed <= MAX_SCHEDULES; }

// Both ends of the range count, and a null lesson is in no week, so callers can pass a lookup
// result straight in.
bool weekInLesson(const Schedule* s, int week) { return s && week >= s->fromWeek && week <= s->toWeek; }

// A week outside the stored string reads as 'N', the normal state, so a short or empty string
// needs no special handling by callers.
char weekFlag(const Schedule* s, int week)
{
    return week >= 0 && static_cast<size_t>(week) < s->week_flags.size() ? s->week_flags[static_cast<size_t>(week)] : 'N';
}

// Never lengthens the string: a week beyond its end is dropped silently, and weekFlag goes on
// reporting 'N' for it.
void setWeekFlag(Schedule* s, int week, char flag)
{
    if (week >= 0 && static_cast<size_t>(week) < s->week_flags.size()) s->week_flags[static_cast<size_t>(week)] = flag;
}

// Closes an edit that altered the project. The redraw comes last, so it already shows the new
// data; lesson or reservation fields have to be final before this call.
void changed()
{
    NeedToBeSaved(1);
    RefreshWorkspace();
}

// The only copy of the move state. Its default-constructed value means that move mode is off,
// which is what endMoveMode puts back.
MoveModeState gMove;

void registerGridCallbacks();

}  // namespace

void RegisterHandEditingCallbacks()
{
    RegisterScheduleEditorCallbacks();
    scheduleEditorHooks().selectedWeek = [] { return GetSelectedWeek(); };
    editorHelpHook() = [](const std::string& key) { showHelp(getChapter(key)); };
    registerGridCallbacks();
    RegisterOccupancyCallbacks();
    RegisterVocabularyScreenCallbacks();
    RegisterStudyScreenCallbacks();
    // The hook in place so far is copied into the closure before the assignment replaces it, so
    // whatever was registered earlier still runs, and runs first.
    workspaceHooks().afterLoad = [previous = workspaceHooks().afterLoad] {
        if (previous) previous();
        ForgetStudyScreenChoices();
    };
    // The lambda settles which of the two DeleteSchedulesOnHolidays overloads is meant: the one
    // taking the lists passed in, not the one reading the project's own lists.
    settingsPanelHooks().deleteLessonsOnHolidays = [](const IntList& days, const IntList& months) {
        return DeleteSchedulesOnHolidays(days, months);
    };
}

// ---------------------------------------------------------------- one week

Schedule* getScheduleForWeek(Schedule* lesson, int week)
{
    if (!weekInLesson(lesson, week)) return nullptr;
    if (lesson->fromWeek == lesson->toWeek) return lesson;
    // Checked ahead of the split so that a refusal leaves the lesson whole instead of half
    // divided.
    if (!storeHasRoom(lessonsNeededForWeek(lesson, week))) {
        editorPopups().message(ERROR_TITLE, kStoreFullText);
        return nullptr;
    }
    return SplitLessonForWeek(lesson, week);
}

// Takes one week out of a lesson and returns 0, or -1 when nothing was removed. The lesson may be
// gone from the store afterwards, so its pointer must not be used again.
int DeleteScheduleWeek(Schedule* lesson, int week)
{
    if (!weekInLesson(lesson, week)) return -1;
    // With a single week there is nothing left to keep, so the whole lesson leaves the store
    // rather than staying with an empty range.
    if (lesson->fromWeek == lesson->toWeek) {
        deleteSchedule(P().scheduleArray, lesson->id, "When deleting schedule from week - and is only one week long");
        return 0;
    }
    if (!LessonGiveUpWeek(lesson, week)) {
        editorPopups().message(ERROR_TITLE, kStoreFullText);
        return -1;
    }
    return 0;
}

// Returns 1 when the lesson was touched and 0 otherwise, so that callers can add the results up. A
// setting decides between taking the week out for good and only flagging it 'H', which leaves the
// lesson's range as it is.
int DeleteScheduleOnDay(Schedule* lesson, int week, int day)
{
    if (!lesson || lesson->day != day || !weekInLesson(lesson, week)) return 0;
    // DeleteScheduleWeek reports success as 0; the comparison turns that into the count of 1
    // expected here.
    if (settings().advancedFlags & ADV_REALLY_DELETE_HOLIDAY_SCHEDULES) return DeleteScheduleWeek(lesson, week) == 0;
    const char f = weekFlag(lesson, week);
    // A week set by hand to forced or disabled keeps its flag; writing 'H' over it would lose that
    // choice.
    if (f == 'F' || f == 'D') return 0;
    setWeekFlag(lesson, week, 'H');
    return 1;
}

int DeleteAllSchedulesOnDay(int week, int day)
{
    // Deletions shift the store: collect the ids first.
    std::vector<int> ids;
    // The day and week are tested here as well as in DeleteScheduleOnDay, which keeps the id list
    // down to the lessons concerned.
    for (const Schedule& s : P().scheduleArray)
        if (s.day == day && weekInLesson(&s, week)) ids.push_back(s.id);
    int touched = 0;
    // Each id is looked up anew, because an earlier round may have moved or removed lessons. A
    // lookup that finds nothing gives null, which DeleteScheduleOnDay counts as 0.
    for (int id : ids) touched += DeleteScheduleOnDay(GetScheduleById(id), week, day);
    return touched;
}

int DeleteSchedulesOnHolidays() { return DeleteSchedulesOnHolidays(P().holidayDays, P().holidayMonths); }

// The lists are parallel: entry i of both makes one date. The shorter one sets the end, so days
// {1, 25, 6} with months {11, 12} handle 1/11 and 25/12 and leave the 6 out. Returns the number of
// lessons touched over all dates.
int DeleteSchedulesOnHolidays(const IntList& days, const IntList& months)
{
    int touched = 0;
    for (int i = 0; i < days.count() && i < months.count(); ++i) {
        const int d = days[i], m = months[i];
        const int week = weekOfSchoolYear(d, m), day = dayOfWeek(d, m);
        // A date that maps to a week below 1 or to a negative day has no place in the timetable
        // and is passed over.
        if (week >= 1 && day >= 0) touched += DeleteAllSchedulesOnDay(week, day);
    }
    return touched;
}

// ---------------------------------------------------------------- commands

bool IsScheduleFlagged(const Schedule* lesson, int command, int week)
{
    if (!lesson) return false;
    switch (command) {
    case FLIP_LOCKED: return lesson->flags & LESSON_FLAG_LOCKED;
    case FLIP_MARKED: return lesson->flags & LESSON_FLAG_MARKED;
    case FLIP_FORCE: return weekFlag(lesson, week) == 'F';
    case FLIP_DISABLE: return weekFlag(lesson, week) == 'D';
    }
    return false;
}

// Toggles one state. Forced and disabled share a single character per week, so they exclude each
// other: FLIP_FORCE on a 'D' week gives 'F', and a second FLIP_FORCE gives 'N', not 'D' again.
void FlipSchedule(Schedule* lesson, int command, int week)
{
    if (!lesson) return;
    switch (command) {
    case FLIP_LOCKED: lesson->flags ^= LESSON_FLAG_LOCKED; break;
    case FLIP_MARKED: lesson->flags ^= LESSON_FLAG_MARKED; break;
    case FLIP_FORCE:
    case FLIP_DISABLE: {
        const char to = command == FLIP_FORCE ? 'F' : 'D';
        setWeekFlag(lesson, week, weekFlag(lesson, week) == to ? 'N' : to);
        RefreshProcessAllocationInfo();
        break;
    }
    // An unknown command leaves before changed(), so the project isn't marked for saving without a
    // change.
    default: return;
    }
    changed();
}

// Sets the flag to the wanted state instead of toggling it, so repeating the call does no harm.
// The result counts the lessons gone through, including those that already had that state.
int LockSchedules(bool lock, bool onlyShown)
{
    int n = 0;
    for (Schedule& s : P().scheduleArray) {
        if (onlyShown && !(s.marks & kShownMark)) continue;
        SetFlag(&s.flags, LESSON_FLAG_LOCKED, lock);
        ++n;
    }
    RefreshWorkspace();
    return n;
}

// Takes an id because the lesson may have vanished since it was selected. Rights are tested before
// the question is asked, so nobody confirms a deletion that would then be refused. Returns 1 only
// when the lesson was deleted.
int DeleteWholeScheduleCommand(int lessonId)
{
    Schedule* s = GetScheduleById(lessonId);
    if (!s) return 0;
    if (!IsScheduleEditable(s)) {
        editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return 0;
    }
    if (!editorPopups().confirm(DELETE_TITLE, MAIN_DELETE_SCHEDULE)) return 0;
    deleteSchedule(P().scheduleArray, lessonId, "When deleting schedule from main - delete whole");
    RefreshProcessAllocationInfo();
    changed();
    return 1;
}

// Same order of checks as the whole deletion, but only the given week goes. For some courses the
// hours still to place are then written back to the turn.
int DeleteScheduleThisWeekCommand(int lessonId, int week)
{
    Schedule* s = GetScheduleById(lessonId);
    if (!s) return 0;
    if (!IsScheduleEditable(s)) {
        editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return 0;
    }
    if (!editorPopups().confirm(DELETE_TITLE, MAIN_DELETE_SCHEDULE)) return 0;
    // The turn part, the course and the duration are fetched now, because s may no longer be valid
    // once DeleteScheduleWeek has changed the store.
    TurnPart* tp = getTurnPartByCourseAndId(s->course_id, s->turn_part_id);
    const Course* course = getCourseById(s->course_id);
    const int duration = s->duration;
    if (DeleteScheduleWeek(s, week) != 0) return 0;
    // A course counted in total hours: the turn keeps the hours still to place.
    if (course && course->type == 1 && tp && tp->turn && tp->turn->durations.count() > 0) {
        // Counted in half hours, the unit of a lesson's duration, and never below zero. A total of
        // 10 hours and a lesson of 4 units give 20 - 4 = 16 units, written back as "8".
        const int units = std::max(0, static_cast<int>(2 * getTotalDurationHrs(&tp->turn->durations)) - duration);
        tp->turn->durations.items[0].text = std::to_string(units / 2);
        tp->turn->durations.items[0].hasText = true;
    }
    RefreshProcessAllocationInfo();
    changed();
    return 1;
}

// ---------------------------------------------------------------- move mode

MoveModeState& moveMode() { return gMove; }

// A lessonId of 0 starts the reverse kind of move: day and slot then name an empty target cell,
// and the next click picks the lesson to bring there. firstClick records that a plain left click
// started the mode, which decides later whether a click elsewhere cancels it.
void startMoveMode(int lessonId, int day, int slot, bool thisWeekOnly, bool firstClick)
{
    gMove.on = true;
    gMove.lessonId = lessonId;
    gMove.day = day;
    gMove.slot = slot;
    gMove.thisWeekOnly = thisWeekOnly;
    gMove.firstClick = firstClick;
}

void endMoveMode() { gMove = MoveModeState{}; }

// Null has three causes: the mode is off, it was started from an empty cell, or its lesson has
// vanished. In the last case the call also ends the mode, so code that needs the old state has to
// copy it first.
Schedule* moveModeLesson()
{
    if (!gMove.on || gMove.lessonId == 0) return nullptr;
    Schedule* s = GetScheduleById(gMove.lessonId);
    if (!s) endMoveMode();
    return s;
}

// Writes the new place without testing for collisions; that is up to the caller, as onClickTimer
// does with canMoveTo or the candidate mark. It doesn't redraw either, which finishMove does
// afterwards. Returns -1 when the lesson is gone or its week could not be separated.
int MoveScheduleTo(int lessonId, int day, int slot, int roomId, bool thisWeekOnly, int week)
{
    Schedule* s = GetScheduleById(lessonId);
    if (!s) return -1;
    if (thisWeekOnly) {
        // From here s is the one-week lesson, so the other weeks keep their old day, slot and
        // room.
        s = getScheduleForWeek(s, week);
        if (!s) return -1;
    }
    s->day = day;
    s->start = slot;
    s->room_id = roomId;
    NeedToBeSaved(1);
    return 0;
}

// Exchanges day and start slot; each lesson keeps its own room and duration. A lesson can't be
// swapped with itself. Returns 0 on success and -1 when nothing was swapped.
int SwapSchedules(int lessonId, int otherId, bool thisWeekOnly, int week)
{
    Schedule* a = GetScheduleById(lessonId);
    Schedule* b = GetScheduleById(otherId);
    if (!a || !b || a == b) return -1;
    if (thisWeekOnly) {
        if (!weekInLesson(a, week) || !weekInLesson(b, week)) return -1;
        // The places for both splits are asked for together. If each lesson needs 2 and only 3 are
        // free, the swap is refused here; testing one at a time would split the first and then
        // fail on the second.
        if (!storeHasRoom(lessonsNeededForWeek(a, week) + lessonsNeededForWeek(b, week))) {
            editorPopups().message(ERROR_TITLE, kStoreFullText);
            return -1;
        }
        a = getScheduleForWeek(a, week);
        // Either split can add lessons and so move the store's elements. The id is kept, b is
        // looked up only after the first split, and a is fetched again after the second.
        const int aId = a ? a->id : 0;
        b = getScheduleForWeek(GetScheduleById(otherId), week);
        a = GetScheduleById(aId);
        if (!a || !b) return -1;
    }
    std::swap(a->day, b->day);
    std::swap(a->start, b->start);
    NeedToBeSaved(1);
    return 0;
}

// ---------------------------------------------------------------- the grids' events

namespace {

namespace ui = vt::ui;

// Filled by a left click and used up by the timer, which acts only while valid is set. A right
// click writes just day and slot, for the menu commands. They stay -1 until a cell has been hit,
// and a click that misses the cells leaves the previous values in place.
struct ClickRecord {
    std::string grid;
    int x = 0, y = 0;
    bool valid = false;
    int day = -1, slot = -1;
} gClick;

// Kept as an id and looked up again when a command runs, since a pointer would not survive changes
// to the store. A right click sets at most one of this and the reservation id; 0 means none.
int gSelectedLesson = 0;       // of the last right click
int gSelectedReservation = 0;  // the reservation under it when no lesson is

// A reservation of the shown room, tutor or chosen groups covering the shown
// week, the day and the slot: its id, 0 when none.
int isReservationOnCell(int day, int slot)
{
    const int view = CurrentView();
    const int week = GetSelectedWeek();
    const int roomId = view == VIEW_ROOM ? ui::intValue(mainPanel, "ROOM", 0) : 0;
    const int tutorId = view == VIEW_TUTOR ? ui::intValue(mainPanel, "TUTOR", 0) : 0;
    for (const Reservation* r : P().reservationMap) {
        if (week < r->fromWeek || week > r->toWeek || day < r->fromDay || day > r->toDay) continue;
        // The end slot is exclusive: a start of 4 with a duration of 2 covers slots 4 and 5, not
        // 6.
        if (slot < r->start || slot >= r->start + r->duration) continue;
        if ((view == VIEW_ROOM && IntListContains(&r->rooms, roomId)) ||
            (view == VIEW_TUTOR && IntListContains(&r->tutors, tutorId)) ||
            (view == VIEW_GROUPS && IntListContainsAny(&r->groups, &GetChosenGroups())))
            return r->id;
    }
    return 0;
}

}  // namespace

// Turns a point into a day and a slot. The outputs are written only on success, and either pointer
// may be null.
bool checkClickedCoordinates(int panel, const std::string& grid, int x, int y, int* day, int* slot)
{
    // The margin counts from the control's own edges; the scroll bars lie
    // inside it, and cellFromPoint never reports a point on them as a cell.
    const ui::Rect r = ui::ctrlRect(panel, grid);
    if (x > r.left + r.width - GRID_EDGE_MARGIN || y > r.top + r.height - GRID_EDGE_MARGIN) return false;
    int row = 0, column = 0;
    // Row 0 and column 0 hold the headings, so the data begins at 1: a hit in row 5, column 2
    // means slot 4 and the day that ColumnDay gives for column 1.
    if (ui::cellFromPoint(panel, grid, x, y, row, column) != ui::AREA_CELL || row < 1 || column < 1) return false;
    const int d = ColumnDay(column - 1);
    // A column without a day behind it isn't a usable cell.
    if (d < 0) return false;
    if (day) *day = d;
    if (slot) *slot = row - 1;
    return true;
}

void wrongCell() { ui::beep(); }

// Counts the shown lessons on a cell whose flag for the selected week is one of the characters in
// weekFlags. The pointers put into found lead into the project's store and hold only until lessons
// are added or deleted.
int numOfConcurrentSchedules(int day, int slot, std::vector<Schedule*>* found, const char* weekFlags)
{
    const int week = GetSelectedWeek();
    // Without a list of flags only normal weeks count, so forced, disabled and 'H' weeks stay out.
    const std::string_view flags = weekFlags ? weekFlags : "N";
    std::vector<Schedule*> all;
    for (Schedule& s : P().scheduleArray)
        if ((s.marks & GRID_MARK_SHOWN) && scheduleCovers(s, day, slot) &&
            flags.find(weekFlag(&s, week)) != std::string_view::npos)
            all.push_back(&s);
    // The display container's order: by start slot, then store order.
    std::stable_sort(all.begin(), all.end(), [](const Schedule* a, const Schedule* b) { return a->start < b->start; });
    // Replaces the caller's list rather than adding to it, so an empty cell leaves it empty.
    if (found) *found = all;
    return static_cast<int>(all.size());
}

namespace {

// Tutors, courses and rooms must exist before a lesson can be edited; the first one missing is
// reported and stops the action.
bool checkData()
{
    const Project& p = P();
    if (p.tutorArray.empty()) {
        editorPopups().message(MESSAGE_TITLE, MAIN_NO_TUTORS);
        return false;
    }
    if (p.courseMap.count() == 0) {
        editorPopups().message(MESSAGE_TITLE, MAIN_NO_COURSES);
        return false;
    }
    if (p.roomArray.empty()) {
        editorPopups().message(MESSAGE_TITLE, MAIN_NO_ROOMS);
        return false;
    }
    // Missing groups are only reported: the result is still true and the action goes on.
    if (p.groupMap.count() == 0) editorPopups().message(MESSAGE_TITLE, MAIN_NO_GROUPS);
    return true;
}

// AUXPMENU rebuilt with one item per lesson ("course - execution type");
// the ids of the items, in the lessons' order.
std::vector<int> prepareAuxMenu(const std::vector<Schedule*>& lessons)
{
    std::vector<int> ids;
    // The menu is reused for each click, so the items of the previous cell have to go first.
    ui::emptyMenu(auxPopupMenu, "AUX_POPUP");
    for (size_t i = 0; i < lessons.size(); ++i) {
        const Course* c = getCourseById(lessons[i]->course_id);
        const TurnPart* tp = getTurnPartByCourseAndId(lessons[i]->course_id, lessons[i]->turn_part_id);
        const std::string type = tp && tp->turn && tp->turn->coursePart ? mapTurnType(tp->turn->coursePart->type) : "";
        // Every lesson gets an item, even when its course or type can't be found, so that position
        // i in ids always matches position i in lessons.
        ids.push_back(ui::insertMenuItem(auxPopupMenu, "AUX_POPUP", "", (c ? c->name : std::string()) + " - " + type, {},
                                         nullptr, "AUX_" + std::to_string(i)));
    }
    return ids;
}

// Week flags of the lessons a cell offers: picking a lesson up to move it
// takes lessons of a normal week only; the popup and the double click also
// find a week set to forced or disabled, so that it can be set back.
constexpr const char* kMovableWeeks = "N";
constexpr const char* kEditableWeeks = "NFD";

// The lesson under a cell; several are told apart by the AUXPMENU menu (none chosen: the first).
Schedule* getTempScheduleEntity(int panel, int y, int x, int day, int slot, const char* weekFlags = kMovableWeeks)
{
    std::vector<Schedule*> found;
    numOfConcurrentSchedules(day, slot, &found, weekFlags);
    if (found.empty()) return nullptr;
    // With no menu loaded there is nothing to choose from, so the first lesson by start slot is
    // taken without asking.
    if (found.size() == 1 || auxPopupMenu <= 0) return found[0];
    const std::vector<int> ids = prepareAuxMenu(found);
    const int chosen = ui::runPopupMenu(auxPopupMenu, "AUX_POPUP", panel, y, x);
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == chosen) return found[i];
    return found[0];
}

}  // namespace

// Paints the lesson's whole height. Rows and columns are shifted by one for the headings: start 3
// with duration 2 colours rows 4 and 5. A lesson on a day without a column is left out.
void changeScheduleBackgroundColor(int panel, const std::string& grid, const Schedule& lesson, unsigned colour)
{
    const int column = DayColumn(lesson.day);
    if (column < 0) return;
    for (int r = lesson.start; r < lesson.start + lesson.duration; ++r)
        ui::setCellBackColor(panel, grid, r + 1, column + 1, colour);
}

// Candidates come first: one of the moving turn part gets the destination colour, the others the
// swappable colour. A shown lesson of that turn part that is no candidate gets the source colour,
// and the rest keep their background. A turnPartId of 0 means no lesson is being moved, so no
// source is painted.
void markSwapableSchedules(int panel, const std::string& grid, const std::string& grid2, int turnPartId)
{
    const ColorScheme& colours = settings().colors;
    for (const Schedule& s : P().scheduleArray) {
        unsigned colour = 0;
        if (s.marks & SCHEDULE_MARK_CANDIDATE)
            colour = s.turn_part_id == turnPartId ? colours.SwapDestColor : colours.SwappableColor;
        else if (turnPartId && s.turn_part_id == turnPartId && (s.marks & GRID_MARK_SHOWN))
            colour = colours.SwapSourceColor;
        else
            continue;
        changeScheduleBackgroundColor(panel, grid, s, colour);
        changeScheduleBackgroundColor(panel, grid2, s, colour);
    }
}

namespace {

int shownRoomId()
{
    return CurrentView() == VIEW_ROOM && mainPanel > 0 ? ui::intValue(mainPanel, "ROOM", 0) : 0;
}

// The room on display wins over the lesson's own, so in the room view a move is judged for the
// room the user is looking at.
int getRoomId(const Schedule* lesson)
{
    const int shown = shownRoomId();
    return shown > 0 ? shown : lesson->room_id;
}

// Works out and paints what the next click may do. The two check boxes are copied into the shared
// options first, because the calls below take their limits from there. With a lesson in hand it
// marks free cells and swappable lessons; without one it looks for lessons that could come to the
// stored cell.
void markPossibleLocations(int panel)
{
    moveModeOptions().allRooms = ui::intValue(panel, "SHOWROOMS", 1) != 0;
    moveModeOptions().allSizes = ui::intValue(panel, "SHOWALLSIZES", 0) != 0;
    // onClickTimer accepts any lesson with this mark as a partner, so marks of an earlier search
    // must not survive into this one.
    for (Schedule& s : P().scheduleArray) s.marks &= ~SCHEDULE_MARK_CANDIDATE;
    Schedule* lesson = moveModeLesson();
    int movingTurnPart = 0;
    if (lesson) {
        movingTurnPart = lesson->turn_part_id;
        const TurnPart* tp = getTurnPartByCourseAndId(lesson->course_id, lesson->turn_part_id);
        // The table is prepared for the lesson's whole range of weeks, and before
        // markPossibleCells is called.
        prepareSwapTable(tp, lesson->fromWeek, lesson->toWeek, lesson->duration, lesson);
        CandidateCells cells;
        // These three functions let the search work in days and slots without knowing the grid. A
        // day without a column reads as empty text, and writes to it are dropped.
        cells.text = [panel](int day, int slot) {
            const int c = DayColumn(day);
            return c < 0 ? std::string() : ui::cellText(panel, "TABLE", slot + 1, c + 1);
        };
        cells.setText = [panel](int day, int slot, const std::string& text) {
            const int c = DayColumn(day);
            if (c >= 0) ui::setCellText(panel, "TABLE", slot + 1, c + 1, text);
        };
        cells.setBackground = [panel](int day, int slot, uint32_t colour) {
            const int c = DayColumn(day);
            if (c < 0) return;
            // The background goes to both tables, while text is read and written only in the
            // first.
            for (const char* grid : {"TABLE", "TABLE_2"}) ui::setCellBackColor(panel, grid, slot + 1, c + 1, colour);
        };
        markPossibleCells(cells, getRoomId(lesson), moveModeOptions().allRooms, moveModeOptions().allSizes);
        findSwapableSchedules(lesson);
    } else {
        findPossibleSchedules(moveMode().day, moveMode().slot);
    }
    // Runs after the search because it colours lessons by the candidate marks the search has just
    // set.
    markSwapableSchedules(panel, "TABLE", "TABLE_2", movingTurnPart);
}

void beginMove(int panel, int lessonId, int day, int slot, bool thisWeekOnly, bool firstClick)
{
    ui::setWaitCursor(true);
    // The state has to be set before the marking below, which reads the lesson or the target cell
    // from it.
    startMoveMode(lessonId, day, slot, thisWeekOnly, firstClick);
    // Each move starts with all rooms on. The control is set first because markPossibleLocations
    // reads it back; the size box keeps its last state.
    ui::setInt(panel, "SHOWROOMS", 1);
    markPossibleLocations(panel);
    ui::setVisible(panel, "SHOWROOMS", true);
    ui::setVisible(panel, "SHOWALLSIZES", true);
    ui::setWaitCursor(false);
    ui::setPanelCursor(panel, ui::CURSOR_MOVE);
}

// Ends the mode, after a move as well as on a cancel. The state is cleared before the redraw,
// since afterGridRefresh would otherwise paint the marks again.
void finishMove(int panel)
{
    endMoveMode();
    for (Schedule& s : P().scheduleArray) s.marks &= ~SCHEDULE_MARK_CANDIDATE;
    // Without an open panel the state and the marks are still cleared; only the controls are
    // skipped.
    if (panel > 0) {
        ui::setVisible(panel, "SHOWROOMS", false);
        ui::setVisible(panel, "SHOWALLSIZES", false);
        ui::setPanelCursor(panel, ui::CURSOR_NORMAL);
    }
    RefreshWorkspace();
}

// The room chooser of a move into a cell where several rooms fit: the room
// id, 0 when closed without a choice.
int chooseRoom(const std::vector<int>& roomIndices)
{
    // The input holds positions in roomArray, while the chooser and the result use room ids.
    // Positions outside the array are dropped.
    std::vector<std::pair<std::string, int>> offered;
    const auto& rooms = P().roomArray;
    for (int i : roomIndices)
        if (i >= 0 && i < static_cast<int>(rooms.size())) {
            const Room& r = rooms[static_cast<size_t>(i)];
            offered.emplace_back(r.name + " (" + std::to_string(r.num_of_seats) + ")", r.id);
        }
    if (offered.empty()) return 0;
    const int chosen = ChooseRoomFromList(offered, offered.front().second);
    return chosen > 0 ? chosen : 0;
}

// Handles the mouse on both tables. A left click does no work itself but starts the timer; the
// other two act at once. During move mode only left clicks are accepted, and the others beep.
int onGrid(int panel, int control, int event, void*, int y, int x)
{
    const std::string grid = ui::ctrlName(panel, control);
    int day = -1, slot = -1;
    switch (event) {
    case ui::EV_LEFT_CLICK:
        gClick.grid = grid;
        gClick.x = x;
        gClick.y = y;
        gClick.valid = checkClickedCoordinates(panel, grid, x, y, &gClick.day, &gClick.slot);
        ui::setTimerEnabled(panel, "TIMER", true);
        return 0;
    case ui::EV_LEFT_DOUBLE_CLICK: {
        // A double click begins as a single one, so the waiting click is cancelled here; otherwise
        // the timer would start a move on the same lesson.
        ui::setTimerEnabled(panel, "TIMER", false);
        gClick.valid = false;
        if (moveMode().on) {
            wrongCell();
            return 1;
        }
        // The cell is tested before the data, so a click on a heading brings up no message about
        // missing tutors or rooms.
        if (!checkClickedCoordinates(panel, grid, x, y, &day, &slot) || !checkData()) return 1;
        RefreshProcessAllocationInfo();
        if (Schedule* s = getTempScheduleEntity(panel, y, x, day, slot, kEditableWeeks)) {
            editSchedule(s);
        } else if (addNewSchedule(0, 0, ui::intValue(panel, "ROOM", 0), day, slot, 2) == 0) {
            runScheduleScreen();
        }
        RefreshWorkspace();
        return 1;
    }
    case ui::EV_RIGHT_CLICK: {
        if (moveMode().on) {
            wrongCell();
            return 1;
        }
        if (!checkClickedCoordinates(panel, grid, x, y, &day, &slot) || !checkData() || mainPopupMenu <= 0) return 1;
        // Kept for the menu commands, which get no coordinates of their own.
        gClick.day = day;
        gClick.slot = slot;
        Schedule* s = getTempScheduleEntity(panel, y, x, day, slot, kEditableWeeks);
        gSelectedLesson = s ? s->id : 0;
        gSelectedReservation = s ? 0 : isReservationOnCell(day, slot);
        const int week = GetSelectedWeek();
        const bool editable = s && IsScheduleEditable(s);
        // This loop has to come before the one for reservations, which opens three of the same
        // items again.
        for (const char* item : {"DELETE", "DELETE_THIS", "EDIT", "EDIT_THIS", "LOCKED", "MARKED", "FORCE", "DISABLE"})
            ui::setMenuItemDimmed(mainPopupMenu, item, !editable);
        // A reservation under an empty cell can be edited and deleted from
        // here, whole or for the shown week.
        if (gSelectedReservation)
            for (const char* item : {"DELETE", "DELETE_THIS", "EDIT"}) ui::setMenuItemDimmed(mainPopupMenu, item, false);
        // Also open on an empty cell: there the swap starts from the cell, and the next click
        // picks the lesson to move in.
        for (const char* item : {"SWAP", "SWAP_THIS"}) ui::setMenuItemDimmed(mainPopupMenu, item, s && !editable);
        const std::pair<const char*, int> checks[] = {
            {"LOCKED", FLIP_LOCKED}, {"MARKED", FLIP_MARKED}, {"FORCE", FLIP_FORCE}, {"DISABLE", FLIP_DISABLE}};
        for (const auto& [item, command] : checks)
            ui::setMenuItemChecked(mainPopupMenu, item, IsScheduleFlagged(s, command, week));
        ui::runPopupMenu(mainPopupMenu, "GRID_POPUP", panel, y, x);
        return 1;
    }
    }
    return 0;
}

// Carries out the recorded left click once no double click has followed. Outside move mode it
// picks a lesson up or shows it in the selectors; in move mode it moves, swaps, cancels or beeps.
int onClickTimer(int panel, int, int event, void*, int, int)
{
    if (event != ui::EV_TIMER_TICK) return 0;
    // Switched off at once, so each click is handled one time only, even if a menu or the room
    // chooser stays open below.
    ui::setTimerEnabled(panel, "TIMER", false);
    if (!gClick.valid) return 0;
    gClick.valid = false;
    const int day = gClick.day, slot = gClick.slot, week = GetSelectedWeek();
    if (!moveMode().on) {
        Schedule* s = getTempScheduleEntity(panel, gClick.y, gClick.x, day, slot);
        if (LClickModeOn()) {
            if (s) RefreshSelectors(s);
            return 0;
        }
        // A move begun this way applies to all weeks of the lesson, and firstClick lets a later
        // click elsewhere cancel it.
        if (s && IsScheduleEditable(s)) beginMove(panel, s->id, day, slot, false, true);
        return 0;
    }
    // Copied before moveModeLesson, which may clear the state. The copy still tells a move from an
    // empty cell apart from one whose lesson has vanished.
    const MoveModeState mode = moveMode();
    if (Schedule* moving = moveModeLesson()) {
        std::vector<int> rooms;
        if (canMoveTo(getRoomId(moving), day, slot, &rooms) > 0 && !rooms.empty()) {
            // rooms holds positions in roomArray. A single fitting room is taken without asking.
            const int roomId = rooms.size() == 1 ? P().roomArray[static_cast<size_t>(rooms[0])].id : chooseRoom(rooms);
            if (roomId <= 0) return 0;  // no choice: move mode stays
            if (MoveScheduleTo(moving->id, day, slot, roomId, mode.thisWeekOnly, week) == 0) finishMove(panel);
            return 0;
        }
        // No free room at the cell, so the click may mean a lesson to swap with. Only one carrying
        // the candidate mark is accepted.
        Schedule* other = getTempScheduleEntity(panel, gClick.y, gClick.x, day, slot);
        if (other && (other->marks & SCHEDULE_MARK_CANDIDATE)) {
            if (SwapSchedules(moving->id, other->id, mode.thisWeekOnly, week) == 0) finishMove(panel);
        } else if (mode.firstClick) {
            // A move picked up by a plain click is dropped just as easily; one started from the
            // menu stays on and beeps below.
            finishMove(panel);
        } else {
            wrongCell();
        }
        return 0;
    }
    if (mode.on && mode.lessonId == 0) {
        Schedule* other = getTempScheduleEntity(panel, gClick.y, gClick.x, day, slot);
        if (other && (other->marks & SCHEDULE_MARK_CANDIDATE)) {
            // The reverse move: the clicked lesson goes to the stored cell and keeps its own room.
            if (MoveScheduleTo(other->id, mode.day, mode.slot, other->room_id, mode.thisWeekOnly, week) == 0)
                finishMove(panel);
        } else {
            wrongCell();
        }
    } else {
        finishMove(panel);  // its lesson is gone
    }
    return 0;
}

// After every redraw: move mode lives on in the room view (its paint is
// put back), any other view or a vanished lesson ends it.
void afterGridRefresh()
{
    if (!gMove.on || mainPanel <= 0) return;
    if (CurrentView() != VIEW_ROOM || (gMove.lessonId != 0 && !GetScheduleById(gMove.lessonId))) {
        // The clean-up of finishMove is repeated here without its redraw, because calling it would
        // start another redraw from inside this one.
        endMoveMode();
        for (Schedule& s : P().scheduleArray) s.marks &= ~SCHEDULE_MARK_CANDIDATE;
        ui::setVisible(mainPanel, "SHOWROOMS", false);
        ui::setVisible(mainPanel, "SHOWALLSIZES", false);
        ui::setPanelCursor(mainPanel, ui::CURSOR_NORMAL);
        return;
    }
    // The redraw has painted over the colours and may have changed the lessons, so the candidates
    // are worked out afresh.
    markPossibleLocations(mainPanel);
}

// A named type instead of a lambda, so that registerGridCallbacks can recognise it inside the
// refresh hook and not wrap it twice.
struct MoveModeRefresh {
    std::function<void()> inner;
    void operator()() const
    {
        // The real redraw has to come first; in the other order it would wipe out the marks.
        if (inner) inner();
        afterGridRefresh();
    }
};

// Null also when the selected lesson has been deleted since the right click.
Schedule* selectedLesson() { return gSelectedLesson ? GetScheduleById(gSelectedLesson) : nullptr; }

// SHOWROOMS / SHOWALLSIZES: the move-mode marks drawn again for the new
// check states (the redraw puts them back through afterGridRefresh).
int onShowRooms(int panel, int, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    if (!moveMode().on) {
        RefreshWorkspace();
        return 0;
    }
    ui::setWaitCursor(true);
    RefreshWorkspace();
    // Asked again because the redraw ends move mode when the view has changed or the lesson is
    // gone; the boxes must then stay hidden.
    if (moveMode().on) {
        ui::setVisible(panel, "SHOWROOMS", true);
        ui::setVisible(panel, "SHOWALLSIZES", true);
    }
    ui::setWaitCursor(false);
    return 0;
}

// Ties the callback names to their functions. The menu commands get no cell or lesson, so they
// work on what the last right click left in gClick and the two selected ids.
void registerGridCallbacks()
{
    ui::registerCallback("ScheduleTableCallback", onGrid);
    ui::registerCallback("ShowRoomsCallback", onShowRooms);
    ui::registerCallback("TimerCallback", onClickTimer);
    ui::registerMenuCallback("EditScheduleCallback", [](int, int, void*, int) {
        // A lesson takes precedence; the reservation is tried only when no lesson is found.
        if (Schedule* s = selectedLesson()) {
            RefreshProcessAllocationInfo();
            editSchedule(s);
            RefreshWorkspace();
        } else if (gSelectedReservation) {
            EditReservationCommand(gSelectedReservation);
        }
    });
    ui::registerMenuCallback("EditScheduleThisWeekCallback", [](int, int, void*, int) {
        if (Schedule* s = selectedLesson()) {
            editScheduleThisWeek(s);
            RefreshWorkspace();
        }
    });
    ui::registerMenuCallback("AddScheduleCallback", [](int, int, void*, int panel) {
        // Day and slot are -1 until a first cell has been hit; the clamp turns that into day 0,
        // slot 0.
        if (addNewSchedule(0, 0, shownRoomId(), std::max(0, gClick.day), std::max(0, gClick.slot), 2) == 0)
            runScheduleScreen();
        RefreshWorkspace();
    });
    ui::registerMenuCallback("DeleteScheduleCallback", [](int, int, void*, int) {
        if (gSelectedLesson) DeleteWholeScheduleCommand(gSelectedLesson);
        else if (gSelectedReservation) DeleteReservationCommand(gSelectedReservation);
    });
    ui::registerMenuCallback("DeleteScheduleThisWeekCallback", [](int, int, void*, int) {
        if (gSelectedLesson) DeleteScheduleThisWeekCommand(gSelectedLesson, GetSelectedWeek());
        else if (gSelectedReservation) DeleteReservationWeekCommand(gSelectedReservation, GetSelectedWeek());
    });
    ui::registerMenuCallback("WeeksViewCallback", [](int, int, void*, int) {
        ShowWeeksViewForGridCell(std::max(0, gClick.day), std::max(0, gClick.slot));
    });
    ui::registerMenuCallback("SwapSchedulesCallback", [](int bar, int item, void*, int panel) {
        Schedule* s = selectedLesson();
        // A null lesson passes on purpose and reaches beginMove as id 0, the start from an empty
        // cell.
        if (s && !IsScheduleEditable(s)) {
            editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
            return;
        }
        // Both swap items share this callback, and the item's name decides whether the move is for
        // one week.
        const bool thisWeek = ui::menuItemName(bar, item) == "SWAP_THIS";
        beginMove(panel > 0 ? panel : mainPanel, s ? s->id : 0, gClick.day, gClick.slot, thisWeek, false);
    });
    ui::registerMenuCallback("FlipScheduleCallback", [](int bar, int item, void*, int) {
        const std::string name = ui::menuItemName(bar, item);
        const int command = name == "LOCKED" ? FLIP_LOCKED : name == "MARKED" ? FLIP_MARKED : name == "FORCE" ? FLIP_FORCE
                                                                                                              : FLIP_DISABLE;
        // The lookup may give null, which FlipSchedule ignores.
        FlipSchedule(selectedLesson(), command, GetSelectedWeek());
    });
    ui::registerMenuCallback("LockAllCallback", [](int, int, void*, int) {
        LockSchedules(true, false);
        editorPopups().message(MESSAGE_TITLE, MAIN_ALL_SCHEDULES_LOCKED);
    });
    ui::registerMenuCallback("UnlockAllCallback", [](int, int, void*, int) {
        LockSchedules(false, false);
        editorPopups().message(MESSAGE_TITLE, MAIN_ALL_SCHEDULES_UNLOCKED);
    });
    ui::registerMenuCallback("LockCurrentCallback", [](int, int, void*, int) {
        LockSchedules(true, true);
        editorPopups().message(MESSAGE_TITLE, MAIN_CURRENT_SCHEDULES_LOCKED);
    });
    ui::registerMenuCallback("UnlockCurrentCallback", [](int, int, void*, int) {
        LockSchedules(false, true);
        editorPopups().message(MESSAGE_TITLE, MAIN_CURRENT_SCHEDULES_UNLOCKED);
    });
    ui::registerMenuCallback("MoveRoomCallback", [](int, int, void*, int) { MoveScheduleToNextRoom(gSelectedLesson); });
    ui::registerMenuCallback("AddReservationCallback", [](int, int, void*, int) {
        AddReservationAtCell(gClick.day, gClick.slot);
    });
    ui::registerMenuCallback("AddNoteCallback", [](int, int, void*, int) {
        if (gSelectedLesson) AddNoteCommand(gSelectedLesson);
    });
    auto& refresh = workspaceHooks().refresh;
    // The old hook is kept as the inner call. A second registration finds the wrapper already
    // there and leaves it, so the marks aren't painted twice per redraw.
    if (!refresh.target<MoveModeRefresh>()) refresh = MoveModeRefresh{refresh};
    workspaceHooks().moveModeOn = [] { return moveMode().on; };
    // Ending the mode from outside goes through finishMove, so the controls, the marks and the
    // grid are put right too.
    workspaceHooks().endMoveMode = [] { finishMove(mainPanel); };
}

}  // namespace

// The selected lesson of the last right click (tests and the popup commands).
int SelectedGridLesson() { return gSelectedLesson; }

// Takes positions in roomArray and stores the room id as each item's value. Positions outside the
// array are skipped, and an empty list just clears the control.
void FillRoomsSelLists2(int panel, const char* list, const std::vector<int>& roomIndices)
{
    ui::clearItems(panel, list);
    const auto& rooms = P().roomArray;
    for (int i : roomIndices) {
        if (i < 0 || i >= static_cast<int>(rooms.size())) continue;
        const Room& r = rooms[static_cast<size_t>(i)];
        ui::insertItem(panel, list, -1, r.name + " (" + std::to_string(r.num_of_seats) + ")", r.id);
    }
}

int MoveScheduleToNextRoom(int lessonId)
{
    Schedule* s = GetScheduleById(lessonId);
    const auto& rooms = P().roomArray;
    if (!s || rooms.empty()) return -1;
    if (!IsScheduleEditable(s)) {
        editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return -1;
    }
    const int at = findSlotById(rooms, s->room_id);
    // The remainder wraps round to the start: with 5 rooms, position 4 gives (4 + 1) % 5 = 0, the
    // first room.
    s->room_id = rooms[static_cast<size_t>((at + 1) % static_cast<int>(rooms.size()))].id;
    changed();
    return 0;
}

// Returns 1 only when the editor was confirmed. A vanished reservation, missing rights or a cancel
// give 0 and leave the project unmarked.
int EditReservationCommand(int reservationId)
{
    Reservation* r = GetReservationById(&P().reservationMap, reservationId);
    if (!r) return 0;
    if (!IsReservationEditable(r)) {
        editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return 0;
    }
    if (EditReservation(r, &P().reservationMap) != 0) return 0;
    changed();
    return 1;
}

int DeleteReservationCommand(int reservationId)
{
    Reservation* r = GetReservationById(&P().reservationMap, reservationId);
    if (!r) return 0;
    if (!IsReservationEditable(r)) {
        editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return 0;
    }
    if (!editorPopups().confirm(DELETE_TITLE, RES_DELETE_ITEM_TEXT)) return 0;
    // r points to the removed element from here on, so the rest works with the id alone.
    RemoveElementById(&P().reservationMap, reservationId);
    P().deletedReservationIds.push_back(reservationId);  // the database side removes it at the next export
    changed();
    return 1;
}

// Takes one week out of a reservation. For weeks 3 to 8, removing week 3 leaves 4 to 8, removing 8
// leaves 3 to 7, and removing 5 leaves 3 to 4 plus a new block 6 to 8. A week outside the range
// does nothing.
int DeleteReservationWeekCommand(int reservationId, int week)
{
    Reservation* r = GetReservationById(&P().reservationMap, reservationId);
    if (!r || week < r->fromWeek || week > r->toWeek) return 0;
    if (!IsReservationEditable(r)) {
        editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return 0;
    }
    if (!editorPopups().confirm(DELETE_TITLE, RES_DELETE_ITEM_TEXT)) return 0;
    if (r->fromWeek == r->toWeek) {
        RemoveElementById(&P().reservationMap, reservationId);
        // Only here does the block vanish entirely, so only here is its id added to the deleted
        // list; the other cases keep it.
        P().deletedReservationIds.push_back(reservationId);
    } else if (week == r->fromWeek) {
        r->fromWeek = week + 1;
        r->syncState = 1;
    } else if (week == r->toWeek) {
        r->toWeek = week - 1;
        r->syncState = 1;
    } else {
        // The weeks after the shown one become a reservation of their own.
        std::unique_ptr<Reservation> later = CloneReservation(r);
        // The copy was made while r still had its old end, so only its first week needs changing.
        // r is shortened afterwards.
        later->fromWeek = week + 1;
        later->status = 0;
        later->syncState = 1;
        r->toWeek = week - 1;
        r->syncState = 1;
        // A new block: its id above every one used (the map, the deleted list, the database).
        later->id = ReservationIdCounter(P().reservationMap, P().deletedReservationIds).next();
        InsertElement(&P().reservationMap, std::move(later));
    }
    changed();
    return 1;
}

int SelectedGridReservation() { return gSelectedReservation; }

// Opens the reservation already on the cell, or else offers a new one for the shown room, tutor or
// group. Returns 1 when something was saved.
int AddReservationAtCell(int day, int slot)
{
    // Covers the menu command being used before any cell was hit, when both values are still -1.
    if (day < 0 || slot < 0) return 0;
    const int view = CurrentView();
    const int week = GetSelectedWeek();
    const int roomId = view == VIEW_ROOM ? ui::intValue(mainPanel, "ROOM", 0) : 0;
    const int tutorId = view == VIEW_TUTOR ? ui::intValue(mainPanel, "TUTOR", 0) : 0;
    const IntList& groups = GetChosenGroups();
    // The search below accepts any of the chosen groups, but a new block starts with just the
    // first.
    const int groupId = view == VIEW_GROUPS && groups.count() > 0 ? groups[0] : 0;
    Reservation* found = nullptr;
    for (Reservation* r : P().reservationMap) {
        if (week < r->fromWeek || week > r->toWeek || day < r->fromDay || day > r->toDay) continue;
        if (slot < r->start || slot > r->start + r->duration - 1) continue;
        if ((view == VIEW_ROOM && IntListContains(&r->rooms, roomId)) ||
            (view == VIEW_TUTOR && IntListContains(&r->tutors, tutorId)) ||
            (view == VIEW_GROUPS && IntListContainsAny(&r->groups, &groups))) {
            found = r;
            break;
        }
    }
    if (found) return EditReservationCommand(found->id);
    auto block = NewReservation();
    block->type = 1;
    // The proposal covers the clicked day in the shown week and two slots; the editor runs on it
    // before it joins the map.
    block->fromWeek = block->toWeek = week;
    block->fromDay = block->toDay = day;
    block->start = slot;
    block->duration = 2;
    if (roomId > 0) AddToIntList(&block->rooms, roomId);
    if (tutorId > 0) AddToIntList(&block->tutors, tutorId);
    if (groupId > 0) AddToIntList(&block->groups, groupId);
    if (EditReservation(block.get(), &P().reservationMap) != 0) return 0;  // cancelled: released
    // Above every id of the project, its deleted list and the database: the
    // web side makes ids in the same table.
    IdCounter ids = ReservationIdCounter(P().reservationMap, P().deletedReservationIds);
    // The id is drawn only after the editor was confirmed, so a cancelled block uses none up.
    block->id = ids.next();
    block->syncState = 1;
    InsertElement(&P().reservationMap, std::move(block));
    changed();
    return 1;
}

// The note sits in braces at the very front of misc_flags: "{bring maps}XY" closes at position 11,
// and the 10 characters from position 1 are "bring maps". Text without a leading brace or without
// a closing one counts as having no note.
std::string LessonNote(const Schedule& lesson)
{
    const std::string& m = lesson.misc_flags;
    if (m.empty() || m[0] != '{') return "";
    const size_t close = m.find('}');
    return close == std::string::npos ? std::string() : m.substr(1, close - 1);
}

// Edits the note while keeping whatever follows it in misc_flags. An empty answer removes the
// note, braces included.
int AddNoteCommand(int lessonId)
{
    Schedule* s = GetScheduleById(lessonId);
    if (!s) return 0;
    if (!IsScheduleEditable(s)) {
        editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return 0;
    }
    // The prompt starts with the present note, so confirming without typing keeps it.
    std::string answer = LessonNote(*s);
    if (!editorPopups().prompt(MAIN_ADD_NOTE_TITLE, "(" + LessonNote(*s) + "):", answer, LESSON_NOTE_MAX)) return 0;
    RemoveSurroundingWhiteSpace(answer);
    std::string rest = s->misc_flags;
    // Drops the old note only when LessonNote would recognise it; an unclosed brace is ordinary
    // text and stays.
    if (!rest.empty() && rest[0] == '{' && rest.find('}') != std::string::npos) rest.erase(0, rest.find('}') + 1);
    // The note goes in front, where LessonNote looks for it, and the joined text is then held to
    // the length of the field.
    s->misc_flags = CutText(answer.empty() ? rest : "{" + answer + "}" + rest, SCHEDULE_MISC_LEN);
    changed();
    return 1;
}
