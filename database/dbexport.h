#pragma once
// Publishing the open project to the shared database: every table but the
// history log is emptied and written again from the model, in one
// transaction, so the database (and the web side reading it) keeps its old
// content until the commit and never holds a half-published timetable.
//
// Records get valid unique ids and the course parts consecutive ids; turns
// whose id is 0 or repeats get a fresh one. These are written back into the
// model (PublishReport::modelChanged).
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/map.h"
#include "model/records.h"

#include "platform/db.h"

struct Project;

// Steps of a publish and of a load shown by the progress popup.
constexpr int PUBLISH_STEPS = 18;

struct PublishReport {
    int status = 0;             // 0 published, -1 not (the database is as before)
    std::string reason;         // why not, naming the table and record (never a secret)
    bool modelChanged = false;  // unique ids or ids were written into the model
    int replacedBytes = 0;      // texts sent with '?' for bytes CP1250 does not define
    int lastReservationId = 0;  // largest Reservation_Id in the database after the publish
};

struct PublishHooks {
    // Before step `step` (1 .. PUBLISH_STEPS); the popup shows step * 100 / 18 %.
    std::function<void(int step)> progress;
};

// A unique id the database takes: 36 characters, not "-1".
bool IsValidUniqueId(const std::string& uid);
// Gives every record of the project without a valid unique id a new one;
// true when any changed.
bool FillUniqueIds(Project& p);

// The whole publish on an open connection (the caller has asked and broken
// any lock): tables created on an empty database, the approved reservations
// kept, all tables rewritten, the history row "published" added, committed.
// A refusal anywhere (the retry popup answered no, a text the database
// cannot take, a lock taken by another office meanwhile) rolls everything
// back.
int publishModel(vt::db::Connection& db, Project& p, const PublishHooks& hooks, PublishReport* report);

// The link tables of a reservation (rooms, tutors, groups), in the order
// they are written.
struct ReservationLink {
    const char* table;
    const char* column;
    IntList Reservation::*list;
};
extern const ReservationLink kReservationLinks[3];

// The reservation rows (those of `only`, all when null) with their links, on
// the connection's open transaction: Status 5 for the ids in `approved`, 2
// for the others; the link rows with their Seq_Num when `linkSeq`
// (LinkOrderKept). 0, or -1 with the reason (the table and record).
int exportReservations(vt::db::Connection& db, const Map<Reservation>& map, const std::set<int>& approved,
                       const std::set<int>* only, bool linkSeq, std::string* reason);

// The lesson rows of `lessons` (Schedule_Id 1..n in their order) on the
// connection's open transaction. 0, or -1 with the reason (the lesson).
int exportScheduleRows(vt::db::Connection& db, const std::vector<Schedule>& lessons, std::string* reason);

// Week labels of webWeekLabels.txt ("n=label", n 1..52, labels of at least
// two characters): the 52 labels, the weeks' numbers where none is given;
// empty when the file gives none.
std::vector<std::string> readWebWeekLabels(const std::string& path);

// Deletes the rows of every table but the history log, link tables before
// their parents; each statement retried through the retry popup. 0 or -1.
int deleteAllTables(vt::db::Connection& db);

// The description of the history row of a publish: MAIN_HISTORYLOG_EXPORT_DESC,
// with ", IP=<first address>" when the computer has one.
std::string PublishHistoryDescription();
