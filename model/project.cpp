/*
 * Owns the current project and the operations on it as a whole: creating, cloning, replacing and
 * clearing it. The rest of the model reaches the project through P(), which creates one on first
 * use, while ReplaceProject swaps in another and hands the former one back. The time slot
 * functions keep a list of start and end labels beside the numeric clock of the project. Two small
 * helpers check for and remove files.
 */
#include "model/project.h"

#include <cstdio>
#include <filesystem>

#include "model/course.h"
#include "model/group.h"
#include "model/program.h"
#include "model/properties.h"
#include "model/reservations.h"
#include "model/room.h"
#include "model/tutor.h"

namespace {
// Sole owner of the current project; null before first use and after FreeMemory.
std::unique_ptr<Project> gProject;

// Gives 0 for an empty array, so merge ids below that are never reported.
template <class T>
int maxMergeOf(const std::vector<T>& array)
{
    int m = 0;
    for (const T& r : array) m = std::max(m, r.merge_id);
    return m;
}

void setDefaultClock(std::array<SlotClock, MAX_TIME_SLOTS>& clock)
{
    // Every slot first gets 7:00, so those past the thirtieth have a defined time. The first 30
    // then advance by half an hour: slot 3 is 8:30, slot 29 is 21:30.
    for (auto& c : clock) c = SlotClock{7, 0};
    for (int i = 0; i < 30; ++i) clock[static_cast<size_t>(i)] = SlotClock{7 + i / 2, (i % 2) * 30};
}
}  // namespace

Project::Project()
{
    NewTimeList(&timeList, 30, 2);
    SetDefaultTimeSlots(&timeList);
    setDefaultClock(timeSlotClock);
    // Room for the full maximum is taken at once. As addProgram and addBranch refuse to go beyond
    // it, adding a record doesn't reallocate these vectors, and pointers to earlier records stay
    // valid.
    programArray.reserve(MAX_PROGRAMS);
    branchArray.reserve(MAX_BRANCHES);
    roomArray.reserve(MAX_ROOMS);
    tutorArray.reserve(MAX_TUTORS);
    studentArray.reserve(MAX_STUDENTS);
    scheduleArray.reserve(MAX_SCHEDULES);
    NewSortedMap(&courseMap, 800, 1);
    NewSortedMap(&groupMap, 100, 150);
    NewSortedMap(&cityMap, 5, 1);
    NewSortedMap(&buildingMap, 10, 1);
    NewSortedMap(&reservationMap, 100, 10);
    NewIntList(&holidayDays, 10, 1);
    NewIntList(&holidayMonths, 10, 1);
    preparePropertyList(&roomPropertyList);
    preparePropertyList(&executionTypeList);
}

// Owned containers free everything; no per-course walk of the students.
Project::~Project() = default;

namespace {
template <class T, class F>
void cloneMap(Map<T>& dst, const Map<T>& src, F clone)
{
    // The capacity is at least 1 even for an empty source.
    NewMap(&dst, std::max(1, src.count()), src.growBy, src.sorted);
    for (int i = 0; i < src.count(); ++i) AddElement(&dst, src.idAt(i), clone(src.at(i)));
    // Set last, so that the source's value stands whatever the additions above left there.
    dst.maxId = src.maxId;
}
}  // namespace

// Copies member by member into a freshly built project, so a new field of Project has to be added
// here as well. The maps own their elements and need a clone of each one; the vectors and lists
// are simply assigned.
std::unique_ptr<Project> CloneProject(const Project& src)
{
    auto p = std::make_unique<Project>();
    p->programArray = src.programArray;
    p->branchArray = src.branchArray;
    p->roomArray = src.roomArray;
    p->tutorArray = src.tutorArray;
    p->studentArray = src.studentArray;
    p->scheduleArray = src.scheduleArray;
    cloneMap(p->courseMap, src.courseMap, [](const Course* c) { return cloneCourse(c); });
    cloneMap(p->groupMap, src.groupMap, [](const Group* g) { return std::make_unique<Group>(*g); });
    cloneMap(p->cityMap, src.cityMap, [](const City* c) { return CloneCity(c); });
    cloneMap(p->buildingMap, src.buildingMap, [](const Building* b) { return CloneBuilding(b); });
    cloneMap(p->reservationMap, src.reservationMap, [](const Reservation* r) { return CloneReservation(r); });
    p->timeList = src.timeList;
    p->timeSlotClock = src.timeSlotClock;
    p->holidayDays = src.holidayDays;
    p->holidayMonths = src.holidayMonths;
    p->roomPropertyList = src.roomPropertyList;
    p->executionTypeList = src.executionTypeList;
    p->deletedReservationIds = src.deletedReservationIds;
    p->coursePartIdsIssued = src.coursePartIdsIssued;
    p->turnIdsIssued = src.turnIdsIssued;
    p->turnPartIdsIssued = src.turnPartIdsIssued;
    p->lastDbReservationId = src.lastDbReservationId;
    p->lastDbHistoryId = src.lastDbHistoryId;
    return p;
}

// References obtained here belong to the project of that moment. They dangle once it is destroyed,
// so fetch them again after ReplaceProject, AllocateMemory or FreeMemory.
Project& P()
{
    if (!gProject) gProject = std::make_unique<Project>();
    return *gProject;
}

// Null stands for a new empty project. The caller receives the former project, or null if there
// was none, and decides how long it lives.
std::unique_ptr<Project> ReplaceProject(std::unique_ptr<Project> next)
{
    if (!next) next = std::make_unique<Project>();
    // The lessons the project arrives with become the state that later changes can be compared to.
    // This must precede the swap, after which next is the former project.
    next->pcSyncedLessons = next->scheduleArray;
    std::swap(gProject, next);
    return next;
}

// The new project is fully built before the assignment destroys the former one.
void AllocateMemory() { gProject = std::make_unique<Project>(); }

void FreeMemory() { gProject.reset(); }

void ClearCourses()
{
    Project& p = P();
    ClearMap(&p.courseMap);
    // Every enrolment named one of the courses: one pass instead of a walk
    // of all students per course.
    for (Student& s : p.studentArray) {
        ClearIntList(&s.courses);
        ClearIntList(&s.courseTypes);
    }
    // With no courses left, numbering of their parts and turns starts again from 0.
    p.coursePartIdsIssued = 0;
    p.turnIdsIssued = 0;
    p.turnPartIdsIssued = 0;
}

// The largest merge id across the record arrays, the courses and the groups; at least 0.
int GetMaxMergeId()
{
    Project& p = P();
    int m = std::max({maxMergeOf(p.branchArray), maxMergeOf(p.programArray), maxMergeOf(p.roomArray),
                      maxMergeOf(p.scheduleArray), maxMergeOf(p.studentArray), maxMergeOf(p.tutorArray)});
    m = std::max(m, getCourseMaxMergeId());
    m = std::max(m, GetGroupMaxMergeId());
    return m;
}

// ---- time slots -------------------------------------------------------------

void NewTimeList(TimeList* list, int capacity, int growBy)
{
    *list = TimeList{};
    // A negative capacity counts as 0; cast directly to size_t it would become a huge number and
    // reserve would throw.
    list->startLabels.reserve(static_cast<size_t>(std::max(0, capacity)));
    list->endLabels.reserve(static_cast<size_t>(std::max(0, capacity)));
}

// A null time is stored as an empty label with its flag at 0, which keeps it distinct from a time
// given as "". The four vectors and count must always grow together.
void AddToTimeList(TimeList* list, const char* start, const char* end)
{
    if (!list) return;
    list->startLabels.emplace_back(start ? start : "");
    list->endLabels.emplace_back(end ? end : "");
    list->hasStart.push_back(start ? 1 : 0);
    list->hasEnd.push_back(end ? 1 : 0);
    list->count = static_cast<int>(list->startLabels.size());
}

// Overwrites slot i rather than shifting later ones, and returns 1. An index at or past the end
// appends and returns 0: with 30 slots, index 40 fills slot 30. A null list or negative index
// gives -1.
int InsertToTimeList(TimeList* list, int i, const char* start, const char* end)
{
    if (!list || i < 0) return -1;
    if (i >= list->count) {
        AddToTimeList(list, start, end);
        return 0;
    }
    auto k = static_cast<size_t>(i);
    list->startLabels[k] = start ? start : "";
    list->endLabels[k] = end ? end : "";
    list->hasStart[k] = start ? 1 : 0;
    list->hasEnd[k] = end ? 1 : 0;
    return 1;
}

// Null means no such slot or no start time in it. The pointer leads into the stored label, so it
// holds only until the list changes.
const char* GetStartTime(const TimeList* list, int i)
{
    if (!list || i < 0 || i >= list->count || !list->hasStart[static_cast<size_t>(i)]) return nullptr;
    return list->startLabels[static_cast<size_t>(i)].c_str();
}

const char* GetEndTime(const TimeList* list, int i)
{
    if (!list || i < 0 || i >= list->count || !list->hasEnd[static_cast<size_t>(i)]) return nullptr;
    return list->endLabels[static_cast<size_t>(i)].c_str();
}

const char* GetStartTime(int slot) { return GetStartTime(&P().timeList, slot); }
const char* GetEndTime(int slot) { return GetEndTime(&P().timeList, slot); }

void ClearTimeList(TimeList* list)
{
    if (!list) return;
    list->startLabels.clear();
    list->endLabels.clear();
    list->hasStart.clear();
    list->hasEnd.clear();
    list->count = 0;
}

// Unlike ClearTimeList, puts the whole structure back to its default state instead of emptying the
// vectors one by one.
void DiscardTimeList(TimeList* list)
{
    if (!list) return;
    *list = TimeList{};
}

void SetDefaultTimeSlots(TimeList* list)
{
    // The clock belongs to the current project's list (a Project under
    // construction sets its own).
    if (gProject && list == &gProject->timeList) setDefaultClock(gProject->timeSlotClock);
    ClearTimeList(list);
    for (int i = 0; i < 30; ++i) {
        char s[8], e[8];
        // Half-hour slots from 07:00 to 22:00. The end of a slot is the start of the next: slot 1
        // is 07:30 to 08:00, slot 29 is 21:30 to 22:00.
        std::snprintf(s, sizeof s, "%02d:%02d", 7 + i / 2, (i % 2) * 30);
        std::snprintf(e, sizeof e, "%02d:%02d", 7 + (i + 1) / 2, ((i + 1) % 2) * 30);
        AddToTimeList(list, s, e);
    }
}

// ---- files ------------------------------------------------------------------

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

int RemoveFileIfExists(const std::string& path)
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing and is removed. A path that isn't there is a success.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return 0;
    return std::filesystem::remove(path, ec) && !ec ? 0 : -1;
}
