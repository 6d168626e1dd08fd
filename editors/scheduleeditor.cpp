#include "editors/scheduleeditor.h"
#include <QBrush>
#include <QColor>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "editors/editorframe.h"
#include "model/availability.h"
#include "model/blocked_years.h"
#include "model/calendar.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/hours.h"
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
static const char* const kWeeksReversedText = "The last week lies before the first week.";

namespace {

struct ScreenState {
    int panel = 0;
    int editMode = EDITOR_ADD;
    Schedule working;
    int editedId = 0;  // 0: a new lesson (it replaces nothing)
    bool editable = true;
    std::vector<int> tutorOrder;  // indexes into tutorArray
    int program = 0, year = 1, branch = 0;
};

ScreenState& S()
{
    static ScreenState s;
    return s;
}

int gInsertMode = 1;
int gPartialFrom = 1, gPartialTo = 1;

class ScheduleSession : public EditorSession {
public:
    void open(int panel, int mode) { attach(panel, mode); }
    bool apply() override { return performScheduleConfirmAction() == 1; }
    std::string helpKey() const override { return "Urnik"; }
};

ScheduleSession& session()
{
    static ScheduleSession s;
    return s;
}

int shownWeek()
{
    auto& h = scheduleEditorHooks().selectedWeek;
    return std::clamp(h ? h() : 1, 1, 52);
}

int slotCount() { return std::clamp(P().timeList.count, 0, MAX_TIME_SLOTS); }

std::string hoursText(int count)
{
    char b[32];
    if (count % 2 == 0) std::snprintf(b, sizeof b, "%d", count / 2);
    else std::snprintf(b, sizeof b, "%.1f", count * 0.5);
    return b;
}

// Units of a lesson the hours check counts: one week in edit mode 3, else all its weeks.
int lessonUnits(int fromWeek, int toWeek, int duration, bool oneWeek)
{
    return oneWeek ? duration : (toWeek - fromWeek + 1) * duration;
}

// Smallest and largest week flagged 'N' over the lessons of a turn part (1000 and 1 when none).
void firstLastNWeek(int turnPartId, int skipA, int skipB, int* first, int* last)
{
    *first = 1000;
    *last = 1;
    for (const Schedule& s : P().scheduleArray) {
        if (s.turn_part_id != turnPartId || s.id == skipA || s.id == skipB) continue;
        for (int w = std::max(1, s.fromWeek); w <= std::min(52, s.toWeek); ++w) {
            if (static_cast<size_t>(w) < s.week_flags.size() && s.week_flags[static_cast<size_t>(w)] == 'N') {
                *first = std::min(*first, w);
                *last = std::max(*last, w);
            }
        }
    }
}

int lessonsOfTurnPart(int turnPartId, int skipA, int skipB)
{
    int n = 0;
    for (const Schedule& s : P().scheduleArray)
        if (s.turn_part_id == turnPartId && s.id != skipA && s.id != skipB) ++n;
    return n;
}

int lessonsOfTurn(const Turn* turn, int skip)
{
    int n = 0;
    if (!turn) return 0;
    for (const TurnPart* tp : turn->turnParts) n += lessonsOfTurnPart(tp->id, skip, skip);
    return n;
}

void widenTurn(Turn* turn, int turnPartId, int skipA, int skipB)
{
    if (!turn) return;
    int first, last;
    firstLastNWeek(turnPartId, skipA, skipB, &first, &last);
    if (first < turn->fromWeek) turn->fromWeek = first;
    if (last > turn->toWeek) turn->toWeek = last;
}

bool slotsOverlap(int startA, int durA, int startB, int durB) { return startB < startA + durA && startA < startB + durB; }

TurnPart* workingTurnPart()
{
    const Schedule& w = S().working;
    if (w.turn_part_id <= 0) return nullptr;
    TurnPart* tp = getTurnPartByCourseAndId(w.course_id, w.turn_part_id);
    return tp ? tp : getTurnPartById(w.turn_part_id);
}

Course* courseOfTurnPart(const TurnPart* tp)
{
    if (!tp || !tp->turn || !tp->turn->coursePart) return nullptr;
    return tp->turn->coursePart->course;
}

// ---------------------------------------------------------------- panel

int ensurePanel()
{
    ScreenState& s = S();
    if (s.panel > 0 && ui::isPanel(s.panel)) return s.panel;
    // The resident copy loaded (and localised) with the other panels, else our own.
    for (int p : ui::panels())
        if (ui::panelResource(p) == "urnik.ui" && ui::panelParent(p) == 0) return s.panel = p;
    RegisterScheduleEditorCallbacks();
    int p = ui::loadPanel(0, "urnik.ui");
    if (p < 0) {
        qmzLog(LOG_MAJOR, "The lesson editor panel cannot be loaded (%s)", ui::lastErrorDetail().c_str());
        return -1;
    }
    return s.panel = p;
}

std::string tutorLabel(const Tutor& t)
{
    const bool firstName = settings().displayFlags & FIRST_IS_FIRST_NAME;
    return firstName ? t.name + " " + t.surname : t.surname + " " + t.name;
}

void sortTutorOrder()
{
    auto& order = S().tutorOrder;
    const auto& tutors = P().tutorArray;
    order.resize(tutors.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Tutor& ta = tutors[static_cast<size_t>(a)];
        const Tutor& tb = tutors[static_cast<size_t>(b)];
        return CustStrCmp(ta.surname + " " + ta.name, tb.surname + " " + tb.name) < 0;
    });
}

void fillWeekLists(int panel)
{
    for (const char* list : {"FROM_WEEK", "TO_WEEK"}) {
        ui::clearItems(panel, list);
        for (int w = 1; w <= 52; ++w) {
            int md = 0, mm = 0, sd = 0, sm = 0;
            findWeek(w, &md, &mm, &sd, &sm);
            const std::string& f = settings().shortDateFormat;
            std::string label = getFormattedDateString(f, md, mm, -1) + " - " + getFormattedDateString(f, sd, sm, -1) +
                                " (" + std::to_string(w) + ")";
            ui::insertItem(panel, list, -1, label, w);
        }
    }
}

void fillDurationList(int panel)
{
    ui::clearItems(panel, "DURATION");
    for (int count = 20; count >= 1; --count) {
        std::string label = count % 2 == 0 ? std::to_string(count / 2) + "h" : std::to_string(count / 2) + ",5h";
        ui::insertItem(panel, "DURATION", -1, label, count);
    }
}

void fillTimeLists(int panel)
{
    ui::clearItems(panel, "BEGIN");
    for (int i = 0; i < slotCount(); ++i) {
        const char* t = GetStartTime(i);
        ui::insertItem(panel, "BEGIN", -1, t ? t : std::to_string(i + 1), i);
    }
    ui::clearItems(panel, "DAY");
    for (int d = 0; d < 7; ++d) ui::insertItem(panel, "DAY", -1, messageText("MAIN_FULL_DOW_" + std::to_string(d)), d);
}

// ---- the course filter (programme, year, branch)

int programYears(int programId)
{
    const auto& programs = P().programArray;
    if (programId == 0) {
        int m = 1;
        for (size_t i = 1; i < programs.size(); ++i) m = std::max(m, programs[i].years);
        return m;
    }
    const Program* p = getProgramById(programId);
    if (!p) p = programs.size() > 1 ? &programs[1] : nullptr;
    return p ? std::max(1, p->years) : 4;
}

bool branchMatches(const Branch& b, int programId, int year)
{
    return (programId == 0 || b.program_id == programId) && (year == 0 || b.year == year);
}

void fillSelector(int panel)
{
    ScreenState& s = S();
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

bool courseMatches(const Course* c)
{
    const ScreenState& s = S();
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

void fillCourses(int panel)
{
    std::vector<const Course*> courses;
    for (const Course* c : P().courseMap)
        if (courseMatches(c)) courses.push_back(c);
    std::stable_sort(courses.begin(), courses.end(),
                     [](const Course* a, const Course* b) { return CustStrCmp(a->name, b->name) < 0; });
    ui::suspendTableUpdates(panel, "COURSES", true);
    ui::deleteRows(panel, "COURSES", 1, -1);
    ui::insertRows(panel, "COURSES", -1, static_cast<int>(courses.size()));
    const uint32_t alloc = settings().colors.AllocColor;
    for (size_t i = 0; i < courses.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        ui::setCellText(panel, "COURSES", row, 1, courses[i]->name);
        ui::setCellInt(panel, "COURSES", row, 2, courses[i]->id);
        ui::setCellBackColor(panel, "COURSES", row, 1, isCourseAllocated(courses[i]) ? alloc : ui::COLOR_TRANSPARENT);
        if (!IsCourseEditable(courses[i]))
            ui::setCellTextColor(panel, "COURSES", row, 1, settings().colors.InsufficientRightsColor);
    }
    ui::suspendTableUpdates(panel, "COURSES", false);
    if (!courses.empty()) ui::setActiveCell(panel, "COURSES", 1, 1);
}

int courseRow(int panel, int courseId)
{
    for (int r = 1; r <= ui::rowCount(panel, "COURSES"); ++r)
        if (ui::cellInt(panel, "COURSES", r, 2, -1) == courseId) return r;
    return 0;
}

int activeRow(int panel, const char* table)
{
    int row = 0, column = 0;
    ui::activeCell(panel, table, row, column);
    return row;
}

std::string turnPartRowLabel(const Course* c, const CoursePart* cp, const Turn* t, const TurnPart* tp, int position)
{
    std::string label = c->name + ", " + mapTurnType(cp->type) + ", " +
                        getTutorString(t->tutors.data.data(), t->tutors.count(), 0) + ", " + ESC_TURN + " " +
                        std::to_string(position) + " (" + GetGroupString(&tp->groups) + ")";
    return label;
}

void fillTurnParts(int panel, const Course* c)
{
    ui::suspendTableUpdates(panel, "TURNPARTS", true);
    ui::deleteRows(panel, "TURNPARTS", 1, -1);
    if (c) {
        const uint32_t alloc = settings().colors.AllocColor;
        for (const CoursePart* cp : c->courseParts) {
            for (const Turn* t : cp->turns) {
                int position = 0;
                for (const TurnPart* tp : t->turnParts) {
                    ++position;
                    ui::insertRows(panel, "TURNPARTS", -1, 1);
                    const int row = ui::rowCount(panel, "TURNPARTS");
                    ui::setCellText(panel, "TURNPARTS", row, 1, turnPartRowLabel(c, cp, t, tp, position));
                    ui::setCellInt(panel, "TURNPARTS", row, 2, tp->id);
                    ui::setCellBackColor(panel, "TURNPARTS", row, 1,
                                         isTurnPartAllocated(tp) ? alloc : ui::COLOR_TRANSPARENT);
                }
            }
        }
    }
    ui::suspendTableUpdates(panel, "TURNPARTS", false);
}

int turnPartRow(int panel, int turnPartId)
{
    for (int r = 1; r <= ui::rowCount(panel, "TURNPARTS"); ++r)
        if (ui::cellInt(panel, "TURNPARTS", r, 2, -1) == turnPartId) return r;
    return 0;
}

void fillRooms(int panel)
{
    ui::clearItems(panel, "ROOM");
    for (const Room& r : P().roomArray) ui::insertItem(panel, "ROOM", -1, r.name, r.id);
}

void fillTutors(int panel)
{
    ui::clearItems(panel, "PROF");
    for (int i : S().tutorOrder) {
        const Tutor& t = P().tutorArray[static_cast<size_t>(i)];
        ui::insertItem(panel, "PROF", -1, tutorLabel(t), t.id);
    }
}

void fillLists(int panel)
{
    fillSelector(panel);
    fillCourses(panel);
    fillRooms(panel);
    fillTutors(panel);
    fillWeekLists(panel);
    fillDurationList(panel);
    fillTimeLists(panel);
}

int controlWeekFrom(int panel) { return ui::intValue(panel, "FROM_WEEK", 1); }
int controlWeekTo(int panel) { return ui::intValue(panel, "TO_WEEK", 1); }

// Room labels green when free, tutors "/X/ " when busy, for the weeks, day and slots on the screen.
void updateRoomList(int panel)
{
    const int mode = S().editMode;
    const int from = controlWeekFrom(panel);
    const int to = mode == EDITOR_EDIT_WEEK ? from : std::max(from, controlWeekTo(panel));
    const int day = ui::intValue(panel, "DAY", 0);
    const int start = ui::intValue(panel, "BEGIN", 0);
    const int duration = std::max(1, ui::intValue(panel, "DURATION", 2));
    const int last = start + duration - 1;

    auto* list = qobject_cast<QListWidget*>(ui::ctrlWidget(panel, "ROOM"));
    for (int i = 0; i < ui::itemCount(panel, "ROOM"); ++i) {
        const int roomId = ui::itemValue(panel, "ROOM", i);
        bool free = !IsRoomBlocked(roomId, day, from, to, start, last);
        for (size_t k = 0; free && k < P().scheduleArray.size(); ++k) {
            const Schedule& s = P().scheduleArray[k];
            if (s.room_id == roomId && s.day == day && PeriodsOverlap(s.fromWeek, s.toWeek, from, to) &&
                slotsOverlap(start, duration, s.start, s.duration))
                free = false;
        }
        const Room* r = getRoomById(roomId);
        ui::setItemLabel(panel, "ROOM", i, r ? r->name : std::string());
        if (list && list->item(i)) list->item(i)->setForeground(QBrush(QColor(free ? 0x008000 : 0x000000)));
    }

    for (int i = 0; i < ui::itemCount(panel, "PROF"); ++i) {
        const int tutorId = ui::itemValue(panel, "PROF", i);
        const Tutor* t = getTutorById(tutorId);
        if (!t) continue;
        bool busy = IsTutorBlockedInWeeks(tutorId, day, from, to, start, last);
        for (size_t k = 0; !busy && k < P().scheduleArray.size(); ++k) {
            const Schedule& s = P().scheduleArray[k];
            if (s.day != day || !PeriodsOverlap(s.fromWeek, s.toWeek, from, to) ||
                !slotsOverlap(start, duration, s.start, s.duration))
                continue;
            const TurnPart* tp = getTurnPartByCourseAndId(s.course_id, s.turn_part_id);
            if (tp && tp->turn && IntListContains(&tp->turn->tutors, tutorId)) busy = true;
        }
        ui::setItemLabel(panel, "PROF", i, busy ? "/X/ " + tutorLabel(*t) : tutorLabel(*t));
    }
}

void refreshScreen(bool withRoomList, bool withTutor)
{
    ScreenState& s = S();
    const int panel = s.panel;
    const Schedule& w = s.working;
    ui::setInt(panel, "CORRECT_PERIOD", (settings().moreFlags & MORE_FLAG_CORRECT_PERIOD) ? 1 : 0);
    ui::setInt(panel, "DAY", w.day);
    ui::setInt(panel, "BEGIN", w.start);
    ui::setInt(panel, "DURATION", w.duration);
    ui::setInt(panel, "FROM_WEEK", s.editMode == EDITOR_EDIT_WEEK ? shownWeek() : w.fromWeek);
    ui::setInt(panel, "TO_WEEK", w.toWeek);

    const Room* room = getRoomById(w.room_id);
    if (room) ui::setInt(panel, "ROOM", room->id);
    else if (ui::itemCount(panel, "ROOM") > 0) ui::setIndex(panel, "ROOM", 0);
    ui::setText(panel, "SEL_ROOM", room ? room->name : std::string());

    const TurnPart* tp = workingTurnPart();
    ui::clearItems(panel, "GROUPS");
    if (tp) {
        std::vector<const Group*> groups;
        for (int id : tp->groups)
            if (const Group* g = GetGroupById(id)) groups.push_back(g);
        if (settings().settingsFlags & SORT_GROUPS)
            std::stable_sort(groups.begin(), groups.end(),
                             [](const Group* a, const Group* b) { return CustStrCmp(a->name, b->name) < 0; });
        else
            std::stable_sort(groups.begin(), groups.end(), [](const Group* a, const Group* b) { return a->id < b->id; });
        for (const Group* g : groups) ui::insertItem(panel, "GROUPS", -1, g->name, g->id);
    }
    if (withTutor && tp && tp->turn && tp->turn->tutors.count() > 0) ui::setInt(panel, "PROF", tp->turn->tutors[0]);
    ui::setText(panel, "DISPLAYNAME", tp ? tp->display_name : std::string());
    const int row = tp ? turnPartRow(panel, tp->id) : 0;
    ui::setText(panel, "SEL_COURSE", row > 0 ? ui::cellText(panel, "TURNPARTS", row, 1) : std::string());
    ui::setVisible(panel, "TO_WEEK", s.editMode != EDITOR_EDIT_WEEK);
    ui::setDimmed(panel, "EDIT_COURSE", ui::rowCount(panel, "COURSES") == 0);
    if (withRoomList) updateRoomList(panel);
}

void prepareCommon(int panel)
{
    ScreenState& s = S();
    ui::setBackColor(panel, "ALLOCATED_C", settings().colors.AllocColor);
    ui::setBackColor(panel, "NOT_ALLOCATED_C", ui::COLOR_TRANSPARENT);
    ui::setText(panel, "BLOCKED_MSG", MAIN_INSUFFICIENT_RIGHTS);
    ui::setTextColor(panel, "BLOCKED_MSG", settings().colors.InsufficientRightsColor);
    ui::setDimmed(panel, "CONFIRM", !s.editable);
    ui::setVisible(panel, "BLOCKED_MSG", !s.editable);
}

// Presets the filter to the first branch of a course.
void presetSelectorToCourse(const Course* c)
{
    if (!c || c->branches.count() == 0) return;
    const Branch* b = getBranchById(c->branches[0]);
    if (!b) return;
    S().program = b->program_id;
    S().year = b->year;
    S().branch = b->id;
}

void showCourseAndTurnPart(int panel)
{
    ScreenState& s = S();
    const TurnPart* tp = workingTurnPart();
    const Course* c = tp ? courseOfTurnPart(tp) : getCourseById(s.working.course_id);
    if (c) {
        int row = courseRow(panel, c->id);
        if (row == 0) {
            presetSelectorToCourse(c);
            fillSelector(panel);
            fillCourses(panel);
            row = courseRow(panel, c->id);
        }
        if (row > 0) ui::setActiveCell(panel, "COURSES", row, 1);
        fillTurnParts(panel, c);
        if (tp) {
            int tr = turnPartRow(panel, tp->id);
            if (tr > 0) ui::setActiveCell(panel, "TURNPARTS", tr, 1);
        }
    } else {
        const int row = activeRow(panel, "COURSES");
        const Course* first = row > 0 ? getCourseById(ui::cellInt(panel, "COURSES", row, 2, -1)) : nullptr;
        fillTurnParts(panel, first);
    }
}

void semesterWeeks(int* from, int* to)
{
    const SchoolYearSettings& y = schoolYearSettings();
    GetSemesterWeeks(y.winterSemester, y.summerSemester, shownWeek(), from, to);
}

int openExisting(Schedule* lesson, int mode)
{
    if (!lesson) return 0;
    const int panel = ensurePanel();
    if (panel < 0) return 0;
    ScreenState& s = S();
    s.editMode = mode;
    s.editable = IsScheduleEditable(lesson) != 0;
    presetSelectorToCourse(getCourseById(lesson->course_id));
    s.editedId = lesson->id;
    copySchedule(&s.working, lesson);
    sortTutorOrder();
    fillLists(panel);
    showCourseAndTurnPart(panel);
    prepareCommon(panel);
    refreshScreen(true, true);
    return runScheduleScreen();
}

// ---------------------------------------------------------------- storing

// Copies of an hours text to every week in a range: each week's hours plus `addSlots`.
void addHoursToWeeks(DurationList* list, int fromWeek, int toWeek, int addSlots)
{
    std::vector<std::string> texts(53);
    std::vector<bool> has(53, false);
    for (int w = 1; w <= 52; ++w) {
        if (const std::string* t = getDurationString(list, w)) {
            texts[static_cast<size_t>(w)] = *t;
            has[static_cast<size_t>(w)] = true;
        }
    }
    for (int w = std::max(1, fromWeek); w <= std::min(52, toWeek); ++w) {
        const size_t i = static_cast<size_t>(w);
        float hours = has[i] ? parseDurationString(texts[i]) : 0.0f;
        if (hours < 0) continue;  // a text the grammar refuses stays as it is
        const int units = static_cast<int>(2 * hours) + addSlots;
        texts[i] = hoursText(units);
        has[i] = true;
    }
    clearDurationList(list);
    for (int w = 1; w <= 52; ++w)
        if (has[static_cast<size_t>(w)]) insertDuration(list, w, texts[static_cast<size_t>(w)]);
}

void setTotalHours(Turn* turn, int units)
{
    const std::string text = hoursText(units);
    if (turn->durations.count() == 0) {
        DurationEntry e;
        initDurationEntry(&e, 0, 0, text.c_str());
        turn->durations.items.push_back(e);
    } else {
        turn->durations.items[0].text = text;
        turn->durations.items[0].hasText = true;
    }
}

// The lesson moves to a turn of the chosen tutor: a reused one, else a new one.
// Returns the turn part the new lesson belongs to.
TurnPart* moveToTutorTurn(TurnPart* tp, int tutorId, int fromWeek, int toWeek, int mode)
{
    Schedule& w = S().working;
    Turn* T = tp->turn;
    CoursePart* cp = T->coursePart;
    Course* course = cp ? cp->course : nullptr;
    const bool totalHours = course && course->type == 1;
    const int lessonSlots = w.duration;

    for (Turn* other : cp->turns) {
        if (other == T || other->tutors.count() != 1 || other->tutors[0] != tutorId || other->turnParts.count() != 1)
            continue;
        TurnPart* otp = *other->turnParts.begin();
        if (!AreIntListsEqual(&otp->groups, &tp->groups)) continue;
        if (totalHours) {
            const int units = static_cast<int>(2 * getTotalDurationHrs(&other->durations)) + lessonSlots;
            setTotalHours(other, units);
        } else {
            addHoursToWeeks(&other->durations, fromWeek, toWeek, lessonSlots);
        }
        other->fromWeek = std::min(other->fromWeek, fromWeek);
        other->toWeek = std::max(other->toWeek, toWeek);
        return otp;
    }

    Turn* nt = addTurn(cp, getNextTurnId());
    if (!nt) return nullptr;
    const int id = nt->id;
    copyTurnKeepId(nt, T, id);
    ClearIntList(&nt->tutors);
    AddToIntList(&nt->tutors, tutorId);
    nt->flags |= TURN_FLAG_NOT_ALWAYS_VISIBLE;
    nt->fromWeek = fromWeek;
    nt->toWeek = toWeek;
    TurnPart* ntp = addTurnPart(nt, getNextTurnPartId());
    if (!ntp) return nullptr;
    const int tpId = ntp->id;
    copyTurnPartKeepId(ntp, tp, tpId);
    ntp->turn = nt;
    ntp->allocated = mode == EDITOR_EDIT_WEEK ? lessonSlots : (toWeek + 1 - fromWeek) * lessonSlots;
    ntp->allocatedD = 0;
    if (totalHours) {
        clearDurationList(&nt->durations);
        setTotalHours(nt, lessonSlots);
    } else {
        clearDurationList(&nt->durations);
        insertDurationForPeriod(&nt->durations, fromWeek, toWeek, hoursText(lessonSlots));
    }
    return ntp;
}

Schedule* appendLesson(const Schedule& from)
{
    Schedule* n = getNewSchedule(P().scheduleArray);
    if (!n) return nullptr;
    const int id = n->id;
    copyScheduleData(n, &from);
    n->id = id;
    n->old_id = -1;
    return n;
}

void storeFullMessage() { editorPopups().message(ERROR_TITLE, kStoreFullText); }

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
    gPartialFrom = std::clamp(fromWeek, 1, 52);
    gPartialTo = std::clamp(std::max(fromWeek, toWeek), 1, 52);
}

int scheduleInsertMode() { return gInsertMode; }
int schedulePanel() { return S().panel; }
int scheduleEditMode() { return S().editMode; }
const Schedule& scheduleWorkingLesson() { return S().working; }

int addNewSchedule(int courseId, int turnPartId, int roomId, int day, int start, int duration)
{
    const int panel = ensurePanel();
    if (panel < 0) return -1;
    ScreenState& s = S();
    s.editMode = EDITOR_ADD;
    s.editable = true;
    s.editedId = 0;
    ui::deleteRows(panel, "COURSES", 1, -1);
    ui::deleteRows(panel, "TURNPARTS", 1, -1);

    ClearSchedule(&s.working);
    s.working.id = getNextScheduleId(P().scheduleArray);
    s.working.course_id = courseId;
    s.working.turn_part_id = turnPartId;
    s.working.room_id = roomId;
    s.working.day = std::clamp(day, 0, 6);
    s.working.start = std::max(0, start);
    s.working.duration = std::max(1, duration);

    const TurnPart* tp = turnPartId > 0 ? getTurnPartById(turnPartId) : nullptr;
    if (tp && s.working.course_id <= 0) {
        if (const Course* c = courseOfTurnPart(tp)) s.working.course_id = c->id;
    }
    if (gInsertMode == 2) {
        s.working.fromWeek = gPartialFrom;
        s.working.toWeek = gPartialTo;
    } else if (tp && tp->turn) {
        s.working.fromWeek = tp->turn->fromWeek;
        s.working.toWeek = tp->turn->toWeek;
    } else {
        semesterWeeks(&s.working.fromWeek, &s.working.toWeek);
    }
    if (s.tutorOrder.size() != P().tutorArray.size()) sortTutorOrder();
    fillLists(panel);
    showCourseAndTurnPart(panel);
    prepareCommon(panel);
    refreshScreen(true, true);
    return 0;
}

int runScheduleScreen()
{
    ScheduleSession& sess = session();
    const int panel = ensurePanel();
    if (panel < 0) return 0;
    sess.open(panel, S().editMode);
    int r = ModalRunner::run(sess);
    return r == 1 ? 1 : 0;
}

int editSchedule(Schedule* lesson) { return openExisting(lesson, EDITOR_EDIT); }
int editScheduleThisWeek(Schedule* lesson) { return openExisting(lesson, EDITOR_EDIT_WEEK); }

int checkOverlapping(int day, int start, int duration, int fromWeek, int toWeek)
{
    ScreenState& s = S();
    PopupResponder& pop = editorPopups();
    const int panel = s.panel;
    const int end = start + duration;
    if (end > slotCount()) {
        pop.message(ERROR_TITLE, ESC_OUT_OF_BOUNDS);
        return 0;
    }
    const int last = end - 1;
    const Schedule& w = s.working;
    if (IsRoomBlocked(w.room_id, day, fromWeek, toWeek, start, last) && !pop.confirm(WARNING_TITLE, ESC_ROOM_RESERVED))
        return 0;

    const TurnPart* tp = workingTurnPart();
    const Turn* T = tp ? tp->turn : nullptr;
    const int prof = panel > 0 ? ui::intValue(panel, "PROF", 0) : 0;
    const bool ownTutors = T && T->tutors.count() > 0 && T->tutors[0] == prof;
    bool blocked = false;
    if (ownTutors) {
        for (int id : T->tutors)
            if ((blocked = IsTutorBlockedInWeeks(id, day, fromWeek, toWeek, start, last))) break;
    } else if (prof > 0) {
        blocked = IsTutorBlockedInWeeks(prof, day, fromWeek, toWeek, start, last);
    }
    if (blocked && !pop.confirm(WARNING_TITLE, ESC_TUTOR_BLOCKED)) return 0;

    if (tp) {
        for (int g : tp->groups) {
            if (IsGroupBlocked(g, day, fromWeek, toWeek, start, last)) {
                if (!pop.confirm(WARNING_TITLE, ESC_GROUP_BLOCKED)) return 0;
                break;
            }
        }
    }

    auto meets = [&](const Schedule& o) {
        return o.id != w.id && o.day == day && PeriodsOverlap(o.fromWeek, o.toWeek, fromWeek, toWeek) &&
               slotsOverlap(start, duration, o.start, o.duration);
    };
    for (const Schedule& o : P().scheduleArray) {
        if (o.room_id == w.room_id && meets(o)) {
            if (!pop.confirm(WARNING_TITLE, ESC_ROOM_ALLOCATED)) return 0;
            break;
        }
    }

    for (const Schedule& o : P().scheduleArray) {
        if (!meets(o)) continue;
        const TurnPart* otp = getTurnPartByCourseAndId(o.course_id, o.turn_part_id);
        if (!otp) continue;
        if (!otp->turn) {
            qmzLog(LOG_WARNING, "Parent turn of turnpart does not exist! [course id=%d, turnpart id=%d]", o.course_id,
                   o.turn_part_id);
            continue;
        }
        bool shared = false;
        for (int id : otp->turn->tutors) {
            if (ownTutors ? IntListContains(&T->tutors, id) : id == prof) {
                shared = true;
                break;
            }
        }
        if (shared) {
            if (!pop.confirm(WARNING_TITLE, ESC_TUTOR_ALLOCATED)) return 0;
            break;
        }
    }

    if (tp) {
        IntList forbidden;
        for (int g : tp->groups) {
            IntList f = GetForbiddenGroupIds(&P().groupMap, g);
            AddIntListToIntList(&forbidden, &f);
        }
        for (const Schedule& o : P().scheduleArray) {
            if (!meets(o)) continue;
            const TurnPart* otp = getTurnPartByCourseAndId(o.course_id, o.turn_part_id);
            if (otp && IntListContainsAny(&otp->groups, &forbidden)) {
                if (!pop.confirm(WARNING_TITLE, ESC_GROUP_ALLOCATED)) return 0;
                break;
            }
        }
    }
    return 1;
}

int checkTurnPartAllocation(TurnPart* turnPart, int turnPartId, int fromWeek, int toWeek)
{
    if (!turnPart) return 1;
    ScreenState& s = S();
    const bool oneWeek = s.editMode == EDITOR_EDIT_WEEK;
    const int expected = getTurnPartExpectedHours(turnPart);
    int replaced = 0;
    const Schedule* edited = s.editedId ? GetScheduleById(s.editedId) : nullptr;
    if (edited && edited->turn_part_id == turnPartId)
        replaced = lessonUnits(edited->fromWeek, edited->toWeek, edited->duration, oneWeek);
    const int newAllocated = turnPart->allocated - replaced + lessonUnits(fromWeek, toWeek, s.working.duration, oneWeek);

    std::string weeks = CSV_WEEK + ":";
    for (const Schedule& l : P().scheduleArray) {
        if (l.turn_part_id != turnPartId) continue;
        char b[64];
        std::snprintf(b, sizeof b, "(%d-%d,%.1f)", l.fromWeek, l.toWeek, l.duration * 0.5);
        weeks += b;
    }
    int firstN, lastN;
    firstLastNWeek(turnPartId, oneWeek ? 0 : s.editedId, oneWeek ? 0 : s.editedId, &firstN, &lastN);
    const int low = std::min(fromWeek, firstN);
    const int high = std::max(toWeek, lastN);

    Turn* T = turnPart->turn;
    const Course* course = courseOfTurnPart(turnPart);
    if (course && course->type == 1) {
        turnPart->allocated = newAllocated;
        if (T) {
            if (low < T->fromWeek) T->fromWeek = low;
            if (high > T->toWeek) T->toWeek = high;
        }
        return 1;
    }
    if (expected == 0) {
        if (T) insertDurationForPeriod(&T->durations, fromWeek, toWeek, hoursText(s.working.duration));
        return 1;
    }
    if (newAllocated > expected) {
        std::string typeName = T && T->coursePart ? mapTurnType(T->coursePart->type) : std::string();
        std::string text = fmtMsg(ESC_TOO_MANY_HOURS_DETAILS, newAllocated * 0.5, expected * 0.5, typeName);
        text += "(" + GetGroupString(&turnPart->groups) + ") " + weeks;
        editorPopups().message(WARNING_TITLE, text);
        return 0;
    }
    return 1;
}

int performScheduleConfirmAction()
{
    ScreenState& s = S();
    const int panel = s.panel;
    if (panel <= 0) return 0;
    Schedule& w = s.working;
    PopupResponder& pop = editorPopups();

    // 1. room and turn part
    const int roomIndex = ui::getIndex(panel, "ROOM");
    const int roomId = roomIndex >= 0 ? ui::itemValue(panel, "ROOM", roomIndex, 0) : 0;
    if (!getRoomById(roomId)) {
        pop.message(ERROR_TITLE, ESC_NO_ROOM_SELECTED);
        return 0;
    }
    w.room_id = roomId;
    TurnPart* tp = workingTurnPart();
    if (!tp || !tp->turn) {
        pop.message(ERROR_TITLE, ESC_NO_TURNPART_SELECTED);
        return 0;
    }
    if (const Course* c = courseOfTurnPart(tp)) w.course_id = c->id;
    const int mode = s.editMode;
    Schedule* edited = s.editedId ? GetScheduleById(s.editedId) : nullptr;
    if (mode != EDITOR_ADD && !edited) {
        qmzLog(LOG_WARNING, "The lesson %d being edited no longer exists", s.editedId);
        pop.message(ERROR_TITLE, ESC_NO_TURNPART_SELECTED);
        return 0;
    }

    // 2. time
    w.day = ui::intValue(panel, "DAY", w.day);
    w.start = ui::intValue(panel, "BEGIN", w.start);
    w.duration = std::max(1, ui::intValue(panel, "DURATION", w.duration));

    // 3. weeks
    const int fromControl = controlWeekFrom(panel);
    const int toControl = controlWeekTo(panel);
    int fromWeek, toWeek;
    if (mode == EDITOR_EDIT_WEEK) {
        fromWeek = toWeek = fromControl;
    } else if (gInsertMode == 2) {
        fromWeek = gPartialFrom;
        toWeek = gPartialTo;
    } else {
        fromWeek = fromControl;
        toWeek = toControl;
        if (toWeek < fromWeek) {
            pop.message(WARNING_TITLE, kWeeksReversedText);
            return 0;
        }
    }

    // Which way the lesson is stored, and the room it needs in the store.
    Turn* T = tp->turn;
    const int prof = ui::intValue(panel, "PROF", 0);
    const bool sameTurn = (T->tutors.count() > 0 && prof == T->tutors[0]) || prof <= 0 || !getTutorById(prof) ||
                          !T->coursePart;
    const int week = shownWeek();
    int needed = 0;
    if (!sameTurn) needed = 1;
    else if (mode == EDITOR_ADD) needed = 1;
    else if (mode == EDITOR_EDIT_WEEK && edited->fromWeek != edited->toWeek)
        needed = (week > edited->fromWeek && week < edited->toWeek) ? 2 : 1;
    if (static_cast<int>(P().scheduleArray.size()) + needed > MAX_SCHEDULES) {
        storeFullMessage();
        return 0;
    }

    // 4, 5. checks
    if (!checkOverlapping(w.day, w.start, w.duration, fromWeek, toWeek)) return 0;
    if (!checkTurnPartAllocation(tp, tp->id, fromWeek, toWeek)) return 0;

    // 6. display name
    tp->display_name = CutText(ui::text(panel, "DISPLAYNAME"), GROUP_NAME_LEN);

    w.fromWeek = fromWeek;
    w.toWeek = toWeek;
    const int editedTurnPartId = edited ? edited->turn_part_id : tp->id;
    int storedId = 0;

    if (sameTurn) {
        // 8. the lesson stays in its turn part
        if (mode == EDITOR_ADD) {
            Schedule* n = appendLesson(w);
            if (!n) return 0;
            storedId = n->id;
        } else if (mode == EDITOR_EDIT) {
            const int id = edited->id;
            copyScheduleData(edited, &w);
            edited->id = id;
            storedId = id;
        } else if (edited->fromWeek == edited->toWeek) {
            const int id = edited->id;
            copyScheduleData(edited, &w);
            edited->id = id;
            storedId = id;
        } else {
            if (week == edited->fromWeek) {
                edited->fromWeek = week + 1;
            } else if (week == edited->toWeek) {
                edited->toWeek = week - 1;
            } else if (week > edited->fromWeek && week < edited->toWeek) {
                Schedule copy;
                copyScheduleData(&copy, edited);
                copy.fromWeek = week + 1;
                edited->toWeek = week - 1;
                if (!appendLesson(copy)) return 0;
            }
            Schedule* n = appendLesson(w);
            if (!n) return 0;
            storedId = n->id;
        }
    } else {
        // 9. another tutor: a turn of that tutor
        const int partFrom = gInsertMode == 2 ? gPartialFrom : fromControl;
        const int partTo = mode == EDITOR_EDIT_WEEK ? fromControl : gInsertMode == 2 ? gPartialTo : toControl;
        const Course* course = courseOfTurnPart(tp);
        const bool totalHours = course && course->type == 1;
        TurnPart* target = moveToTutorTurn(tp, prof, partFrom, partTo, mode);
        if (!target) {
            storeFullMessage();
            return 0;
        }
        const int targetId = target->id;
        w.turn_part_id = targetId;
        if (totalHours) {
            widenTurn(T, editedTurnPartId, 0, 0);
            // The turn goes when it has no hours left and no other lesson needs it.
            const int skip = mode == EDITOR_EDIT ? s.editedId : 0;
            if (mode != EDITOR_EDIT_WEEK && 2 * static_cast<int>(getTotalDurationHrs(&T->durations)) - w.duration <= 0 &&
                lessonsOfTurn(T, skip) == 0) {
                deleteTurn(T);
                T = nullptr;
                tp = nullptr;
            }
        }
        Schedule* n = appendLesson(w);
        if (!n) return 0;
        storedId = n->id;
        n->turn_part_id = targetId;

        if (mode == EDITOR_EDIT_WEEK && tp) {
            edited = GetScheduleById(s.editedId);
            if (lessonsOfTurnPart(editedTurnPartId, s.editedId, storedId) > 0 || (edited && edited->fromWeek != edited->toWeek)) {
                if (edited && static_cast<size_t>(fromControl) < edited->week_flags.size()) {
                    edited->week_flags[static_cast<size_t>(fromControl)] = 'D';
                    tp->allocatedD += edited->duration;
                }
            } else {
                deleteSchedule(P().scheduleArray, s.editedId, "When deleting schedule only for this week - only one");
                const bool onlyPart = T->turnParts.count() == 1;
                if (onlyPart) deleteTurn(T);
                else deleteTurnPart(tp);
                T = nullptr;
                tp = nullptr;
            }
        } else if (mode == EDITOR_EDIT) {
            deleteSchedule(P().scheduleArray, s.editedId, "When deleting schedule - edit mode");
            if (tp && T) {
                if (lessonsOfTurnPart(editedTurnPartId, 0, 0) == 0) {
                    if (T->turnParts.count() == 1) deleteTurn(T);
                    else deleteTurnPart(tp);
                    T = nullptr;
                    tp = nullptr;
                } else {
                    widenTurn(T, editedTurnPartId, 0, 0);
                }
            }
            TurnPart* ntp = getTurnPartById(targetId);
            if (ntp) widenTurn(ntp->turn, targetId, 0, 0);
        }
    }

    // 10. counters, changed state, redraw
    RefreshProcessAllocationInfo();
    gInsertMode = 1;
    NeedToBeSaved(1);
    RefreshWorkspace();
    return 1;
}

// ---------------------------------------------------------------- callbacks

namespace {

int onConfirm(int panel, int, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    if (performScheduleConfirmAction() == 1) ModalRunner::close(session(), 1);
    return 0;
}

int onQuit(int panel, int, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    RefreshWorkspace();
    ModalRunner::close(session(), 0);
    return 0;
}

int onPanel(int panel, int, int event, void*, int data1, int)
{
    if (event == ui::EV_KEY) return session().handleKey(data1);
    return 0;
}

int clickedRow(int panel, const char* table, int x, int y)
{
    int row = 0, column = 0;
    if (ui::cellFromPoint(panel, table, x, y, row, column) != ui::AREA_CELL) return 0;
    return row;
}

// The row a click or an Up/Down key makes active; 0 for other events.
int chosenRow(int panel, const char* table, int event, int data1, int data2)
{
    if (event == ui::EV_LEFT_CLICK) return clickedRow(panel, table, data2, data1);
    if (event != ui::EV_KEY || ui::keyIsCharacter(data1)) return 0;
    const int key = ui::keyWithoutModifiers(data1);
    if (key != ui::KEY_UP && key != ui::KEY_DOWN) return 0;
    const int row = activeRow(panel, table) + (key == ui::KEY_UP ? -1 : 1);
    return row >= 1 && row <= ui::rowCount(panel, table) ? row : -1;
}

int onCourse(int panel, int, int event, void*, int data1, int data2)
{
    const int row = chosenRow(panel, "COURSES", event, data1, data2);
    if (row == 0) return 0;
    if (row < 0) return 1;
    ui::setActiveCell(panel, "COURSES", row, 1);
    const int courseId = ui::cellInt(panel, "COURSES", row, 2, -1);
    ScreenState& s = S();
    if (courseId != s.working.course_id) {
        s.working.turn_part_id = 0;
        s.working.course_id = courseId;
        fillTurnParts(panel, getCourseById(courseId));
        refreshScreen(true, false);
    }
    return 1;
}

int onTurnPart(int panel, int, int event, void*, int data1, int data2)
{
    const int row = chosenRow(panel, "TURNPARTS", event, data1, data2);
    if (row == 0) return 0;
    if (row < 0) return 1;
    ui::setActiveCell(panel, "TURNPARTS", row, 1);
    TurnPart* tp = getTurnPartById(ui::cellInt(panel, "TURNPARTS", row, 2, -1));
    const Course* c = courseOfTurnPart(tp);
    if (!tp || !c) return 1;
    if (!IsCourseEditable(c)) {
        if (event == ui::EV_LEFT_CLICK) editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return 1;
    }
    ScreenState& s = S();
    s.working.turn_part_id = tp->id;
    s.working.course_id = c->id;
    int from = s.working.fromWeek, to = s.working.toWeek;
    const int proposal = GetNextDurationAndPeriod(tp, &from, &to);
    if (from >= 1 && to >= from && to <= 52) {
        s.working.fromWeek = from;
        s.working.toWeek = to;
    }
    if (s.editMode == EDITOR_ADD) s.working.duration = std::max(2, proposal);
    refreshScreen(true, true);
    return 1;
}

int onRoom(int panel, int, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT && event != ui::EV_VALUE_CHANGED) return 0;
    const int index = ui::getIndex(panel, "ROOM");
    if (index < 0) return 0;
    S().working.room_id = ui::itemValue(panel, "ROOM", index, 0);
    refreshScreen(false, false);
    return 0;
}

int onWeek(int panel, int control, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    ScreenState& s = S();
    int from = controlWeekFrom(panel), to = controlWeekTo(panel);
    if (to < from) {
        to = from;
        ui::setInt(panel, "TO_WEEK", to);
    }
    if (s.editMode != EDITOR_EDIT_WEEK) {
        s.working.fromWeek = from;
        s.working.toWeek = to;
    }
    updateRoomList(panel);
    return 0;
}

int onTime(int panel, int, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    ScreenState& s = S();
    s.working.day = ui::intValue(panel, "DAY", s.working.day);
    s.working.start = ui::intValue(panel, "BEGIN", s.working.start);
    s.working.duration = ui::intValue(panel, "DURATION", s.working.duration);
    updateRoomList(panel);
    return 0;
}

int onSelector(int panel, int control, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    ScreenState& s = S();
    const std::string name = ui::ctrlName(panel, control);
    const int value = ui::intValue(panel, name, 0);
    if (name == "PROGRAM") {
        s.program = value;
        s.year = std::min(std::max(1, s.year), programYears(value));
        s.branch = 0;
    } else if (name == "YEAR") {
        s.year = value;
        s.branch = 0;
    } else {
        s.branch = value;
    }
    fillSelector(panel);
    fillCourses(panel);
    s.working.turn_part_id = 0;
    fillTurnParts(panel, nullptr);
    refreshScreen(true, false);
    return 0;
}

int onEditCourse(int panel, int, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    const int row = activeRow(panel, "COURSES");
    if (row <= 0) return 0;
    const int courseId = ui::cellInt(panel, "COURSES", row, 2, -1);
    auto& edit = scheduleEditorHooks().editCourse;
    if (!edit || !edit(courseId)) return 0;
    RefreshProcessAllocationInfo();
    ScreenState& s = S();
    fillCourses(panel);
    const Course* c = getCourseById(s.working.course_id);
    if (!c) {
        const int first = ui::rowCount(panel, "COURSES") > 0 ? ui::cellInt(panel, "COURSES", 1, 2, -1) : -1;
        c = getCourseById(first);
        s.working.course_id = c ? c->id : 0;
        s.working.turn_part_id = 0;
    }
    if (c && !workingTurnPart()) s.working.turn_part_id = 0;
    showCourseAndTurnPart(panel);
    refreshScreen(true, false);
    return 0;
}

int onCorrectPeriod(int panel, int, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    SetFlag(&settings().moreFlags, MORE_FLAG_CORRECT_PERIOD, ui::intValue(panel, "CORRECT_PERIOD", 0));
    return 0;
}

int ignore(int, int, int, void*, int, int) { return 0; }

}  // namespace

void RegisterScheduleEditorCallbacks()
{
    ui::registerCallback("UrnikCallback", onPanel);
    ui::registerCallback("ScheduleConfirmCallback", onConfirm);
    ui::registerCallback("QuitScheduleScreenCallback", onQuit);
    ui::registerCallback("ScheduleSelectCourseCallback", onCourse);
    ui::registerCallback("ScheduleSelectTurnPartCallback", onTurnPart);
    ui::registerCallback("ScheduleSelectRoomCallback", onRoom);
    ui::registerCallback("ScheduleWeekCallback", onWeek);
    ui::registerCallback("ScheduleSelectorCallback", onSelector);
    ui::registerCallback("ScheduleEditCourseCallback", onEditCourse);
    ui::registerCallback("scheduleChangeTimeCallback", onTime);
    ui::registerCallback("correctPeriodCallback", onCorrectPeriod);
    ui::registerCallback("ProfSelectorCallback", ignore);
}
