// Quick placement from the course editor (to_schedule.ui): one stored turn,
// the week grid of what its tutors, the chosen turn part's groups and the
// chosen room already have over the chosen weeks, and the lesson editor
// (normal insert mode) for a clicked cell.
#include <algorithm>
#include <cstdio>
#include <string>

#include "editors/coursedialogs.h"
#include "editors/editorframe.h"
#include "editors/scheduleeditor.h"
#include "editors/screenkit.h"
#include "forms/fillers.h"
#include "model/availability.h"
#include "model/course.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/room.h"
#include "model/schedule.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kTable = "TABLE";

// Half-open ranges: start 4 with duration 2 covers slots 4 and 5, so a lesson starting at 6 does
// not overlap it (6 < 6 fails).
bool slotsOverlap(int startA, int durA, int startB, int durB) { return startB < startA + durA && startA < startB + durB; }

// The screen has nothing of its own to store: lessons are placed by the lesson editor that
// cellClicked opens. Therefore apply does no work and this session does not mark the project as
// changed.
class ToScheduleSession : public EditorSession {
public:
    ToScheduleSession(int panel, int courseId, int turnId) : courseId_(courseId), turnId_(turnId)
    {
        attach(panel, EDITOR_EDIT);
        fill();
    }
    bool marksProjectChanged() const override { return false; }
    bool apply() override { return true; }
    std::string helpKey() const override { return "ToSch"; }

    // Lessons the lesson editor confirmed while this screen was open; RunToSchedule returns it.
    int stored = 0;

    void turnPartChosen()
    {
        // The id is set first, since propose, showTurnPart and paint all look the turn part up by
        // it. paint comes last because it needs the weeks that propose picks.
        turnPartId_ = ui::intValue(panel(), "TURNPART", 0);
        propose();
        showTurnPart();
        paint();
    }
    void fieldChanged()
    {
        roomId_ = ui::intValue(panel(), "ROOM", 0);
        duration_ = std::max(1, ui::intValue(panel(), "DURATION", 2));
        from_ = ui::intValue(panel(), "FROM_WEEK", from_);
        // The range may not run backwards: from 10 with to 5 becomes 10 to 10, and the corrected
        // end is shown in the field.
        to_ = std::max(from_, ui::intValue(panel(), "TO_WEEK", to_));
        ui::setInt(panel(), "TO_WEEK", to_);
        paint();
    }
    int cellClicked(int event, int data1, int data2);

private:
    // Looked up by id on each use, so no pointer is held while the lesson editor runs.
    Turn* turn() const { return getTurnById(turnId_); }
    TurnPart* turnPart() const { return getTurnPartByCourseAndId(courseId_, turnPartId_); }
    void fill();
    void propose();
    void showTurnPart();
    void paint();
    bool busy(int day, int slot) const;

    int courseId_, turnId_;
    int turnPartId_ = 0;
    // 0 means no room; busy then leaves out the room checks.
    int roomId_ = 0;
    int duration_ = 2;
    // First and last chosen week, both included.
    int from_ = 1, to_ = 1;
};

void ToScheduleSession::fill()
{
    const int p = panel();
    const Turn* t = turn();
    // Without the turn the lists stay unfilled.
    if (!t) return;
    ui::clearItems(p, "TURNPART");
    int number = 0;
    for (const TurnPart* tp : t->turnParts) {
        char b[32];
        std::snprintf(b, sizeof b, "%d. ", ++number);
        ui::insertItem(p, "TURNPART", -1, b + GetGroupString(&tp->groups), tp->id);
    }
    // The first turn part is only the fallback; the loop below prefers the first one that still
    // lacks hours. With ids 3, 7, 9 and only 3 fully placed, 7 is chosen; with all placed, 3
    // stays.
    turnPartId_ = t->turnParts.count() > 0 ? t->turnParts.idAt(0) : 0;
    for (const TurnPart* tp : t->turnParts)
        if (!isTurnPartAllocated(tp)) {
            turnPartId_ = tp->id;
            break;
        }
    ui::setInt(p, "TURNPART", turnPartId_);

    ui::clearItems(p, "TUTORS");
    for (int id : t->tutors)
        if (const Tutor* tutor = getTutorById(id)) ui::insertItem(p, "TUTORS", -1, tutorFullName(*tutor), id);

    ui::clearItems(p, "ROOM");
    for (const Room& r : P().roomArray) ui::insertItem(p, "ROOM", -1, r.name, r.id);
    // The room is looked for in three steps: the turn's own, the first tutor's default, then the
    // first in the project. Each step runs only if the one before gave no existing room.
    roomId_ = t->room_id;
    if (!getRoomById(roomId_) && t->tutors.count() > 0)
        if (const Tutor* tutor = getTutorById(t->tutors[0])) roomId_ = tutor->default_room;
    if (!getRoomById(roomId_) && !P().roomArray.empty()) roomId_ = P().roomArray.front().id;
    ui::setInt(p, "ROOM", roomId_);

    // The week and duration lists are filled before propose, which selects values in them.
    FillWeekFromToLists(p, "FROM_WEEK", "TO_WEEK");
    FillDurationCombo(p, "DURATION");
    PrepareWeekTable(p, kTable, 18, 90);
    ui::setBackColor(p, "OCCUPIED_C", settings().colors.OccuColor);
    ui::setBackColor(p, "ALLOCATED_C", settings().colors.AllocColor);
    propose();
    showTurnPart();
    paint();
}

// The weeks and the length of the next lesson the turn part needs.
void ToScheduleSession::propose()
{
    const Turn* t = turn();
    const TurnPart* tp = turnPart();
    const Course* c = getCourseById(courseId_);
    if (!t || !tp || !c) return;
    // The proposal starts with the single week selected in the editor. Copies go into the call
    // below, which may change them, so that week is kept unless the turn does not run in it.
    from_ = to_ = EditorSelectedWeek();
    int from = from_, to = to_;
    int slots = GetNextDurationAndPeriod(tp, &from, &to);
    if (from_ < t->fromWeek || from_ > t->toWeek) {
        // For a turn of weeks 5 to 15 and selected week 20, a computed period of 7 to 9 is taken.
        // If the computed period is reversed or leaves 1 to 52, the turn's own 5 to 15 is used.
        if (from >= 1 && to >= from && to <= 52) from_ = from, to_ = to;
        else from_ = std::clamp(t->fromWeek, 1, 52), to_ = std::clamp(t->toWeek, from_, 52);
    }
    if (c->type != 0) {
        // Total hours: at most 4 slots, at most half of what is left.
        const int left = getTurnPartExpectedHours(tp) - tp->allocated;
        // Counted in half-hour slots: 10 left gives min(4, 5) = 4, and 6 left gives 3. With 1 left
        // the result is 0, which the minimum below lifts to 2.
        slots = std::min(4, left / 2);
    }
    // Never less than one hour, also when nothing is left to place.
    duration_ = std::max(2, slots);
    const int p = panel();
    ui::setInt(p, "FROM_WEEK", from_);
    ui::setInt(p, "TO_WEEK", to_);
    // A length missing from the list is added, so that the field can show it.
    if (ui::indexOfValue(p, "DURATION", duration_) < 0) ui::insertItem(p, "DURATION", -1, DurationComboLabel(duration_), duration_);
    ui::setInt(p, "DURATION", duration_);
}

void ToScheduleSession::showTurnPart()
{
    const int p = panel();
    const TurnPart* tp = turnPart();
    ui::clearItems(p, "GROUPS");
    if (!tp) return;
    for (int id : tp->groups)
        if (const Group* g = GetGroupById(id)) ui::insertItem(p, "GROUPS", -1, g->name, id);
    char b[128];
    // Slots are half hours, so 3 placed of 8 expected reads 1.5 / 4.0.
    std::snprintf(b, sizeof b, ": %.1f / %.1f", tp->allocated * 0.5, getTurnPartExpectedHours(tp) * 0.5);
    ui::setText(p, "HOURS", MAIN_OCCUPANCY_HOURS + b);
}

// True when the turn's tutors, the turn part's groups (or a group that may
// not meet at once with them) or the room are taken at (day, slot) in one
// of the chosen weeks by another turn part's lesson or a reservation.
bool ToScheduleSession::busy(int day, int slot) const
{
    const Turn* t = turn();
    const TurnPart* tp = turnPart();
    if (!t || !tp) return false;
    // Blocks are asked about for this one slot, hence the same start and end slot; the lessons
    // follow in the loop below.
    if (roomId_ > 0 && IsRoomBlocked(roomId_, day, from_, to_, slot, slot)) return true;
    for (int tutor : t->tutors)
        if (IsTutorBlockedInWeeks(tutor, day, from_, to_, slot, slot)) return true;
    for (int g : tp->groups)
        if (IsGroupBlocked(g, day, from_, to_, slot, slot)) return true;
    // Built once before the loop, as it does not depend on the lesson being compared.
    const IntList forbidden = GetAllForbiddenGroupIds(&P().groupMap, &tp->groups);
    for (const Schedule& s : P().scheduleArray) {
        // Weeks are inclusive, so a lesson of weeks 3 to 5 meets a choice of 5 to 8. The turn
        // part's own lessons are skipped here and get their own colour in paint.
        if (s.turn_part_id == tp->id || s.day != day || s.toWeek < from_ || to_ < s.fromWeek) continue;
        if (!slotsOverlap(slot, 1, s.start, s.duration)) continue;
        // The room is compared before the turn part is looked up, so a lesson whose turn part is
        // not found still occupies its room.
        if (roomId_ > 0 && s.room_id == roomId_) return true;
        const TurnPart* other = getTurnPartByCourseAndId(s.course_id, s.turn_part_id);
        if (!other) continue;
        if (other->turn)
            for (int tutor : t->tutors)
                if (IntListContains(&other->turn->tutors, tutor)) return true;
        for (int g : other->groups)
            if (IntListContains(&forbidden, g)) return true;
    }
    return false;
}

void ToScheduleSession::paint()
{
    const int p = panel();
    // The table may have more rows than the day has slots, or fewer; only rows that stand for a
    // slot are painted.
    const int slots = std::min(ui::rowCount(p, kTable), P().timeList.count);
    const auto& order = settings().dayOrder;
    ui::suspendTableUpdates(p, kTable, true);
    ClearReservationTable(p, kTable);
    for (int day = 0; day < 7; ++day) {
        // dayOrder gives the place of a day in the display, counted from 0, while columns count
        // from 1.
        const int column = order[static_cast<size_t>(day)] + 1;
        for (int slot = 0; slot < slots; ++slot)
            if (busy(day, slot)) ui::setCellBackColor(p, kTable, slot + 1, column, settings().colors.OccuColor);
    }
    // Painted after the occupied cells, so the turn part's own lessons stay visible where both
    // fall on one cell.
    for (const Schedule& s : P().scheduleArray)
        if (s.course_id == courseId_ && s.turn_part_id == turnPartId_ && s.toWeek >= from_ && s.fromWeek <= to_)
            colorWeekTableCell(p, kTable, s.day, s.start, s.duration, settings().colors.AllocColor);
    ui::suspendTableUpdates(p, kTable, false);
}

int ToScheduleSession::cellClicked(int event, int data1, int data2)
{
    if (event != ui::EV_LEFT_CLICK) return 0;
    const int p = panel();
    int row = 0, column = 0;
    // The two coordinates are handed over in reverse order, data2 before data1.
    if (ui::cellFromPoint(p, kTable, data2, data1, row, column) != ui::AREA_CELL) return 0;
    const auto& order = settings().dayOrder;
    // Reverses the mapping used in paint: if dayOrder[2] is 0, a click in column 1 means day 2. A
    // column that belongs to no day leaves -1.
    int day = -1;
    for (int d = 0; d < 7; ++d)
        if (order[static_cast<size_t>(d)] + 1 == column) day = d;
    if (day < 0 || !turnPart()) return 1;
    enableNormalScheduleInsertMode();
    // Row 1 is slot 0. Any result but 0 means no lesson was set up, so the lesson editor is not
    // opened.
    if (addNewSchedule(courseId_, turnPartId_, roomId_, day, row - 1, duration_) != 0) return 1;
    if (runScheduleScreen() == 1) ++stored;
    // Refreshed whether or not the lesson was stored. propose is not called, so the chosen weeks
    // and length stay for the next click.
    showTurnPart();
    paint();
    return 1;
}

}  // namespace

int RunToSchedule(int courseId, int turnId)
{
    // Unknown ids end here, before a panel is loaded.
    if (!getTurnById(turnId) || !getCourseById(courseId)) return 0;
    ScreenPanel screen("to_schedule.ui");
    if (screen.handle() <= 0) return 0;
    ToScheduleSession s(screen.handle(), courseId, turnId);
    runScreenOn(s);
    // The count is returned however the screen was closed, since the lesson editor has finished
    // with those lessons by then.
    return s.stored;
}

void RegisterToScheduleCallbacks()
{
    using S = ToScheduleSession;
    registerScreenCallbacks({
        {"ToSchCallback", panelKeys()},
        {"ToSchTurnPartCallback", onCommit<S>([](S& s, int) { s.turnPartChosen(); })},
        {"ToSchFieldCallback", onCommit<S>([](S& s, int) { s.fieldChanged(); })},
        {"InsertTurnCallback",
         [](int panel, int, int event, void*, int data1, int data2) {
             // Clicks without a session of this type on the panel are passed on as unhandled.
             S* s = screenSession<S>(panel);
             return s ? s->cellClicked(event, data1, data2) : 0;
         }},
        {"QuitToScheduleCallback", cancelButton()},
    });
}
