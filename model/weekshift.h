#pragma once
// Changes of every lesson, turn and block at once: school weeks removed from
// the year, the year begun later, all lessons moved by whole hours, and the
// day shortened to fewer slots. Lesson week flags are indexed by absolute
// week (index w is week w), so a move of the weeks moves them too.
#include <vector>

struct WeekChangeResult {
    int status = 0;          // 0 done; -1 refused, nothing changed
    int lessonsDeleted = 0;  // lessons that lay only in removed weeks (or past the day)
    int lessonsAdded = 0;    // copies split off for the weeks after a removed one
    int lessonsChanged = 0;  // lessons that kept a shorter or moved range
    int blocksDeleted = 0;
    int blocksChanged = 0;
    int storeNeeded = 0;     // on refusal: lessons the store would have had to hold
};

// Removes the school weeks (1..52; others are ignored) from every lesson and
// from the weekly hours of every turn. A lesson lying only in removed weeks
// is deleted with the reason "When deleting one week from all schedules"; a
// lesson that a removed week cuts in two keeps the earlier weeks and a copy
// with a new id takes the later ones. The store is checked first: when the
// copies would not fit, status -1 and nothing is changed.
WeekChangeResult DeleteWeeksFromSchedules(const std::vector<int>& weeks);
WeekChangeResult DeleteWeekFromSchedule(int week);

// The school year begins `weeks` weeks later (1..51): weeks 1..weeks are
// removed as above, then every lesson (its range and its week flags), every
// run of weekly hours, every turn's first and last week and every block move
// that many weeks earlier. A block that ends before week 1 is deleted (the
// deletion recorded for the database), one that begins before it starts in
// week 1; a turn's weeks stay at 1 or later. Status -1 for a count outside
// 1..51.
WeekChangeResult ShiftScheduleWeeks(int weeks);

// Every lesson and then every block moves by `hours` whole hours (two slots
// each; negative: earlier) within a day of `slotCount` slots: the first slot
// is kept within 0..slotCount - 2 and a lesson that would run past the day's
// last slot ends on it (start + duration = slotCount is allowed).
WeekChangeResult ShiftScheduleHours(int hours, int slotCount);

// Lessons and blocks that reach past a day of `slotCount` slots.
struct SlotOverflow {
    int lessons = 0;
    int blocks = 0;
    int total() const { return lessons + blocks; }
};
SlotOverflow CountBeyondSlots(int slotCount);
// Cuts them to the day: one that begins inside it ends on its last slot, one
// that begins after it is deleted (lessons with the reason "When shortening
// the day", blocks recorded for the database).
WeekChangeResult ClipToSlots(int slotCount);
