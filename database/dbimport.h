#pragma once
// Loading the model from the shared database: the 18 loaders fill a fresh
// project from the tables, in a fixed order, and stop at the first that
// fails. LoadFromDB swaps the loaded project in only when every loader
// succeeded, so a failed load leaves the open project as it was.
//
// Rows the model cannot hold (a lesson outside the day, a reservation with
// days outside the week) are left out and logged; more rows than a store
// holds (256 rooms, 4096 tutors, 16384 lessons, ...) fail the load with a
// message naming the store.
#include <functional>
#include <string>
#include <vector>

#include "platform/db.h"

#include "model/records.h"

struct Project;
struct ProjectFileHeader;

struct DbLoadReport {
    int status = 0;                     // 0 loaded, -1 not (the open project is unchanged)
    std::string error;                  // why not
    int leftOut = 0;                    // rows left out (each logged)
    std::vector<std::string> leftOutWhat;  // "lessons: 3", ...
};

struct DbLoadHooks {
    // Before step `step` (1 .. 18).
    std::function<void(int step)> progress;
};

// The lesson columns of TBSchedule, in the order scheduleFromDbRow reads them.
constexpr const char* TB_SCHEDULE_SELECT =
    "select Schedule_Id, Course_Id, TurnPart_Id, Room_Id, Day_Id, Time_Id, Duration, Valid_From, Valid_To, Misc_Id, "
    "Merge_Id, Flags, Week_Flags, Misc_Flags from TBSchedule";
// A lesson from one row of TB_SCHEDULE_SELECT: day and first slot 1-based
// in the database, 0-based in the model; week flags shorter than 52 give
// 53 'N'; texts cut to the model's limits. A NULL number reads as 0.
Schedule scheduleFromDbRow(const vt::db::Row& row);

// The loaders into `p` and `header` on an open connection; 0, or -1 with the
// reason in the report.
int LoadModelFromDb(vt::db::Connection& db, Project& p, ProjectFileHeader& header, const DbLoadHooks& hooks,
                    DbLoadReport* report);

// The whole load from the configured database: connects (quietly when
// `silent`), loads into a fresh project, and on success makes it the open
// one with its settings, marks the database's reservations as taken and
// remembers the database's largest reservation id. 0, or -1 with the reason.
int LoadFromDB(bool silent, const DbLoadHooks& hooks, DbLoadReport* report);
