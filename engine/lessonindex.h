#pragma once
// Lessons of a lesson array resolved once (turn part, turn, course, sorted
// tutor and group ids) and bucketed by day and slot, so that "what else
// stands at this time" costs the lessons of those cells instead of a scan of
// the whole store. The index borrows the array and the course tree: rebuild
// it after any change of either.
#include <cstdint>
#include <memory>
#include <span>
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

// The forbidden sets (with the other divisions of the groups above) of
// every group of the current project, by group id, sorted. Kept from call
// to call until a group of the project is added, removed or moved in the
// tree (checked each call, which costs one pass over the groups).
struct ForbiddenSets {
    std::unordered_map<int, std::vector<int>> of;
    uint64_t fingerprint = 0;  // of the groups' ids, parents and divisions
};
std::shared_ptr<const ForbiddenSets> CurrentForbiddenSets();

// What the lessons' turn parts give, read from the course tree: the turn
// part of a (course id, turn part id), sorted tutors of every turn, sorted
// groups and the union of the forbidden sets of every turn part. Kept from
// call to call while the course tree (its records, tutors and groups) and
// the forbidden sets stay the same (checked each call by one walk of the
// tree).
struct TurnPartFacts {
    std::unordered_map<int64_t, TurnPart*> byCourseAndId;
    std::unordered_map<const Turn*, std::vector<int>> tutors;
    std::unordered_map<const TurnPart*, std::vector<int>> groups;
    std::unordered_map<const TurnPart*, std::vector<int>> forbidden;
    uint64_t fingerprint = 0;  // of the tree and the forbidden sets
};
std::shared_ptr<const TurnPartFacts> CurrentTurnPartFacts();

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
    // Regular lessons with a turn part in a room, of a tutor, or of a group,
    // on a day; ascending.
    std::span<const int> inRoom(int roomId, int day) const;
    std::span<const int> ofTutor(int tutorId, int day) const;
    std::span<const int> ofGroup(int groupId, int day) const;

    // The groups that may not meet at the same time as the group (itself,
    // its subtree, its ancestors and their other divisions), sorted; empty for
    // a group that does not exist. Cached per group.
    const std::vector<int>& forbiddenOf(int groupId) const;
    // Union of forbiddenOf over a turn part's groups, sorted.
    const std::vector<int>& forbiddenOfTurnPart(const TurnPart* turnPart) const;

    // Sorted tutors of a turn and groups of a turn part (empty for null).
    const std::vector<int>& tutorsOf(const Turn* turn) const;
    const std::vector<int>& groupsOf(const TurnPart* turnPart) const;
    // The fingerprint of the course tree the index read.
    uint64_t treeFingerprint() const { return facts_->fingerprint; }

private:
    static uint64_t resourceKey(int kind, int id, int day)
    {
        return (static_cast<uint64_t>(kind) << 40) | (static_cast<uint64_t>(static_cast<uint32_t>(id)) << 3) |
               static_cast<uint64_t>(day);
    }
    std::span<const int> resource(int kind, int id, int day) const;
    std::shared_ptr<const ForbiddenSets> forbiddenSets_;
    std::shared_ptr<const TurnPartFacts> facts_;
    // lessons by resource and day: the lessons of a key stand together
    std::vector<int> resourceLessons_;
    std::unordered_map<uint64_t, std::pair<uint32_t, uint32_t>> resourceRange_;  // key -> first, count
    std::vector<IndexedLesson> lessons_;
    std::vector<std::pair<int, int>> weeks_;
    mutable std::vector<std::vector<int>> cells_;  // [day * MAX_TIME_SLOTS + slot], built when asked
    std::vector<int> irregular_;
    std::unordered_map<int, std::vector<int>> byTurnPart_;
};

// Sorted-vector helpers.
bool SortedShareAny(const std::vector<int>& a, const std::vector<int>& b);
// Number of common values.
int SortedCommonCount(const std::vector<int>& a, const std::vector<int>& b);
std::vector<int> SortedIds(const IntList& list);
