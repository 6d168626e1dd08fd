/*
 * Finds the lessons an absent tutor would have held, offers tutors who are free at those times and
 * books the chosen ones. FillSubsTables turns a date range into entries, SubsCandidates lists
 * tutors for one entry, and BookSubstitutions passes each entry with a substitute to MakeRelief. A
 * booking marks the original lesson 'D' in its week and adds a new lesson for that week alone.
 * Those week marks link the parts: a lesson given away is no longer listed, no longer occupies its
 * tutor and cannot be booked again for that week.
 */
#include "engine/substitutions.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "model/blocked_years.h"
#include "model/calendar.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "model/tutor.h"

namespace {

// Upper limit on the days FillSubsTables walks through; a longer range is cut off there.
constexpr int kMaxDays = 366;

// A week inside the lesson's range but beyond the end of week_flags counts as held, because no
// mark speaks against it. MakeRelief needs a flag it can write to and so checks the size itself.
bool heldInWeek(const Schedule& s, int week)
{
    if (week < s.fromWeek || week > s.toWeek) return false;
    if (week < 0 || static_cast<size_t>(week) >= s.week_flags.size()) return true;
    const char f = s.week_flags[static_cast<size_t>(week)];
    return f != 'D' && f != 'H';
}

// A 'D' or 'H' mark at the week (whether or not the week is the lesson's).
bool givenAwayOrHoliday(const Schedule& s, int week)
{
    if (week < 0 || static_cast<size_t>(week) >= s.week_flags.size()) return false;
    const char f = s.week_flags[static_cast<size_t>(week)];
    return f == 'D' || f == 'H';
}

// PeriodsOverlap is given first and last slots, hence the - 1. Start 4 with duration 2 is passed
// as 4 to 5, so a lesson starting at 6 does not collide with it.
bool slotsOverlap(int start1, int duration1, int start2, int duration2)
{
    return PeriodsOverlap(start1, start1 + duration1 - 1, start2, start2 + duration2 - 1);
}

const TurnPart* turnPartOf(const Schedule& s) { return getTurnPartByCourseAndId(s.course_id, s.turn_part_id); }

// Null when the lesson's turn part is not found or has no turn; callers must check.
const Turn* turnOf(const Schedule& s)
{
    const TurnPart* tp = turnPartOf(s);
    return tp ? tp->turn : nullptr;
}

std::string tutorLabel(const Tutor& t)
{
    if (settings().displayFlags & FIRST_IS_FIRST_NAME) return t.name + " " + t.surname;
    return t.surname + " " + t.name;
}

// Weeks and days are tested separately, with both ends included. A reservation for weeks 3 to 5
// and days 1 to 2 blocks its slots on days 1 and 2 of each of these weeks, not one unbroken
// stretch of time.
bool reservationBlocks(int tutorId, const Schedule& lesson, int week)
{
    for (const Reservation* r : P().reservationMap) {
        if (!IntListContains(&r->tutors, tutorId)) continue;
        if (week < r->fromWeek || week > r->toWeek) continue;
        if (lesson.day < r->fromDay || lesson.day > r->toDay) continue;
        if (slotsOverlap(r->start, r->duration, lesson.start, lesson.duration)) return true;
    }
    return false;
}

// The lessons of each tutor (store indexes), by the tutors of their turns.
class TutorLessons {
public:
    // One pass over the store serves all tutors, so SubsCandidates need not search every lesson
    // again for each candidate. The lists hold indexes into scheduleArray and fit only as long as
    // the store is not changed.
    TutorLessons()
    {
        const auto& a = P().scheduleArray;
        for (size_t i = 0; i < a.size(); ++i) {
            const Turn* t = turnOf(a[i]);
            if (!t) continue;
            for (int id : t->tutors) {
                auto& v = byTutor_[id];
                // Lessons are visited in rising order, so comparing with the last entry is enough
                // to keep a tutor named twice in a turn from getting the lesson twice.
                if (v.empty() || v.back() != static_cast<int>(i)) v.push_back(static_cast<int>(i));
            }
        }
    }
    const std::vector<int>& of(int tutorId) const
    {
        // A shared empty list gives tutors without lessons something to refer to, since the result
        // is a reference.
        static const std::vector<int> none;
        auto it = byTutor_.find(tutorId);
        return it == byTutor_.end() ? none : it->second;
    }

private:
    std::unordered_map<int, std::vector<int>> byTutor_;
};

// Checks reservations first, then walks the tutor's lessons, adding up the load until one
// collides. The load is stored even when the result is false, but then covers only the lessons
// before the collision, so use it only for a free tutor.
bool tutorIsFree(int tutorId, const Schedule& lesson, int week, const std::vector<int>& lessons, int reliefType,
                 TutorLoad* load)
{
    TutorLoad l;
    int total = 0, today = 0;
    bool free = !reservationBlocks(tutorId, lesson, week);
    const auto& a = P().scheduleArray;
    for (int i : lessons) {
        if (!free) break;
        const Schedule& s = a[static_cast<size_t>(i)];
        // A lesson given away or on holiday in this week neither blocks the tutor nor adds to the
        // load.
        if (givenAwayOrHoliday(s, week)) continue;
        const bool inWeeks = s.fromWeek <= week && week <= s.toWeek;
        if (inWeeks && s.day == lesson.day && slotsOverlap(s.start, s.duration, lesson.start, lesson.duration)) {
            free = false;
            break;
        }
        const Turn* t = turnOf(s);
        // A negative reliefType means that the project has no such type yet, and then nothing is
        // counted as a relief.
        const bool relief = reliefType >= 0 && t && t->coursePart && t->coursePart->type == reliefType && s.duration > 0;
        if (inWeeks) {
            total += s.duration;
            if (s.day == lesson.day) today += s.duration;
            if (relief) ++l.reliefsThisWeek;
        }
        // Stands outside the inWeeks test so that reliefs whose weeks are already over still count
        // towards the running total.
        if (relief && week >= s.fromWeek) ++l.reliefsUntilNow;
    }
    // Durations are in slots of half an hour: 3 slots make 1.5 hours.
    l.hoursWeek = static_cast<float>(total) / 2;
    l.hoursToday = static_cast<float>(today) / 2;
    if (load) *load = l;
    return free;
}

// With a start label of "8:00" and 3 slots this gives "8:00 (1.5h) ", then the course name and the
// groups in brackets. The date goes in front only when the query spans more than a single day.
std::string entryText(const Schedule& s, const TurnPart& tp, const Course& course, const SubsQuery& q, int day,
                      int month, int year)
{
    const char* label = GetStartTime(s.start);
    std::string text;
    if (!q.singleDay) text = getFormattedDateString(settings().longDateFormat, day, month, year) + " ";
    text += std::string(label ? label : "") + " (" + SubsHoursText(static_cast<float>(s.duration) * 0.5f) + "h) " +
            course.name + " (" + ComposeGroupString(tp.groups.data.data(), tp.groups.count(), 256) + ")";
    return text;
}

// Builds the failed result and logs it in one place, so every refusal in MakeRelief leaves a
// trace.
ReliefResult refuse(ReliefRefusal why, std::string reason)
{
    ReliefResult r;
    r.refusal = why;
    r.reason = std::move(reason);
    qmzLog(LOG_WARNING, "Substitution not booked: %s", r.reason.c_str());
    return r;
}

}  // namespace

// std::to_chars ignores the locale, so the decimal sign is always a point. The longest finite
// float needs 42 characters in this form, which fits the buffer; no terminator is written, hence
// the end pointer r.ptr.
std::string SubsHoursText(float hours)
{
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(hours), std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

// Goes through the range day by day, so a weekly lesson gives one entry for each date on which it
// is held, each with its own week. Days without a valid school week or weekday are passed over.
SubsList FillSubsTables(const SubsQuery& q)
{
    SubsList out;
    const auto& a = P().scheduleArray;
    int d = q.fromDay, m = q.fromMonth, y = q.fromYear;
    for (int n = 0; n < kMaxDays && lessOrEqualThan(d, m, y, q.toDay, q.toMonth, q.toYear); ++n) {
        const int week = weekOfSchoolYear(d, m);
        const int weekday = dayOfWeek(d, m);
        if (week >= 1 && weekday >= 0) {
            for (const Schedule& s : a) {
                if (!heldInWeek(s, week) || s.day != weekday) continue;
                // The last slot of the query is included: a lesson in slots 4 to 5 is found by a
                // query that ends at slot 4.
                if (!PeriodsOverlap(s.start, s.start + s.duration - 1, q.fromSlot, q.toSlot)) continue;
                const TurnPart* tp = turnPartOf(s);
                if (!tp || tp->groups.count() == 0 || !tp->turn) continue;
                if (!IntListContains(&tp->turn->tutors, q.absentTutor)) continue;
                const Course* course = tp->turn->coursePart ? tp->turn->coursePart->course : nullptr;
                if (!course) continue;
                SubsEntry e;
                e.lessonId = s.id;
                e.week = week;
                e.hours = static_cast<float>(s.duration) * 0.5f;
                e.text = entryText(s, *tp, *course, q, d, m, y);
                out.hours += e.hours;
                out.entries.push_back(std::move(e));
            }
        }
        incDateCal(&d, &m, &y);
    }
    return out;
}

int SubstitutionTypeId() { return EXEC_TYPE_RELIEF.empty() ? -1 : GetExecTypeId(EXEC_TYPE_RELIEF); }

// Collects the lessons of just this tutor and then applies the same test as SubsCandidates, so
// both give the same answer.
bool TutorIsFree(int tutorId, const Schedule& lesson, int week, TutorLoad* load)
{
    std::vector<int> lessons;
    const auto& a = P().scheduleArray;
    for (size_t i = 0; i < a.size(); ++i) {
        const Turn* t = turnOf(a[i]);
        if (t && IntListContains(&t->tutors, tutorId)) lessons.push_back(static_cast<int>(i));
    }
    return tutorIsFree(tutorId, lesson, week, lessons, SubstitutionTypeId(), load);
}

// An entry whose lesson or course part cannot be found gives an empty list. An empty filter lets
// every name through; otherwise it may match anywhere in the displayed name, regardless of case.
std::vector<SubsCandidate> SubsCandidates(const SubsEntry& entry, int absentTutor, bool allTutors,
                                          const std::string& filter)
{
    std::vector<SubsCandidate> out;
    const Schedule* lesson = GetScheduleById(entry.lessonId);
    if (!lesson) return out;
    const TurnPart* tp = turnPartOf(*lesson);
    if (!tp || !tp->turn || !tp->turn->coursePart) return out;
    std::vector<const Tutor*> candidates;
    if (allTutors) {
        for (const Tutor& t : P().tutorArray) candidates.push_back(&t);
    } else {
        // This is a reference to the course part's own list, so ids without a tutor are removed
        // from the project itself. The loop below relies on that, as it uses each pointer
        // unchecked. Going backwards keeps the indexes still to be visited valid after a deletion.
        IntList& possible = tp->turn->coursePart->possible_tutors;
        for (int i = possible.count() - 1; i >= 0; --i)
            if (!getTutorById(possible[i])) DeleteIntByIndex(&possible, i);
        for (int id : possible) candidates.push_back(getTutorById(id));
    }
    std::string wanted = CustStrUpper(filter);
    const TutorLessons lessons;
    const int reliefType = SubstitutionTypeId();
    for (const Tutor* t : candidates) {
        if (t->id == absentTutor) continue;
        SubsCandidate c;
        c.tutorId = t->id;
        c.name = tutorLabel(*t);
        c.firstName = t->name;
        c.surname = t->surname;
        if (!wanted.empty() && CustStrUpper(c.name).find(wanted) == std::string::npos) continue;
        if (!tutorIsFree(t->id, *lesson, entry.week, lessons.of(t->id), reliefType, &c.load)) continue;
        out.push_back(std::move(c));
    }
    return out;
}

// All checks come before the first change, so a refused booking leaves the project as it was.
// Marking the project as changed and redrawing are left to the caller, as BookSubstitutions does.
ReliefResult MakeRelief(int substitute, int week, int lessonId)
{
    Project& p = P();
    Schedule* lesson = GetScheduleById(lessonId);
    if (!lesson) return refuse(ReliefRefusal::NoLesson, fmtMsg(SUB_NO_LESSON, lessonId));
    TurnPart* tp = getTurnPartByCourseAndId(lesson->course_id, lesson->turn_part_id);
    Course* course = getCourseById(lesson->course_id);
    const std::string name = course ? course->name : std::to_string(lesson->course_id);
    if (!tp || !tp->turn || !tp->turn->coursePart || !course)
        return refuse(ReliefRefusal::NoTurnPart, fmtMsg(SUB_NO_TURN_PART, name));
    if (!IsScheduleEditable(lesson)) return refuse(ReliefRefusal::NotEditable, fmtMsg(SUB_NOT_EDITABLE, name));
    // The week must have an entry in week_flags because 'D' is written there below. A second
    // booking for the same week ends here, since the first one left that mark.
    if (week < 1 || static_cast<size_t>(week) >= lesson->week_flags.size() || !heldInWeek(*lesson, week))
        return refuse(ReliefRefusal::NotHeld, fmtMsg(SUB_NOT_HELD, name, week));
    if (!getTutorById(substitute)) return refuse(ReliefRefusal::NoSubstitute, fmtMsg(SUB_NO_SUBSTITUTE, name));
    if (p.scheduleArray.size() >= static_cast<size_t>(MAX_SCHEDULES))
        return refuse(ReliefRefusal::StoreFull, fmtMsg(SUB_STORE_FULL, name, MAX_SCHEDULES));

    int type = SubstitutionTypeId();
    const bool existed = type >= 0;
    if (!existed) type = addProperty(&p.executionTypeList, EXEC_TYPE_RELIEF, "", "");
    // A type that was only just added cannot occur in any course yet, so the search is skipped.
    // Later substitutions in the same course reuse the part found here.
    CoursePart* part = existed ? GetElementById(&course->courseParts, type) : nullptr;
    if (!part) part = addCoursePart(course, type, getNextCoursePartId());

    auto turn = newTurnData(-1, part);
    copyTurnNewId(turn.get(), tp->turn, tp->id, substitute);
    turn->coursePart = part;
    clearDurationList(&turn->durations);
    // An even number of slots gives whole hours without a decimal: 4 slots become "2", while 3
    // become "1.5".
    const std::string hours = lesson->duration % 2 == 0 ? std::to_string(lesson->duration / 2)
                                                        : SubsHoursText(static_cast<float>(lesson->duration) * 0.5f);
    insertDurationForPeriod(&turn->durations, week, week, hours);
    Turn* added = InsertElement(&part->turns, std::move(turn));
    const TurnPart* newPart = added && added->turnParts.count() > 0 ? added->turnParts.at(0) : nullptr;

    // The copy is taken before the 'D' is set, so the new lesson inherits the flags without it;
    // otherwise heldInWeek would reject the new lesson in its only week. Reading from the copy
    // also avoids using the lesson pointer after the store has grown.
    const Schedule old = *lesson;
    lesson->week_flags[static_cast<size_t>(week)] = 'D';
    Schedule* fresh = getNewSchedule(p.scheduleArray);
    fresh->fromWeek = fresh->toWeek = week;
    fresh->day = old.day;
    fresh->start = old.start;
    fresh->duration = old.duration;
    fresh->flags = old.flags;
    fresh->week_flags = old.week_flags;
    fresh->course_id = old.course_id;
    fresh->room_id = old.room_id;
    fresh->turn_part_id = newPart ? newPart->id : 0;
    qmzLog(LOG_INFO, "Substitution booked: lesson %d, week %d, tutor %d, new lesson %d", old.id, week, substitute,
           fresh->id);
    ReliefResult r;
    r.lessonId = fresh->id;
    return r;
}

// Returns only the refusals. Entries are booked independently, so one refusal does not undo or
// stop the others, and entries with a negative substitute are skipped without a result.
std::vector<ReliefResult> BookSubstitutions(const std::vector<SubsEntry>& entries)
{
    std::vector<ReliefResult> refused;
    bool any = false;
    for (const SubsEntry& e : entries) {
        if (e.substitute < 0) continue;
        ReliefResult r = MakeRelief(e.substitute, e.week, e.lessonId);
        if (r.booked()) any = true;
        else refused.push_back(std::move(r));
    }
    // Refreshing once after the loop is enough for all bookings, and nothing is marked as changed
    // if every entry was skipped or refused.
    if (any) {
        RefreshProcessAllocationInfo();
        NeedToBeSaved(1);
        RefreshWorkspace();
    }
    return refused;
}
