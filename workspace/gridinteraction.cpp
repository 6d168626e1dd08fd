#include "workspace/gridinteraction.h"

#include <algorithm>

#include "editors/editorframe.h"
#include "editors/scheduleeditor.h"
#include "model/blocked_years.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/durations.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/settings.h"
#include "workspace/shell.h"

// Shown when a split needs more lessons than the store holds.
static const char* const kStoreFullText =
    "The timetable already holds the largest number of lessons; the lesson cannot be split for one week.";

namespace {

constexpr uint32_t kShownMark = 0x1;

bool storeHasRoom(int needed) { return static_cast<int>(P().scheduleArray.size()) + needed <= MAX_SCHEDULES; }

bool weekInLesson(const Schedule* s, int week) { return s && week >= s->fromWeek && week <= s->toWeek; }

// Appends a copy of `src` (new id); null when the store is full.
Schedule* appendCopy(const Schedule& src)
{
    Schedule copy;
    copyScheduleData(&copy, &src);
    Schedule* n = getNewSchedule(P().scheduleArray);
    if (!n) return nullptr;
    const int id = n->id;
    copyScheduleData(n, &copy);
    n->id = id;
    n->old_id = -1;
    return n;
}

char weekFlag(const Schedule* s, int week)
{
    return week >= 0 && static_cast<size_t>(week) < s->week_flags.size() ? s->week_flags[static_cast<size_t>(week)] : 'N';
}

void setWeekFlag(Schedule* s, int week, char flag)
{
    if (week >= 0 && static_cast<size_t>(week) < s->week_flags.size()) s->week_flags[static_cast<size_t>(week)] = flag;
}

void changed()
{
    NeedToBeSaved(1);
    RefreshWorkspace();
}

MoveModeState gMove;

}  // namespace

void RegisterHandEditingCallbacks()
{
    RegisterScheduleEditorCallbacks();
    scheduleEditorHooks().selectedWeek = [] { return GetSelectedWeek(); };
    editorHelpHook() = [](const std::string& key) { showHelp(getChapter(key)); };
}

// ---------------------------------------------------------------- one week

int lessonsNeededForWeek(const Schedule* lesson, int week)
{
    if (!lesson || lesson->fromWeek == lesson->toWeek) return 0;
    return week > lesson->fromWeek && week < lesson->toWeek ? 2 : 1;
}

Schedule* getScheduleForWeek(Schedule* lesson, int week)
{
    if (!weekInLesson(lesson, week)) return nullptr;
    if (lesson->fromWeek == lesson->toWeek) return lesson;
    if (!storeHasRoom(lessonsNeededForWeek(lesson, week))) {
        editorPopups().message(ERROR_TITLE, kStoreFullText);
        return nullptr;
    }
    const int id = lesson->id;
    Schedule original;
    copySchedule(&original, lesson);
    if (week == lesson->fromWeek) {
        lesson->fromWeek = week + 1;
    } else if (week == lesson->toWeek) {
        lesson->toWeek = week - 1;
    } else {
        Schedule later;
        copySchedule(&later, lesson);
        later.fromWeek = week + 1;
        lesson->toWeek = week - 1;
        appendCopy(later);
    }
    Schedule single;
    copySchedule(&single, &original);
    single.fromWeek = single.toWeek = week;
    Schedule* n = appendCopy(single);
    (void)id;
    return n;
}

int DeleteScheduleWeek(Schedule* lesson, int week)
{
    if (!weekInLesson(lesson, week)) return -1;
    if (lesson->fromWeek == lesson->toWeek) {
        deleteSchedule(P().scheduleArray, lesson->id, "When deleting schedule from week - and is only one week long");
        return 0;
    }
    if (week == lesson->fromWeek) {
        lesson->fromWeek = week + 1;
    } else if (week == lesson->toWeek) {
        lesson->toWeek = week - 1;
    } else {
        if (!storeHasRoom(1)) {
            editorPopups().message(ERROR_TITLE, kStoreFullText);
            return -1;
        }
        Schedule later;
        copySchedule(&later, lesson);
        later.fromWeek = week + 1;
        lesson->toWeek = week - 1;
        appendCopy(later);
    }
    return 0;
}

int DeleteScheduleOnDay(Schedule* lesson, int week, int day)
{
    if (!lesson || lesson->day != day || !weekInLesson(lesson, week)) return 0;
    if (settings().advancedFlags & ADV_REALLY_DELETE_HOLIDAY_SCHEDULES) return DeleteScheduleWeek(lesson, week) == 0;
    const char f = weekFlag(lesson, week);
    if (f == 'F' || f == 'D') return 0;
    setWeekFlag(lesson, week, 'H');
    return 1;
}

int DeleteAllSchedulesOnDay(int week, int day)
{
    // Deletions shift the store: collect the ids first.
    std::vector<int> ids;
    for (const Schedule& s : P().scheduleArray)
        if (s.day == day && weekInLesson(&s, week)) ids.push_back(s.id);
    int touched = 0;
    for (int id : ids) touched += DeleteScheduleOnDay(GetScheduleById(id), week, day);
    return touched;
}

int DeleteSchedulesOnHolidays()
{
    const Project& p = P();
    int touched = 0;
    for (int i = 0; i < p.holidayDays.count() && i < p.holidayMonths.count(); ++i) {
        const int d = p.holidayDays[i], m = p.holidayMonths[i];
        const int week = weekOfSchoolYear(d, m), day = dayOfWeek(d, m);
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
    default: return;
    }
    changed();
}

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

int DeleteScheduleThisWeekCommand(int lessonId, int week)
{
    Schedule* s = GetScheduleById(lessonId);
    if (!s) return 0;
    if (!IsScheduleEditable(s)) {
        editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return 0;
    }
    if (!editorPopups().confirm(DELETE_TITLE, MAIN_DELETE_SCHEDULE)) return 0;
    TurnPart* tp = getTurnPartByCourseAndId(s->course_id, s->turn_part_id);
    const Course* course = getCourseById(s->course_id);
    const int duration = s->duration;
    if (DeleteScheduleWeek(s, week) != 0) return 0;
    // A course counted in total hours: the turn keeps the hours still to place.
    if (course && course->type == 1 && tp && tp->turn && tp->turn->durations.count() > 0) {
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

Schedule* moveModeLesson()
{
    if (!gMove.on || gMove.lessonId == 0) return nullptr;
    Schedule* s = GetScheduleById(gMove.lessonId);
    if (!s) endMoveMode();
    return s;
}

int MoveScheduleTo(int lessonId, int day, int slot, int roomId, bool thisWeekOnly, int week)
{
    Schedule* s = GetScheduleById(lessonId);
    if (!s) return -1;
    if (thisWeekOnly) {
        s = getScheduleForWeek(s, week);
        if (!s) return -1;
    }
    s->day = day;
    s->start = slot;
    s->room_id = roomId;
    NeedToBeSaved(1);
    return 0;
}

int SwapSchedules(int lessonId, int otherId, bool thisWeekOnly, int week)
{
    Schedule* a = GetScheduleById(lessonId);
    Schedule* b = GetScheduleById(otherId);
    if (!a || !b || a == b) return -1;
    if (thisWeekOnly) {
        if (!weekInLesson(a, week) || !weekInLesson(b, week)) return -1;
        if (!storeHasRoom(lessonsNeededForWeek(a, week) + lessonsNeededForWeek(b, week))) {
            editorPopups().message(ERROR_TITLE, kStoreFullText);
            return -1;
        }
        a = getScheduleForWeek(a, week);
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
