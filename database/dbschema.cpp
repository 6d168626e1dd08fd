/*
 * Checks which tables of the timetable schema a connected database has and, when it has none of
 * them, creates them from a shipped SQL script. EnsureSchema drives the work: missingTables probes
 * the table names, dbServerOf and schemaFileName pick the script, and splitSqlScript cuts it into
 * statements that run one after another. The probes come before the transaction is opened, because
 * a failing probe is an ordinary answer here. LinkOrderKept stands apart and only answers a
 * question about the layout.
 */
#include "database/dbschema.h"

#include "database/dbsettings.h"
#include "model/log.h"
#include "platform/sys.h"

namespace {

// Inner blanks stay: "  a b " gives "a b", and a string of nothing but blanks gives "".
std::string trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

}  // namespace

DbServer dbServerOf(const vt::db::Connection& db)
{
    // The names are compared exactly, case included. A product not listed becomes DB_SERVER_OTHER,
    // for which EnsureSchema creates nothing.
    const std::string& name = db.dbmsName();
    if (name == "SQLite") return DB_SERVER_SQLITE;
    if (name == "PostgreSQL") return DB_SERVER_POSTGRES;
    if (name == "MySQL" || name == "MariaDB") return DB_SERVER_MARIADB;
    return DB_SERVER_OTHER;
}

const std::vector<std::string>& dbTableNames()
{
    // A table added here must also be created by each script; otherwise the database just created
    // counts as incomplete at the next EnsureSchema and is refused.
    static const std::vector<std::string> names = {
        "TBSettings",         "TBHoliday",           "TBTime",           "TBWeek",
        "TBCity",             "TBCity_Dist",         "TBBuilding",       "TBBuilding_Dist",
        "TBCourseType",       "TBRProp",             "TBRoom",           "TBRoom_RProp",
        "TBTutor",            "TBProgram",           "TBBranch",         "TBGroups",
        "TBCourse",           "TBCourse_Branch",     "TBCoursePart",     "TBCoursePart_RProp",
        "TBCoursePart_Tutor", "TBTurn",              "TBTurn_Tutor",     "TBTurnPart",
        "TBTurnPart_Groups",  "TBSchedule",          "TBReservation",    "TBReservation_Room",
        "TBReservation_Tutor", "TBReservation_Groups", "TBStudent",      "TBStudent_Groups",
        "TBStudent_Course",   "TBHistoryLog",
    };
    return names;
}

std::string schemaFileName(DbServer server)
{
    switch (server) {
    case DB_SERVER_SQLITE: return "sql/sqlite.sql";
    case DB_SERVER_POSTGRES: return "sql/postgresql.sql";
    case DB_SERVER_MARIADB: return "sql/mariadb.sql";
    default: return {};
    }
}

std::vector<std::string> splitSqlScript(const std::string& text)
{
    std::vector<std::string> out;
    std::string current;
    size_t pos = 0;
    // The <= is harmless for a text ending in a newline: one more pass sees an empty line, then
    // pos is size + 1 and the loop ends.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.compare(0, 2, "--") == 0) continue;
        if (!current.empty()) current += '\n';
        current += line;
        // Only a ';' at the end of a line closes a statement, so "a; b" on one line stays whole.
        // The lines "create table A (", "x int" and ");" become one statement without its
        // semicolon.
        if (line.back() == ';') {
            current.pop_back();
            current = trimmed(current);
            if (!current.empty()) out.push_back(current);
            current.clear();
        }
    }
    // A last statement without a closing ';' still counts.
    current = trimmed(current);
    if (!current.empty()) out.push_back(current);
    return out;
}

std::vector<std::string> missingTables(vt::db::Connection& db)
{
    std::vector<std::string> missing;
    for (const std::string& table : dbTableNames()) {
        std::vector<vt::db::Row> rows;
        // The condition matches no record, so the probe costs little even on a big table; the
        // count is ignored and only success or failure matters.
        const std::string sql = "select count(*) from " + table + " where 1 = 0";
        dbSqlLog("%s", sql.c_str());
        if (db.query(sql, {}, rows) != 0) missing.push_back(table);
    }
    return missing;
}

bool LinkOrderKept(vt::db::Connection& db)
{
    std::vector<vt::db::Row> rows;
    // One link table is probed and its answer stands for the others.
    const char* sql = "select Seq_Num from TBTurn_Tutor where 1 = 0";
    dbSqlLog("%s", sql);
    if (db.query(sql, {}, rows) == 0) return true;
    qmzLog(LOG_WARNING, "The link tables of the database have no Seq_Num: lists are kept in id order");
    return false;
}

int EnsureSchema(vt::db::Connection& db, std::string* reason)
{
    auto fail = [&](const std::string& why) {
        qmzLog(LOG_MAJOR, "Database tables: %s", why.c_str());
        if (reason) *reason = why;
        return -1;
    };
    const std::vector<std::string> missing = missingTables(db);
    if (missing.empty()) return 0;
    // With 34 names in the list, 33 missing tables lead to a refusal; only 34 missing ones go on
    // to the creation below.
    if (missing.size() < dbTableNames().size()) {
        std::string list;
        for (const std::string& t : missing) list += (list.empty() ? "" : ", ") + t;
        return fail("the database lacks the tables " + list + "; its administrator completes them (resources/sql/)");
    }
    const std::string file = schemaFileName(dbServerOf(db));
    if (file.empty())
        return fail("the database holds no timetable tables, and there is no table definition for a " +
                    (db.dbmsName().empty() ? std::string("server of this kind") : db.dbmsName()) +
                    " server; its administrator creates them");
    const std::string path = vt::sys::findShippedFile(file);
    std::optional<std::string> text = path.empty() ? std::nullopt : vt::sys::readFile(path);
    if (!text) return fail("the table definitions " + file + " cannot be read");
    const std::vector<std::string> statements = splitSqlScript(*text);
    qmzLog(LOG_INFO, "Creating the tables of the timetable database from %s", file.c_str());
    // When autocommit cannot be switched off, each statement takes effect by itself and there is
    // nothing to roll back after a failure.
    const bool inTransaction = db.setAutocommit(false) == 0;
    for (const std::string& sql : statements) {
        dbSqlLog("%s", sql.c_str());
        if (db.execute(sql) != 0) {
            // The message is copied before the rollback, which is a further call on the same
            // connection and could replace it.
            const std::string error = db.errorMessage();
            if (inTransaction) {
                db.rollback();
                db.setAutocommit(true);
            }
            return fail("creating the tables failed: " + error);
        }
    }
    if (inTransaction) {
        if (db.commit() != 0) {
            const std::string error = db.errorMessage();
            db.rollback();
            db.setAutocommit(true);
            return fail("creating the tables failed: " + error);
        }
        db.setAutocommit(true);
    }
    return 0;
}
