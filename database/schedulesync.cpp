/*
 * Merges the lessons of the open project with those of a shared database and stores the result in
 * both. SyncSchedules gets the connection and SyncSchedulesOn does the work: it locks TBSchedule,
 * looks for another user's lock, copies the project's lessons of the given programmes, has
 * dbLoadCertainSchedules append the database's lessons of the other programmes, then empties and
 * refills the table. The project's own array is replaced only once the commit has succeeded. Every
 * early exit after the transaction has begun rolls back and turns autocommit on again.
 */
#include "database/schedulesync.h"

#include <algorithm>

#include "database/dbexport.h"
#include "database/dbimport.h"
#include "database/dbschema.h"
#include "database/dbsession.h"
#include "database/dbsettings.h"
#include "model/course.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/project.h"
#include "model/schedule.h"
#include "model/services.h"
#include "project/projectfile.h"

namespace {

constexpr const char* kDeletedReason = "When syncing schedules - foreign programs deleted";

// Takes TBSchedule for this transaction: other writers (another office's
// synchronisation or publish) wait until it ends; readers go on.
int lockScheduleTable(vt::db::Connection& db)
{
    switch (dbServerOf(db)) {
    case DB_SERVER_SQLITE:
        // A write takes the database's write lock; one that changes nothing
        // takes it all the same.
        return executeSQL(db, "delete from TBSchedule where 1 = 0");
    case DB_SERVER_MARIADB: {
        std::vector<vt::db::Row> rows;
        // The ids read are not used; "for update" is there for the row locks, which last until the
        // transaction ends.
        return querySQL(db, "select Schedule_Id from TBSchedule for update", {}, rows);
    }
    default: return executeSQL(db, "lock table TBSchedule in exclusive mode");
    }
}

}  // namespace

// isTurnPartInProgram takes a position in programArray, not an id, so each id is looked up first:
// id 12 stored at index 3 leads to a call with 3. An id the project lacks matches nothing, and an
// empty list gives false.
bool TurnPartInPrograms(int turnPartId, const std::vector<int>& programIds)
{
    const std::vector<Program>& programs = P().programArray;
    for (int id : programIds)
        for (size_t i = 0; i < programs.size(); ++i)
            if (programs[i].id == id && isTurnPartInProgram(turnPartId, static_cast<int>(i))) return true;
    return false;
}

int dbLoadCertainSchedules(vt::db::Connection& db, const std::vector<int>& programIds, std::vector<Schedule>& into,
                           int* passedOver, std::string* reason)
{
    std::vector<vt::db::Row> rows;
    if (querySQL(db, std::string(TB_SCHEDULE_SELECT) + " order by Schedule_Id", {}, rows) != 0) {
        if (reason) *reason = "the lessons of the database could not be read: " + db.errorMessage();
        return -1;
    }
    const int slots = P().timeList.count;
    int nextId = 1;
    // New ids start above the largest one already in `into`, so kept lessons keep theirs: with ids
    // 3 and 7 present, the loaded lessons become 8, 9 and so on.
    for (const Schedule& s : into) nextId = std::max(nextId, s.id + 1);
    int bad = 0;
    for (const vt::db::Row& r : rows) {
        Schedule s = scheduleFromDbRow(r);
        // Tested before the programmes, so a row with an unknown turn part is always logged and
        // counted.
        if (!getTurnPartById(s.turn_part_id)) {
            qmzLog(LOG_WARNING, "Syncing lessons: lesson %d of course %d passed over: turn part %d is not in the project",
                   s.id, s.course_id, s.turn_part_id);
            ++bad;
            continue;
        }
        if (TurnPartInPrograms(s.turn_part_id, programIds)) continue;  // the office's own: the local ones hold
        // Any non-zero result rejects the row; when several faults are set, the log names the
        // weeks first.
        if (const int faults = LessonPlacementFaults(s, slots)) {
            qmzLog(LOG_WARNING, "Syncing lessons: lesson %d of course %d passed over: %s", s.id, s.course_id,
                   (faults & LESSON_BAD_WEEKS) ? "its weeks are not within 1-52" : "it lies outside the day");
            ++bad;
            continue;
        }
        // `into` already holds the kept lessons, so the limit applies to the merged list. It may
        // be filled exactly; the next acceptable row then fails the whole load instead of cutting
        // the list short.
        if (into.size() >= static_cast<size_t>(MAX_SCHEDULES)) {
            qmzLog(LOG_MAJOR, "Syncing lessons: the lesson store is full (%d lessons)", MAX_SCHEDULES);
            if (reason)
                *reason = "the lessons of the other programmes do not fit into the project: it holds at most " +
                          std::to_string(MAX_SCHEDULES) + " lessons";
            return -1;
        }
        s.id = nextId++;
        s.old_id = -1;
        into.push_back(std::move(s));
    }
    // Set only on success; after -1 the caller's count is as it was.
    if (passedOver) *passedOver = bad;
    return 0;
}

int SyncSchedulesOn(vt::db::Connection& db, const std::vector<int>& programIds, const ScheduleSyncHooks& hooks,
                    ScheduleSyncReport* report)
{
    ScheduleSyncReport local;
    // With a null report the results go to a local one, so the code below can write to `rep`
    // unconditionally.
    ScheduleSyncReport& rep = report ? *report : local;
    rep = ScheduleSyncReport();
    if (programIds.empty()) return 0;
    auto fail = [&](const std::string& why) {
        rep.status = -1;
        rep.reason = why + "; nothing was changed";
        qmzLog(LOG_MAJOR, "Syncing lessons failed: %s", rep.reason.c_str());
        return -1;
    };
    BusyScope busy;
    const std::vector<std::string> missing = missingTables(db);
    if (!missing.empty()) {
        // Every table missing means nothing was ever set up here; if only some are missing, the
        // message names them.
        if (missing.size() == dbTableNames().size()) return fail("the database holds no published timetable");
        std::string names;
        for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
        return fail("the database lacks the tables " + names);
    }

    if (db.setAutocommit(false) != 0) return fail("no transaction could be begun: " + db.errorMessage());
    // The message in `why` is built before this body runs, so db.errorMessage() is read before the
    // rollback can clear it.
    auto rollback = [&](const std::string& why) {
        db.rollback();
        db.setAutocommit(true);
        return fail(why);
    };
    if (lockScheduleTable(db) != 0) return rollback("the lesson table could not be locked: " + db.errorMessage());
    if (hooks.locked) hooks.locked();
    // Read under the table lock: a lock an office took meanwhile is seen.
    DBLockInfo lock;
    // A lock held by the current user does not stop the run. Another user's gives 1 rather than
    // -1, and the rollback releases the table lock taken above.
    if (ReadDBLock(db, &lock) && lock.user != GetUser()) {
        db.rollback();
        db.setAutocommit(true);
        rep.status = 1;
        rep.lock = lock;
        rep.reason = "the database is locked by " + lock.user + " since " + lock.timestamp;
        qmzLog(LOG_WARNING, "Syncing lessons refused: %s", rep.reason.c_str());
        return 1;
    }

    Project& p = P();
    std::vector<Schedule> lessons;
    for (const Schedule& s : p.scheduleArray)
        if (TurnPartInPrograms(s.turn_part_id, programIds)) lessons.push_back(s);
    rep.kept = static_cast<int>(lessons.size());
    // With 120 lessons in the project and 45 kept, 75 are replaced; if the merged list then grows
    // to 125, 80 were loaded.
    rep.replaced = static_cast<int>(p.scheduleArray.size()) - rep.kept;
    std::string why;
    if (dbLoadCertainSchedules(db, programIds, lessons, &rep.passedOver, &why) != 0) return rollback(why);
    rep.loaded = static_cast<int>(lessons.size()) - rep.kept;

    const char* clear = "delete from TBSchedule";
    // handleError returning 1 means try the same delete again; any other answer gives up and rolls
    // back.
    for (;;) {
        if (executeSQL(db, clear) == 0) break;
        if (handleError(clear, db) != 1) {
            qmzLog(LOG_CRITICAL, "Error deleting schedule table in database when synchronizing!");
            return rollback("the lesson table could not be emptied: " + db.errorMessage());
        }
    }
    if (exportScheduleRows(db, lessons, &why) != 0) return rollback(why);
    if (db.commit() != 0) return rollback("the commit failed: " + db.errorMessage());
    db.setAutocommit(true);

    // Must run after the commit, so that no deletion is logged for a failed run, and before the
    // move below, which discards the lessons being logged.
    for (const Schedule& s : p.scheduleArray)
        if (!TurnPartInPrograms(s.turn_part_id, programIds)) logScheduleDeletion(s, kDeletedReason);
    p.scheduleArray = std::move(lessons);
    RefreshProcessAllocationInfo();
    qmzLog(LOG_INFO, "Lessons synchronised: %d kept, %d replaced by %d from the database, %d passed over", rep.kept,
           rep.replaced, rep.loaded, rep.passedOver);
    return 0;
}

int SyncSchedules(const std::vector<int>& programIds, const ScheduleSyncHooks& hooks, ScheduleSyncReport* report)
{
    ScheduleSyncReport local;
    ScheduleSyncReport& rep = report ? *report : local;
    rep = ScheduleSyncReport();
    if (programIds.empty()) return 0;
    ExportDbAction action(true);  // the caller shows the reason
    if (!action.connected()) {
        qmzLog(LOG_CRITICAL, "Error connecting to synchronizing database!");
        rep.status = -1;
        rep.reason = action.reason().empty() ? std::string("the database could not be reached") : action.reason();
        return -1;
    }
    return SyncSchedulesOn(action.db(), programIds, hooks, &rep);
}
