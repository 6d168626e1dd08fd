#pragma once
// Lessons shared between offices: each office plans its own study programmes
// (syncsPrograms.txt) in one shared database. A synchronisation keeps the
// open project's lessons of those programmes, takes every other programme's
// lessons from TBSchedule, and writes the whole lesson table back.
//
// The work runs in one transaction that first locks TBSchedule against other
// writers, so two offices synchronising at once are served one after the
// other and neither overwrites the other's lessons. The new lesson list is
// built beside the project's and replaces it only after the commit: any
// failure leaves the project and the database as they were.
#include <functional>
#include <string>
#include <vector>

#include "database/dblock.h"
#include "model/records.h"
#include "platform/db.h"

struct ScheduleSyncReport {
    int status = 0;       // 0 synchronised, 1 refused (locked by another user), -1 failed
    std::string reason;   // why not (nothing was changed then)
    DBLockInfo lock;      // the holder when refused
    int kept = 0;         // lessons of the office's own programmes kept
    int replaced = 0;     // local lessons of other programmes dropped
    int loaded = 0;       // lessons of other programmes taken from the database
    int passedOver = 0;   // database rows the project cannot take (each logged)
};

struct ScheduleSyncHooks {
    // Once TBSchedule is locked, before it is read.
    std::function<void()> locked;
};

// True when the turn part's lessons belong to one of the programmes (ids).
bool TurnPartInPrograms(int turnPartId, const std::vector<int>& programIds);

// Appends to `into` the lessons of TBSchedule whose turn part is in the open
// project and belongs to none of `programIds`; rows of an unknown turn part
// or outside the weeks or the day are passed over (logged, counted in
// `passedOver`). 0; -1 on a database error or when `into` would hold more
// than the lesson store takes (reason says which).
int dbLoadCertainSchedules(vt::db::Connection& db, const std::vector<int>& programIds, std::vector<Schedule>& into,
                           int* passedOver, std::string* reason);

// The synchronisation of the open project on an open connection (autocommit
// on). Nothing happens for an empty programme list.
int SyncSchedulesOn(vt::db::Connection& db, const std::vector<int>& programIds, const ScheduleSyncHooks& hooks,
                    ScheduleSyncReport* report);

// The same on the shared connection of dbsettings.ini.
int SyncSchedules(const std::vector<int>& programIds, const ScheduleSyncHooks& hooks, ScheduleSyncReport* report);
