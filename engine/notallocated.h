#pragma once
// Hours not placed: every turn part whose placed hours fall short of its
// planned hours, with the runs of school weeks in which hours are missing.
// Planned units are getTurnPartExpectedHours (two units an hour); a turn
// part is short while they exceed its placed units (allocated + allocatedD),
// so the allocation counters must be current (RefreshProcessAllocationInfo).
#include <string>
#include <vector>

struct TurnPart;

struct NotAllocatedRow {
    std::string label;     // "<course>, <type>, <tutors> (<n> students)"
    int plannedHours = 0;  // planned units / 2
    int placedHours = 0;   // allocated units / 2
    std::string weeks;     // the missing runs; "-" for a course counted in total hours
    int turnPartId = 0;
};

// A run of weeks with hours missing; `amount` is one week's shortfall.
struct MissingRun {
    float amount = 0;
    int fromWeek = 0, toWeek = 0;
};

// Lessons of each turn part by week, built once for a whole fill.
class PlacedHoursIndex {
public:
    PlacedHoursIndex();  // over the current project's lessons
    // Hours placed in the week: each lesson covering it counts its slots
    // rounded up to an even number, halved.
    int hours(int turnPartId, int week) const;

private:
    struct Entry {
        int fromWeek, toWeek, hours;
    };
    std::vector<std::vector<Entry>> byTurnPart_;
    std::vector<int> ids_;  // sorted turn-part ids, parallel to byTurnPart_
};

// The hours the turn's duration list plans for the week (0 when none).
float NotAllocPlannedHours(const TurnPart* turnPart, int week);

// The next run from `startWeek`: running sums of planned and placed hours
// from there; the first week at which planned exceeds placed starts it (the
// amount is the difference there), and it grows while each next week is
// short by exactly that amount. False when no week up to 52 is short.
bool findUnallocatedPeriod(const TurnPart* turnPart, int startWeek, const PlacedHoursIndex& placed, MissingRun* run);

// "3 (2), 10 - 12 (1.5)": every run from week 1.
std::string composeNotAllocWeeks(const TurnPart* turnPart, const PlacedHoursIndex& placed);

// The row label of a turn part.
std::string composeNotAllocCourseName(const TurnPart* turnPart);

// The rows of every short turn part in course-map order. Without
// `showUndefined`, turns without a tutor or with an empty duration list and
// turn parts without groups are left out.
std::vector<NotAllocatedRow> NotAllocatedRows(bool showUndefined);
