// The lesson editor on the screen kit: the session holds the working lesson
// and the screen's state; the field binder puts it on the controls and reads
// it back; the confirm path validates, asks about the clashes and stores
// through the model's lesson command (StoreLesson).
#include "editors/scheduleeditor.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "editors/editorframe.h"
#include "editors/screenkit.h"
#include "forms/fillers.h"
#include "model/blocked_years.h"
#include "model/calendar.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/lessonstore.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/room.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "model/tutor.h"
#include "platform/ui/ui.h"
#include "project/schoolyear.h"

namespace ui = vt::ui;

// Shown when storing would need more lessons than the store holds.
static const char* const kStoreFullText =
    "The timetable already holds the largest number of lessons; the change needs room for more.";
// A last week before the first (no message key exists for it).

namespace {

constexpr unsigned kFreeRoomColor = 0x008000;
constexpr unsigned kTakenRoomColor = 0x000000;

// Insert mode for the next new lesson (set by the caller before it opens).
int gInsertMode = 1;
// Used only while gInsertMode is 2. prepareNew copies them into the session, so a later change
// does not affect a screen already open.
int gPartialFrom = 1, gPartialTo = 1;

// The course filter (programme, year, branch) is remembered between openings.
struct CourseFilter {
    // 0 stands for all programmes and all branches; the year starts at 1, as the screen offers no
    // "all years".
    int program = 0, year = 1, branch = 0;
} gFilter;

// Never more than MAX_TIME_SLOTS, whatever count the project carries.
int slotCount() { return std::clamp(P().timeList.count, 0, MAX_TIME_SLOTS); }

// Without a hook the first week is taken, and a week outside 1 to 52 is brought to the nearer end.
int hookWeek()
{
    auto& h = scheduleEditorHooks().selectedWeek;
    return std::clamp(h ? h() : 1, 1, 52);
}

// Affects only the label: fillLists sorts by surname first under either setting.
std::string tutorLabel(const Tutor& t)
{
    const bool firstName = settings().displayFlags & FIRST_IS_FIRST_NAME;
    return firstName ? t.name + " " + t.surname : t.surname + " " + t.name;
}

// Slots count from 0 but are shown from 1: slot 0 without a start time is labelled "1".
std::string startLabel(int slot)
{
    const char* t = GetStartTime(slot);
    return t ? t : std::to_string(slot + 1);
}

Course* courseOfTurnPart(const TurnPart* tp)
{
    if (!tp || !tp->turn || !tp->turn->coursePart) return nullptr;
    return tp->turn->coursePart->course;
}

// The end is exclusive, so lessons that touch do not overlap. Start 2 with duration 2 covers slots
// 2 and 3: a lesson at 4 is clear of it, one at 3 is not.
bool slotsOverlap(int startA, int durA, int startB, int durB) { return startB < startA + durA && startA < startB + durB; }

// For all programmes (0) this is the longest one's year count. An unknown id takes the first
// selectable programme, and 4 is used when there is none. Element 0 of programArray is skipped, as
// it is in fillFilter.
int programYears(int programId)
{
    const auto& programs = P().programArray;
    if (programId == 0) {
        int m = 1;
        for (size_t i = 1; i < programs.size(); ++i) m = std::max(m, ProgramYearCount(programs[i]));
        return m;
    }
    const Program* p = getProgramById(programId);
    if (!p) p = programs.size() > 1 ? &programs[1] : nullptr;
    return p ? std::max(1, ProgramYearCount(*p)) : 4;
}

bool branchMatches(const Branch& b, int programId, int year)
{
    return (programId == 0 || b.program_id == programId) && (year == 0 || b.year == year);
}

// Both tables keep the id in column 2. Rows count from 1, so 0 can mean "not listed".
int rowOfId(int panel, const char* table, int id)
{
    for (int r = 1; r <= ui::rowCount(panel, table); ++r)
        if (ui::cellInt(panel, table, r, 2, -1) == id) return r;
    return 0;
}

int activeRow(int panel, const char* table)
{
    int row = 0, column = 0;
    ui::activeCell(panel, table, row, column);
    return row;
}

// ---------------------------------------------------------------- the session

class ScheduleSession : public EditorSession {
public:
    ScheduleSession(int panel, int mode);

    // Prepares a new lesson / an existing one on the screen.
    void prepareNew(int courseId, int turnPartId, int roomId, int day, int start, int duration);
    void prepareExisting(const Schedule& lesson);

    const Schedule& working() const { return working_; }

    // ---- the frame
    void readBack() override;
    std::optional<EditorFailure> validate() override;
    std::vector<EditorQuestion> questions() override;
    bool apply() override;
    void cancelAction() override
    {
        RefreshWorkspace();  // the course screen may have changed what the grid shows
        EditorSession::cancelAction();
    }
    std::string helpKey() const override { return "Urnik"; }

    // ---- the screen's events
    void courseChosen(int row);
    void turnPartChosen(int row, int event);
    void fieldCommitted(int control);
    void roomChosen();
    void weekChosen();
    void filterChanged(int control);
    void editCourse();

private:
    LessonChange change() const;
    TurnPart* turnPart() const;
    // An edit keeps its own weeks even if a partial insert was prepared before; only a new lesson
    // is bound to the prepared range.
    bool partialWeeks() const { return mode() == EDITOR_ADD && partial_; }

    void fillLists();
    void fillFilter();
    void fillCourses();
    void fillTurnParts(const Course* c);
    void showCourseAndTurnPart();
    void presetFilterToCourse(const Course* c);
    // The working copy and what follows from it onto the screen.
    void showAll();
    void showTurnPart();
    void markRoomsAndTutors();

    Schedule working_;
    int editedId_ = 0;  // 0: a new lesson
    int tutorId_ = 0;   // PROF: the tutor chosen
    std::string displayName_;
    // When false, CONFIRM is dimmed and BLOCKED_MSG is shown; the lesson can still be looked at.
    bool editable_ = true;
    bool partial_ = false;
    int partialFrom_ = 1, partialTo_ = 1;
    // Read once when the session is made, so the week an EDITOR_EDIT_WEEK change refers to does
    // not shift while the screen is open.
    int shownWeek_ = 1;
    std::vector<int> tutorOrder_;  // indexes into tutorArray
    FieldBinder fields_;
};

// The open screen (a new session for every opening).
std::unique_ptr<ScheduleSession> gOpen;

// The binder holds pointers into this session, so preparing a lesson fills working_ in place.
// CORRECT_PERIOD is bound straight to the settings: reading that control changes the setting at
// once, whether or not the lesson is stored.
ScheduleSession::ScheduleSession(int panel, int mode)
{
    attach(panel, mode);
    shownWeek_ = hookWeek();
    fields_.choice("DAY", &working_.day)
        .choice("BEGIN", &working_.start, startLabel)
        .choice("DURATION", &working_.duration, DurationComboLabel)
        .choice("FROM_WEEK", &working_.fromWeek)
        .choice("TO_WEEK", &working_.toWeek)
        .pick("ROOM", &working_.room_id)
        .pick("PROF", &tutorId_)
        .text("DISPLAYNAME", &displayName_)
        .flag("CORRECT_PERIOD", &settings().moreFlags, MORE_FLAG_CORRECT_PERIOD);
}

// Asks the model's own lookup, with a change that carries only the two ids. The result is not kept
// between calls, because editing the course from this screen can remove the turn part. It can be
// null.
TurnPart* ScheduleSession::turnPart() const
{
    LessonChange c;
    c.lesson.course_id = working_.course_id;
    c.lesson.turn_part_id = working_.turn_part_id;
    return LessonChangeTurnPart(c);
}

// Fills the working lesson from the caller's proposal; the tutor, the name and usually the weeks
// come from the turn part. The lists are filled last, since their preselection depends on the
// finished working copy.
void ScheduleSession::prepareNew(int courseId, int turnPartId, int roomId, int day, int start, int duration)
{
    const int panel = this->panel();
    editable_ = true;
    editedId_ = 0;
    partial_ = gInsertMode == 2;
    partialFrom_ = gPartialFrom;
    partialTo_ = gPartialTo;
    // The panel outlives a session, so rows left from the previous opening are removed first.
    ui::deleteRows(panel, "COURSES", 1, -1);
    ui::deleteRows(panel, "TURNPARTS", 1, -1);

    ClearSchedule(&working_);
    working_.id = getNextScheduleId(P().scheduleArray);
    working_.course_id = courseId;
    working_.turn_part_id = turnPartId;
    working_.room_id = roomId;
    working_.day = std::clamp(day, 0, 6);
    working_.start = std::max(0, start);
    working_.duration = std::max(1, duration);

    const TurnPart* tp = turnPartId > 0 ? getTurnPartById(turnPartId) : nullptr;
    // A caller may pass a turn part without its course; the course is then taken from the turn
    // part.
    if (tp && working_.course_id <= 0) {
        if (const Course* c = courseOfTurnPart(tp)) working_.course_id = c->id;
    }
    // The weeks have three sources, in this order: the range prepared for a partial insert, the
    // period of the turn, and otherwise the semester that holds the shown week.
    if (partial_) {
        working_.fromWeek = partialFrom_;
        working_.toWeek = partialTo_;
    } else if (tp && tp->turn) {
        working_.fromWeek = tp->turn->fromWeek;
        working_.toWeek = tp->turn->toWeek;
    } else {
        const SchoolYearSettings& y = schoolYearSettings();
        GetSemesterWeeks(y.winterSemester, y.summerSemester, shownWeek_, &working_.fromWeek, &working_.toWeek);
    }
    // Looked up again through turnPart(), as the course id may have been completed above and the
    // later steps use this same lookup.
    tp = turnPart();
    // PROF shows a single tutor, so the first of the turn is preselected; 0 means there is none.
    tutorId_ = tp && tp->turn && tp->turn->tutors.count() > 0 ? tp->turn->tutors[0] : 0;
    displayName_ = tp ? tp->display_name : std::string();
    fillLists();
    // The order matters: a value can be set only once its list is filled, and showAll() takes the
    // SEL_COURSE text from a row of TURNPARTS that showCourseAndTurnPart() inserts.
    showCourseAndTurnPart();
    showAll();
}

// Works on a copy, so the lesson in the store stays as it is until apply().
void ScheduleSession::prepareExisting(const Schedule& lesson)
{
    editable_ = IsScheduleEditable(&lesson) != 0;
    // Set before fillLists(), so that the course table is built with the lesson's course in it.
    presetFilterToCourse(getCourseById(lesson.course_id));
    editedId_ = lesson.id;
    copySchedule(&working_, &lesson);
    // One week only: the values go to the shown week unless another is chosen.
    if (mode() == EDITOR_EDIT_WEEK) working_.fromWeek = working_.toWeek = shownWeek_;
    const TurnPart* tp = turnPart();
    tutorId_ = tp && tp->turn && tp->turn->tutors.count() > 0 ? tp->turn->tutors[0] : 0;
    displayName_ = tp ? tp->display_name : std::string();
    fillLists();
    showCourseAndTurnPart();
    showAll();
}

// ---- lists

void ScheduleSession::fillLists()
{
    const int panel = this->panel();
    const auto& tutors = P().tutorArray;
    // Indexes are sorted instead of the tutors, which leaves tutorArray in its own order. With the
    // stable sort, tutors of equal name keep their store order.
    tutorOrder_.resize(tutors.size());
    for (size_t i = 0; i < tutorOrder_.size(); ++i) tutorOrder_[i] = static_cast<int>(i);
    std::stable_sort(tutorOrder_.begin(), tutorOrder_.end(), [&](int a, int b) {
        const Tutor& ta = tutors[static_cast<size_t>(a)];
        const Tutor& tb = tutors[static_cast<size_t>(b)];
        return CustStrCmp(ta.surname + " " + ta.name, tb.surname + " " + tb.name) < 0;
    });

    // The filter comes first because it may correct a remembered value, and fillCourses() selects
    // by the corrected one.
    fillFilter();
    fillCourses();
    ui::clearItems(panel, "ROOM");
    for (const Room& r : P().roomArray) ui::insertItem(panel, "ROOM", -1, r.name, r.id);
    ui::clearItems(panel, "PROF");
    for (int i : tutorOrder_) {
        const Tutor& t = tutors[static_cast<size_t>(i)];
        ui::insertItem(panel, "PROF", -1, tutorLabel(t), t.id);
    }
    FillWeekFromToLists(panel, "FROM_WEEK", "TO_WEEK");
    FillDurationCombo(panel, "DURATION");
    ui::clearItems(panel, "BEGIN");
    // The label is the start time, but the item value is the slot counted from 0, which is what
    // working_.start holds.
    for (int i = 0; i < slotCount(); ++i) ui::insertItem(panel, "BEGIN", -1, startLabel(i), i);
    ui::clearItems(panel, "DAY");
    for (int d = 0; d < 7; ++d) ui::insertItem(panel, "DAY", -1, messageText("MAIN_FULL_DOW_" + std::to_string(d)), d);

    // A new lesson without a known room takes the first room.
    if (!getRoomById(working_.room_id) && !P().roomArray.empty()) working_.room_id = P().roomArray.front().id;

    ui::setBackColor(panel, "ALLOCATED_C", settings().colors.AllocColor);
    ui::setBackColor(panel, "NOT_ALLOCATED_C", ui::COLOR_TRANSPARENT);
    ui::setText(panel, "BLOCKED_MSG", MAIN_INSUFFICIENT_RIGHTS);
    ui::setTextColor(panel, "BLOCKED_MSG", settings().colors.InsufficientRightsColor);
    ui::setDimmed(panel, "CONFIRM", !editable_);
    ui::setVisible(panel, "BLOCKED_MSG", !editable_);
}

// Rebuilds the three filter lists from the widest to the narrowest, as each depends on the one
// before. A remembered value that is no longer offered is reset in gFilter itself, so that the
// filter and the screen agree.
void ScheduleSession::fillFilter()
{
    const int panel = this->panel();
    CourseFilter& s = gFilter;
    const auto& programs = P().programArray;
    ui::clearItems(panel, "PROGRAM");
    ui::insertItem(panel, "PROGRAM", -1, SEL_PROGRAMS_ALL, 0);
    bool found = s.program == 0;
    for (size_t i = 1; i < programs.size(); ++i) {
        ui::insertItem(panel, "PROGRAM", -1, programs[i].name, programs[i].id);
        found = found || programs[i].id == s.program;
    }
    if (!found) s.program = 0;
    ui::setInt(panel, "PROGRAM", s.program);

    const int years = programYears(s.program);
    // A year beyond the programme goes back to the first: year 5 in a programme of 3 years becomes
    // 1. filterChanged() caps the year beforehand, so there it stays at 3.
    if (s.year < 1 || s.year > years) s.year = 1;
    ui::clearItems(panel, "YEAR");
    for (int y = 1; y <= years; ++y) {
        char b[96];
        std::snprintf(b, sizeof b, "%d. ", y);
        ui::insertItem(panel, "YEAR", -1, b + SEL_YEAR, y);
    }
    ui::setInt(panel, "YEAR", s.year);

    std::vector<const Branch*> branches;
    for (const Branch& b : P().branchArray)
        if (branchMatches(b, s.program, s.year)) branches.push_back(&b);
    std::stable_sort(branches.begin(), branches.end(),
                     [](const Branch* a, const Branch* b) { return CustStrCmp(a->name, b->name) < 0; });
    ui::clearItems(panel, "BRANCH");
    ui::insertItem(panel, "BRANCH", -1, SEL_BRANCHES_ALL, 0);
    bool branchFound = s.branch == 0;
    for (const Branch* b : branches) {
        ui::insertItem(panel, "BRANCH", -1, b->name, b->id);
        branchFound = branchFound || b->id == s.branch;
    }
    if (!branchFound) s.branch = 0;
    ui::setInt(panel, "BRANCH", s.branch);
}

// A course without branches appears only with all programmes and all branches chosen, whatever the
// year. With one branch chosen, belonging to it is enough; otherwise one of the course's branches
// must fit both programme and year.
bool courseMatches(const Course* c)
{
    const CourseFilter& s = gFilter;
    if (c->branches.count() == 0) return s.program == 0 && s.branch == 0;
    for (int id : c->branches) {
        if (s.branch != 0) {
            if (id == s.branch) return true;
            continue;
        }
        const Branch* b = getBranchById(id);
        if (b && branchMatches(*b, s.program, s.year)) return true;
    }
    return false;
}

void ScheduleSession::fillCourses()
{
    const int panel = this->panel();
    std::vector<const Course*> courses;
    for (const Course* c : P().courseMap)
        if (courseMatches(c)) courses.push_back(c);
    std::stable_sort(courses.begin(), courses.end(),
                     [](const Course* a, const Course* b) { return CustStrCmp(a->name, b->name) < 0; });
    // Redrawing is held back while the rows are replaced and must be switched on again below on
    // the same path, so do not return in between.
    ui::suspendTableUpdates(panel, "COURSES", true);
    ui::deleteRows(panel, "COURSES", 1, -1);
    ui::insertRows(panel, "COURSES", -1, static_cast<int>(courses.size()));
    const uint32_t alloc = settings().colors.AllocColor;
    for (size_t i = 0; i < courses.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        ui::setCellText(panel, "COURSES", row, 1, courses[i]->name);
        // The id in column 2 is how a chosen row is turned back into a course; the name would not
        // do, as names may repeat.
        ui::setCellInt(panel, "COURSES", row, 2, courses[i]->id);
        ui::setCellBackColor(panel, "COURSES", row, 1, isCourseAllocated(courses[i]) ? alloc : ui::COLOR_TRANSPARENT);
        if (!IsCourseEditable(courses[i]))
            ui::setCellTextColor(panel, "COURSES", row, 1, settings().colors.InsufficientRightsColor);
    }
    ui::shareColumnWidths(panel, "COURSES", {6, 1});  // the name wide, the id narrow
    ui::suspendTableUpdates(panel, "COURSES", false);
    // Only a starting position: showCourseAndTurnPart() moves it to the working lesson's course
    // when there is one.
    if (!courses.empty()) ui::setActiveCell(panel, "COURSES", 1, 1);
}

// The position is counted within its turn, from 1, so the second part of a turn ends in ESC_TURN,
// "2" and its groups in brackets.
std::string turnPartRowLabel(const Course* c, const CoursePart* cp, const Turn* t, const TurnPart* tp, int position)
{
    return c->name + ", " + mapTurnType(cp->type) + ", " +
           getTutorString(t->tutors.data.data(), t->tutors.count(), 0) + ", " + ESC_TURN + " " +
           std::to_string(position) + " (" + GetGroupString(&tp->groups) + ")";
}

// A null course just empties the table, which is how filterChanged() clears it.
void ScheduleSession::fillTurnParts(const Course* c)
{
    const int panel = this->panel();
    ui::suspendTableUpdates(panel, "TURNPARTS", true);
    ui::deleteRows(panel, "TURNPARTS", 1, -1);
    if (c) {
        const uint32_t alloc = settings().colors.AllocColor;
        for (const CoursePart* cp : c->courseParts) {
            for (const Turn* t : cp->turns) {
                // Starts again for every turn, so the number tells the parts of one turn apart,
                // not the rows of the table.
                int position = 0;
                for (const TurnPart* tp : t->turnParts) {
                    ++position;
                    ui::insertRows(panel, "TURNPARTS", -1, 1);
                    // The new row was appended, so the row count is also its number.
                    const int row = ui::rowCount(panel, "TURNPARTS");
                    ui::setCellText(panel, "TURNPARTS", row, 1, turnPartRowLabel(c, cp, t, tp, position));
                    ui::setCellInt(panel, "TURNPARTS", row, 2, tp->id);
                    ui::setCellBackColor(panel, "TURNPARTS", row, 1,
                                         isTurnPartAllocated(tp) ? alloc : ui::COLOR_TRANSPARENT);
                }
            }
        }
    }
    ui::shareColumnWidths(panel, "TURNPARTS", {8, 1});
    ui::suspendTableUpdates(panel, "TURNPARTS", false);
}

// Takes the first branch of the course, even when it has several. Without a branch that can be
// found, the filter stays as the user left it.
void ScheduleSession::presetFilterToCourse(const Course* c)
{
    if (!c || c->branches.count() == 0) return;
    const Branch* b = getBranchById(c->branches[0]);
    if (!b) return;
    gFilter.program = b->program_id;
    gFilter.year = b->year;
    gFilter.branch = b->id;
}

// Selects the working lesson in both tables. The turn part's own course takes precedence over the
// stored course id; with neither, the turn parts of the selected course row are listed.
void ScheduleSession::showCourseAndTurnPart()
{
    const int panel = this->panel();
    const TurnPart* tp = turnPart();
    const Course* c = tp ? courseOfTurnPart(tp) : getCourseById(working_.course_id);
    if (c) {
        int row = rowOfId(panel, "COURSES", c->id);
        // The filter hides the course, so it is set to the course's branch and the table is filled
        // once more. A course without branches can remain unlisted; its turn parts are still
        // shown.
        if (row == 0) {
            presetFilterToCourse(c);
            fillFilter();
            fillCourses();
            row = rowOfId(panel, "COURSES", c->id);
        }
        if (row > 0) ui::setActiveCell(panel, "COURSES", row, 1);
        fillTurnParts(c);
        if (tp) {
            const int tr = rowOfId(panel, "TURNPARTS", tp->id);
            if (tr > 0) ui::setActiveCell(panel, "TURNPARTS", tr, 1);
        }
    } else {
        const int row = activeRow(panel, "COURSES");
        fillTurnParts(row > 0 ? getCourseById(ui::cellInt(panel, "COURSES", row, 2, -1)) : nullptr);
    }
}

// ---- what the screen shows

void ScheduleSession::showAll()
{
    const int panel = this->panel();
    fields_.show(panel);
    const Room* room = getRoomById(working_.room_id);
    ui::setText(panel, "SEL_ROOM", room ? room->name : std::string());
    // For a single week the end is always the start, so there is nothing to choose.
    ui::setVisible(panel, "TO_WEEK", mode() != EDITOR_EDIT_WEEK);
    ui::setDimmed(panel, "EDIT_COURSE", ui::rowCount(panel, "COURSES") == 0);
    // Needs the rows of TURNPARTS to be in place, as the description of the choice is copied from
    // there.
    showTurnPart();
    markRoomsAndTutors();
}

void ScheduleSession::showTurnPart()
{
    const int panel = this->panel();
    const TurnPart* tp = turnPart();
    ui::clearItems(panel, "GROUPS");
    if (tp) {
        std::vector<const Group*> groups;
        // Group ids that lead to no group are left out, which keeps null pointers away from the
        // sorting below.
        for (int id : tp->groups)
            if (const Group* g = GetGroupById(id)) groups.push_back(g);
        if (settings().settingsFlags & SORT_GROUPS)
            std::stable_sort(groups.begin(), groups.end(),
                             [](const Group* a, const Group* b) { return CustStrCmp(a->name, b->name) < 0; });
        else
            std::stable_sort(groups.begin(), groups.end(), [](const Group* a, const Group* b) { return a->id < b->id; });
        for (const Group* g : groups) ui::insertItem(panel, "GROUPS", -1, g->name, g->id);
    }
    // The text is taken from the table, so both show the same wording; without a row the line is
    // emptied.
    const int row = tp ? rowOfId(panel, "TURNPARTS", tp->id) : 0;
    ui::setText(panel, "SEL_COURSE", row > 0 ? ui::cellText(panel, "TURNPARTS", row, 1) : std::string());
}

// Room labels green when free, tutors "/X/ " when busy, for the weeks, day
// and slots of the working lesson; the edited lesson does not count.
void ScheduleSession::markRoomsAndTutors()
{
    // Every listed room and tutor is compared with the whole timetable, so this runs again after
    // each change of week, day, start or duration. The colours and labels only inform; the
    // questions at confirm come from LessonClashes.
    const int panel = this->panel();
    const Schedule& w = working_;
    const int from = w.fromWeek;
    // A reversed range counts as its first week: 8 to 5 is checked as week 8 alone.
    const int to = mode() == EDITOR_EDIT_WEEK ? from : std::max(from, w.toWeek);
    const int day = w.day, start = w.start, duration = std::max(1, w.duration);
    // The block checks take the last slot inclusively: start 3 with duration 2 gives 4.
    // slotsOverlap takes the duration instead.
    const int last = start + duration - 1;
    auto meets = [&](const Schedule& s) {
        return s.id != editedId_ && s.day == day && PeriodsOverlap(s.fromWeek, s.toWeek, from, to) &&
               slotsOverlap(start, duration, s.start, s.duration);
    };

    for (int i = 0; i < ui::itemCount(panel, "ROOM"); ++i) {
        const int roomId = ui::itemValue(panel, "ROOM", i);
        // Blocks are asked first; the timetable is searched only for a room that is not blocked,
        // and only up to the first clash.
        bool free = !IsRoomBlocked(roomId, day, from, to, start, last);
        for (size_t k = 0; free && k < P().scheduleArray.size(); ++k) {
            const Schedule& s = P().scheduleArray[k];
            if (s.room_id == roomId && meets(s)) free = false;
        }
        ui::setItemTextColor(panel, "ROOM", i, free ? kFreeRoomColor : kTakenRoomColor);
    }

    for (int i = 0; i < ui::itemCount(panel, "PROF"); ++i) {
        const int tutorId = ui::itemValue(panel, "PROF", i);
        const Tutor* t = getTutorById(tutorId);
        if (!t) continue;
        bool busy = IsTutorBlockedInWeeks(tutorId, day, from, to, start, last);
        for (size_t k = 0; !busy && k < P().scheduleArray.size(); ++k) {
            const Schedule& s = P().scheduleArray[k];
            if (!meets(s)) continue;
            // A lesson names no tutor itself; its tutors are those of the turn, and being any one
            // of them makes a tutor busy.
            const TurnPart* tp = getTurnPartByCourseAndId(s.course_id, s.turn_part_id);
            if (tp && tp->turn && IntListContains(&tp->turn->tutors, tutorId)) busy = true;
        }
        // The label is composed anew each time, so the mark goes away when the tutor becomes free
        // and does not pile up.
        ui::setItemLabel(panel, "PROF", i, busy ? "/X/ " + tutorLabel(*t) : tutorLabel(*t));
    }
}

// ---- the frame

void ScheduleSession::readBack()
{
    fields_.read(panel());
    working_.duration = std::max(1, working_.duration);
    // TO_WEEK is hidden in this mode, so whatever was read from it is replaced.
    if (mode() == EDITOR_EDIT_WEEK) working_.toWeek = working_.fromWeek;
    // The prepared range wins over the week controls, so a partial insert cannot be widened on the
    // screen.
    if (partialWeeks()) {
        working_.fromWeek = partialFrom_;
        working_.toWeek = partialTo_;
    }
    // The turn part decides the course, so the two ids passed on belong together.
    if (const Course* c = courseOfTurnPart(turnPart())) working_.course_id = c->id;
}

// The clash questions, the capacity check and the store command all receive a change built here,
// so what was checked is also what gets stored.
LessonChange ScheduleSession::change() const
{
    LessonChange c;
    c.mode = mode();
    c.editedId = editedId_;
    c.shownWeek = shownWeek_;
    copySchedule(&c.lesson, &working_);
    c.tutorId = tutorId_;
    c.displayName = displayName_;
    return c;
}

// Returns the first failure only, with the control to go to. The turn part is checked before the
// tests that use the change, as these work on a lesson that has one.
std::optional<EditorFailure> ScheduleSession::validate()
{
    if (!getRoomById(working_.room_id)) return EditorFailure{ERROR_TITLE, ESC_NO_ROOM_SELECTED, "ROOM"};
    const TurnPart* tp = turnPart();
    if (!tp || !tp->turn) return EditorFailure{ERROR_TITLE, ESC_NO_TURNPART_SELECTED, "TURNPARTS"};
    // The lesson was copied when the screen opened and may have left the store since.
    if (mode() != EDITOR_ADD && !GetScheduleById(editedId_)) {
        qmzLog(LOG_WARNING, "The lesson %d being edited no longer exists", editedId_);
        return EditorFailure{ERROR_TITLE, ESC_NO_TURNPART_SELECTED, ""};
    }
    if (working_.toWeek < working_.fromWeek) return EditorFailure{WARNING_TITLE, ESC_WEEKS_REVERSED, "TO_WEEK"};
    // Edits are counted too, not just new lessons, because storing a change can take additional
    // lessons.
    if (static_cast<int>(P().scheduleArray.size()) + LessonsNeededToStore(change()) > MAX_SCHEDULES)
        return EditorFailure{ERROR_TITLE, kStoreFullText, ""};
    if (!LessonFitsTheDay(working_)) return EditorFailure{ERROR_TITLE, ESC_OUT_OF_BOUNDS, "BEGIN"};
    return std::nullopt;
}

// Each clash becomes one question, in the order the model reports them. Group clashes name no
// control, since the groups follow from the turn part and are not chosen here.
std::vector<EditorQuestion> ScheduleSession::questions()
{
    std::vector<EditorQuestion> asked;
    for (LessonClash clash : LessonClashes(change())) {
        switch (clash) {
        case CLASH_ROOM_RESERVED: asked.push_back({WARNING_TITLE, ESC_ROOM_RESERVED, "ROOM"}); break;
        case CLASH_TUTOR_BLOCKED: asked.push_back({WARNING_TITLE, ESC_TUTOR_BLOCKED, "PROF"}); break;
        case CLASH_GROUP_BLOCKED: asked.push_back({WARNING_TITLE, ESC_GROUP_BLOCKED, ""}); break;
        case CLASH_ROOM_TAKEN: asked.push_back({WARNING_TITLE, ESC_ROOM_ALLOCATED, "ROOM"}); break;
        case CLASH_TUTOR_TAKEN: asked.push_back({WARNING_TITLE, ESC_TUTOR_ALLOCATED, "PROF"}); break;
        case CLASH_GROUP_TAKEN: asked.push_back({WARNING_TITLE, ESC_GROUP_ALLOCATED, ""}); break;
        }
    }
    return asked;
}

bool ScheduleSession::apply()
{
    const LessonStoreResult r = StoreLesson(change());
    switch (r.refusal) {
    case LessonRefusal::None:
        // A partial insert is good for one stored lesson. A refused store leaves the mode on, so
        // another attempt still uses the prepared weeks.
        gInsertMode = 1;
        return true;
    case LessonRefusal::NoTurnPart:
    case LessonRefusal::EditedGone: editorPopups().message(ERROR_TITLE, ESC_NO_TURNPART_SELECTED); break;
    case LessonRefusal::StoreFull: editorPopups().message(ERROR_TITLE, kStoreFullText); break;
    // The text comes with the result, because it depends on the hours that were counted; the other
    // refusals have fixed texts.
    case LessonRefusal::TooManyHours: editorPopups().message(WARNING_TITLE, r.reason); break;
    }
    return false;
}

// ---- events

void ScheduleSession::courseChosen(int row)
{
    const int courseId = ui::cellInt(panel(), "COURSES", row, 2, -1);
    // Choosing the same course again must not lose the turn part already chosen.
    if (courseId == working_.course_id) return;
    // The old turn part belongs to another course; with 0, validate() refuses to store until a new
    // one is chosen.
    working_.turn_part_id = 0;
    working_.course_id = courseId;
    fillTurnParts(getCourseById(courseId));
    showTurnPart();
}

void ScheduleSession::turnPartChosen(int row, int event)
{
    TurnPart* tp = getTurnPartById(ui::cellInt(panel(), "TURNPARTS", row, 2, -1));
    const Course* c = courseOfTurnPart(tp);
    if (!tp || !c) return;
    if (!IsCourseEditable(c)) {
        // The message appears on a click only, so moving through the rows by keyboard is not
        // interrupted at every course the user may not edit.
        if (event == ui::EV_LEFT_CLICK) editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return;
    }
    fields_.read(panel());  // keep what the user chose so far
    working_.turn_part_id = tp->id;
    working_.course_id = c->id;
    int from = working_.fromWeek, to = working_.toWeek;
    // The present weeks go in and may come back changed; the return value is the proposed
    // duration.
    const int proposal = GetNextDurationAndPeriod(tp, &from, &to);
    // The proposal is taken only as a proper range within 1 to 52, and only where the weeks are
    // free to change: not for a single week and not for a partial insert.
    if (mode() != EDITOR_EDIT_WEEK && !partialWeeks() && from >= 1 && to >= from && to <= 52) {
        working_.fromWeek = from;
        working_.toWeek = to;
    }
    // Only a new lesson takes the proposed length, and at least 2 units: a proposal of 1 becomes
    // 2, one of 3 stays 3. An existing lesson keeps its duration.
    if (mode() == EDITOR_ADD) working_.duration = std::max(2, proposal);
    // A turn without tutors leaves the tutor chosen so far.
    if (tp->turn && tp->turn->tutors.count() > 0) tutorId_ = tp->turn->tutors[0];
    displayName_ = tp->display_name;
    showAll();
}

// Only the changed control is read, then the marks are renewed, since day, start and duration
// decide who and what is free.
void ScheduleSession::fieldCommitted(int control)
{
    fields_.readOne(panel(), ui::ctrlName(panel(), control));
    markRoomsAndTutors();
}

// The marks are not renewed here: they depend on the time of the lesson, not on its room.
void ScheduleSession::roomChosen()
{
    fields_.readOne(panel(), "ROOM");
    const Room* room = getRoomById(working_.room_id);
    ui::setText(panel(), "SEL_ROOM", room ? room->name : std::string());
}

void ScheduleSession::weekChosen()
{
    fields_.readOne(panel(), "FROM_WEEK");
    fields_.readOne(panel(), "TO_WEEK");
    if (mode() == EDITOR_EDIT_WEEK) {
        // The hidden end has to follow the start, or the week marks would use an old value.
        working_.toWeek = working_.fromWeek;
    } else if (working_.toWeek < working_.fromWeek) {
        // An end before the start is pulled up to it: from 10 to 6 becomes 10 to 10, and the
        // control is corrected at once.
        working_.toWeek = working_.fromWeek;
        fields_.showOne(panel(), "TO_WEEK");
    }
    markRoomsAndTutors();
}

void ScheduleSession::filterChanged(int control)
{
    const int panel = this->panel();
    CourseFilter& s = gFilter;
    const std::string name = ui::ctrlName(panel, control);
    const int value = ui::intValue(panel, name, 0);
    if (name == "PROGRAM") {
        s.program = value;
        // Keeps the year as near as possible: year 5 becomes 3 in a programme of 3 years. The
        // branch is reset because it belongs to one programme and year.
        s.year = std::min(std::max(1, s.year), programYears(value));
        s.branch = 0;
    } else if (name == "YEAR") {
        s.year = value;
        s.branch = 0;
    } else {
        s.branch = value;
    }
    fillFilter();
    fillCourses();
    // The chosen turn part may belong to a course that is no longer listed, so it is dropped and
    // its table emptied; nothing can be stored until a turn part is chosen.
    working_.turn_part_id = 0;
    fillTurnParts(nullptr);
    showTurnPart();
    ui::setDimmed(panel, "EDIT_COURSE", ui::rowCount(panel, "COURSES") == 0);
}

void ScheduleSession::editCourse()
{
    const int panel = this->panel();
    const int row = activeRow(panel, "COURSES");
    if (row <= 0) return;
    const int courseId = ui::cellInt(panel, "COURSES", row, 2, -1);
    auto& edit = scheduleEditorHooks().editCourse;
    // Without a hook, or when the course screen reports no change, everything stays as it is.
    if (!edit || !edit(courseId)) return;
    // The course may have gained or lost turn parts, and the colours in fillCourses() show what is
    // allocated.
    RefreshProcessAllocationInfo();
    // The controls are read before showAll() rewrites them, so choices made before opening the
    // course are kept.
    fields_.read(panel);
    fillCourses();
    const Course* c = getCourseById(working_.course_id);
    // The working course was deleted on the course screen; the first listed one takes its place,
    // or 0 when the table is empty.
    if (!c) {
        const int first = ui::rowCount(panel, "COURSES") > 0 ? ui::cellInt(panel, "COURSES", 1, 2, -1) : -1;
        c = getCourseById(first);
        working_.course_id = c ? c->id : 0;
        working_.turn_part_id = 0;
    }
    // The course still exists but the turn part may not; clearing the id makes the screen show no
    // choice.
    if (c && !turnPart()) working_.turn_part_id = 0;
    showCourseAndTurnPart();
    showAll();
}

// ---------------------------------------------------------------- the panel

int ensurePanel()
{
    // The panel of the last session is used again while it exists, so reopening loads nothing.
    if (gOpen && ui::isPanel(gOpen->panel())) return gOpen->panel();
    // The resident copy loaded (and localised) with the other panels, else our own.
    for (int p : ui::panels())
        if (ui::panelResource(p) == "urnik.ui" && ui::panelParent(p) == 0) return p;
    // Our own copy is loaded only after the callbacks are registered, since the panel refers to
    // them by name.
    RegisterScheduleEditorCallbacks();
    int p = ui::loadPanel(0, "urnik.ui");
    if (p < 0) {
        qmzLog(LOG_MAJOR, "The lesson editor panel cannot be loaded (%s)", ui::lastErrorDetail().c_str());
        return -1;
    }
    return p;
}

ScheduleSession* openSession(int mode)
{
    // The screen is modal: it does not open again over itself.
    if (gOpen && ui::panelLoopRunning(gOpen->panel())) return nullptr;
    // Asked before gOpen is reset, because ensurePanel() gets the reusable panel from the old
    // session.
    const int panel = ensurePanel();
    if (panel < 0) return nullptr;
    // The old session ends before the new one attaches to the same panel; assigning directly would
    // build the new one first.
    gOpen.reset();
    gOpen = std::make_unique<ScheduleSession>(panel, mode);
    return gOpen.get();
}

// Gives 1 when the lesson was stored and 0 otherwise, also for a null lesson or when the screen is
// already running.
int openExisting(Schedule* lesson, int mode)
{
    if (!lesson) return 0;
    ScheduleSession* s = openSession(mode);
    if (!s) return 0;
    s->prepareExisting(*lesson);
    return runScheduleScreen();
}

}  // namespace

// ---------------------------------------------------------------- interface

ScheduleEditorHooks& scheduleEditorHooks()
{
    static ScheduleEditorHooks h;
    return h;
}

void enableNormalScheduleInsertMode() { gInsertMode = 1; }

void enableSchedulePartiallyInsertMode(int fromWeek, int toWeek)
{
    gInsertMode = 2;
    // Both ends are kept in 1 to 52 and in order: 10 to 4 becomes 10 to 10, and 50 to 60 becomes
    // 50 to 52.
    gPartialFrom = std::clamp(fromWeek, 1, 52);
    gPartialTo = std::clamp(std::max(fromWeek, toWeek), 1, 52);
}

int scheduleInsertMode() { return gInsertMode; }
// The session is kept after the screen closes, so these answers describe the last opening until
// the next one; before the first, the panel is 0 and the mode EDITOR_ADD.
int schedulePanel() { return gOpen ? gOpen->panel() : 0; }
int scheduleEditMode() { return gOpen ? gOpen->mode() : EDITOR_ADD; }

// The reference is good only until the next opening, which destroys the session it points into.
// Before the first opening an empty lesson is returned.
const Schedule& scheduleWorkingLesson()
{
    static Schedule none;
    return gOpen ? gOpen->working() : none;
}

// Only prepares the screen and returns 0, or -1 when it cannot open; runScheduleScreen() must
// follow to show it.
int addNewSchedule(int courseId, int turnPartId, int roomId, int day, int start, int duration)
{
    ScheduleSession* s = openSession(EDITOR_ADD);
    if (!s) return -1;
    s->prepareNew(courseId, turnPartId, roomId, day, start, duration);
    return 0;
}

int runScheduleScreen()
{
    if (!gOpen) return 0;
    return ModalRunner::run(*gOpen) == 1 ? 1 : 0;
}

int editSchedule(Schedule* lesson) { return openExisting(lesson, EDITOR_EDIT); }
int editScheduleThisWeek(Schedule* lesson) { return openExisting(lesson, EDITOR_EDIT_WEEK); }

// Takes the same confirm path as the button, but without running the modal loop; 0 also when no
// session exists.
int performScheduleConfirmAction() { return gOpen && gOpen->confirmAction() ? 1 : 0; }

// ---------------------------------------------------------------- callbacks

void RegisterScheduleEditorCallbacks()
{
    using S = ScheduleSession;
    // The turn part callback passes its event on, because turnPartChosen() reacts differently to a
    // click. The time, period and tutor controls share fieldCommitted(), which finds the binding
    // by the control's name.
    registerScreenCallbacks({
        {"UrnikCallback", panelKeys()},
        {"ScheduleConfirmCallback", confirmButton()},
        {"QuitScheduleScreenCallback", cancelButton()},
        {"ScheduleSelectCourseCallback", onRowChosen<S>([](S& s, int row, int) { s.courseChosen(row); })},
        {"ScheduleSelectTurnPartCallback", onRowChosen<S>([](S& s, int row, int event) { s.turnPartChosen(row, event); })},
        {"ScheduleSelectRoomCallback", onCommit<S>([](S& s, int) { s.roomChosen(); })},
        {"ScheduleWeekCallback", onCommit<S>([](S& s, int) { s.weekChosen(); })},
        {"ScheduleSelectorCallback", onCommit<S>([](S& s, int control) { s.filterChanged(control); })},
        {"ScheduleEditCourseCallback", onCommit<S>([](S& s, int) { s.editCourse(); })},
        {"scheduleChangeTimeCallback", onCommit<S>([](S& s, int control) { s.fieldCommitted(control); })},
        {"correctPeriodCallback", onCommit<S>([](S& s, int control) { s.fieldCommitted(control); })},
        {"ProfSelectorCallback", onCommit<S>([](S& s, int control) { s.fieldCommitted(control); })},
    });
}
