// Occupancy grid, legend highlighting, week stepping and cell details.
#include "engine/occupancy.h"

#include <algorithm>

#include "model/blocked_years.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/room.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "model/tutor.h"
#include "model/weektable.h"

namespace {

constexpr size_t kBlankCell = 11;

// Clips the day and slot ranges to the grid, so a range partly outside it marks just the part
// inside, and one wholly outside marks nothing. The end is computed in long long so that start
// plus count cannot overflow. Start 4 with count 3 marks slots 4, 5 and 6.
void markCells(OccupancyGrid& grid, int day0, int day1, int start, int count, int position, const std::string& marker)
{
    day0 = std::max(day0, 0);
    day1 = std::min(day1, 6);
    const long long from = std::max(start, 0);
    const long long to = std::min<long long>(static_cast<long long>(start) + count, MAX_TIME_SLOTS);
    for (int d = day0; d <= day1; ++d)
        for (long long s = from; s < to; ++s) WriteOccupancyMarker(grid.at(d, static_cast<int>(s)).text, position, marker);
}

// ShowBlocks: reservations (not type 5) of the range naming the tutor or group.
void showBlocks(OccupancyGrid& grid, const OccupancyQuery& q, int id, bool tutor, const std::string& marker,
                int position)
{
    for (const Reservation* r : P().reservationMap) {
        // A reservation of type 5 still colours cells in ComputeOccupancy; it is left out of the
        // blocked markers alone.
        if (r->type == 5 || !PeriodsOverlap(r->fromWeek, r->toWeek, q.fromWeek, q.toWeek)) continue;
        if (!IntListContains(tutor ? &r->tutors : &r->groups, id)) continue;
        markCells(grid, r->fromDay, r->toDay, r->start, r->duration, position, marker);
    }
}

// Every group that may not meet at the same time as a chosen group.
std::vector<int> forbiddenOfChosen(const OccupancyQuery& q)
{
    std::vector<int> all;
    for (int g : q.groups) {
        IntList f = GetForbiddenGroupIds(&P().groupMap, g);
        all.insert(all.end(), f.begin(), f.end());
    }
    // The order matters beyond removing duplicates: meetsGroups searches this list with
    // binary_search, which needs it sorted.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// A missing turn part meets no group. `forbidden` must be sorted, as forbiddenOfChosen returns it.
bool meetsGroups(const TurnPart* tp, const std::vector<int>& forbidden)
{
    return tp && std::any_of(tp->groups.begin(), tp->groups.end(),
                             [&](int g) { return std::binary_search(forbidden.begin(), forbidden.end(), g); });
}

// The tutors hang on the turn, not on the turn part, so a part without a turn counts as taught by
// nobody.
bool taughtBy(const TurnPart* tp, const std::vector<int>& tutors)
{
    if (!tp || !tp->turn) return false;
    return std::any_of(tutors.begin(), tutors.end(), [&](int t) { return IntListContains(&tp->turn->tutors, t); });
}

std::string text(const char* t) { return t ? t : ""; }

// findWeek yields two dates for the week; `monday` selects the first pair, otherwise the second is
// formatted.
std::string weekDate(int week, bool monday)
{
    int md = 0, mm = 0, sd = 0, sm = 0;
    findWeek(week, &md, &mm, &sd, &sm);
    return monday ? getFormattedDateString(settings().shortDateFormat, md, mm, -1)
                  : getFormattedDateString(settings().shortDateFormat, sd, sm, -1);
}

}  // namespace

// The room marker starts at 0 and one blank follows it. With a room marker of 2 characters the
// tutor marker starts at 3.
int OccupancyTutorPosition() { return static_cast<int>(EOC_ROOM_ALLOCATED.size()) + 1; }

// Room for the longer of the two tutor markers is kept, so neither runs into the group marker.
// With room and tutor markers of 2 characters each, this gives 2 + 2 + 2 = 6.
int OccupancyGroupPosition()
{
    const size_t t = std::max(EOC_TUTOR_ALLOCATED.size(), EOC_TUTOR_BLOCKED.size());
    return static_cast<int>(EOC_ROOM_ALLOCATED.size() + t) + 2;
}

// Overwrites in place, so the markers at other positions keep their columns. A negative position
// changes nothing. A 3-character marker at position 10 lengthens an 11-character cell to 13.
void WriteOccupancyMarker(std::string& cell, int position, const std::string& marker)
{
    if (position < 0) return;
    if (cell.empty()) cell.assign(kBlankCell, ' ');
    const size_t end = static_cast<size_t>(position) + marker.size();
    if (cell.size() < end) cell.resize(end, ' ');
    cell.replace(static_cast<size_t>(position), marker.size(), marker);
}

// The order of the steps decides what wins: lessons are written after the reservations, so an
// allocated marker goes over a blocked one at the same position, and the chosen course's
// background replaces a reservation colour.
OccupancyGrid ComputeOccupancy(const OccupancyQuery& q)
{
    OccupancyGrid grid;
    // The room's reservations in the colours of their types.
    for (const Reservation* r : P().reservationMap) {
        // Where several reservations of the room cover a cell, the last one in map order gives the
        // colour.
        if (!PeriodsOverlap(r->fromWeek, r->toWeek, q.fromWeek, q.toWeek) || !IntListContains(&r->rooms, q.roomId))
            continue;
        const uint32_t colour = mapColorInv(r->type);
        for (int d = std::max(r->fromDay, 0); d <= std::min(r->toDay, 6); ++d)
            for (long long s = std::max(r->start, 0);
                 s < std::min<long long>(static_cast<long long>(r->start) + r->duration, MAX_TIME_SLOTS); ++s)
                grid.at(d, static_cast<int>(s)).back = colour;
    }
    const int tutorPos = OccupancyTutorPosition(), groupPos = OccupancyGroupPosition();
    for (int g : q.groups) showBlocks(grid, q, g, false, EOC_GROUP_BLOCKED, groupPos);
    for (int t : q.tutors) showBlocks(grid, q, t, true, EOC_TUTOR_BLOCKED, tutorPos);

    // Built once before the loop, since it depends on the query and not on the lesson.
    const std::vector<int> forbidden = forbiddenOfChosen(q);
    const uint32_t vacant = settings().colors.VacantColor;
    for (const Schedule& s : P().scheduleArray) {
        // The day must be checked here because the background loop below indexes the grid with it
        // directly, without the clipping of markCells.
        if (!PeriodsOverlap(s.fromWeek, s.toWeek, q.fromWeek, q.toWeek) || s.day < 0 || s.day > 6) continue;
        const TurnPart* tp = getTurnPartByCourseAndId(s.course_id, s.turn_part_id);
        // The three tests are independent, so one lesson can leave a room, a group and a tutor
        // marker in the same cell.
        if (s.room_id == q.roomId) markCells(grid, s.day, s.day, s.start, s.duration, 0, EOC_ROOM_ALLOCATED);
        if (meetsGroups(tp, forbidden)) markCells(grid, s.day, s.day, s.start, s.duration, groupPos, EOC_GROUP_ALLOCATED);
        if (taughtBy(tp, q.tutors)) markCells(grid, s.day, s.day, s.start, s.duration, tutorPos, EOC_TUTOR_ALLOCATED);
        if (q.courseId != 0 && s.course_id == q.courseId)
            for (long long k = std::max(s.start, 0);
                 k < std::min<long long>(static_cast<long long>(s.start) + s.duration, MAX_TIME_SLOTS); ++k)
                grid.at(s.day, static_cast<int>(k)).back = vacant;
    }
    HighlightOccupancy(grid, EOC_TUTOR_ALLOCATED);
    return grid;
}

std::string OccupancyLegendMarker(int label)
{
    switch (label) {
    case 1: return EOC_ROOM_ALLOCATED;
    case 2: return EOC_ROOM_BLOCKED;
    case 3: return EOC_TUTOR_ALLOCATED;
    case 4: return EOC_TUTOR_BLOCKED;
    case 5: return EOC_GROUP_ALLOCATED;
    case 6: return EOC_GROUP_BLOCKED;
    default: return {};
    }
}

// Sets the flag of every cell, so a new marker replaces the earlier highlighting instead of adding
// to it.
void HighlightOccupancy(OccupancyGrid& grid, const std::string& marker)
{
    for (auto& day : grid.cells)
        for (OccupancyCell& c : day) c.highlighted = !marker.empty() && c.text.find(marker) != std::string::npos;
}

// The list just changed wins and the other end follows: from 10 with to 5 becomes 10 to 10.
void OccupancyFromWeekChanged(int* from, int* to)
{
    if (*to < *from) *to = *from;
}

void OccupancyToWeekChanged(int* from, int* to)
{
    if (*to < *from) *from = *to;
}

// Collapses the range to one week, counted from its end: 3 to 7 becomes 8 to 8. At week 52 it
// stays there, so 50 to 52 becomes 52 to 52.
void OccupancyWeekForward(int* from, int* to)
{
    int w = *to >= 52 ? *to : *to + 1;
    *from = *to = w;
}

// Counts from the start of the range: 3 to 7 becomes 2 to 2, and a range starting at week 1
// becomes 1 to 1.
void OccupancyWeekBack(int* from, int* to)
{
    int w = *from <= 1 ? *from : *from - 1;
    *from = *to = w;
}

OccupancyDetails ComputeOccupancyDetails(const OccupancyQuery& q, int day, int slot)
{
    OccupancyDetails out;
    std::vector<Schedule*> found;
    found.reserve(50);
    findSchedules(&found, day, slot, q.fromWeek, q.toWeek, P().scheduleArray);
    const std::vector<int> forbidden = forbiddenOfChosen(q);
    for (const Schedule* s : found) {
        const TurnPart* tp = getTurnPartByCourseAndId(s->course_id, s->turn_part_id);
        // The same three tests as in ComputeOccupancy, so the details name the lessons that put a
        // marker in the cell.
        if (s->room_id != q.roomId && !meetsGroups(tp, forbidden) && !taughtBy(tp, q.tutors)) continue;
        const Course* course = getCourseById(s->course_id);
        const Turn* turn = tp ? tp->turn : nullptr;
        const Room* room = getRoomById(s->room_id);
        std::string tutors = turn ? composeTutorString(turn->tutors.data.data(), turn->tutors.count(),
                                                       (settings().settingsFlags & TUTOR_SHOW_MODE) ? 1 : 0)
                                  : std::string();
        // The text gathered so far goes in as the first argument and the result replaces it. A
        // course, turn part or room that is not found gives empty text. The end time is that of
        // the last slot covered: start 4 with duration 2 asks for slot 5.
        out.text = fmtMsg(EOC_DETAIL_DESCRIPTION, out.text, course ? course->name : std::string(), tutors,
                          weekDate(s->fromWeek, true), s->fromWeek, weekDate(s->toWeek, false), s->toWeek,
                          tp ? GetGroupString(&tp->groups) : std::string(), room ? room->name : std::string(),
                          text(GetStartTime(s->start)), text(GetEndTime(s->start + s->duration - 1)));
        out.text += EOC_DETAILS_SEPARATOR;
        out.lessonIds.push_back(s->id);
    }
    return out;
}

// Both checks come before any change. When deleteSchedule reports a failure, the counters, the
// changed mark and the window are left alone.
int DeleteOccupancyLesson(int lessonId)
{
    Schedule* s = GetScheduleById(lessonId);
    if (!s) return -1;
    if (!IsScheduleEditable(s)) return -2;
    if (deleteSchedule(P().scheduleArray, lessonId, "When removing schedule from details screen popup") != 0) return -1;
    RefreshProcessAllocationInfo();
    NeedToBeSaved(1);
    RefreshWorkspace();
    return 0;
}

// Deleting is offered just when exactly one lesson is found, because the popup has no way to
// choose among several. Without a messageWithDelete popup the answer counts as close.
bool showDetails(const OccupancyQuery& q, int day, int slot, const OccupancyPopups& popups)
{
    OccupancyDetails d = ComputeOccupancyDetails(q, day, slot);
    auto message = [&](const std::string& title, const std::string& t) {
        if (popups.message) popups.message(title, t);
    };
    if (d.lessonIds.size() == 1) {
        int choice = popups.messageWithDelete ? popups.messageWithDelete(EOC_DETAILS, d.text) : 1;
        if (choice != 2) return false;
        const int r = DeleteOccupancyLesson(d.lessonIds[0]);
        // A lesson that no longer exists (-1) gives false without a message; a refusal is the one
        // failure reported.
        if (r == -2) message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return r == 0;
    }
    message(EOC_DETAILS, d.lessonIds.empty() ? EOC_NO_DETAILS : d.text);
    return false;
}
