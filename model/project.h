#pragma once
#include <algorithm>
// The stores of one open project, reached through P(). A load builds a fresh
// Project and swaps it in with ReplaceProject only when the load succeeded.
//
// Array stores are std::vectors whose size() is the store's count
// (numOfRooms == P().roomArray.size()); they are reserved at their capacity,
// so pointers into them stay valid until a delete shifts the records.
// Appends past the capacity are refused (null / -1) and logged.
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/intlist.h"
#include "model/map.h"
#include "model/records.h"

struct Project {
    std::vector<Program> programArray;
    std::vector<Branch> branchArray;
    std::vector<Room> roomArray;
    std::vector<Tutor> tutorArray;
    std::vector<Student> studentArray;
    std::vector<Schedule> scheduleArray;

    Map<Course> courseMap;             // sorted; ids from GetNextId, never reused
    Map<Group> groupMap;               // sorted
    Map<City> cityMap;                 // sorted
    Map<Building> buildingMap;         // sorted
    Map<Reservation> reservationMap;   // sorted

    TimeList timeList;
    std::array<SlotClock, MAX_TIME_SLOTS> timeSlotClock{};
    IntList holidayDays;
    IntList holidayMonths;

    PropertyList roomPropertyList;
    PropertyList executionTypeList;

    // Ids of reservations deleted as unreferenced since the last database
    // synchronisation (numOfDeletedReservations == size()).
    std::vector<int> deletedReservationIds;

    // The lessons as they were when the project became current (ReplaceProject)
    // or when they were last written to the PowerCampus database: the
    // PowerCampus synchronisation sends the lessons that differ from these.
    std::vector<Schedule> pcSyncedLessons;

    // The largest reservation id and history-log id of the shared database
    // when this project was last loaded from it, published to it or
    // synchronised with it; -1 while it never was (a project opened from a
    // file: its first synchronisation takes the database's as they stand).
    int lastDbReservationId = -1;
    int lastDbHistoryId = -1;

    // Largest course-part, turn and turn-part ids handed out so far, so an id
    // given to a record not yet in the tree is not handed out again.
    int coursePartIdsIssued = 0;
    int turnIdsIssued = 0;
    int turnPartIdsIssued = 0;

    // Lookup caches: turn (turn-part) id -> id of the course holding it.
    // Hits are verified in the course, misses rebuild the cache.
    std::unordered_map<int, int> turnCourseIndex;
    std::unordered_map<int, int> turnPartCourseIndex;

    // Stores made as AllocateMemory makes them (default time slots included).
    Project();
    ~Project();
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;
};

// Slot of the record with `id` in an array store, or -1. Stores are mostly in
// ascending id order (appends take largest + 1), so a binary probe comes
// first and a linear scan backs it up.
template <class T>
int findSlotById(const std::vector<T>& a, int id)
{
    size_t lo = 0, hi = a.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (a[mid].id < id) lo = mid + 1;
        else hi = mid;
    }
    if (lo < a.size() && a[lo].id == id) return static_cast<int>(lo);
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id == id) return static_cast<int>(i);
    return -1;
}
template <class T>
T* findRecordById(std::vector<T>& a, int id)
{
    int i = findSlotById(a, id);
    return i < 0 ? nullptr : &a[static_cast<size_t>(i)];
}

// Id of the record whose old id is `oldId` (records are read from an older
// copy of the data), or -1; callers log the miss in their own words.
template <class Range>
int findIdByOldId(const Range& records, int oldId)
{
    for (const auto& r : records)
        if (r.old_id == oldId) return r.id;
    return -1;
}
// Largest merge id of a store, 0 when empty.
template <class Range>
int largestMergeId(const Range& records)
{
    int m = 0;
    for (const auto& r : records) m = std::max(m, r.merge_id);
    return m;
}

// A deep copy of a project: every store, list and counter, the course tree
// re-parented to the copy; the lookup caches start empty. A working copy for
// operations that must leave the original untouched when they fail.
std::unique_ptr<Project> CloneProject(const Project& src);

// The current project (created on first use).
Project& P();
// Makes `next` current and hands back the previous project (null `next`:
// a fresh empty project becomes current). The lessons of `next` count as
// synchronised with PowerCampus.
std::unique_ptr<Project> ReplaceProject(std::unique_ptr<Project> next);

// Start-up / shutdown: a fresh current project, and its release.
void AllocateMemory();
void FreeMemory();

// Empties the course store and the students' enrolments (course ids already
// handed out stay used).
void ClearCourses();

// Largest merge id over branches, courses, groups, programs, rooms, lessons,
// students and tutors.
int GetMaxMergeId();

// Time slots.
void NewTimeList(TimeList* list, int capacity, int growBy);
void AddToTimeList(TimeList* list, const char* start, const char* end);
int InsertToTimeList(TimeList* list, int i, const char* start, const char* end);
const char* GetStartTime(const TimeList* list, int i);  // null outside 0..count-1
const char* GetEndTime(const TimeList* list, int i);
const char* GetStartTime(int slot);                     // of P().timeList
const char* GetEndTime(int slot);
void ClearTimeList(TimeList* list);
void DiscardTimeList(TimeList* list);
void SetDefaultTimeSlots(TimeList* list);

// Files (small services the window side expects of the model).
bool FileExists(const std::string& path);
int RemoveFileIfExists(const std::string& path);  // 0 removed or absent, -1 failure
