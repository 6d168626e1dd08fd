/*
 * Answers occupancy questions by scanning the current project's reservations and lessons from the
 * start on each call, with no index or cache. An entry counts only if it overlaps in weeks, days
 * and slots at once and names the room, tutor or group asked about. Slot ranges include both ends,
 * so a start and a duration become start..start + duration - 1.
 */
#include "model/availability.h"

#include <algorithm>

#include "model/course.h"
#include "model/project.h"
#include "model/records.h"
#include "model/reservations.h"

bool IsHoliday(int day, int month)
{
    const Project& p = P();
    // Day and month of one holiday share an index in two lists; the shorter length keeps both
    // reads in range.
    int n = std::min(p.holidayDays.count(), p.holidayMonths.count());
    for (int i = 0; i < n; ++i)
        if (p.holidayDays[i] == day && p.holidayMonths[i] == month) return true;
    return false;
}

void GetSemesterWeeks(const Semester& w, const Semester& s, int week, int* from, int* to)
{
    int wFrom = weekOfSchoolYear(w.startDay, w.startMonth), wTo = weekOfSchoolYear(w.endDay, w.endMonth);
    int sFrom = weekOfSchoolYear(s.startDay, s.startMonth), sTo = weekOfSchoolYear(s.endDay, s.endMonth);
    // With winter weeks 1-20 and summer weeks 22-40, week 21 already gives the summer range, while
    // week 41 falls back to winter.
    bool summer = week > wTo && week <= sTo;
    if (from) *from = summer ? sFrom : wFrom;
    if (to) *to = summer ? sTo : wTo;
}

bool IsTutorBlocked(int tutorId, int week, int fromDay, int toDay, int fromSlot, int toSlot)
{
    const Map<Reservation>& map = P().reservationMap;
    for (int i = 0; i < map.count(); ++i) {
        const Reservation* r = GetReservationByIndex(&map, i);
        if (!r || r->type == 5 || !IntListContains(&r->tutors, tutorId)) continue;
        if (week < r->fromWeek || week > r->toWeek) continue;
        if (!PeriodsOverlap(fromDay, toDay, r->fromDay, r->toDay)) continue;
        // A start of 3 with duration 2 covers slots 3 and 4, so a query from slot 5 on does not
        // collide.
        if (!PeriodsOverlap(fromSlot, toSlot, r->start, r->start + r->duration - 1)) continue;
        return true;
    }
    return false;
}

bool AreTutorsFree(const IntList& tutors, int fromWeek, int toWeek, int day, int start, int duration)
{
    for (const Schedule& s : P().scheduleArray) {
        // The cheap day and week tests come first, so the turn part is looked up only for lessons
        // that really overlap.
        if (s.day != day || !PeriodsOverlap(fromWeek, toWeek, s.fromWeek, s.toWeek)) continue;
        if (!PeriodsOverlap(start, start + duration - 1, s.start, s.start + s.duration - 1)) continue;
        const TurnPart* tp = getTurnPartByCourseAndId(s.course_id, s.turn_part_id);
        // A lesson whose turn part or turn is not found occupies no tutor.
        if (tp && tp->turn && IntListContainsAny(&tp->turn->tutors, &tutors)) return false;
    }
    return true;
}

namespace {

// The common test of the three queries below, which differ only in the id list they look in. The
// day is a single one and must lie within the reservation's days, ends included.
bool reservationCovers(const Reservation* r, int day, int fromWeek, int toWeek, int firstSlot, int lastSlot)
{
    if (!PeriodsOverlap(r->fromWeek, r->toWeek, fromWeek, toWeek)) return false;
    if (day < r->fromDay || day > r->toDay) return false;
    return PeriodsOverlap(r->start, r->start + r->duration - 1, firstSlot, lastSlot);
}

}  // namespace

bool IsRoomBlocked(int roomId, int day, int fromWeek, int toWeek, int firstSlot, int lastSlot)
{
    for (const Reservation* r : P().reservationMap)
        if (IntListContains(&r->rooms, roomId) && reservationCovers(r, day, fromWeek, toWeek, firstSlot, lastSlot))
            return true;
    return false;
}

// Unlike IsTutorBlocked, this takes one day and a range of weeks; both pass over type 5.
bool IsTutorBlockedInWeeks(int tutorId, int day, int fromWeek, int toWeek, int firstSlot, int lastSlot)
{
    for (const Reservation* r : P().reservationMap)
        if (r->type != 5 && IntListContains(&r->tutors, tutorId) &&
            reservationCovers(r, day, fromWeek, toWeek, firstSlot, lastSlot))
            return true;
    return false;
}

bool IsGroupBlocked(int groupId, int day, int fromWeek, int toWeek, int firstSlot, int lastSlot)
{
    for (const Reservation* r : P().reservationMap)
        if (IntListContains(&r->groups, groupId) && reservationCovers(r, day, fromWeek, toWeek, firstSlot, lastSlot))
            return true;
    return false;
}
