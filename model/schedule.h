#pragma once
// Lessons. Every function works on any lesson array (P().scheduleArray or a
// working array of the generator); an append past `capacity` is refused.
// Every deletion writes the "SCHEDULE DELETED ..." INFO line with the reason.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/records.h"

using ScheduleArray = std::vector<Schedule>;

void ClearSchedule(Schedule* lesson);
void initSchedule(Schedule* lesson);
void copyScheduleData(Schedule* dst, const Schedule* src);  // keeps id and old id
void copySchedule(Schedule* dst, const Schedule* src);

int getNextScheduleId(const ScheduleArray& array);
// Appends a slot with the next id; the id, or -1 when the array is full.
int addSchedule(ScheduleArray& array, int capacity = MAX_SCHEDULES);
// Appends a cleared lesson (old id -1); null when the array is full.
Schedule* getNewSchedule(ScheduleArray& array, int capacity = MAX_SCHEDULES);

Schedule* getScheduleById(ScheduleArray& array, int id);
Schedule* GetScheduleById(int id);  // in P().scheduleArray

// 0, or -1 for an index outside 0..count-1 / an unknown id (no log line).
int deleteScheduleByIndex(ScheduleArray& array, int index, const char* reason);
int deleteSchedule(ScheduleArray& array, int id, const char* reason);
// Number of lessons deleted.
int deleteSchedulesByRoomId(ScheduleArray& array, int roomId, const char* reason);
int deleteSchedulesByTurnPartId(ScheduleArray& array, int turnPartId, const char* reason);
int deleteSchedulesByCourseId(ScheduleArray& array, int courseId, const char* reason);
// The log line alone (for lessons removed some other way).
void logScheduleDeletion(const Schedule& lesson, const char* reason);

bool scheduleCovers(const Schedule& lesson, int day, int slot);
Schedule* getScheduleByTimeAndRoom(ScheduleArray& array, int day, int slot, int roomId);
Schedule* getScheduleByTimeAndCourse(ScheduleArray& array, int day, int slot, int courseId);
Schedule* getScheduleByTimeAndTutor(ScheduleArray& array, int day, int slot, int tutorId);
Schedule* getScheduleByTimeAndGroup(ScheduleArray& array, int day, int slot, int groupId);
// Adds to `out` (kept sorted by id, no repeats) every lesson covering
// (day, slot) whose weeks overlap fromWeek..toWeek.
void findSchedules(std::vector<Schedule*>* out, int day, int slot, int fromWeek, int toWeek,
                   ScheduleArray& array);

int getScheduleWholeDuration(const Schedule* lesson);
bool schedulesEqual(const Schedule& a, const Schedule& b);
// Joins with an equal, touching lesson or appends a copy; 0, or -1 when full.
int appendSchedule(ScheduleArray& list, const Schedule* lesson, int capacity = MAX_SCHEDULES);

// Paints a lesson into a day-by-slot table (column day + 1, row slot + 1):
// the cells of `slotCount` slots from `firstSlot` get `colour`, except cells
// whose background is already another colour than white (0xFFFFFF) or
// transparent (0x1000000). The screen supplies the cell access.
struct CellAccess {
    std::function<uint32_t(int column, int row)> background;
    std::function<void(int column, int row, uint32_t colour)> setBackground;
};
void colorWeekTableCells(const CellAccess& table, int day, int firstSlot, int slotCount, uint32_t colour);

// Cut-to-limit setters for readers.
void setScheduleWeekFlags(Schedule* lesson, const std::string& text);
void setScheduleMisc(Schedule* lesson, const std::string& text);
