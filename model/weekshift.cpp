/*
 * Changes the whole timetable at once: removes weeks, moves everything to earlier weeks or other
 * hours, and cuts it to a shorter day. Week ranges include both ends, and keptRuns splits them
 * around removed weeks for lessons and turn durations alike. DeleteWeeksFromSchedules plans every
 * lesson before touching one, so a refusal changes nothing. ShiftScheduleWeeks builds on it,
 * deleting the leading weeks first and then renumbering the rest. The changes to lessons and
 * blocks are counted in the returned result.
 */
#include "model/weekshift.h"

#include <algorithm>
#include <set>
#include <utility>

#include "model/cascade.h"
#include "model/log.h"
#include "model/project.h"
#include "model/schedule.h"

namespace {

using Run = std::pair<int, int>;

// The runs of from..to that no removed week touches, in order.
std::vector<Run> keptRuns(int from, int to, const std::set<int>& removed)
{
    std::vector<Run> runs;
    if (from > to) {
        runs.emplace_back(from, to);  // an empty range: nothing to remove from it
        return runs;
    }
    long long cur = from;
    // A run is closed only when `cur` lies below the removed week, so neighbouring removed weeks
    // leave no empty run between them: 1..10 without 3, 4 and 7 gives 1..2, 5..6 and 8..10.
    for (auto it = removed.lower_bound(from); it != removed.end() && *it <= to; ++it) {
        if (*it > cur) runs.emplace_back(static_cast<int>(cur), *it - 1);
        cur = static_cast<long long>(*it) + 1;
    }
    if (cur <= to) runs.emplace_back(static_cast<int>(cur), to);
    return runs;
}

bool touches(int from, int to, const std::set<int>& removed)
{
    // The first removed week at or after `from` decides. With from > to the answer is never true.
    auto it = removed.lower_bound(from);
    return it != removed.end() && *it <= to;
}

void removeWeeksFromDurations(DurationList& list, const std::set<int>& removed)
{
    std::vector<DurationEntry> out;
    out.reserve(list.items.size());
    for (DurationEntry& e : list.items) {
        // Untouched entries pass through unchanged. That includes 0..0, because the removed weeks
        // start at 1.
        if (!touches(e.fromWeek, e.toWeek, removed)) {
            out.push_back(std::move(e));
            continue;
        }
        // Each kept run becomes a copy that differs only in its weeks; an entry whose weeks are
        // all removed yields no run and disappears.
        for (const Run& r : keptRuns(e.fromWeek, e.toWeek, removed)) {
            DurationEntry piece = e;
            piece.fromWeek = r.first;
            piece.toWeek = r.second;
            out.push_back(std::move(piece));
        }
    }
    list.items = std::move(out);
}

template <class F>
void forEachTurn(F f)
{
    for (Course* c : P().courseMap)
        for (CoursePart* cp : c->courseParts)
            for (Turn* t : cp->turns) f(*t);
}

// The week flags of a lesson moved `weeks` weeks earlier: index w takes the
// flag of week w + weeks; the weeks freed at the end are 'N'.
void shiftWeekFlags(std::string& flags, int weeks)
{
    if (flags.size() < WEEK_FLAGS_LEN) flags.resize(WEEK_FLAGS_LEN, 'N');
    // Going upwards, each flag is read from a later index that has not been overwritten yet. With
    // weeks = 2, index 1 takes the flag of week 3; index 0 is left alone.
    for (size_t w = 1; w < flags.size(); ++w) {
        const size_t from = w + static_cast<size_t>(weeks);
        flags[w] = from < flags.size() ? flags[from] : 'N';
    }
}

bool isEmptyRun(const DurationEntry& e) { return e.fromWeek == 0 && e.toWeek == 0; }

// Deletes blocks (the deletions recorded for the database); their count.
int deleteBlocks(const std::vector<int>& ids, const char* why)
{
    for (int id : ids) {
        qmzLog(LOG_INFO, "Reservation %d deleted: %s", id, why);
        CascadeDeleteReservation(id);
    }
    return static_cast<int>(ids.size());
}

}  // namespace

WeekChangeResult DeleteWeeksFromSchedules(const std::vector<int>& weeks)
{
    WeekChangeResult res;
    // The set sorts the weeks and drops duplicates; weeks outside 1..52 are passed over.
    std::set<int> removed;
    for (int w : weeks)
        if (w >= 1 && w <= 52) removed.insert(w);
    if (removed.empty()) return res;

    ScheduleArray& lessons = P().scheduleArray;
    // What becomes of every lesson, before anything changes.
    std::vector<std::vector<Run>> plan(lessons.size());
    // Removing weeks can add lessons: one of weeks 1..10 that loses week 5 needs two places. The
    // total is therefore compared with the limit before the first change.
    long long finalCount = 0;
    for (size_t i = 0; i < lessons.size(); ++i) {
        const Schedule& s = lessons[i];
        if (touches(s.fromWeek, s.toWeek, removed)) plan[i] = keptRuns(s.fromWeek, s.toWeek, removed);
        else plan[i] = {{s.fromWeek, s.toWeek}};
        finalCount += static_cast<long long>(plan[i].size());
    }
    if (finalCount > MAX_SCHEDULES) {
        res.status = -1;
        res.storeNeeded = static_cast<int>(finalCount);
        qmzLog(LOG_WARNING, "Weeks not deleted: the lessons would need %lld places of %d", finalCount,
               MAX_SCHEDULES);
        return res;
    }

    // Copies wait here until the loop is over; appending to `lessons` inside it could reallocate
    // the vector and leave `s` dangling.
    std::vector<Schedule> copies;
    size_t out = 0;
    for (size_t i = 0; i < lessons.size(); ++i) {
        Schedule& s = lessons[i];
        const std::vector<Run>& runs = plan[i];
        if (runs.empty()) {
            logScheduleDeletion(s, "When deleting one week from all schedules");
            ++res.lessonsDeleted;
            continue;
        }
        if (runs.size() != 1 || runs[0] != Run{s.fromWeek, s.toWeek}) ++res.lessonsChanged;
        // The first run stays in the lesson under its own id, and each further run becomes a copy.
        // The copies are taken before `s` may be moved from below.
        for (size_t k = 1; k < runs.size(); ++k) {
            Schedule copy = s;
            copy.fromWeek = runs[k].first;
            copy.toWeek = runs[k].second;
            copy.old_id = -1;
            copy.marks = 0;
            copies.push_back(std::move(copy));
        }
        s.fromWeek = runs[0].first;
        s.toWeek = runs[0].second;
        // The test avoids moving a lesson onto itself, which could lose its contents.
        if (out != i) lessons[out] = std::move(s);
        ++out;
    }
    lessons.erase(lessons.begin() + static_cast<long>(out), lessons.end());
    // Asked for once, after the deleted lessons are gone; the counter then gives each copy its own
    // id.
    int nextId = getNextScheduleId(lessons);
    for (Schedule& c : copies) {
        c.id = nextId++;
        lessons.push_back(std::move(c));
        ++res.lessonsAdded;
    }

    forEachTurn([&](Turn& t) { removeWeeksFromDurations(t.durations, removed); });
    return res;
}

WeekChangeResult DeleteWeekFromSchedule(int week) { return DeleteWeeksFromSchedules({week}); }

WeekChangeResult ShiftScheduleWeeks(int weeks)
{
    WeekChangeResult res;
    // At most 51 weeks, so at least one of the 52 remains.
    if (weeks < 1 || weeks > 51) {
        res.status = -1;
        return res;
    }
    std::vector<int> first;
    for (int w = 1; w <= weeks; ++w) first.push_back(w);
    res = DeleteWeeksFromSchedules(first);  // a prefix never splits a lesson
    if (res.status != 0) return res;

    // The leading weeks are already gone, so the subtraction lands on valid weeks: a lesson of
    // 3..10 shifted by 4 was first cut to 5..10 and now becomes 1..6.
    for (Schedule& s : P().scheduleArray) {
        s.fromWeek -= weeks;
        s.toWeek -= weeks;
        shiftWeekFlags(s.week_flags, weeks);
        ++res.lessonsChanged;
    }
    forEachTurn([&](Turn& t) {
        for (DurationEntry& e : t.durations.items) {
            // A 0..0 entry stays as it is; subtracting would make its weeks negative.
            if (isEmptyRun(e)) continue;
            e.fromWeek -= weeks;
            e.toWeek -= weeks;
        }
        // The turn's own range is clamped, not deleted, and its end is held at or after the new
        // start: 2..3 shifted by 5 becomes 1..1.
        t.fromWeek = std::max(1, t.fromWeek - weeks);
        t.toWeek = std::max(t.fromWeek, t.toWeek - weeks);
    });
    // Ids are collected first and deleted after the loop, so the map does not change while it is
    // being walked.
    std::vector<int> gone;
    for (Reservation* r : P().reservationMap) {
        r->fromWeek -= weeks;
        r->toWeek -= weeks;
        // Blocks are cut here, not by the week deletion: 2..6 shifted by 3 becomes -1..3 and is
        // then clipped to 1..3.
        if (r->toWeek < 1) {
            gone.push_back(r->id);
            continue;
        }
        r->fromWeek = std::max(1, r->fromWeek);
        ++res.blocksChanged;
    }
    res.blocksDeleted += deleteBlocks(gone, "its weeks lie before the new first week");
    return res;
}

namespace {

// A first slot moved by `delta` within the day and the duration that keeps
// it inside: the first slot within 0..slots - 2, the end at most the day's end.
void moveInDay(int& start, int& duration, int delta, int slotCount)
{
    long long s = static_cast<long long>(start) + delta;
    // The lower bound is applied last, so a day of fewer than two slots still gives start 0. With
    // 26 slots, start 22, duration 4 and delta 4, the start becomes 24 and the duration 2.
    s = std::min<long long>(s, slotCount - 2);
    s = std::max<long long>(s, 0);
    start = static_cast<int>(s);
    if (static_cast<long long>(start) + duration > slotCount) duration = slotCount - start;
}

}  // namespace

WeekChangeResult ShiftScheduleHours(int hours, int slotCount)
{
    WeekChangeResult res;
    if (hours == 0 || slotCount < 1) return res;
    // An hour is two slots; negative hours move everything earlier.
    const int delta = hours * 2;
    for (Schedule& s : P().scheduleArray) {
        moveInDay(s.start, s.duration, delta, slotCount);
        ++res.lessonsChanged;
    }
    for (Reservation* r : P().reservationMap) {
        moveInDay(r->start, r->duration, delta, slotCount);
        ++res.blocksChanged;
    }
    return res;
}

namespace {
// start + duration is the slot after the last one used, so 20 + 6 still fits a day of 26 slots.
bool beyond(int start, int duration, int slotCount) { return static_cast<long long>(start) + duration > slotCount; }
}  // namespace

// Applies the same test as ClipToSlots, so for the same slotCount each total is what that call
// would shorten and delete together.
SlotOverflow CountBeyondSlots(int slotCount)
{
    SlotOverflow o;
    for (const Schedule& s : P().scheduleArray)
        if (beyond(s.start, s.duration, slotCount)) ++o.lessons;
    for (const Reservation* r : P().reservationMap)
        if (beyond(r->start, r->duration, slotCount)) ++o.blocks;
    return o;
}

WeekChangeResult ClipToSlots(int slotCount)
{
    WeekChangeResult res;
    ScheduleArray& lessons = P().scheduleArray;
    size_t out = 0;
    for (size_t i = 0; i < lessons.size(); ++i) {
        Schedule& s = lessons[i];
        if (beyond(s.start, s.duration, slotCount)) {
            // With 24 slots, a lesson at 22 lasting 4 is shortened to 2, while one starting at 24
            // has no slot left and is deleted.
            if (s.start >= slotCount) {
                logScheduleDeletion(s, "When shortening the day");
                ++res.lessonsDeleted;
                continue;
            }
            s.duration = slotCount - s.start;
            ++res.lessonsChanged;
        }
        if (out != i) lessons[out] = std::move(s);
        ++out;
    }
    lessons.erase(lessons.begin() + static_cast<long>(out), lessons.end());

    std::vector<int> gone;
    for (Reservation* r : P().reservationMap) {
        if (!beyond(r->start, r->duration, slotCount)) continue;
        if (r->start >= slotCount) {
            gone.push_back(r->id);
            continue;
        }
        r->duration = slotCount - r->start;
        ++res.blocksChanged;
    }
    res.blocksDeleted += deleteBlocks(gone, "it begins after the day's last slot");
    return res;
}
