#pragma once
// Export to a PowerCampus campus-management database ([powercampus] of
// dbsettings.ini): the lessons into the calendar detail and calendar tables
// (one row per lesson and date, marked "VeskT<lesson id>" in notes), and the
// students and lecturers of the courses into their tables.
//
// Each export runs in one transaction: a failure leaves the tables as they
// were and is reported as a failure. Values go as bound parameters; table
// names must be plain names.
#include <functional>
#include <string>
#include <vector>

#include "platform/db.h"

struct Schedule;

struct PowerCampusHooks {
    // Before each course: its number (from 1) and the count.
    std::function<void(int done, int count)> progress;
};

struct PowerCampusResult {
    int status = 0;       // 0 done, -1 failed (nothing was changed in the database)
    int rows = 0;         // rows written
    bool nothingToDo = false;  // a synchronisation with no lesson changed
    std::string message;  // the failure, for the screen
};

// "VeskT<id>", the mark of a lesson's calendar rows.
std::string PcLessonMark(int lessonId);

// The section of a turn part: the number formed by the last `digits` digits
// of its code (of its first group's name when it has no code); 0 for none.
int PcSection(const std::string& code, int digits);

// 1 when no lesson was added, changed or deleted since the project became
// current or was last written to PowerCampus, else 0.
int pcSynced();
// Ids of the lessons added or changed since then, and of those deleted.
std::vector<int> PcChangedLessons();
std::vector<int> PcDeletedLessons();
// The lessons as they are now count as written.
void MarkPcSynced();

// The rows of the lessons (all when `lessons` is null, else those listed) on
// an open connection inside the caller's transaction. 0 or -1.
int InsertPowerCampusDetail(vt::db::Connection& db, const std::vector<int>* lessons, int* rows,
                            const PowerCampusHooks& hooks = {});
// `nextKey` is the first event_key to use; it is advanced.
int InsertPowerCampusCalendar(vt::db::Connection& db, const std::vector<int>* lessons, int64_t* nextKey, int* rows,
                              const PowerCampusHooks& hooks = {});

// The full export: every marked row replaced by the rows of all lessons.
PowerCampusResult ExportToPowerCampus(const PowerCampusHooks& hooks = {});
// The rows of the lessons changed or deleted since the last export replaced;
// nothing happens while pcSynced() is 1.
PowerCampusResult SyncToPC(const PowerCampusHooks& hooks = {});
// The students (or the lecturers) table emptied and filled with one row per
// student of each turn part's groups (per tutor of each turn).
PowerCampusResult ExportPeopleToPowerCampus(bool lecturers, const PowerCampusHooks& hooks = {});
