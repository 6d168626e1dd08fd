/*
 * Measures placed lessons and planned duration texts in the same units and compares them. The
 * refresh functions zero both counters of the turn parts and rebuild them by passing the project's
 * lessons through IncreaseTurnAllocatedHrs. The allocation questions then compare those counters
 * with the plan, so their answers are as fresh as the last refresh. The week-by-week functions
 * scan the lesson list itself, and the proposal of the next lesson draws on both sources.
 */
#include "model/hours.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "model/course.h"
#include "model/durations.h"
#include "model/project.h"
#include "model/settings.h"

namespace {

constexpr int kLastWeek = 52;
constexpr int kMaxProposedUnits = 20;

const Turn* turnOf(const TurnPart* tp) { return tp ? tp->turn : nullptr; }

const Course* courseOf(const Turn* turn)
{
    return turn && turn->coursePart ? turn->coursePart->course : nullptr;
}

bool isModular(const Turn* turn)
{
    const Course* c = courseOf(turn);
    return c && c->type != 0;
}

float firstEntryHours(const Turn* turn)
{
    if (turn->durations.items.empty()) return 0.0f;
    const DurationEntry& e = turn->durations.items.front();
    return e.hasText && !e.text.empty() ? parseDurationString(e.text) : 0.0f;
}

// Truncates toward zero. The clamp comes first because converting a double outside the range of
// int is undefined.
int truncUnits(double v) { return static_cast<int>(std::clamp(v, -2147483647.0, 2147483647.0)); }

void clearCounters(Course* course)
{
    if (!course) return;
    for (CoursePart* part : course->courseParts)
        for (Turn* turn : part->turns)
            for (TurnPart* tp : turn->turnParts) {
                tp->allocated = 0;
                tp->allocatedD = 0;
            }
}

}  // namespace

// For 3 slots, 6 / 1.624 + 0.35 is about 4.04, so 4 units; 2 slots give about 2.81, so 2 units.
int DefaultFromSchedule(int slots) { return truncUnits(slots * 2.0 / 1.6243781094527363 + 0.35); }

// For 4 units, 5 * 0.75 = 3.75; 4 / 2.01 truncates to 1 and adds 0.125, so 3.875 becomes 3 slots.
int DefaultToSchedule(int units)
{
    return truncUnits((units + 1.0) * 0.75 + static_cast<double>(truncUnits(units / 2.01)) * 0.125);
}

int HrsFromSchedule(int slots, const TurnPart* turnPart)
{
    const Turn* turn = turnOf(turnPart);
    // A turn without pauses uses the mapping from the settings, and the formula where the mapping
    // holds nothing positive.
    if (turn && turn->no_pauses) {
        const int mapped = MapGetIntById(&settings().fromScheduleHourMap, slots);
        return mapped > 0 ? mapped : DefaultFromSchedule(slots);
    }
    // Rounds an odd lesson up, 3 slots to 4 units. INT_MAX is odd too and is excluded so that the
    // addition cannot overflow.
    if ((settings().advancedFlags & ADV_AUTO_CALCULATE_HRS) && slots % 2 != 0 && slots < INT_MAX) return slots + 1;
    return slots;
}

int HrsToSchedule(int units, int noPauses)
{
    if (!noPauses) return units;
    const int mapped = MapGetIntById(&settings().toScheduleHourMap, units);
    return mapped >= 1 ? mapped : DefaultToSchedule(units);
}

void IncreaseTurnAllocatedHrs(const Schedule* lesson, TurnPart* turnPart)
{
    if (!lesson || !turnPart) return;
    const int64_t u = HrsFromSchedule(lesson->duration, turnPart);
    // Both end weeks count, so weeks 3 to 6 make 4; a reversed range makes 0. The 64-bit
    // arithmetic keeps extreme week numbers from overflowing.
    const int64_t weeks = std::max<int64_t>(0, int64_t{lesson->toWeek} - lesson->fromWeek + 1);
    int64_t d = 0;
    const int64_t flagsEnd = static_cast<int64_t>(lesson->week_flags.size()) - 1;
    // Week numbers index week_flags directly, so the loop is held inside the flags present. A week
    // beyond them counts as an ordinary one.
    for (int64_t w = std::max<int64_t>(lesson->fromWeek, 0); w <= std::min<int64_t>(lesson->toWeek, flagsEnd); ++w)
        if (lesson->week_flags[static_cast<size_t>(w)] == 'D') ++d;
    // At 2 units a week, weeks 3 to 6 with one 'D' week add 6 to allocated and 2 to allocatedD.
    turnPart->allocated += static_cast<int>((weeks - d) * u);
    turnPart->allocatedD += static_cast<int>(d * u);
}

void DeleteCourseAllocationInfo(Course* course) { clearCounters(course); }

void DeleteProcessAllocationInfo()
{
    for (Course* c : P().courseMap) clearCounters(c);
}

void RefeshCourseAllocationInfo(Course* course)
{
    if (!course) return;
    // IncreaseTurnAllocatedHrs only adds, so without this reset a second refresh would count the
    // lessons twice.
    clearCounters(course);
    for (const Schedule& s : P().scheduleArray) {
        if (s.course_id != course->id) continue;
        if (TurnPart* tp = GetTurnPartFromCourseById(course, s.turn_part_id)) IncreaseTurnAllocatedHrs(&s, tp);
    }
}

void RefreshProcessAllocationInfo()
{
    DeleteProcessAllocationInfo();
    for (const Schedule& s : P().scheduleArray)
        if (TurnPart* tp = getTurnPartByCourseAndId(s.course_id, s.turn_part_id)) IncreaseTurnAllocatedHrs(&s, tp);
}

int getTurnPartExpectedHours(const TurnPart* turnPart)
{
    const Turn* turn = turnOf(turnPart);
    if (!turn) return 0;
    // A positive dynamicNum overrides the duration texts: 3 gives 6 units.
    if (turn->dynamicNum > 0) return 2 * turn->dynamicNum;
    if (isModular(turn)) return truncUnits(2.0 * firstEntryHours(turn));
    return truncUnits(2.0 * getTotalDurationHrs(&turn->durations));
}

bool isTurnPartAllocated(const TurnPart* turnPart)
{
    if (!turnOf(turnPart)) return false;
    const int expected = getTurnPartExpectedHours(turnPart);
    // Placed before the comparison below, this also makes a turn part with nothing planned and
    // nothing handed over count as not allocated.
    if (expected == turnPart->allocatedD) return false;  // everything handed to substitutes
    return turnPart->allocated >= expected;
}

int getAllocatedTurnParts(const Turn* turn)
{
    if (!turn) return 0;
    int n = 0;
    // A null entry counts as allocated, so it does not keep its turn from being complete.
    for (const TurnPart* tp : turn->turnParts)
        if (!tp || isTurnPartAllocated(tp)) ++n;
    return n;
}

bool isCoursePartAllocated(const CoursePart* coursePart)
{
    if (!coursePart || coursePart->turns.empty()) return false;
    // A turn without turn parts makes the whole course part unallocated.
    for (const Turn* turn : coursePart->turns)
        if (turn->turnParts.empty() || getAllocatedTurnParts(turn) < turn->turnParts.count()) return false;
    return true;
}

bool isCourseAllocated(const Course* course)
{
    if (!course || course->courseParts.empty()) return false;
    for (const CoursePart* part : course->courseParts)
        if (part->turns.empty()) return false;
    // Here a turn without turn parts does not block the result, since 0 < 0 is false.
    for (const CoursePart* part : course->courseParts)
        for (const Turn* turn : part->turns)
            if (getAllocatedTurnParts(turn) < turn->turnParts.count()) return false;
    return true;
}

int getTurnAllocatedHours(const Turn* turn)
{
    if (!turn) return 0;
    int sum = 0;
    for (const TurnPart* tp : turn->turnParts) sum += tp->allocated;
    return sum;
}

int getTurnSupposedHours(const Turn* turn)
{
    if (!turn) return 0;
    // The hours are truncated before doubling (a total of 1.5 h counts 2 units per turn part).
    const float hours = isModular(turn) ? getTotalDurationHrsModular(&turn->durations)
                                        : getTotalDurationHrs(&turn->durations);
    int handedOver = 0;
    for (const TurnPart* tp : turn->turnParts) handedOver += tp->allocatedD;
    // The product is formed in double and clamped, so it cannot overflow int. With 1.5 h and two
    // turn parts it is 1 * 2 * 2 = 4, less the units handed over.
    return truncUnits(static_cast<double>(truncUnits(hours)) * turn->turnParts.count() * 2) - handedOver;
}

int GetTurnPartAllocatedHours(const TurnPart* turnPart, int week)
{
    if (!turnPart) return 0;
    const Course* course = courseOf(turnOf(turnPart));
    int64_t slots = 0;
    for (const Schedule& s : P().scheduleArray) {
        // The course is compared only when the turn part leads to one; otherwise its id alone
        // selects the lessons.
        if (s.turn_part_id != turnPart->id || (course && s.course_id != course->id)) continue;
        // Week flags are not looked at, so a 'D' week still contributes its slots.
        if (s.fromWeek <= week && week <= s.toWeek) slots += s.duration;
    }
    return truncUnits(static_cast<double>(slots));
}

int GetLeftHrs(const TurnPart* turnPart, int week)
{
    const Turn* turn = turnOf(turnPart);
    if (!turn) return 0;
    const double wanted = truncUnits(2.0 * parseDurationStringForWeek(&turn->durations, week));
    // The week's slots are summed before conversion, so rounding or mapping applies once to the
    // sum. The result is negative when more is placed than planned.
    return truncUnits(wanted - HrsFromSchedule(GetTurnPartAllocatedHours(turnPart, week), turnPart));
}

int FindFirstUnderallocatedWeek(const TurnPart* turnPart, int* week)
{
    for (int w = 1; w <= kLastWeek; ++w) {
        const int left = GetLeftHrs(turnPart, w);
        // A single missing unit, half an hour, is passed over as too small to report.
        if (left > 1) {
            if (week) *week = w;
            return left;
        }
    }
    if (week) *week = 0;
    return 0;
}

int GetNextLeftHrsAndPeriod(const TurnPart* turnPart, int* fromWeek, int* toWeek)
{
    int from = 0, to = 0, left = 0;
    const Turn* turn = turnOf(turnPart);
    // Once the counter reaches the planned total the weeks are not scanned, and the outputs stay
    // 0.
    if (turn && turnPart->allocated < 2.0 * getTotalDurationHrs(&turn->durations)) {
        left = FindFirstUnderallocatedWeek(turnPart, &from);
        to = from;
        // Extends the period while the next week lacks exactly as much: 4 units missing in weeks 3
        // to 5 and 2 in week 6 give weeks 3 to 5.
        if (from > 0)
            while (to < kLastWeek && GetLeftHrs(turnPart, to + 1) == left) ++to;
    }
    if (fromWeek) *fromWeek = from;
    if (toWeek) *toWeek = to;
    return left;
}

int GetNextDurationAndPeriod(const TurnPart* turnPart, int* fromWeek, int* toWeek)
{
    const Turn* turn = turnOf(turnPart);
    if (!turn) {
        if (fromWeek) *fromWeek = 0;
        if (toWeek) *toWeek = 0;
        return 0;
    }
    int v = 0, from = 0, to = 0;
    if (isModular(turn)) {
        v = truncUnits(2.0 * firstEntryHours(turn)) - turnPart->allocated;
        // A larger remainder is spread over the turn's weeks, at least 1 unit each: 30 units in
        // weeks 1 to 15 give 2. Up to 4 units are proposed in one piece.
        if (v > 4) {
            // A range shorter than one week (possible from outside input) counts as one week.
            const int64_t weeks = std::max<int64_t>(1, int64_t{turn->toWeek} - turn->fromWeek + 1);
            v = std::max<int64_t>(1, v / weeks);
        }
        from = turn->fromWeek;
        to = turn->toWeek;
    } else if (turnPart->allocated >= 2.0 * getTotalDurationHrs(&turn->durations)) {
        v = 0;
    } else {
        const int left = GetNextLeftHrsAndPeriod(turnPart, &from, &to);
        const std::string* text = getDurationString(&turn->durations, from);
        std::vector<float> pieces = text ? analizeDurationString(*text, nullptr) : std::vector<float>();
        // Units already placed in the first week of the period; they decide which piece of its
        // text comes next.
        const double placed = 2.0 * parseDurationStringForWeek(&turn->durations, from) - left;
        double sum = 0;
        size_t i = 0;
        while (i < pieces.size() && placed >= pieces[i] + sum) sum += 2.0 * pieces[i++];
        // A piece counts as covered once half its units are placed. For pieces of 2 h and 1 h with
        // 4 units placed, 4 >= 2 passes the first, 4 >= 1 + 4 fails, so the second gives 2 units.
        // With no piece left, 2 is proposed.
        v = i < pieces.size() ? std::min(truncUnits(2.0 * pieces[i]), left) : 2;
    }
    // The cap applies to units, before the conversion to slots below.
    v = std::min(v, kMaxProposedUnits);
    if (fromWeek) *fromWeek = from;
    if (toWeek) *toWeek = to;
    return turn->no_pauses ? HrsToSchedule(v, 1) : v;
}

std::string GetHrsString(const Schedule* lesson)
{
    if (!lesson) return {};
    const char* start = GetStartTime(lesson->start);
    // The last slot is start + duration - 1: a lesson of 2 slots from slot 4 ends with slot 5.
    const char* end = GetEndTime(lesson->start + lesson->duration - 1);
    return std::string(start ? start : "") + "-" + (end ? end : "");
}
