/*
 * Manages lessons held by value in an array the caller supplies: adding, merging, deleting and
 * finding by time slot. New lessons get the largest id plus one after a capacity check, and
 * deletions log the lesson while it is still intact. Room and course searches compare ids in the
 * lesson itself, while tutor and group searches go through its turn part. Returned pointers lead
 * into the vector, so a later append or deletion can invalidate them.
 */
#include "model/schedule.h"

#include <algorithm>

#include "model/course.h"
#include "model/log.h"
#include "model/project.h"

namespace {

// Gives 0 for an empty array, which makes the first id 1.
int largestId(const ScheduleArray& array)
{
    int m = 0;
    for (const Schedule& s : array) m = std::max(m, s.id);
    return m;
}

bool refuseFull(const ScheduleArray& array, int capacity)
{
    if (static_cast<int>(array.size()) < capacity) return false;
    qmzLog(LOG_MAJOR, "Lesson store is full (%d lessons), lesson not added", capacity);
    return true;
}

}  // namespace

// old_id survives the reset, but id does not; a caller that needs the id has to save it.
void ClearSchedule(Schedule* lesson)
{
    if (!lesson) return;
    int oldId = lesson->old_id;
    *lesson = Schedule{};
    lesson->old_id = oldId;
}

void initSchedule(Schedule* lesson) { ClearSchedule(lesson); }

// Copies the content while dst keeps its own identity, and its marks start again at 0.
void copyScheduleData(Schedule* dst, const Schedule* src)
{
    if (!dst || !src || dst == src) return;
    int id = dst->id;
    int oldId = dst->old_id;
    *dst = *src;
    dst->id = id;
    dst->old_id = oldId;
    dst->marks = 0;
}

// Not the same as plain assignment: dst takes the id of src but keeps its own old_id, and marks
// become 0.
void copySchedule(Schedule* dst, const Schedule* src)
{
    if (!dst || !src || dst == src) return;
    copyScheduleData(dst, src);
    dst->id = src->id;
}

int getNextScheduleId(const ScheduleArray& array) { return largestId(array) + 1; }

int addSchedule(ScheduleArray& array, int capacity)
{
    if (refuseFull(array, capacity)) return -1;
    int id = getNextScheduleId(array);
    array.emplace_back();
    array.back().id = id;
    return id;
}

Schedule* getNewSchedule(ScheduleArray& array, int capacity)
{
    if (refuseFull(array, capacity)) return nullptr;
    int id = getNextScheduleId(array);
    array.emplace_back();
    Schedule& s = array.back();
    s.id = id;
    s.old_id = -1;
    return &s;
}

Schedule* getScheduleById(ScheduleArray& array, int id) { return findRecordById(array, id); }

Schedule* GetScheduleById(int id) { return getScheduleById(P().scheduleArray, id); }

void logScheduleDeletion(const Schedule& s, const char* reason)
{
    // A null pointer must not reach the %s of the log format.
    const char* why = reason ? reason : "";
    if (const Course* c = getCourseById(s.course_id))
        qmzLog(LOG_INFO, "SCHEDULE DELETED from course %s, week from %d to %d, day %d hour %d. Reason: %s",
               c->name.c_str(), s.fromWeek, s.toWeek, s.day, s.start, why);
    else
        qmzLog(LOG_INFO,
               "SCHEDULE DELETED from course id which does not exists any more %d, week from %d to %d, day %d "
               "hour %d. Reason: %s",
               s.course_id, s.fromWeek, s.toWeek, s.day, s.start, why);
}

int deleteScheduleByIndex(ScheduleArray& array, int index, const char* reason)
{
    if (index < 0 || index >= static_cast<int>(array.size())) return -1;
    logScheduleDeletion(array[static_cast<size_t>(index)], reason);
    array.erase(array.begin() + index);
    return 0;
}

int deleteSchedule(ScheduleArray& array, int id, const char* reason)
{
    return deleteScheduleByIndex(array, findSlotById(array, id), reason);
}

namespace {
// Closes the gaps in one pass and keeps the order. With ids 1, 2, 3, 4 and 2 deleted, 3 moves to
// index 1, 4 to index 2, and the final erase cuts off the last slot.
template <class Pred>
int deleteWhere(ScheduleArray& array, const char* reason, Pred pred)
{
    int n = 0;
    auto out = array.begin();
    for (auto it = array.begin(); it != array.end(); ++it) {
        if (pred(*it)) {
            // Logged now, because a later kept lesson may be moved over this slot.
            logScheduleDeletion(*it, reason);
            ++n;
            continue;
        }
        // Until the first deletion both iterators are equal, and moving a lesson onto itself could
        // lose its strings.
        if (out != it) *out = std::move(*it);
        ++out;
    }
    array.erase(out, array.end());
    return n;
}
}  // namespace

int deleteSchedulesByRoomId(ScheduleArray& array, int roomId, const char* reason)
{
    return deleteWhere(array, reason, [&](const Schedule& s) { return s.room_id == roomId; });
}

int deleteSchedulesByTurnPartId(ScheduleArray& array, int turnPartId, const char* reason)
{
    return deleteWhere(array, reason, [&](const Schedule& s) { return s.turn_part_id == turnPartId; });
}

int deleteSchedulesByCourseId(ScheduleArray& array, int courseId, const char* reason)
{
    return deleteWhere(array, reason, [&](const Schedule& s) { return s.course_id == courseId; });
}

bool scheduleCovers(const Schedule& s, int day, int slot)
{
    // The end is exclusive: start 8 with duration 2 covers slots 8 and 9 but not 10. Weeks are not
    // looked at.
    return s.day == day && s.start <= slot && slot < s.start + s.duration;
}

// Returns the first match in array order. Since weeks are ignored, two lessons sharing room and
// slot in different weeks yield the one stored earlier.
Schedule* getScheduleByTimeAndRoom(ScheduleArray& array, int day, int slot, int roomId)
{
    for (Schedule& s : array)
        if (s.room_id == roomId && scheduleCovers(s, day, slot)) return &s;
    return nullptr;
}

Schedule* getScheduleByTimeAndCourse(ScheduleArray& array, int day, int slot, int courseId)
{
    for (Schedule& s : array)
        if (s.course_id == courseId && scheduleCovers(s, day, slot)) return &s;
    return nullptr;
}

Schedule* getScheduleByTimeAndTutor(ScheduleArray& array, int day, int slot, int tutorId)
{
    for (Schedule& s : array) {
        if (!scheduleCovers(s, day, slot)) continue;
        // Tutors belong to the turn, which is reached through the lesson's turn part. A lesson
        // whose turn part or turn is missing is passed over.
        const TurnPart* tp = getTurnPartByCourseAndId(s.course_id, s.turn_part_id);
        if (tp && tp->turn && IntListContains(&tp->turn->tutors, tutorId)) return &s;
    }
    return nullptr;
}

Schedule* getScheduleByTimeAndGroup(ScheduleArray& array, int day, int slot, int groupId)
{
    for (Schedule& s : array) {
        if (!scheduleCovers(s, day, slot)) continue;
        // Groups are read from the turn part itself, so no turn is needed here.
        const TurnPart* tp = getTurnPartByCourseAndId(s.course_id, s.turn_part_id);
        if (tp && IntListContains(&tp->groups, groupId)) return &s;
    }
    return nullptr;
}

void findSchedules(std::vector<Schedule*>* out, int day, int slot, int fromWeek, int toWeek, ScheduleArray& array)
{
    if (!out) return;
    for (Schedule& s : array) {
        if (!scheduleCovers(s, day, slot) || s.toWeek < fromWeek || s.fromWeek > toWeek) continue;
        // The binary search needs `out` sorted by id on entry. It is not cleared, so several calls
        // can gather their results in one list, with the id test below dropping repeats.
        auto pos = std::lower_bound(out->begin(), out->end(), s.id, [](const Schedule* a, int id) { return a->id < id; });
        if (pos != out->end() && (*pos)->id == s.id) continue;
        out->insert(pos, &s);
    }
}

int getScheduleWholeDuration(const Schedule* s)
{
    if (!s || s->toWeek < s->fromWeek) return 0;
    int weeks = 0;
    // The week number indexes week_flags directly, and weeks beyond the text count nothing. Weeks
    // 2-5 with flags "NNNN-N" hit N, N, - and N, so three weeks of duration 2 give 6.
    for (int w = std::max(0, s->fromWeek); w <= s->toWeek; ++w)
        if (static_cast<size_t>(w) < s->week_flags.size() && s->week_flags[static_cast<size_t>(w)] == 'N') ++weeks;
    return s->duration * weeks;
}

// Ids, week ranges and week flags are left out of the comparison, which lets appendSchedule
// recognise one lesson in separate week ranges.
bool schedulesEqual(const Schedule& a, const Schedule& b)
{
    return a.course_id == b.course_id && a.turn_part_id == b.turn_part_id && a.room_id == b.room_id &&
           a.day == b.day && a.start == b.start && a.duration == b.duration && a.flags == b.flags;
}

int appendSchedule(ScheduleArray& list, const Schedule* lesson, int capacity)
{
    if (!lesson) return -1;
    for (Schedule& s : list) {
        if (!schedulesEqual(s, *lesson)) continue;
        // Adjacent week ranges join as well as overlapping ones: stored 1-4 and new 5-8 pass, as 4
        // >= 4 and 9 >= 1, and become 1-8. New 6-8 fails on 4 >= 5 and stays separate.
        if (s.toWeek >= lesson->fromWeek - 1 && lesson->toWeek + 1 >= s.fromWeek) {
            s.fromWeek = std::min(s.fromWeek, lesson->fromWeek);
            s.toWeek = std::max(s.toWeek, lesson->toWeek);
            return 0;
        }
    }
    // Checked after the merge attempt, because widening a stored lesson needs no new slot and
    // works in a full list too.
    if (refuseFull(list, capacity)) return -1;
    int id = largestId(list) + 1;
    list.push_back(*lesson);
    list.back().id = id;
    list.back().marks = 0;
    return 0;
}

void setScheduleWeekFlags(Schedule* lesson, const std::string& text)
{
    if (lesson) lesson->week_flags = CutText(text, WEEK_FLAGS_LEN);
}

void setScheduleMisc(Schedule* lesson, const std::string& text)
{
    if (lesson) lesson->misc_flags = CutText(text, SCHEDULE_MISC_LEN);
}

void colorWeekTableCells(const CellAccess& table, int day, int firstSlot, int slotCount, uint32_t colour)
{
    if (!table.background || !table.setBackground) return;
    // The end is still counted from the unclamped start: firstSlot -1 with slotCount 3 paints
    // slots 0 and 1.
    for (int slot = std::max(0, firstSlot); slot < firstSlot + slotCount; ++slot) {
        uint32_t now = table.background(day + 1, slot + 1);
        // Cells that already carry another colour keep it, so the order in which lessons are
        // painted matters.
        if (now != 0xFFFFFFu && now != 0x1000000u) continue;
        table.setBackground(day + 1, slot + 1, colour);
    }
}
