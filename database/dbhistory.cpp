/*
 * Fetches the log rows and turns them into lines of plain text. ReadHistoryLog takes its statement
 * from HistoryQuery, where the kinds of server differ in how the date is written but agree on four
 * columns in one order, so the cells can be read by position. IsSynchronisationLine is left to the
 * caller: reading drops no such row, so they count against the limit.
 */
#include "database/dbhistory.h"

#include <cstdlib>

#include "database/dbsettings.h"
#include "database/sqltext.h"
#include "model/records.h"

std::string HistoryQuery(DbServer server, int dialect)
{
    if (server == DB_SERVER_SQLITE)
        return "select strftime('%d-%m-%Y %H:%M:%S', ChangeDate, 'localtime'), Username, Description, EventType "
               "from TBHistoryLog where EventType > 0 order by HistoryLog_Id desc";
    if (server == DB_SERVER_POSTGRES || dialect == SQL_DIALECT_DB2 || dialect == SQL_DIALECT_POSTGRES)
        return "select TO_CHAR(ChangeDate, 'DD-MM-YYYY HH24:MI:SS'), Username, Description, EventType from "
               "TBHistoryLog where EventType > 0 order by HistoryLog_Id desc";
    return "select CAST(ChangeDate AS DATETIME), Username, Description, EventType from VWHistoryLog where EventType > "
           "0 order by ChangeDate desc";
}

int ReadHistoryLog(vt::db::Connection& db, std::vector<HistoryLine>& lines, size_t max)
{
    // Emptied before the query, so a failed read leaves no lines of an earlier one behind.
    lines.clear();
    const std::string sql = HistoryQuery(dbServerOf(db), currentSqlDialect());
    dbSqlLog("%s", sql.c_str());
    std::vector<vt::db::Row> rows;
    if (db.query(sql, {}, rows, max) != 0) {
        dbSqlLog("Error:%s", db.errorMessage().c_str());
        return -1;
    }
    for (const auto& r : rows) {
        auto text = [&](size_t k, size_t limit) {
            // NULL and a missing column both give an empty text.
            return k < r.size() && r[k] ? CutText(*r[k], limit) : std::string();
        };
        HistoryLine l;
        l.date = text(0, 29);
        l.user = text(1, 99);
        l.description = text(2, 249);
        l.eventType = r.size() > 3 && r[3] ? std::atoi(r[3]->c_str()) : 0;
        lines.push_back(std::move(l));
    }
    return 0;
}

bool IsSynchronisationLine(const HistoryLine& line)
{
    return line.description.find("Synchronizing - ") != std::string::npos;
}
