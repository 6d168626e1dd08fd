#pragma once
// Whole-project operations on parts of a project: the merge import of
// another project file (with merge ids, and the undo of one batch), the file
// check, and the component list the import and the new-project command share.
// Qt-free; every operation returns a report and the screens tell the user.
#include <array>
#include <string>

// The components of a project, numbered as in the import and new-file lists.
enum ProjectComponent {
    COMPONENT_ROOMS = 0,
    COMPONENT_ROOM_BLOCKS = 1,
    COMPONENT_TUTORS = 2,
    COMPONENT_TUTOR_BLOCKS = 3,
    COMPONENT_PROGRAMS = 4,
    COMPONENT_BRANCHES = 5,
    COMPONENT_COURSES = 6,
    COMPONENT_GROUPS = 7,
    COMPONENT_GROUP_BLOCKS = 8,
    COMPONENT_STUDENTS = 9,
    COMPONENT_LESSONS = 10,
};
constexpr int COMPONENT_COUNT = 11;
using ComponentChecks = std::array<bool, COMPONENT_COUNT>;

// The check rules of the component lists after `item` was ticked or cleared
// (its new state is in `checks`): a ticked item ticks what it needs, a
// cleared one clears what needs it. The rules do not run again for the items
// they change. `withLessons` is false for the new-project list, which has no
// lessons item.
void ApplyComponentRules(ComponentChecks& checks, int item, bool withLessons);
// The same rules over the whole list: whatever needs a cleared item is cleared.
ComponentChecks ConsistentComponents(ComponentChecks checks);

// ---- merge import ----

struct MergeCounts {
    int added = 0;    // records made by the import (they carry the merge id)
    int matched = 0;  // existing records found by their key and updated
};

struct MergeReport {
    // 0 imported; -1 the file could not be read (nothing changed); -2 a
    // component failed or a store was full (nothing changed).
    int result = 0;
    std::string error;      // why it failed, naming the file or the record
    std::string logLine;    // the failing component's line ("Error by importing branches!")
    bool storeFull = false; // a store of the open project could take no more records
    MergeCounts tutors, rooms, programs, branches, groups, courses, lessons;
    MergeCounts roomProperties, executionTypes;
    // Lessons left out: course or turn part not imported, or outside the
    // project's days, time slots and weeks.
    int lessonsWithoutCourse = 0;
    int lessonsOutOfPlace = 0;
    // References to a room, tutor, group or property that was not imported,
    // dropped (a room becomes 0, no room).
    int unresolvedReferences = 0;
    int lessonsLeftOut() const { return lessonsWithoutCourse + lessonsOutOfPlace; }
};

// Imports the ticked components of the project file `path` into the open
// project. Records the import makes get `mergeId` (0: the project's own data,
// no batch). Existing tutors (name and surname), rooms, programmes, branches
// (name, programme, year), groups, room properties and execution types
// (name) are matched and updated; courses and lessons are always new.
// References are translated to the open project's ids. The whole import runs
// on a copy of the open project, which replaces it only when every ticked
// component was imported: on any failure the open project stays as it was.
// The progress goes to projectFileProgress(). Afterwards the caller marks the
// project changed and redraws.
MergeReport MergeProjectFile(const std::string& path, const ComponentChecks& checks, int mergeId);

// The path of the last import that got past reading the file (empty at start).
const std::string& LastImportPath();

// ---- undo merge ----

struct UndoMergeReport {
    int programs = 0, branches = 0, groups = 0, rooms = 0, tutors = 0, lessons = 0, students = 0;
    int courses = 0;  // removed with their branches
};

// Removes every record whose merge id is `mergeId` (> 0) from the open
// project: programmes (never programme 0) with their branches, branches
// (courses of only that branch go with their lessons), groups, rooms, tutors,
// lessons ("When making undo for merge operation") and students, each through
// its cascade. Courses hanging on branches that existed before stay, and
// fields of matched records the import overwrote are not restored.
UndoMergeReport UndoMerge(int mergeId);

// ---- file check ----

struct FileCheckReport {
    bool opened = false;
    int reservationErrors = 0;  // a "<res id=" line while another is open
    int groupErrors = 0;        // the same for "<group id="
    std::string text;           // the report as printed on the console
};
// Reads a project file as text, twice, for two known kinds of damage;
// changes nothing.
FileCheckReport CheckProjectFileText(const std::string& path);
