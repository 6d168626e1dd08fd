#pragma once
// Lessons of a lesson array resolved once (turn part, turn, course, sorted
// tutor and group ids) and bucketed by day and slot, so that "what else
// stands at this time" costs the lessons of those cells instead of a scan of
// the whole store. The index borrows the array and the course tree: rebuild
// it after any change of either.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/records.h"

constexpr int INDEX_DAYS = 7;

struct IndexedLesson {
    const Schedule* lesson = nullptr;
    TurnPart* turnPart = nullptr;  // null when not found
    Turn* turn = nullptr;
    Course* course = nullptr;
    const std::vector<int>* tutors = nullptr;  // the turn's tutors, sorted (empty without a turn part)
    const std::vector<int>* groups = nullptr;  // the turn part's groups, sorted
    bool regular = false;  // day 0..6, start >= 0, duration >= 1 and ending within the slot range
};

class LessonIndex {
public:
    explicit LessonIndex(const std::vector<Schedule>& lessons);

    int count() const { return static_cast<int>(lessons_.size()); }
    const IndexedLesson& at(int i) const { return lessons_[static_cast<size_t>(i)]; }

    // Regular lessons covering (day, slot), ascending; empty outside the grid.
    const std::vector<int>& covering(int day, int slot) const;
    // Lessons that are not regular, ascending (data faults; tested one by one).
    const std::vector<int>& irregular() const { return irregular_; }
    // Weeks of lesson i, kept apart for fast range tests.
    int fromWeek(int i) const { return weeks_[static_cast<size_t>(i)].first; }
    int toWeek(int i) const { return weeks_[static_cast<size_t>(i)].second; }
    // Lessons of a turn part id, ascending.
    const std::vector<int>& ofTurnPart(int turnPartId) const;

    // The groups that may not meet at the same time as the group (itself,
    // its subtree, its ancestors and their other divisions), sorted; empty for
    // a group that does not exist. Cached per group.
    const std::vector<int>& forbiddenOf(int groupId);
    // Union of forbiddenOf over a turn part's groups, sorted. Cached.
    const std::vector<int>& forbiddenOfTurnPart(const TurnPart* turnPart);

    // Sorted tutors of a turn and groups of a turn part (cached; empty for null).
    const std::vector<int>& tutorsOf(const Turn* turn);
    const std::vector<int>& groupsOf(const TurnPart* turnPart);

private:
    std::vector<IndexedLesson> lessons_;
    std::vector<std::pair<int, int>> weeks_;
    std::vector<std::vector<int>> cells_;  // [day * MAX_TIME_SLOTS + slot]
    std::vector<int> irregular_;
    std::unordered_map<int, std::vector<int>> byTurnPart_;
    std::unordered_map<int, std::vector<int>> forbidden_;
    std::unordered_map<const TurnPart*, std::vector<int>> forbiddenTp_;
    std::unordered_map<const Turn*, std::vector<int>> tutors_;
    std::unordered_map<const TurnPart*, std::vector<int>> groups_;
};

// Sorted-vector helpers.
bool SortedShareAny(const std::vector<int>& a, const std::vector<int>& b);
// Number of common values.
int SortedCommonCount(const std::vector<int>& a, const std::vector<int>& b);
std::vector<int> SortedIds(const IntList& list);
