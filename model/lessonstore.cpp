/*
 * Checks a proposed lesson change and carries it out on the project's lesson store. LessonClashes
 * reports conflicts without storing anything; StoreLesson does not call it, so a caller wanting
 * that check runs it separately. StoreLesson tests room and hours first, then either keeps the
 * lesson in its turn or moves it to a turn of the chosen tutor, and finally rebuilds the
 * allocation counters. Splitting a lesson around one week is shared with callers outside the store
 * path. Records are kept by id across additions and deletions, since pointers into the store may
 * not survive them.
 */
#include "model/lessonstore.h"

#include <algorithm>
#include <cstdio>

#include "model/availability.h"
#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/schedule.h"
#include "model/textformat.h"
#include "model/tutor.h"

namespace {

int slotCount() { return std::clamp(P().timeList.count, 0, MAX_TIME_SLOTS); }

bool storeHasRoom(int needed) { return static_cast<int>(P().scheduleArray.size()) + needed <= MAX_SCHEDULES; }

// Ranges are half open, so lessons that merely touch do not overlap: slots 2 and 3 against a start
// at 4 gives 4 < 4, false.
bool slotsOverlap(int startA, int durA, int startB, int durB) { return startB < startA + durA && startA < startB + durB; }

// Whole hours are written without a fraction: 4 units give "2", 3 units give "1.5".
std::string hoursText(int units)
{
    char b[32];
    if (units % 2 == 0) std::snprintf(b, sizeof b, "%d", units / 2);
    else std::snprintf(b, sizeof b, "%.1f", units * 0.5);
    return b;
}

// Units of a lesson the hours check counts: one week when only one week is
// edited, else all its weeks.
int lessonUnits(int fromWeek, int toWeek, int duration, bool oneWeek)
{
    // Weeks 3 to 6 with 2 slots give 4 * 2 = 8, or 2 when one week is edited.
    return oneWeek ? duration : (toWeek - fromWeek + 1) * duration;
}

// Smallest and largest week flagged 'N' over the lessons of a turn part (1000 and 1 when none).
void firstLastNWeek(int turnPartId, int skipA, int skipB, int* first, int* last)
{
    *first = 1000;
    *last = 1;
    for (const Schedule& s : P().scheduleArray) {
        if (s.turn_part_id != turnPartId || s.id == skipA || s.id == skipB) continue;
        // Only weeks 1 to 52 that have a flag are looked at. The starting values 1000 and 1 let
        // callers take a plain minimum and maximum without a separate test for "none".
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
    // The turn's range only ever grows here; weeks that fell free are not cut off.
    if (first < turn->fromWeek) turn->fromWeek = first;
    if (last > turn->toWeek) turn->toWeek = last;
}

Course* courseOfTurnPart(const TurnPart* tp)
{
    if (!tp || !tp->turn || !tp->turn->coursePart) return nullptr;
    return tp->turn->coursePart->course;
}

// Each week's hours in a range plus `addSlots`.
void addHoursToWeeks(DurationList* list, int fromWeek, int toWeek, int addSlots)
{
    std::vector<std::string> texts(53);
    std::vector<bool> has(53, false);
    for (int w = 1; w <= 52; ++w) {
        // The texts are copied out first because the list is cleared and rebuilt below with one
        // entry per week.
        if (const std::string* t = getDurationString(list, w)) {
            texts[static_cast<size_t>(w)] = *t;
            has[static_cast<size_t>(w)] = true;
        }
    }
    for (int w = std::max(1, fromWeek); w <= std::min(52, toWeek); ++w) {
        const size_t i = static_cast<size_t>(w);
        float hours = has[i] ? parseDurationString(texts[i]) : 0.0f;
        if (hours < 0) continue;  // a text the grammar refuses stays as it is
        // 1.5 h plus 2 slots gives 3 + 2 = 5 units, written "2.5". A week without a text starts
        // from 0.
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
    // The total lives in the first entry, which is created if missing; further entries are left
    // alone.
    if (turn->durations.count() == 0) {
        DurationEntry e;
        initDurationEntry(&e, 0, 0, text.c_str());
        turn->durations.items.push_back(e);
    } else {
        turn->durations.items[0].text = text;
        turn->durations.items[0].hasText = true;
    }
}

// The lesson moves to a turn of the chosen tutor: a reused one (one tutor,
// one turn part for the same groups), else a new one. The turn part the
// lesson belongs to then; null when the store has no room for a new turn.
TurnPart* moveToTutorTurn(TurnPart* tp, int tutorId, int fromWeek, int toWeek, int lessonSlots, bool oneWeek)
{
    Turn* T = tp->turn;
    CoursePart* cp = T->coursePart;
    Course* course = cp ? cp->course : nullptr;
    const bool totalHours = course && course->type == 1;

    // T and its course part must not be null here. LessonStaysInTurn answers true when either is
    // missing, which keeps such changes away from this function.
    for (Turn* other : cp->turns) {
        if (other == T || other->tutors.count() != 1 || other->tutors[0] != tutorId || other->turnParts.count() != 1)
            continue;
        TurnPart* otp = *other->turnParts.begin();
        // Groups are compared regardless of order, so the same groups listed differently still
        // allow reuse.
        if (!AreIntListsEqual(&otp->groups, &tp->groups)) continue;
        // A course of type 1 keeps one total for the turn, so the lesson's slots are added once;
        // otherwise each week of the lesson gets them.
        if (totalHours) {
            const int units = static_cast<int>(2 * getTotalDurationHrs(&other->durations)) + lessonSlots;
            setTotalHours(other, units);
        } else {
            addHoursToWeeks(&other->durations, fromWeek, toWeek, lessonSlots);
        }
        // The reused turn must cover the lesson's weeks as well as its own.
        other->fromWeek = std::min(other->fromWeek, fromWeek);
        other->toWeek = std::max(other->toWeek, toWeek);
        return otp;
    }

    Turn* nt = addTurn(cp, getNextTurnId());
    if (!nt) return nullptr;
    const int id = nt->id;
    // The copy comes first and the tutor, flag and weeks are set afterwards, otherwise it would
    // overwrite them.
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
    // Set after the copy so that the new part points to its own turn, whatever the copy put there.
    ntp->turn = nt;
    // Weeks 3 to 6 with 2 slots give 4 * 2 = 8. The value is provisional: StoreLesson rebuilds the
    // counters at the end.
    ntp->allocated = oneWeek ? lessonSlots : (toWeek + 1 - fromWeek) * lessonSlots;
    ntp->allocatedD = 0;
    // The plan copied from the old turn is dropped, so the new turn plans just the hours of this
    // lesson.
    clearDurationList(&nt->durations);
    if (totalHours) setTotalHours(nt, lessonSlots);
    else insertDurationForPeriod(&nt->durations, fromWeek, toWeek, hoursText(lessonSlots));
    return ntp;
}

// Appends a copy of `from` with a new id; null when the store is full.
Schedule* appendLesson(const Schedule& from)
{
    Schedule copy;
    copyScheduleData(&copy, &from);  // `from` may live in the store that grows
    Schedule* n = getNewSchedule(P().scheduleArray);
    if (!n) return nullptr;
    // The copy below overwrites the id, so the new one is saved and put back.
    const int id = n->id;
    copyScheduleData(n, &copy);
    n->id = id;
    n->old_id = -1;
    return n;
}

// The hours check of the turn part: refuses more hours than planned (the
// details in `reason`); a turn part without planned hours takes the lesson's
// hours for its weeks, a course counted in total hours widens its turn.
bool checkHours(const LessonChange& c, TurnPart* turnPart, std::string& reason)
{
    const Schedule& w = c.lesson;
    const int fromWeek = w.fromWeek, toWeek = w.toWeek;
    const bool oneWeek = c.mode == LESSON_EDIT_WEEK;
    const int expected = getTurnPartExpectedHours(turnPart);
    int replaced = 0;
    const Schedule* edited = c.editedId ? GetScheduleById(c.editedId) : nullptr;
    // The edited lesson is already in the counter. Its units are taken out so that it is not
    // counted twice, but only if it belongs to this turn part.
    if (edited && edited->turn_part_id == turnPart->id)
        replaced = lessonUnits(edited->fromWeek, edited->toWeek, edited->duration, oneWeek);
    // With 30 allocated, changing a lesson of weeks 1 to 15 from 2 slots to 3 gives 30 - 30 + 45 =
    // 45.
    const int newAllocated = turnPart->allocated - replaced + lessonUnits(fromWeek, toWeek, w.duration, oneWeek);

    int firstN, lastN;
    // When one week is edited the lesson keeps its other weeks, so nothing is skipped; otherwise
    // its old weeks are about to be replaced and do not count.
    firstLastNWeek(turnPart->id, oneWeek ? 0 : c.editedId, oneWeek ? 0 : c.editedId, &firstN, &lastN);
    const int low = std::min(fromWeek, firstN);
    const int high = std::max(toWeek, lastN);

    Turn* T = turnPart->turn;
    const Course* course = courseOfTurnPart(turnPart);
    // With total hours nothing is refused: the counter is updated and the turn's weeks are
    // widened.
    if (course && course->type == 1) {
        turnPart->allocated = newAllocated;
        if (T) {
            if (low < T->fromWeek) T->fromWeek = low;
            if (high > T->toWeek) T->toWeek = high;
        }
        return true;
    }
    if (expected == 0) {
        if (T) insertDurationForPeriod(&T->durations, fromWeek, toWeek, hoursText(w.duration));
        return true;
    }
    // Reaching the plan exactly is allowed; the refusal lists the lessons already placed in the
    // turn part.
    if (newAllocated > expected) {
        std::string weeks = CSV_WEEK + ":";
        for (const Schedule& l : P().scheduleArray) {
            if (l.turn_part_id != turnPart->id) continue;
            char b[64];
            std::snprintf(b, sizeof b, "(%d-%d,%.1f)", l.fromWeek, l.toWeek, l.duration * 0.5);
            weeks += b;
        }
        std::string typeName = T && T->coursePart ? mapTurnType(T->coursePart->type) : std::string();
        reason = fmtMsg(ESC_TOO_MANY_HOURS_DETAILS, newAllocated * 0.5, expected * 0.5, typeName);
        reason += "(" + GetGroupString(&turnPart->groups) + ") " + weeks;
        return false;
    }
    return true;
}

// The lesson stays in its turn part.
Schedule* storeInTurn(const LessonChange& c, Schedule* edited)
{
    const Schedule& w = c.lesson;
    if (c.mode == LESSON_ADD) return appendLesson(w);
    // A lesson that has just one week is overwritten in place even in week mode, as there are no
    // other weeks to preserve. `edited` must be set for both edit modes, which StoreLesson
    // ensures.
    if (c.mode == LESSON_EDIT || edited->fromWeek == edited->toWeek) {
        const int id = edited->id;
        copyScheduleData(edited, &w);
        edited->id = id;
        return edited;
    }
    // The old lesson lets go of the week before the new one is added. For weeks 3 to 10 and week 5
    // this leaves 3 to 4 and 6 to 10 plus the new lesson. `edited` is not used afterwards because
    // the store may have grown.
    if (!LessonGiveUpWeek(edited, c.shownWeek)) return nullptr;
    return appendLesson(w);
}

// The lesson goes to a turn of another tutor; the turn it leaves goes when
// nothing needs it any more.
Schedule* storeWithTutor(const LessonChange& c, TurnPart* tp)
{
    Schedule w = c.lesson;
    const int mode = c.mode;
    Turn* T = tp->turn;
    // Read now, because the edited lesson may be deleted before this id is needed.
    const int editedTurnPartId = c.editedId ? GetScheduleById(c.editedId)->turn_part_id : tp->id;
    const Course* course = courseOfTurnPart(tp);
    const bool totalHours = course && course->type == 1;
    TurnPart* target = moveToTutorTurn(tp, c.tutorId, w.fromWeek, w.toWeek, w.duration, mode == LESSON_EDIT_WEEK);
    if (!target) return nullptr;
    // Kept as an id so that the turn part can be looked up again after the deletions below.
    const int targetId = target->id;
    w.turn_part_id = targetId;
    if (totalHours) {
        widenTurn(T, editedTurnPartId, 0, 0);
        // The turn goes when it has no hours left and no other lesson needs it.
        const int skip = mode == LESSON_EDIT ? c.editedId : 0;
        // A plan of 1 h and a lesson of 2 slots give 2 - 2 = 0, so the turn may go. In edit mode
        // the edited lesson is left out of the count, as it is leaving anyway. Clearing T and tp
        // makes the later steps pass over the deleted turn.
        if (mode != LESSON_EDIT_WEEK && 2 * static_cast<int>(getTotalDurationHrs(&T->durations)) - w.duration <= 0 &&
            lessonsOfTurn(T, skip) == 0) {
            deleteTurn(T);
            T = nullptr;
            tp = nullptr;
        }
    }
    Schedule* n = appendLesson(w);
    if (!n) return nullptr;
    // Deleting lessons below can move records, so the result is found again by id at the end.
    const int storedId = n->id;

    if (mode == LESSON_EDIT_WEEK && tp) {
        Schedule* edited = GetScheduleById(c.editedId);
        // The turn part is still needed if it has another lesson or the edited one spans more
        // weeks. Then the old lesson keeps its range and the given week is marked 'D'.
        if (lessonsOfTurnPart(editedTurnPartId, c.editedId, storedId) > 0 ||
            (edited && edited->fromWeek != edited->toWeek)) {
            const size_t week = static_cast<size_t>(w.fromWeek);
            if (edited && week < edited->week_flags.size()) {
                edited->week_flags[week] = 'D';
                tp->allocatedD += edited->duration;
            }
        } else {
            // The lesson was the last one and had a single week, so it goes together with its turn
            // part, or with the turn if that was the turn's only part.
            deleteSchedule(P().scheduleArray, c.editedId, "When deleting schedule only for this week - only one");
            if (T->turnParts.count() == 1) deleteTurn(T);
            else deleteTurnPart(tp);
        }
    } else if (mode == LESSON_EDIT) {
        deleteSchedule(P().scheduleArray, c.editedId, "When deleting schedule - edit mode");
        if (tp && T) {
            // With the old lesson removed, an empty turn part goes; one that still has lessons has
            // its turn's weeks widened to cover them.
            if (lessonsOfTurnPart(editedTurnPartId, 0, 0) == 0) {
                if (T->turnParts.count() == 1) deleteTurn(T);
                else deleteTurnPart(tp);
            } else {
                widenTurn(T, editedTurnPartId, 0, 0);
            }
        }
        TurnPart* ntp = getTurnPartById(targetId);
        if (ntp) widenTurn(ntp->turn, targetId, 0, 0);
    }
    return GetScheduleById(storedId);
}

}  // namespace

TurnPart* LessonChangeTurnPart(const LessonChange& change)
{
    const Schedule& w = change.lesson;
    if (w.turn_part_id <= 0) return nullptr;
    TurnPart* tp = getTurnPartByCourseAndId(w.course_id, w.turn_part_id);
    // Falls back to a search by id alone when the course given in the lesson does not lead to the
    // turn part; StoreLesson then corrects the course id.
    return tp ? tp : getTurnPartById(w.turn_part_id);
}

bool LessonStaysInTurn(const LessonChange& change)
{
    const TurnPart* tp = LessonChangeTurnPart(change);
    const Turn* T = tp ? tp->turn : nullptr;
    if (!T) return true;
    const int prof = change.tutorId;
    // Only the first tutor of the turn is compared. The lesson also stays when no valid tutor is
    // chosen or the turn has no course part to hold a new turn.
    return (T->tutors.count() > 0 && prof == T->tutors[0]) || prof <= 0 || !getTutorById(prof) || !T->coursePart;
}

int LessonsNeededToStore(const LessonChange& change)
{
    if (!LessonStaysInTurn(change) || change.mode == LESSON_ADD) return 1;
    if (change.mode != LESSON_EDIT_WEEK) return 0;
    const Schedule* edited = GetScheduleById(change.editedId);
    if (!edited || edited->fromWeek == edited->toWeek) return 0;
    const int week = change.shownWeek;
    // Taking week 5 out of weeks 3 to 10 needs 2 new records, the later part and the single week;
    // an end week needs 1. This must match what LessonGiveUpWeek and storeInTurn append.
    return week > edited->fromWeek && week < edited->toWeek ? 2 : 1;
}

// Slots count from 0, so a lesson may end exactly at the count: start 10 with 2 slots fits a day
// of 12.
bool LessonFitsTheDay(const Schedule& lesson) { return lesson.start + lesson.duration <= slotCount(); }

// Collects each kind of clash at most once, in a fixed order, and leaves the project as it is.
std::vector<LessonClash> LessonClashes(const LessonChange& change)
{
    std::vector<LessonClash> found;
    const Schedule& w = change.lesson;
    const int day = w.day, start = w.start, duration = w.duration;
    const int fromWeek = w.fromWeek, toWeek = w.toWeek;
    const int last = start + duration - 1;
    if (IsRoomBlocked(w.room_id, day, fromWeek, toWeek, start, last)) found.push_back(CLASH_ROOM_RESERVED);

    const TurnPart* tp = LessonChangeTurnPart(change);
    const Turn* T = tp ? tp->turn : nullptr;
    const int prof = change.tutorId;
    // If the chosen tutor is the turn's first, all tutors of the turn take part in the checks
    // below; otherwise only the chosen one does.
    const bool ownTutors = T && T->tutors.count() > 0 && T->tutors[0] == prof;
    bool blocked = false;
    if (ownTutors) {
        for (int id : T->tutors)
            if ((blocked = IsTutorBlockedInWeeks(id, day, fromWeek, toWeek, start, last))) break;
    } else if (prof > 0) {
        blocked = IsTutorBlockedInWeeks(prof, day, fromWeek, toWeek, start, last);
    }
    if (blocked) found.push_back(CLASH_TUTOR_BLOCKED);

    if (tp) {
        for (int g : tp->groups) {
            if (IsGroupBlocked(g, day, fromWeek, toWeek, start, last)) {
                found.push_back(CLASH_GROUP_BLOCKED);
                break;
            }
        }
    }

    // True when another lesson shares the day, some week and some slot. The edited lesson is
    // excluded, or moving it slightly would clash with its own old place.
    auto meets = [&](const Schedule& o) {
        return o.id != change.editedId && o.id != w.id && o.day == day &&
               PeriodsOverlap(o.fromWeek, o.toWeek, fromWeek, toWeek) && slotsOverlap(start, duration, o.start, o.duration);
    };
    for (const Schedule& o : P().scheduleArray) {
        if (o.room_id == w.room_id && meets(o)) {
            found.push_back(CLASH_ROOM_TAKEN);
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
            found.push_back(CLASH_TUTOR_TAKEN);
            break;
        }
    }

    if (tp) {
        // Gathers the forbidden ids of all the turn part's groups into one list without
        // duplicates, so each lesson is tested against it once.
        IntList forbidden;
        for (int g : tp->groups) {
            IntList f = GetForbiddenGroupIds(&P().groupMap, g);
            AddIntListToIntList(&forbidden, &f);
        }
        for (const Schedule& o : P().scheduleArray) {
            if (!meets(o)) continue;
            const TurnPart* otp = getTurnPartByCourseAndId(o.course_id, o.turn_part_id);
            if (otp && IntListContainsAny(&otp->groups, &forbidden)) {
                found.push_back(CLASH_GROUP_TAKEN);
                break;
            }
        }
    }
    return found;
}

LessonStoreResult StoreLesson(const LessonChange& change)
{
    LessonStoreResult r;
    TurnPart* tp = LessonChangeTurnPart(change);
    if (!tp || !tp->turn) {
        r.refusal = LessonRefusal::NoTurnPart;
        return r;
    }
    Schedule* edited = change.editedId ? GetScheduleById(change.editedId) : nullptr;
    if (change.mode != LESSON_ADD && !edited) {
        qmzLog(LOG_WARNING, "The lesson %d being edited no longer exists", change.editedId);
        r.refusal = LessonRefusal::EditedGone;
        return r;
    }
    // Room is checked before the hours, because checkHours may already change the plan or the
    // weeks of the turn.
    if (!storeHasRoom(LessonsNeededToStore(change))) {
        r.refusal = LessonRefusal::StoreFull;
        return r;
    }
    if (!checkHours(change, tp, r.reason)) {
        r.refusal = LessonRefusal::TooManyHours;
        return r;
    }
    tp->display_name = CutText(change.displayName, GROUP_NAME_LEN);

    LessonChange c = change;
    // The lesson may carry a course id that does not match its turn part, so the copy takes the id
    // of the course actually found.
    if (const Course* course = courseOfTurnPart(tp)) c.lesson.course_id = course->id;
    Schedule* stored = LessonStaysInTurn(c) ? storeInTurn(c, edited) : storeWithTutor(c, tp);
    if (!stored) {
        // The room was counted before: only a store that filled meanwhile gets here.
        r.refusal = LessonRefusal::StoreFull;
        return r;
    }
    r.storedId = stored->id;
    // Rebuilds the counters from the stored lessons, which replaces the interim adjustments made
    // on the way.
    RefreshProcessAllocationInfo();
    return r;
}

// ---------------------------------------------------------------- one week

int lessonsNeededForWeek(const Schedule* lesson, int week)
{
    // A week outside the range also gives 1, so callers check the range themselves.
    if (!lesson || lesson->fromWeek == lesson->toWeek) return 0;
    return week > lesson->fromWeek && week < lesson->toWeek ? 2 : 1;
}

bool LessonGiveUpWeek(Schedule* lesson, int week)
{
    // Nothing is given up for a single-week lesson, and true is still returned; a week outside the
    // range likewise changes nothing.
    if (!lesson || lesson->fromWeek == lesson->toWeek) return true;
    if (week == lesson->fromWeek) {
        lesson->fromWeek = week + 1;
    } else if (week == lesson->toWeek) {
        lesson->toWeek = week - 1;
    } else if (week > lesson->fromWeek && week < lesson->toWeek) {
        // Tested before anything is changed, so a full store leaves the lesson whole.
        if (!storeHasRoom(1)) return false;
        Schedule later;
        // The copy is taken while the lesson still has its old last week, which the later part
        // needs.
        copyScheduleData(&later, lesson);
        later.fromWeek = week + 1;
        lesson->toWeek = week - 1;
        // Appending comes last because the store may grow and `lesson` may then no longer be
        // valid.
        appendLesson(later);
    }
    return true;
}

Schedule* SplitLessonForWeek(Schedule* lesson, int week)
{
    if (!lesson || week < lesson->fromWeek || week > lesson->toWeek) return nullptr;
    if (lesson->fromWeek == lesson->toWeek) return lesson;
    // Reserves for both possible additions at once, so the split is not abandoned halfway.
    if (!storeHasRoom(lessonsNeededForWeek(lesson, week))) return nullptr;
    Schedule single;
    // Copied before the week is given up, since `lesson` is shortened there and may move. Callers
    // should go on with the returned pointer.
    copySchedule(&single, lesson);
    single.fromWeek = single.toWeek = week;
    LessonGiveUpWeek(lesson, week);
    return appendLesson(single);
}
