#pragma once
// The history log of the shared database (TBHistoryLog): who published, and
// what the web side did. The screen that shows it is the window's
// (workspace/historyscreen).
#include <string>
#include <vector>

#include "database/dbschema.h"
#include "platform/db.h"

struct HistoryLine {
    std::string date;         // "DD-MM-YYYY HH:MM:SS" (SQLite: local time of the UTC stamp)
    std::string user;         // up to 99 characters
    std::string description;  // up to 249 characters
    int eventType = 0;
};

constexpr size_t HISTORY_LINES_SHOWN = 50;

// The query of a server kind: PostgreSQL, and dialects 2 and 3, TO_CHAR from
// the table newest id first; SQLite its own date text, newest id first;
// dialects 0 and 1 the view newest date first.
std::string HistoryQuery(DbServer server, int dialect);

// The newest rows with EventType > 0 (at most `max`), newest first: 0, or -1
// (logged) when the query failed.
int ReadHistoryLog(vt::db::Connection& db, std::vector<HistoryLine>& lines, size_t max = HISTORY_LINES_SHOWN);

// A row of the program's own synchronisation ("Synchronizing - ..."): counted
// among the rows read, not shown.
bool IsSynchronisationLine(const HistoryLine& line);
