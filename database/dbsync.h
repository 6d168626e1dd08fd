#pragma once
// Reservations shared with the web side. The web side files requests as
// TBReservation rows with Status 1; a load or a synchronisation takes them
// into the open project and marks them taken (2); the approvals panel
// approves them (5); the project's deletions go to the database as history
// rows of EventType 12 ("Synchronizing - delete reservation") and the web
// side's deletions come back the same way.
//
// Every function here reads dbsettings.ini and opens the shared connection
// itself (ExportDbAction), unless it takes a connection. They return
// results and ask nothing; the panels and the timer show what they need.
//
// Ids: the project remembers the database's largest reservation id and
// history id of its last load, publish or synchronisation
// (Project::lastDbReservationId, lastDbHistoryId). A reservation above the
// first is new since then; only history rows above the second are looked
// at, so a deletion handled once never counts again (and never removes a
// later reservation that got the same id).
#include <functional>
#include <string>
#include <vector>

#include "model/map.h"
#include "model/records.h"
#include "platform/db.h"

struct Project;

// ---- on an open connection

// The largest Reservation_Id of the database (0 for none): 0, or -1 when the
// query failed (logged only; nobody is asked to retry).
int DBLargestReservationId(vt::db::Connection& db, int* largest);
// The largest HistoryLog_Id (0 for none): 0 or -1, as above.
int DBLargestHistoryId(vt::db::Connection& db, int* largest);
// Takes the database's largest ids into `p` as its baseline (after a load or
// a publish; a failed query leaves the project's largest reservation id).
void SetDbBaseline(vt::db::Connection& db, Project& p);

// "update TBReservation set Status = 2 where Status != 5": the rows are
// taken into this project. 0 or -1 (logged).
int TouchReservations(vt::db::Connection& db);

// ---- the change test and the synchronisation

// The database timer's test (CheckDBForUpdates): with the SYNC display
// flag, a local deletion or a reservation changed since the last
// synchronisation; else new or changed web rows (Status 1, or an id above
// the project's largest), or web deletions (history rows newer than the
// project's last) of reservations still in the project. Stores the number
// of pending requests. False also when the database is switched off, not
// configured or unreachable (quiet).
bool DBChanged();
// The pending requests (Status != 5, Owner_Id != 0) at the last DBChanged.
int DBPendingRequests();
// Sets that count (the approvals panel: none left after its approvals).
void SetDBPendingRequests(int n);

struct DbSyncReport {
    int takenIn = 0;      // web rows taken into the project
    int webDeleted = 0;   // project reservations the web side deleted
    int renumbered = 0;   // project reservations given new ids and written
    int deleted = 0;      // project deletions written to the database
    int dropped = 0;      // taken-in rows without any room, tutor or group
    std::string reason;   // why nothing was done (the database failed)
};

// The two-way synchronisation of `p`'s reservations (the open project).
// Works on a copy of the reservations: the database's rows are read, the
// project's new and changed reservations get ids above every id of the
// database and are written with their links (a changed one's old row is
// deleted), its deletions are deleted in the database with a history row,
// the web side's deletions and new rows come into the copy, and every row
// not approved is marked taken, all in one transaction. Only when it commits
// does the copy replace the project's reservations. 1 when the project
// changed, 0 when not (also when the database is switched off, not
// configured or failed: `report` says why).
int dbImportReservations(Project& p, DbSyncReport* report = nullptr);

// Hands the last synchronisation back when the project that took web rows is
// discarded without a publish: the taken-in rows get Status 1 again and the
// rows whose deletion was taken from the web side Status 12. Each list is
// sent only when it is not empty; both are emptied. 0, or -1 when the
// database failed (quiet).
int UntouchReservations();
// The ids the last synchronisation (or load) took in, and those it removed
// as deleted on the web side.
const std::vector<int>& TakenInReservations();
const std::vector<int>& WebDeletedReservations();
// Forgets both lists (a publish wrote the project, or a new one was loaded
// after the old one was handed back).
void ClearSyncLists();
// Adds ids to the taken-in list (a load takes the web side's new rows).
void RememberTakenIn(const std::vector<int>& ids);

// ---- the approvals panel

// The ids of the approved rows (approved 1: Status 5) or of the pending
// requests (0: Status != 5 and Owner_Id != 0), in row order. The count, 0
// on any failure (quiet).
int DBGetResApprovals(std::vector<int>& ids, int approved);
// Sets Status 5 on the rows of `ids` (nothing for an empty list). 0, or -1
// when the database failed (the rows keep their status); 1 when it is
// switched off or not configured.
int DBApproveRes(const std::vector<int>& ids);
// Deletes the row and its link rows in one transaction. 0, -1 when a
// statement failed (nothing deleted), 1 when the database is switched off,
// not configured or unreachable.
int DBDeleteReservation(int id);

// The statement "<head> (?, ?, ...)" for `count` ids ("" for none: callers
// skip the statement).
std::string SqlIdList(const std::string& head, size_t count);
