#pragma once
// The generation run: weeks 1 to 52 placed one by one, the result collected
// as lessons and, only after a complete run, put into the lesson store.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/gensources.h"
#include "engine/placement.h"
#include "model/intlist.h"
#include "model/schedule.h"

constexpr const char* GEN_PRIORITIES_FILE = "genPriorities.txt";
constexpr const char* GEN_DELETE_REASON = "When generating the timetable";

// -1: every course; else the generator places only this course.
extern int generateOnlyCourseId;

struct GenRunOptions {
    uint32_t seed = 0;          // 0: seeded from the clock
    bool checkMode = false;     // recompute the incremental tables after each step
    GenProgress* progress = nullptr;
    std::string prioritiesPath; // empty: genPriorities.txt of the data folder
    bool showMessage = true;    // the window shows the result's message (the engine shows nothing)
    int capacity = MAX_SCHEDULES;  // lessons the store can hold
    // Called after each generated week (benchmarks and tests).
    std::function<void(int week, GenEngine& engine, double seconds)> weekDone;
};

struct GenRunResult {
    int status = 0;           // 0 applied, 1 aborted, -1 refused or stopped
    int weeks = 0;            // weeks that had sources
    int unsolved = 0;         // sources left unplaced, all weeks
    int resultLessons = 0;    // lessons in the store after the run
    int removedLessons = 0;   // lessons replaced
    int checkMismatches = 0;  // check mode
    // What the caller tells the user (status 0: the closing message; -1: why
    // nothing was generated; an aborted run: nothing).
    std::string title, message;
};

// Collects a run's lessons: equal lessons of touching weeks are joined (the
// lesson-list rule), found through a hash of the equality fields.
class ResultStore {
public:
    ScheduleArray lessons;
    int keptCount = 0;  // leading lessons carried over unchanged (never joined)
    void keep(const Schedule& lesson);
    // 0, or -1 when the store's capacity would be passed.
    int appendSchedule(const Schedule& lesson, int capacity = MAX_SCHEDULES);

private:
    std::unordered_map<uint64_t, std::vector<int>> index_;
    int maxId_ = 0;
};

// years and programs: the ticked years and programs.
GenRunResult StartGenerating(const IntList* years, const IntList* programs, int deviation,
                             const GenRunOptions& options = {});

// "w%d:..." lines and the progress percentage go to `options.progress`.
void storeBestSolution(const GenEngine& engine, const GenData& data, int week, ResultStore& result, bool* overflow,
                       int capacity = MAX_SCHEDULES);
