/*
 * Checks a course being edited, repairs its lessons or its copy, and writes the copy into the
 * project that P() returns. The checks read the working copy together with the project's courses
 * and lessons, and two of them hand a small struct with ids to the matching repair or message.
 * TakePlacedTotal and AdjustTurnPeriod change only the working copy, while DeleteExcessLessons and
 * AdjustScheduleDates change the shared lessons at once, whether or not StoreCourse is called
 * later. StoreCourse comes last: it tests for refusal first, then writes the course, then deletes
 * lessons that lost their turn part, and finally refreshes the placed hours.
 */
#include "model/coursestore.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/schedule.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "model/tutor.h"

namespace {

// The per-week arrays have kWeeks + 1 places so that the week number is the index; place 0 stays
// unused.
constexpr int kWeeks = 52;

// Both ids must match, so a lesson of another course is not counted even if its turn part number
// is the same.
bool lessonOf(const Schedule& s, int courseId, int turnPartId)
{
    return s.course_id == courseId && s.turn_part_id == turnPartId;
}

// Units are half hours: 4 gives "2" and 3 gives "1.5". Even values are printed without a decimal
// part.
std::string hoursText(int units)
{
    char b[32];
    if (units % 2 == 0) std::snprintf(b, sizeof b, "%d", units / 2);
    else std::snprintf(b, sizeof b, "%.1f", units * 0.5);
    return b;
}


TurnPart* findTurnPart(Course& c, int id) { return GetTurnPartFromCourseById(&c, id); }

// Searches the course parts in order, and gives nullptr when none of them holds the turn.
Turn* findTurn(Course& c, int id)
{
    for (CoursePart* cp : c.courseParts)
        if (Turn* t = GetElementById(&cp->turns, id)) return t;
    return nullptr;
}

// The week number is used directly as the index, so week 3 reads the element at index 3. A week
// past the end of the flags counts as not 'N'.
bool weekIsN(const Schedule& s, int week)
{
    return week >= 0 && static_cast<size_t>(week) < s.week_flags.size() && s.week_flags[static_cast<size_t>(week)] == 'N';
}

// Every turn of every course, with the working copy in place of its stored course.
template <class F>
void forEachPlannedTurn(const Course& working, F&& f)
{
    for (const Course* c : P().courseMap) {
        // Without this skip the edited course would count twice, once as stored and once as
        // edited.
        if (c->id == working.id) continue;
        for (const CoursePart* cp : c->courseParts)
            for (const Turn* t : cp->turns) f(*t);
    }
    // Runs even if the project does not hold the course yet, so the hours of a new course are
    // included.
    for (const CoursePart* cp : working.courseParts)
        for (const Turn* t : cp->turns) f(*t);
}

// Level 0 collects course-part ids, 1 turn ids and 2 turn-part ids.
std::set<int> treeIds(const Course& c, int level)
{
    std::set<int> ids;
    for (const CoursePart* cp : c.courseParts) {
        if (level == 0) ids.insert(cp->id);
        for (const Turn* t : cp->turns) {
            if (level == 1) ids.insert(t->id);
            if (level == 2)
                for (const TurnPart* tp : t->turnParts) ids.insert(tp->id);
        }
    }
    return ids;
}

// True when a course-part, turn or turn-part id of the copy belongs to another course.
bool idsClash(const Course& working)
{
    // The array index is the level, so ids are compared only with ids of the same kind: a turn and
    // a turn part may share a number.
    const std::array<std::set<int>, 3> own = {treeIds(working, 0), treeIds(working, 1), treeIds(working, 2)};
    for (const Course* c : P().courseMap) {
        if (c->id == working.id) continue;
        for (int level = 0; level < 3; ++level)
            for (int id : treeIds(*c, level))
                if (own[static_cast<size_t>(level)].count(id)) return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- checks

bool CheckCourseName(const Course& course) { return !course.name.empty(); }

const Course* CheckDuplicateNames(const Course& course)
{
    // The id test keeps a course from being reported as a duplicate of its own stored version.
    for (const Course* c : P().courseMap)
        if (c->id != course.id && c->name == course.name && IntListContainsAny(&c->branches, &course.branches))
            return c;
    return nullptr;
}

// Equal weeks pass, so a turn from week 5 to week 5 is a valid turn of one week.
bool CheckCourseDates(const Course& course)
{
    for (const CoursePart* cp : course.courseParts)
        for (const Turn* t : cp->turns)
            if (t->toWeek < t->fromWeek) return false;
    return true;
}

bool CheckBranches(const Course& course) { return course.branches.count() > 0; }

// Only existing turn parts are tested, so a course without any turn parts passes.
bool CheckGroups(const Course& course)
{
    for (const CoursePart* cp : course.courseParts)
        for (const Turn* t : cp->turns)
            for (const TurnPart* tp : t->turnParts)
                if (tp->groups.count() == 0) return false;
    return true;
}

// ---------------------------------------------------------------- placed hours

std::optional<ExcessHours> FindExcessHours(Course& working)
{
    // Must come before the loop, which compares tp->allocated. It is also the reason the working
    // copy is not const here.
    RefeshCourseAllocationInfo(&working);
    for (CoursePart* cp : working.courseParts)
        for (Turn* t : cp->turns)
            for (TurnPart* tp : t->turnParts) {
                const int expected = getTurnPartExpectedHours(tp);
                if (tp->allocated <= expected) continue;
                ExcessHours e;
                e.coursePartType = cp->type;
                e.turnId = t->id;
                e.turnPartId = tp->id;
                e.allocated = tp->allocated;
                e.expected = expected;
                // Start values for the minimum and maximum below. If no lesson matches, firstWeek
                // stays above lastWeek, and TakePlacedTotal takes that as a sign that there are no
                // lesson weeks to use.
                e.firstWeek = 1000;
                e.lastWeek = 0;
                std::string weeks = CSV_WEEK + ":";
                for (const Schedule& s : P().scheduleArray) {
                    if (!lessonOf(s, working.id, tp->id)) continue;
                    char b[64];
                    // A duration of 3 units in weeks 2 to 10 is written as "(2-10, 1.5)".
                    std::snprintf(b, sizeof b, "(%d-%d, %.1f)", s.fromWeek, s.toWeek, s.duration * 0.5);
                    weeks += b;
                    e.firstWeek = std::min(e.firstWeek, s.fromWeek);
                    e.lastWeek = std::max(e.lastWeek, s.toWeek);
                }
                e.details = fmtMsg(ESC_TOO_MANY_HOURS_DETAILS, e.allocated * 0.5, e.expected * 0.5, mapTurnType(cp->type));
                e.details += "(" + GetGroupString(&tp->groups) + ") " + weeks;
                // Only one turn part is reported per call, so further ones come to light when the
                // function is called again after a repair.
                return e;
            }
    return std::nullopt;
}

void TakePlacedTotal(Course& working, const ExcessHours& excess)
{
    Turn* t = findTurn(working, excess.turnId);
    if (!t) return;
    // Falls back to the turn's own weeks when the search found no lessons.
    const int from = excess.firstWeek <= excess.lastWeek ? excess.firstWeek : t->fromWeek;
    const int to = excess.firstWeek <= excess.lastWeek ? excess.lastWeek : t->toWeek;
    // The entry has to exist before the reference to the front is taken. Entries after the first
    // are left as they are.
    if (t->durations.items.empty()) t->durations.items.emplace_back();
    DurationEntry& e = t->durations.items.front();
    e.fromWeek = from;
    e.toWeek = to;
    e.text = hoursText(excess.allocated);
    e.hasText = true;
}

int DeleteExcessLessons(Course& working, const ExcessHours& excess)
{
    const int n = deleteSchedulesByTurnPartId(P().scheduleArray, excess.turnPartId,
                                              "When removing all the schedules of turn part - after user confirmation");
    // The refresh that follows is not given the working copy, so the copy's own count is set to 0
    // by hand.
    if (TurnPart* tp = findTurnPart(working, excess.turnPartId)) tp->allocated = 0;
    RefreshProcessAllocationInfo();
    return n;
}

// ---------------------------------------------------------------- lessons outside the weeks

std::optional<TurnOutsideWeeks> CheckScheduleDates(const Course& working, const CoursePart& part)
{
    int number = 0;
    for (const Turn* t : part.turns) {
        // Counts every turn, also those without lessons, so the number matches the turn's place in
        // the course part.
        ++number;
        for (const TurnPart* tp : t->turnParts)
            for (const Schedule& s : P().scheduleArray) {
                if (!lessonOf(s, working.id, tp->id)) continue;
                // Partial overlap is enough: with turn weeks 5-10, a lesson in weeks 4-8 is
                // reported.
                if (s.fromWeek < t->fromWeek || s.toWeek > t->toWeek)
                    return TurnOutsideWeeks{t->id, number, part.turns.count(), tp->id};
            }
    }
    return std::nullopt;
}

std::string WrongDistributionText(const Course& working, const TurnOutsideWeeks& found)
{
    const Turn* turn = nullptr;
    const CoursePart* part = nullptr;
    // turn and part are set together, so part is valid whenever turn is not null.
    for (const CoursePart* cp : working.courseParts)
        if (const Turn* t = GetElementById(&cp->turns, found.turnId)) turn = t, part = cp;
    std::string text = fmtMsg(ESC_WRONG_DISTRIBUTION, found.turnNumber);
    // If the turn is no longer in the copy, the message goes out without tutors, groups and type.
    if (!turn) return text;
    char b[64];
    std::snprintf(b, sizeof b, ", %d/%d", found.turnNumber, found.turnCount);
    text += getTutorString(turn->tutors.data.data(), turn->tutors.count(), 1) + b;
    const TurnPart* tp = GetElementById(&turn->turnParts, found.turnPartId);
    text += " (" + (tp ? GetGroupString(&tp->groups) : std::string()) + ")";
    text += ":" + mapTurnType(part->type);
    return text;
}

int AdjustScheduleDates(const Course& working, const Turn& turn)
{
    int changed = 0;
    // Ids are gathered first and deleted after the loops, because deleting would change
    // scheduleArray while it is being walked.
    std::vector<int> outside;
    for (const TurnPart* tp : turn.turnParts)
        for (Schedule& s : P().scheduleArray) {
            if (!lessonOf(s, working.id, tp->id)) continue;
            // No week in common with the turn: for turn weeks 5-10 a lesson in weeks 11-14 lands
            // here, while one in weeks 8-14 is clipped to 8-10 below.
            if (s.toWeek < turn.fromWeek || s.fromWeek > turn.toWeek) {
                outside.push_back(s.id);
                continue;
            }
            if (s.fromWeek < turn.fromWeek || s.toWeek > turn.toWeek) {
                // The test above has ruled out lessons without overlap, so clipping cannot leave a
                // first week after the last.
                s.fromWeek = std::max(s.fromWeek, turn.fromWeek);
                s.toWeek = std::min(s.toWeek, turn.toWeek);
                ++changed;
            }
        }
    // Only deletions that report 0 are counted.
    for (int id : outside)
        if (deleteSchedule(P().scheduleArray, id, "When adjusting schedule dates according to definition in course screen") == 0)
            ++changed;
    RefreshProcessAllocationInfo();
    return changed;
}

TurnPeriodResult AdjustTurnPeriod(const Course& working, Turn& turn)
{
    TurnPeriodResult r;
    std::vector<std::array<int, kWeeks + 1>> sums;  // slots per week, one row per turn part with lessons
    for (const TurnPart* tp : turn.turnParts) {
        std::array<int, kWeeks + 1> week{};
        bool any = false;
        for (const Schedule& s : P().scheduleArray) {
            if (!lessonOf(s, working.id, tp->id)) continue;
            // The bounds keep w inside the array even if a lesson's weeks reach outside 1 to 52.
            for (int w = std::max(1, s.fromWeek); w <= std::min(kWeeks, s.toWeek); ++w)
                if (weekIsN(s, w)) {
                    // Lessons of one turn part in the same week add up: 2 and 3 units give 5,
                    // which is later written as "2.5".
                    week[static_cast<size_t>(w)] += s.duration;
                    any = true;
                }
        }
        if (any) sums.push_back(week);
    }
    if (sums.empty()) return r;  // no 'N' week: the turn keeps its weeks
    // The period runs from the earliest to the latest week with hours in any row, so it covers all
    // the turn parts.
    int first = 0, last = 0;
    for (const auto& week : sums)
        for (int w = 1; w <= kWeeks; ++w)
            if (week[static_cast<size_t>(w)] > 0) {
                if (first == 0 || w < first) first = w;
                last = std::max(last, w);
            }
    for (size_t i = 1; i < sums.size(); ++i)
        if (sums[i] != sums[0]) r.partsDiffer = true;
    // A turn part without 'N' weeks has no row, so the comparison above cannot see it; fewer rows
    // than turn parts also counts as a difference.
    if (sums.size() < static_cast<size_t>(turn.turnParts.count())) r.partsDiffer = true;
    turn.fromWeek = first;
    turn.toWeek = last;
    r.changed = true;
    // A course counted in total hours keeps its total.
    if (working.type != 0) return r;
    // The hours come from the first row only; partsDiffer tells the caller when other turn parts
    // had different ones. Weeks without hours are left out and equal neighbours are joined: 4
    // units in weeks 3, 4 and 6 give 3-4 "2.0" and 6-6 "2.0".
    DurationList rebuilt;
    for (int w = first; w <= last; ++w) {
        const int slots = sums[0][static_cast<size_t>(w)];
        if (slots <= 0) continue;
        char b[32];
        std::snprintf(b, sizeof b, "%.1f", slots * 0.5);
        insertDurationForPeriod(&rebuilt, w, w, b);
    }
    turn.durations = rebuilt;
    return r;
}

// ---------------------------------------------------------------- weekly hours

std::vector<GroupHoursWarning> CheckGroupHours(const Course& working)
{
    std::vector<GroupHoursWarning> out;
    std::vector<int> groups;
    for (const CoursePart* cp : working.courseParts)
        for (const Turn* t : cp->turns)
            for (const TurnPart* tp : t->turnParts)
                for (int g : tp->groups)
                    if (std::find(groups.begin(), groups.end(), g) == groups.end()) groups.push_back(g);
    const Settings& s = settings();
    for (int g : groups) {
        const Group* group = GetGroupById(g);
        if (!group) continue;
        const bool warn1 = group->flags & GROUP_FLAG_HOURS_WARNING1;
        const bool warn2 = group->flags & GROUP_FLAG_HOURS_WARNING2;
        if (!warn1 && !warn2) continue;
        std::array<double, kWeeks + 1> hours{};
        forEachPlannedTurn(working, [&](const Turn& t) {
            // A group found in two parts of the same turn gets the turn's hours twice.
            for (const TurnPart* tp : t.turnParts) {
                if (!IntListContains(&tp->groups, g)) continue;
                for (int w = 1; w <= kWeeks; ++w) hours[static_cast<size_t>(w)] += parseDurationStringForWeek(&t.durations, w);
            }
        });
        for (int w = 1; w <= kWeeks; ++w) {
            int limit = -1;
            // The first limit is tried first, so it is the one reported when both are passed. The
            // comparison is strict: with a limit of 20, exactly 20 hours raise nothing and 20.5
            // do.
            if (warn1 && hours[static_cast<size_t>(w)] > s.warnGrps1) limit = s.warnGrps1;
            else if (warn2 && hours[static_cast<size_t>(w)] > s.warnGrps2) limit = s.warnGrps2;
            if (limit < 0) continue;
            out.push_back({g, w, limit, fmtMsg(MAIN_WARN_GRP_HRS, group->name, w, limit)});
            // Stops at the first week over the limit, which keeps it to one warning per group.
            break;
        }
    }
    return out;
}

bool TutorsOverWeeklyLimit(const Course& working, const Turn& turn)
{
    // The turn supplies only the tutor list; its hours are counted through the working copy, so it
    // must already be part of that copy to count.
    for (int tutorId : turn.tutors) {
        const Tutor* tutor = getTutorById(tutorId);
        if (!tutor) continue;
        // atoi gives 0 for text that does not start with a number, and such a tutor falls back to
        // the general limit.
        int limit = std::atoi(tutor->misc_flags.c_str());
        if (limit < 1) limit = settings().maxTutHrs;
        // Applies to the general limit as well, so a setting above 100 turns the check off for
        // tutors without their own limit.
        if (limit > 100) continue;
        std::array<double, kWeeks + 1> hours{};
        forEachPlannedTurn(working, [&](const Turn& t) {
            if (!IntListContains(&t.tutors, tutorId)) return;
            // A turn of 2 hours with three turn parts costs the tutor 6 hours. A turn without turn
            // parts still counts once.
            const int parts = std::max(1, t.turnParts.count());
            for (int w = 1; w <= kWeeks; ++w)
                hours[static_cast<size_t>(w)] += parseDurationStringForWeek(&t.durations, w) * parts;
        });
        for (int w = 1; w <= kWeeks; ++w)
            if (hours[static_cast<size_t>(w)] > limit) return true;
    }
    return false;
}

// ---------------------------------------------------------------- storing

CourseStoreResult StoreCourse(const Course& working, bool isNew, const std::vector<int>& deletedTurnParts,
                              const std::vector<int>& removedTurnParts)
{
    CourseStoreResult r;
    Course* stored = isNew ? nullptr : getCourseById(working.id);
    if (!isNew && !stored) {
        qmzLog(LOG_MAJOR, "{applyCourseChanges} The course %d being edited no longer exists", working.id);
        r.reason = ECO_STORE_FAILED;
        return r;
    }
    // Has to run before the first write, so that a refusal leaves the project unchanged.
    if (idsClash(working)) {
        qmzLog(LOG_MAJOR, "{applyCourseChanges} Course %d uses ids of another course; not stored", working.id);
        r.reason = ECO_STORE_FAILED;
        return r;
    }
    if (isNew) {
        auto c = cloneCourse(&working);
        // The copy's id is kept unless a stored course already has it.
        if (getCourseById(c->id)) c->id = GetNextId(&P().courseMap);
        c->order = getNextCourseOrder();
        // The clone is moved into the map, so from here on the course is reached only through the
        // returned pointer.
        stored = InsertElement(&P().courseMap, std::move(c));
        if (!stored) {
            qmzLog(LOG_MAJOR, "{applyCourseChanges} Add element failed");
            r.reason = ECO_STORE_FAILED;
            return r;
        }
    } else {
        // Must run before copyCourse, which overwrites the old course parts that are compared with
        // the copy here.
        for (const CoursePart* cp : stored->courseParts)
            if (!GetElementById(&working.courseParts, cp->type)) removeCoursePartFromStudents(stored->id, cp->type);
        copyCourse(stored, &working);
    }
    // A turn's number is its place in its course part, as a project file
    // read back gives it; turns added or removed on the copy renumber them.
    for (CoursePart* cp : stored->courseParts) {
        int index = 0;
        for (Turn* t : cp->turns) t->index = index++;
    }
    connectCourseTutors(stored);
    // Both lists are handled alike; only the reason text passed on differs.
    for (int id : removedTurnParts)
        r.lessonsDeleted += deleteSchedulesByTurnPartId(P().scheduleArray, id, "When removing turn");
    for (int id : deletedTurnParts)
        r.lessonsDeleted += deleteSchedulesByTurnPartId(P().scheduleArray, id, "When removing deleted turn parts");
    // Looks at the lessons of every course, not just this one, and after the copy so that the new
    // turn parts decide. Ids are gathered first because deleting changes the array.
    std::vector<int> invalid;
    for (const Schedule& s : P().scheduleArray)
        if (!getTurnPartByCourseAndId(s.course_id, s.turn_part_id)) invalid.push_back(s.id);
    for (int id : invalid)
        if (deleteSchedule(P().scheduleArray, id, "When removing non-valid schedules without turn-part") == 0)
            ++r.lessonsDeleted;
    // Comes after all the deletions so that the placed hours match the remaining lessons.
    RefreshProcessAllocationInfo();
    r.stored = true;
    // Taken from the stored course, since a new one may have received another id than the working
    // copy.
    r.courseId = stored->id;
    return r;
}
