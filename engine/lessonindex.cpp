// Lessons bucketed by day and slot, with their resolved course-tree records.
#include "engine/lessonindex.h"

#include <algorithm>

#include "model/course.h"
#include "model/group.h"
#include "model/project.h"

namespace {
// Lookups that miss return a reference to this vector, and IndexedLesson keeps pointers to it, so
// it must outlive each index and stay empty.
const std::vector<int> kEmpty;
}

// Drops duplicates as well as sorting, because the index relies on each tutor or group id
// occurring once per turn or turn part. The list itself is not changed.
std::vector<int> SortedIds(const IntList& list)
{
    std::vector<int> v(list.data.begin(), list.data.end());
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// Walks both lists in step, moving past the smaller value each time, so both must be ascending.
// With {1, 4} and {2, 4} it passes 1, then 2, and stops at the shared 4. An empty list shares
// nothing.
bool SortedShareAny(const std::vector<int>& a, const std::vector<int>& b)
{
    auto i = a.begin(), j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i == *j) return true;
        if (*i < *j) ++i;
        else ++j;
    }
    return false;
}

// Same walk as SortedShareAny, but a match moves both sides on and the walk continues. {1, 3, 5}
// and {3, 5, 7} give 2. Both lists must be ascending and free of duplicates for the result to be a
// count of distinct values.
int SortedCommonCount(const std::vector<int>& a, const std::vector<int>& b)
{
    int n = 0;
    auto i = a.begin(), j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i == *j) {
            ++n;
            ++i;
            ++j;
        } else if (*i < *j) {
            ++i;
        } else {
            ++j;
        }
    }
    return n;
}

// Hashes the group tree on each call and rebuilds only when the hash differs from the kept one. A
// rebuild puts a new object in the static pointer and leaves the old one untouched, so holders of
// an earlier result keep a consistent snapshot.
std::shared_ptr<const ForbiddenSets> CurrentForbiddenSets()
{
    static std::shared_ptr<const ForbiddenSets> sets;
    const Map<Group>& groups = P().groupMap;
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    // The project's address takes part in the hash, so two projects held at different addresses do
    // not share sets even when their groups match.
    mix(reinterpret_cast<uintptr_t>(&P()));
    mix(static_cast<uint64_t>(groups.count()));
    for (const Group* g : groups) {
        mix(static_cast<uint32_t>(g->id));
        mix(static_cast<uint32_t>(g->parent_id));
        mix(static_cast<uint32_t>(g->group_class));
    }
    if (sets && h == sets->fingerprint) return sets;
    auto fresh = std::make_shared<ForbiddenSets>();
    fresh->fingerprint = h;
    std::vector<GroupSet> all = GetForbiddenGroupsOfAll(&groups, true);
    for (int i = 0; i < groups.count(); ++i) {
        // The sets come back in the order of the group map, so position i of the result belongs to
        // the id at position i.
        std::vector<int>& ids = fresh->of[groups.idAt(i)];
        for (const Group* g : all[static_cast<size_t>(i)]) ids.push_back(g->id);
    }
    sets = std::move(fresh);
    return sets;
}

// Works like CurrentForbiddenSets, but over the course tree. The forbidden sets are fetched first
// because their fingerprint feeds this one: moving a group in the tree must also renew the unions
// stored here.
std::shared_ptr<const TurnPartFacts> CurrentTurnPartFacts()
{
    static std::shared_ptr<const TurnPartFacts> facts;
    std::shared_ptr<const ForbiddenSets> forbidden = CurrentForbiddenSets();
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(forbidden->fingerprint);
    mix(reinterpret_cast<uintptr_t>(&P()));
    for (const Course* c : P().courseMap) {
        // Record addresses are hashed along with ids because the maps below are keyed by pointer.
        // A tree reloaded with equal ids at new addresses has to be read again.
        mix(reinterpret_cast<uintptr_t>(c));
        mix(static_cast<uint32_t>(c->id));
        for (const CoursePart* cp : c->courseParts)
            for (const Turn* t : cp->turns) {
                mix(reinterpret_cast<uintptr_t>(t));
                for (int id : t->tutors) mix(static_cast<uint32_t>(id));
                for (const TurnPart* tp : t->turnParts) {
                    mix(reinterpret_cast<uintptr_t>(tp));
                    mix(static_cast<uint32_t>(tp->id));
                    // Bit 32 marks a group id, so group 5 is mixed as 0x100000005 and cannot pass
                    // for tutor 5 or turn part 5.
                    for (int id : tp->groups) mix(static_cast<uint32_t>(id) | 0x100000000ull);
                }
            }
    }
    if (facts && facts->fingerprint == h) return facts;
    auto fresh = std::make_shared<TurnPartFacts>();
    fresh->fingerprint = h;
    for (Course* c : P().courseMap)
        for (CoursePart* cp : c->courseParts)
            for (Turn* t : cp->turns) {
                fresh->tutors.emplace(t, SortedIds(t->tutors));
                for (TurnPart* tp : t->turnParts) {
                    // The course id fills the upper half and the turn part id the lower: course 2
                    // with turn part 5 gives 0x200000005. The unsigned cast keeps a negative id
                    // out of the upper half. The LessonIndex constructor must build its key the
                    // same way.
                    const int64_t key = (static_cast<int64_t>(c->id) << 32) ^ static_cast<uint32_t>(tp->id);
                    fresh->byCourseAndId.emplace(key, tp);  // the first, as the lookup finds it
                    fresh->groups.emplace(tp, SortedIds(tp->groups));
                    std::vector<int> all;
                    for (int g : tp->groups) {
                        // A group id without a record in the project adds nothing to the union.
                        auto it = forbidden->of.find(g);
                        if (it != forbidden->of.end()) all.insert(all.end(), it->second.begin(), it->second.end());
                    }
                    // The sets of related groups overlap, so the joined list has to be sorted and
                    // stripped of repeats.
                    std::sort(all.begin(), all.end());
                    all.erase(std::unique(all.begin(), all.end()), all.end());
                    fresh->forbidden.emplace(tp, std::move(all));
                }
            }
    facts = std::move(fresh);
    return facts;
}

// Holds its own share of both snapshots. The tutor and group pointers set below point into facts_,
// so they stay valid even after a later call replaces the cached facts.
LessonIndex::LessonIndex(const std::vector<Schedule>& lessons)
    : forbiddenSets_(CurrentForbiddenSets()), facts_(CurrentTurnPartFacts())
{
    lessons_.resize(lessons.size());
    weeks_.resize(lessons.size());
    std::vector<std::pair<uint64_t, int>> resources;
    resources.reserve(lessons.size() * 4);
    for (size_t i = 0; i < lessons.size(); ++i) {
        const Schedule& s = lessons[i];
        IndexedLesson& x = lessons_[i];
        x.lesson = &s;
        weeks_[i] = {s.fromWeek, s.toWeek};
        const int64_t key = (static_cast<int64_t>(s.course_id) << 32) ^ static_cast<uint32_t>(s.turn_part_id);
        auto it = facts_->byCourseAndId.find(key);
        TurnPart* tp = it == facts_->byCourseAndId.end() ? nullptr : it->second;
        x.turnPart = tp;
        x.turn = tp ? tp->turn : nullptr;
        // Without a turn part the course is still looked up by the lesson's own course id.
        x.course = x.turn && x.turn->coursePart ? x.turn->coursePart->course : getCourseById(s.course_id);
        x.tutors = &tutorsOf(x.turn);
        x.groups = &groupsOf(tp);
        // Added in 64 bits so that extreme start and duration values cannot overflow before the
        // range test.
        const int64_t end = static_cast<int64_t>(s.start) + s.duration;
        // The later steps build on these limits: covering() uses day and slots as array positions,
        // and resourceKey leaves three bits for the day.
        x.regular = s.day >= 0 && s.day < INDEX_DAYS && s.start >= 0 && s.duration >= 1 && end <= MAX_TIME_SLOTS;
        const int id = static_cast<int>(i);
        if (x.regular) {
            // A regular lesson without a turn part stays out of the room, tutor and group lists,
            // but covering() and ofTurnPart() still return it.
            if (tp) {
                resources.emplace_back(resourceKey(0, s.room_id, s.day), id);
                for (int t : *x.tutors) resources.emplace_back(resourceKey(1, t, s.day), id);
                for (int g : *x.groups) resources.emplace_back(resourceKey(2, g, s.day), id);
            }
        } else {
            irregular_.push_back(id);
        }
        byTurnPart_[s.turn_part_id].push_back(id);
    }
    // Sorting by key and then by lesson index puts the lessons of one key side by side in
    // ascending order, which is what lets a range be stored as first and count.
    std::sort(resources.begin(), resources.end());
    resourceLessons_.reserve(resources.size());
    resourceRange_.reserve(resources.size() / 2);
    for (size_t k = 0; k < resources.size(); ++k) {
        // A new key opens a range at k with count 0, and the line after counts the lesson in. Keys
        // A, A, B give A the range {0, 2} and B {2, 1}.
        if (k == 0 || resources[k].first != resources[k - 1].first)
            resourceRange_[resources[k].first] = {static_cast<uint32_t>(k), 0};
        ++resourceRange_[resources[k].first].second;
        resourceLessons_.push_back(resources[k].second);
    }
}

const std::vector<int>& LessonIndex::covering(int day, int slot) const
{
    if (day < 0 || day >= INDEX_DAYS || slot < 0 || slot >= MAX_TIME_SLOTS) return kEmpty;
    // The grid is built on the first query inside the limits and then kept. A lesson starting at
    // slot 8 with duration 3 is entered in cells 8, 9 and 10 of its day.
    if (cells_.empty()) {
        cells_.resize(static_cast<size_t>(INDEX_DAYS) * MAX_TIME_SLOTS);
        for (size_t i = 0; i < lessons_.size(); ++i) {
            const IndexedLesson& x = lessons_[i];
            if (!x.regular) continue;
            const Schedule& s = *x.lesson;
            for (int c = s.start; c < s.start + s.duration; ++c)
                cells_[static_cast<size_t>(s.day) * MAX_TIME_SLOTS + static_cast<size_t>(c)].push_back(static_cast<int>(i));
        }
    }
    return cells_[static_cast<size_t>(day) * MAX_TIME_SLOTS + static_cast<size_t>(slot)];
}

const std::vector<int>& LessonIndex::ofTurnPart(int turnPartId) const
{
    auto it = byTurnPart_.find(turnPartId);
    return it == byTurnPart_.end() ? kEmpty : it->second;
}

// The span points into resourceLessons_ and is valid only while the index lives.
std::span<const int> LessonIndex::resource(int kind, int id, int day) const
{
    auto it = resourceRange_.find(resourceKey(kind, id, day));
    if (it == resourceRange_.end()) return {};
    return {resourceLessons_.data() + it->second.first, it->second.second};
}

// The kinds 0, 1 and 2 must match those the constructor passes to resourceKey.
std::span<const int> LessonIndex::inRoom(int roomId, int day) const { return resource(0, roomId, day); }
std::span<const int> LessonIndex::ofTutor(int tutorId, int day) const { return resource(1, tutorId, day); }
std::span<const int> LessonIndex::ofGroup(int groupId, int day) const { return resource(2, groupId, day); }

const std::vector<int>& LessonIndex::forbiddenOf(int groupId) const
{
    auto it = forbiddenSets_->of.find(groupId);
    return it == forbiddenSets_->of.end() ? kEmpty : it->second;
}

const std::vector<int>& LessonIndex::forbiddenOfTurnPart(const TurnPart* turnPart) const
{
    auto it = facts_->forbidden.find(turnPart);
    return it == facts_->forbidden.end() ? kEmpty : it->second;
}

// A null turn is never a key, so it gives the empty list. The constructor depends on this for
// lessons without a turn part.
const std::vector<int>& LessonIndex::tutorsOf(const Turn* turn) const
{
    auto it = facts_->tutors.find(turn);
    return it == facts_->tutors.end() ? kEmpty : it->second;
}

const std::vector<int>& LessonIndex::groupsOf(const TurnPart* turnPart) const
{
    auto it = facts_->groups.find(turnPart);
    return it == facts_->groups.end() ? kEmpty : it->second;
}
