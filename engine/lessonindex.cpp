// Lessons bucketed by day and slot, with their resolved course-tree records.
#include "engine/lessonindex.h"

#include <algorithm>

#include "model/course.h"
#include "model/group.h"
#include "model/project.h"

namespace {
const std::vector<int> kEmpty;
}

std::vector<int> SortedIds(const IntList& list)
{
    std::vector<int> v(list.data.begin(), list.data.end());
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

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

LessonIndex::LessonIndex(const std::vector<Schedule>& lessons)
{
    lessons_.resize(lessons.size());
    weeks_.resize(lessons.size());
    cells_.resize(static_cast<size_t>(INDEX_DAYS) * MAX_TIME_SLOTS);
    std::unordered_map<int64_t, TurnPart*> tpCache;
    for (size_t i = 0; i < lessons.size(); ++i) {
        const Schedule& s = lessons[i];
        IndexedLesson& x = lessons_[i];
        x.lesson = &s;
        weeks_[i] = {s.fromWeek, s.toWeek};
        int64_t key = (static_cast<int64_t>(s.course_id) << 32) ^ static_cast<uint32_t>(s.turn_part_id);
        auto it = tpCache.find(key);
        TurnPart* tp = nullptr;
        if (it != tpCache.end()) {
            tp = it->second;
        } else {
            tp = getTurnPartByCourseAndId(s.course_id, s.turn_part_id);
            tpCache.emplace(key, tp);
        }
        x.turnPart = tp;
        x.turn = tp ? tp->turn : nullptr;
        x.course = x.turn && x.turn->coursePart ? x.turn->coursePart->course : getCourseById(s.course_id);
        x.tutors = &tutorsOf(x.turn);
        x.groups = &groupsOf(tp);
        const int64_t end = static_cast<int64_t>(s.start) + s.duration;
        x.regular = s.day >= 0 && s.day < INDEX_DAYS && s.start >= 0 && s.duration >= 1 && end <= MAX_TIME_SLOTS;
        const int id = static_cast<int>(i);
        if (x.regular) {
            for (int slot = s.start; slot < end; ++slot)
                cells_[static_cast<size_t>(s.day) * MAX_TIME_SLOTS + static_cast<size_t>(slot)].push_back(id);
        } else {
            irregular_.push_back(id);
        }
        byTurnPart_[s.turn_part_id].push_back(id);
    }
}

const std::vector<int>& LessonIndex::covering(int day, int slot) const
{
    if (day < 0 || day >= INDEX_DAYS || slot < 0 || slot >= MAX_TIME_SLOTS) return kEmpty;
    return cells_[static_cast<size_t>(day) * MAX_TIME_SLOTS + static_cast<size_t>(slot)];
}

const std::vector<int>& LessonIndex::ofTurnPart(int turnPartId) const
{
    auto it = byTurnPart_.find(turnPartId);
    return it == byTurnPart_.end() ? kEmpty : it->second;
}

const std::vector<int>& LessonIndex::forbiddenOf(int groupId)
{
    auto it = forbidden_.find(groupId);
    if (it != forbidden_.end()) return it->second;
    IntList ids = GetForbiddenGroupIds(&P().groupMap, groupId);
    return forbidden_.emplace(groupId, SortedIds(ids)).first->second;
}

const std::vector<int>& LessonIndex::forbiddenOfTurnPart(const TurnPart* turnPart)
{
    if (!turnPart) return kEmpty;
    auto it = forbiddenTp_.find(turnPart);
    if (it != forbiddenTp_.end()) return it->second;
    std::vector<int> all;
    for (int g : turnPart->groups) {
        const std::vector<int>& f = forbiddenOf(g);
        all.insert(all.end(), f.begin(), f.end());
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return forbiddenTp_.emplace(turnPart, std::move(all)).first->second;
}

const std::vector<int>& LessonIndex::tutorsOf(const Turn* turn)
{
    if (!turn) return kEmpty;
    auto it = tutors_.find(turn);
    if (it != tutors_.end()) return it->second;
    return tutors_.emplace(turn, SortedIds(turn->tutors)).first->second;
}

const std::vector<int>& LessonIndex::groupsOf(const TurnPart* turnPart)
{
    if (!turnPart) return kEmpty;
    auto it = groups_.find(turnPart);
    if (it != groups_.end()) return it->second;
    return groups_.emplace(turnPart, SortedIds(turnPart->groups)).first->second;
}
