/*
 * Keeps the project's reservations and the TBReservation tables in step. DBChanged is the cheap
 * test for differences, and dbImportReservations does the exchange itself on a cloned map inside
 * one transaction, swapping the clone into the project only after the commit.
 * Project::lastDbReservationId and lastDbHistoryId are the baseline both work from, so they have
 * to be moved forward together with the data. Two id lists remember what was taken from the web
 * side until UntouchReservations hands it back or ClearSyncLists forgets it. The approval
 * functions at the end work on the database alone and leave the project's map as it is.
 */
#include "database/dbsync.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include "database/dbexport.h"
#include "database/dbschema.h"
#include "database/dbsession.h"
#include "database/dbsettings.h"
#include "model/log.h"
#include "model/project.h"
#include "model/reservations.h"
#include "model/services.h"
#include "model/settings.h"

namespace {

std::vector<int> gTakenIn;     // web rows taken into the project, not yet published
std::vector<int> gWebDeleted;  // project reservations removed as deleted on the web side
int gPending = 0;

constexpr const char* kDeleteDescription = "Synchronizing - delete reservation";
// Ids per IN list: well below every server's limit of bound values.
constexpr size_t kIdsPerStatement = 500;

// Reads a single number. max() over an empty table gives NULL, which arrives here as no value and
// becomes 0, so an empty table is no failure. On -1 `out` keeps what the caller put there, which
// SetDbBaseline relies on.
int readInt(vt::db::Connection& db, const std::string& sql, const vt::db::Params& params, int* out)
{
    dbSqlLog("%s", sql.c_str());
    std::optional<std::string> value;
    if (db.queryValue(sql, params, value) != 0) {
        dbSqlLog("Error:%s", db.errorMessage().c_str());
        return -1;
    }
    *out = value ? std::atoi(value->c_str()) : 0;
    return 0;
}

// Takes the slice [from, from + n) of the ids, cut at the end of the list. The in-place tag names
// the 64-bit integer alternative of the parameter type outright instead of leaving the choice to a
// conversion from int.
vt::db::Params idParams(const std::vector<int>& ids, size_t from, size_t n)
{
    vt::db::Params out;
    out.reserve(n);
    for (size_t i = from; i < from + n && i < ids.size(); ++i) out.emplace_back(std::in_place_type<int64_t>, ids[i]);
    return out;
}

// Runs "<head> (?, ...)" over the ids in pieces; nothing for no ids.
bool forIdLists(vt::db::Connection& db, const std::string& head, const std::vector<int>& ids,
                const std::function<bool(const std::string& sql, const vt::db::Params& params)>& run)
{
    // 1200 ids make three statements of 500, 500 and 200. The first piece that fails ends the
    // loop, and pieces already run are not undone here: a caller that needs all or nothing has to
    // hold a transaction around the call.
    for (size_t at = 0; at < ids.size(); at += kIdsPerStatement) {
        const size_t n = std::min(kIdsPerStatement, ids.size() - at);
        if (!run(SqlIdList(head, n), idParams(ids, at, n))) return false;
    }
    return true;
}

bool exec(vt::db::Connection& db, const std::string& sql, const vt::db::Params& params = {})
{
    return executeSQL(db, sql, params) == 0;
}

// The reservation row and its link rows.
bool deleteReservationRows(vt::db::Connection& db, int id)
{
    // The chain stops at the first statement that fails and leaves the rest undone, so both
    // callers switch autocommit off first and roll back on false.
    const vt::db::Params p = {int64_t{id}};
    return exec(db, "DELETE FROM TBReservation WHERE Reservation_Id = ?", p) &&
           exec(db, "DELETE FROM TBReservation_Room WHERE Reservation_Id = ?", p) &&
           exec(db, "DELETE FROM TBReservation_Tutor WHERE Reservation_Id = ?", p) &&
           exec(db, "DELETE FROM TBReservation_Groups WHERE Reservation_Id = ?", p);
}

void append(std::vector<int>& list, int id)
{
    // Keeps the list free of duplicates, since several synchronisations may add to it before it is
    // cleared.
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

}  // namespace

std::string SqlIdList(const std::string& head, size_t count)
{
    if (count == 0) return {};
    std::string sql = head + " (";
    // The first mark has no comma before it: head "... in" with a count of 3 gives "... in (?, ?,
    // ?)".
    for (size_t i = 0; i < count; ++i) sql += i ? ", ?" : "?";
    return sql + ")";
}

int DBLargestReservationId(vt::db::Connection& db, int* largest)
{
    return readInt(db, "select max(Reservation_Id) from TBReservation", {}, largest);
}

int DBLargestHistoryId(vt::db::Connection& db, int* largest)
{
    return readInt(db, "select max(HistoryLog_Id) from TBHistoryLog", {}, largest);
}

void SetDbBaseline(vt::db::Connection& db, Project& p)
{
    // When the query fails, `largest` stays 0 and the project's own largest id wins the max below.
    // ids.back() is the largest because the map keeps its ids in ascending order.
    int largest = 0;
    DBLargestReservationId(db, &largest);
    const int own = p.reservationMap.empty() ? 0 : p.reservationMap.ids.back();
    p.lastDbReservationId = std::max(largest, own);
    int history = 0;
    // A failed query leaves the old history baseline standing; storing 0 instead would make every
    // old deletion row look new.
    if (DBLargestHistoryId(db, &history) == 0) p.lastDbHistoryId = history;
}

int TouchReservations(vt::db::Connection& db)
{
    if (executeSQL(db, "update TBReservation set Status = 2 where Status != 5") != 0) {
        qmzLog(LOG_WARNING, "The database's reservations could not be marked as taken: %s", db.errorMessage().c_str());
        return -1;
    }
    return 0;
}

const std::vector<int>& TakenInReservations() { return gTakenIn; }
const std::vector<int>& WebDeletedReservations() { return gWebDeleted; }

void ClearSyncLists()
{
    gTakenIn.clear();
    gWebDeleted.clear();
}

void RememberTakenIn(const std::vector<int>& ids)
{
    for (int id : ids) append(gTakenIn, id);
}

bool DBChanged()
{
    const Project& p = P();
    // Local differences answer the question before any connection is opened.
    if (settings().displayFlags & SYNC) {
        if (!p.deletedReservationIds.empty()) return true;
        for (const Reservation* r : p.reservationMap)
            if (r->syncState != 0) return true;
    }
    ExportDbAction action(true);
    if (!action.connected()) return false;
    vt::db::Connection& db = action.db();
    int changed = 0, deleted = 0;
    const int own = p.reservationMap.empty() ? 0 : p.reservationMap.ids.back();
    // An id counts as new only above everything the project has seen. With 40 as the last id in
    // the map, maxId 42 and a baseline of 45, the limit is 45 and row 46 is a change. `own` is at
    // least 0, so a project without a baseline (-1) still gets a usable limit.
    const int known = std::max({own, p.reservationMap.maxId, p.lastDbReservationId});
    if (readInt(db, "select COUNT(*) from TBReservation where Status = 1 OR Reservation_Id > ?", {int64_t{known}},
                &changed) != 0)
        return false;
    // Without a history baseline there is nothing to compare with, so old deletions are not
    // counted. With one, only deletions of reservations still in the map count; the project's own
    // deletions are gone from it and do not set the timer off.
    if (p.lastDbHistoryId >= 0) {
        std::vector<vt::db::Row> rows;
        if (querySQL(db, "select Misc_Id from TBHistoryLog where EventType = 12 and HistoryLog_Id > ?",
                     {int64_t{p.lastDbHistoryId}}, rows) != 0)
            return changed > 0;
        for (const auto& r : rows)
            if (!r.empty() && r[0] && GetElementById(&p.reservationMap, std::atoi(r[0]->c_str()))) ++deleted;
    }
    int pending = 0;
    // The count is stored only when the query succeeds; otherwise the previous one stays.
    if (readInt(db, "select COUNT(*) from TBReservation where Status != 5 AND Owner_Id != 0", {}, &pending) == 0)
        gPending = pending;
    return changed > 0 || deleted > 0;
}

int DBPendingRequests() { return gPending; }
void SetDBPendingRequests(int n) { gPending = n; }

int dbImportReservations(Project& p, DbSyncReport* report)
{
    DbSyncReport local;
    DbSyncReport& rep = report ? *report : local;
    rep = DbSyncReport();
    ExportDbAction action(false);
    if (!action.connected()) {
        rep.reason = action.reason();
        return 0;
    }
    vt::db::Connection& db = action.db();
    BusyScope busy;
    const bool linkSeq = LinkOrderKept(db);
    if (db.setAutocommit(false) != 0) {
        rep.reason = "no transaction could be begun: " + db.errorMessage();
        return 0;
    }
    // The error text is copied into the reason before the rollback, which may replace the
    // connection's message. The report is reset first so that counts gathered so far, such as
    // rep.deleted, do not survive a transaction that was undone.
    auto fail = [&](const std::string& what) {
        rep = DbSyncReport();
        rep.reason = what + ": " + db.errorMessage();
        db.rollback();
        qmzLog(LOG_WARNING, "Synchronising the reservations failed; nothing changed: %s", rep.reason.c_str());
        return 0;
    };

    // Read before anything is written. historyLargest is also the upper limit of the history read
    // further down, which keeps out the rows this run inserts for its own deletions: with a
    // baseline of 10 and a largest id of 14, rows 11 to 14 are read and the own row 15 is not.
    int dbLargest = 0, historyLargest = 0;
    if (DBLargestReservationId(db, &dbLargest) != 0 || DBLargestHistoryId(db, &historyLargest) != 0)
        return fail("reading the largest ids failed");
    // A project never synchronised (opened from a file) takes the database
    // as it stands: its reservations up to there count as known.
    const int lastKnown = p.lastDbReservationId >= 0 ? p.lastDbReservationId : dbLargest;
    const int lastHistory = p.lastDbHistoryId >= 0 ? p.lastDbHistoryId : historyLargest;

    // All work is done on this copy, so every failure path can simply return and leave the project
    // as it was.
    std::unique_ptr<Map<Reservation>> map = CloneReservationMap(&p.reservationMap);
    // Reservations made in the project since then wait aside, so that a web
    // row that took the same id meanwhile cannot replace them.
    std::vector<std::unique_ptr<Reservation>> madeHere;
    // Runs backwards because each removal shifts the indices behind it; inserting at the front
    // restores ascending order. Example: with lastKnown 50 the project made its own 51 and the web
    // side also filed a 51. The project's one waits here, the web row takes 51 in the map, and the
    // project's one becomes 52 or higher later.
    for (int i = map->count() - 1; i >= 0; --i)
        if (map->idAt(i) > lastKnown) {
            auto r = RemoveElementByIndex(map.get(), i);
            r->syncState = 1;
            madeHere.insert(madeHere.begin(), std::move(r));
        }

    // Web rows new or changed since then.
    std::vector<vt::db::Row> rows;
    if (querySQL(db,
                 "select Reservation_Id, Type, Note, Owner_Id, From_Week, To_Week, From_Day, To_Day, Begins_At, "
                 "Duration, Merge_Id from TBReservation where Status = 1 OR TBReservation.Reservation_Id > ?",
                 {int64_t{lastKnown}}, rows) != 0)
        return fail("reading the web side's reservations failed");
    std::vector<int> takenIn;
    for (const auto& r : rows) {
        // A NULL or missing column reads as 0.
        auto cell = [&](size_t k) { return k < r.size() && r[k] ? std::atoi(r[k]->c_str()) : 0; };
        auto v = NewReservation();
        v->id = cell(0);
        v->type = cell(1);
        if (r.size() > 2 && r[2]) v->note = *r[2];
        v->owner = cell(3);
        v->fromWeek = cell(4);
        v->toWeek = cell(5);
        // Days and the starting period count from 1 in the database and from 0 in the project, so
        // From_Day 1 becomes 0. Weeks and the duration are taken over unchanged.
        v->fromDay = cell(6) - 1;
        v->toDay = cell(7) - 1;
        v->start = cell(8) - 1;
        v->duration = cell(9);
        if (std::unique_ptr<Reservation> old = RemoveElementById(map.get(), v->id)) v->syncState = old->syncState;
        const int id = v->id;
        AddElement(map.get(), id, std::move(v));
        takenIn.push_back(id);
    }

    // New ids above every id of the database and the project.
    int next = std::max({dbLargest, lastKnown, map->empty() ? 0 : map->ids.back(), map->maxId});
    // These reservations are out of the map at this point, so their ids have to be counted in
    // separately. With 60 in the database, 58 in the map and 63 waiting aside, the first new id is
    // 64.
    for (const auto& r : madeHere) next = std::max(next, r->id);
    std::set<int> written;
    std::vector<std::unique_ptr<Reservation>> renumber;
    for (int i = map->count() - 1; i >= 0; --i) {
        const Reservation* r = map->at(i);
        if (r->syncState != 1 && r->syncState != 2) continue;
        // Changed in place: its old row goes, the new one comes under the new id.
        if (r->id <= lastKnown && !deleteReservationRows(db, r->id)) return fail("deleting a changed reservation failed");
        renumber.insert(renumber.begin(), RemoveElementByIndex(map.get(), i));
    }
    for (auto& r : madeHere) renumber.push_back(std::move(r));
    for (auto& r : renumber) {
        const int id = ++next;
        r->id = id;
        // The state is cleared because the row is about to be written; `written` remembers the new
        // ids, so that the export below writes these reservations and not the whole map.
        r->syncState = 0;
        written.insert(id);
        AddElement(map.get(), id, std::move(r));
    }

    // The project's deletions.
    for (int id : p.deletedReservationIds) {
        // The history row carries the deleted id in Misc_Id, the column that deletions are read
        // back from. It is in the same transaction as the DELETE, so neither can be stored without
        // the other.
        if (!deleteReservationRows(db, id) ||
            !exec(db, "INSERT INTO TBHistoryLog (Username, Description, EventType, Misc_Id) VALUES (?, ?, 12, ?)",
                  {settings().userName, kDeleteDescription, int64_t{id}}))
            return fail("deleting a reservation in the database failed");
        ++rep.deleted;
    }

    // The web side's deletions since the last look.
    if (querySQL(db,
                 "select Misc_Id from TBHistoryLog where EventType = 12 and HistoryLog_Id > ? and HistoryLog_Id <= ?",
                 {int64_t{lastHistory}, int64_t{historyLargest}}, rows) != 0)
        return fail("reading the history log failed");
    std::vector<int> webDeleted;
    for (const auto& r : rows) {
        const int id = r.empty() || !r[0] ? 0 : std::atoi(r[0]->c_str());
        // Deletions of ids that are not in the map are passed over. One that was taken in just
        // above also leaves takenIn, otherwise its links would be read and it would be counted as
        // taken.
        if (id > 0 && DeleteElementById(map.get(), id) == 0) {
            webDeleted.push_back(id);
            takenIn.erase(std::remove(takenIn.begin(), takenIn.end(), id), takenIn.end());
        }
    }

    // The links of the rows taken in.
    for (const ReservationLink& l : kReservationLinks) {
        const std::string head = std::string("SELECT Reservation_Id, ") + l.column + " FROM " + l.table +
                                 " WHERE Reservation_Id IN";
        // Links come in their stored order when Seq_Num is kept. A NULL there is replaced by the
        // largest 32-bit integer and so sorts last, with the linked id deciding among equals:
        // sequence numbers 2, NULL, 1 come back as 1, 2, NULL.
        const std::string order = std::string(" ORDER BY Reservation_Id, ") +
                                  (linkSeq ? "coalesce(Seq_Num, 2147483647), " : "") + l.column;
        const bool ok = forIdLists(db, head, takenIn, [&](const std::string& sql, const vt::db::Params& params) {
            std::vector<vt::db::Row> links;
            if (querySQL(db, sql + order, params, links) != 0) return false;
            for (const auto& r : links) {
                if (r.size() < 2 || !r[0] || !r[1]) continue;
                // l.list is a pointer to the member list this link table fills, so the one loop
                // serves all link tables. Links of a reservation no longer in the map are ignored.
                if (Reservation* v = GetElementById(map.get(), std::atoi(r[0]->c_str())))
                    AddToIntListIN(&(v->*l.list), std::atoi(r[1]->c_str()));
            }
            return true;
        });
        if (!ok) return fail(std::string("reading ") + l.table + " failed");
    }
    // A web row without any room, tutor or group blocks nothing.
    for (int id : takenIn) {
        // The id stays in takenIn although the reservation leaves the map: its row is marked taken
        // like the others, and UntouchReservations must be able to give it Status 1 again. The
        // report subtracts the dropped ones for that reason.
        const Reservation* v = GetElementById(map.get(), id);
        if (v && v->rooms.count() == 0 && v->tutors.count() == 0 && v->groups.count() == 0) {
            DeleteElementById(map.get(), id);
            ++rep.dropped;
            qmzLog(LOG_INFO, "Web reservation %d has no room, tutor or group; it is not taken into the project", id);
        }
    }

    std::string why;
    // The export gives its own reason in `why`, so this path does not go through fail(), which
    // would append the connection's error text.
    if (!written.empty() && exportReservations(db, *map, {}, &written, linkSeq, &why) != 0) {
        rep = DbSyncReport();
        rep.reason = why;
        db.rollback();
        qmzLog(LOG_WARNING, "Synchronising the reservations failed; nothing changed: %s", why.c_str());
        return 0;
    }
    // Runs after the export so that the rows just written are marked as well. The history id is
    // then read again to cover the deletion rows inserted above; otherwise the next look would
    // find them as new.
    if (TouchReservations(db) != 0) return fail("marking the reservations as taken failed");
    int historyNow = historyLargest;
    if (DBLargestHistoryId(db, &historyNow) != 0) return fail("reading the history log failed");
    if (db.commit() != 0) return fail("the commit failed");
    db.setAutocommit(true);

    // The database holds it all: the copy becomes the project's.
    for (Reservation* r : *map) r->syncState = 0;
    // After the swap `map` owns the former reservations and frees them on return, so pointers to
    // reservations must not be kept across this call. maxId takes the larger of the two values, so
    // that an id once used is not given out again.
    std::swap(p.reservationMap, *map);
    p.reservationMap.maxId = std::max(p.reservationMap.maxId, map->maxId);
    p.deletedReservationIds.clear();
    // `next` is the last id given out, or the starting maximum when nothing was written, so the
    // rows of this run do not count as new at the next one.
    p.lastDbReservationId = std::max(next, dbLargest);
    p.lastDbHistoryId = historyNow;
    RememberTakenIn(takenIn);
    // The remembered lists grow over several synchronisations and are touched only after the
    // commit, so a failed run adds nothing to hand back.
    for (int id : webDeleted) append(gWebDeleted, id);
    rep.takenIn = static_cast<int>(takenIn.size()) - rep.dropped;
    rep.webDeleted = static_cast<int>(webDeleted.size());
    rep.renumbered = static_cast<int>(written.size());
    const bool changed = !takenIn.empty() || !webDeleted.empty() || !written.empty() || rep.deleted > 0;
    qmzLog(LOG_INFO, "Reservations synchronised: %d taken in, %d deleted on the web side, %d written, %d deleted",
           rep.takenIn, rep.webDeleted, rep.renumbered, rep.deleted);
    return changed ? 1 : 0;
}

int UntouchReservations()
{
    if (gTakenIn.empty() && gWebDeleted.empty()) return 0;
    ExportDbAction action(true);
    if (!action.connected()) return -1;
    vt::db::Connection& db = action.db();
    qmzLog(LOG_INFO, "Untouch reservation in progress...");
    auto run = [&](const std::string& sql, const vt::db::Params& params) { return exec(db, sql, params); };
    // The two updates are separate and the second is not sent when the first fails. A missing
    // connection returns before this point with the lists untouched; once statements have been
    // sent, both lists are emptied whatever the result.
    const bool ok = forIdLists(db, "update TBReservation set Status = 1 where Reservation_Id in", gTakenIn, run) &&
                    forIdLists(db, "update TBReservation set Status = 12 where Reservation_Id in", gWebDeleted, run);
    ClearSyncLists();
    if (!ok) {
        qmzLog(LOG_WARNING, "Handing the reservations back failed: %s", db.errorMessage().c_str());
        return -1;
    }
    return 0;
}

int DBGetResApprovals(std::vector<int>& ids, int approved)
{
    // Emptied before connecting, so after a failure the caller holds an empty list that agrees
    // with the returned 0, not the ids of an earlier call.
    ids.clear();
    ExportDbAction action(true);
    if (!action.connected()) return 0;
    std::vector<vt::db::Row> rows;
    const char* sql = approved ? "select Reservation_Id from TBReservation where Status = 5"
                               : "select Reservation_Id from TBReservation where Status != 5 AND Owner_Id != 0";
    if (querySQL(action.db(), sql, {}, rows) != 0) return 0;
    for (const auto& r : rows)
        if (!r.empty() && r[0]) ids.push_back(std::atoi(r[0]->c_str()));
    return static_cast<int>(ids.size());
}

int DBApproveRes(const std::vector<int>& ids)
{
    if (ids.empty()) return 0;
    ExportDbAction action(true);
    // Only a connection that was tried and failed is an error here; the other unconnected states
    // give 1, so the caller can tell "not in use" from "broken".
    if (!action.connected()) return action.state() == ExportDbAction::Failed ? -1 : 1;
    vt::db::Connection& db = action.db();
    const bool ok = forIdLists(db, "update TBReservation set Status = 5 where Reservation_Id in", ids,
                               [&](const std::string& sql, const vt::db::Params& params) { return exec(db, sql, params); });
    if (!ok) {
        qmzLog(LOG_WARNING, "Approving reservations failed: %s", db.errorMessage().c_str());
        return -1;
    }
    return 0;
}

int DBDeleteReservation(int id)
{
    ExportDbAction action(true);
    if (!action.connected()) return 1;
    vt::db::Connection& db = action.db();
    // The order matters: autocommit goes off before the first DELETE, and the commit is reached
    // only when every DELETE succeeded. The message is logged before the rollback can replace it.
    // No history row is written here, unlike the deletions of a synchronisation.
    if (db.setAutocommit(false) != 0 || !deleteReservationRows(db, id) || db.commit() != 0) {
        qmzLog(LOG_WARNING, "Deleting reservation %d in the database failed: %s", id, db.errorMessage().c_str());
        db.rollback();
        return -1;
    }
    db.setAutocommit(true);
    return 0;
}
