#pragma once
// Multi-row insert batch and the SQL text of values.
//
// Rows go to the server as one multi-row insert per commit_step rows:
// "insert into T (a, b) values (?, ?), (?, ?)" (dialect 1, whose servers
// know no multi-row VALUES: "insert into T (a, b) select ?, ? from dual
// union all select ?, ? from dual"). The header is printed from a constant,
// compiler-checked format; every value of a row is a bound parameter, so no
// data text ever becomes statement text, whatever the server makes of
// backslashes or apostrophes in literals.
#include <string>
#include <vector>

#include "platform/db.h"

// SQL dialects (dbsettings.ini [sql] export_db).
enum SqlDialect { SQL_DIALECT_DEFAULT = 0, SQL_DIALECT_ORACLE = 1, SQL_DIALECT_DB2 = 2, SQL_DIALECT_POSTGRES = 3 };

// Largest statement the batch sends, counting the statement text and its
// text values; a row that would take it past this is sent in the next
// statement. A single row longer than this goes alone.
constexpr size_t INSERT_STATEMENT_CAPACITY = 1000000;
// Rows per statement on SQLite whatever commit_step says (its limit of terms
// in one compound SELECT).
constexpr int SQLITE_MAX_ROWS_PER_INSERT = 500;
// Bound values per statement at most: SQLite's limit; for PostgreSQL well
// below the 7,400 or so at which its ODBC driver loses the connection; for
// other servers the smallest limit in common use.
constexpr size_t SQLITE_MAX_INSERT_PARAMETERS = 32766;
constexpr size_t POSTGRES_MAX_INSERT_PARAMETERS = 4000;
constexpr size_t DEFAULT_MAX_INSERT_PARAMETERS = 2000;

struct InsertBatch {
    std::string header;      // "insert into T (a, b)"
    // The value expressions of one row, one '?' per value ("?, ?", or
    // "?, TO_DATE(?, 'YYYYMMDD')"); empty: one '?' per value.
    std::string rowMarkers;
    std::string statement;   // the statement being built (markers only)
    vt::db::Params values;   // the values of `statement`, row after row
    size_t valueBytes = 0;   // bytes of the text values in `values`
    // Secret texts (secretInsertValue) of the row being added, and of the
    // statement: a database message repeating one shows "****".
    std::vector<std::string> pendingSecrets;
    std::vector<std::string> statementSecrets;
    int rowCount = 0;        // rows in `statement` not yet sent
    // 1 from prepareInsertHandler until the table's statement is flushed by
    // insertHandlerFinish (link tables prepare their header once).
    int headerActive = 0;
    // The connection the batch sends on; null = exportDbHandle().
    vt::db::Connection* connection = nullptr;
    // The database's message of the last statement given up (secrets
    // hidden); the rollback that follows clears the connection's own.
    std::string lastError;
};

InsertBatch& insertBatch();

// Starts a table: the header from the format (table and column names only,
// never data), the default row markers.
void prepareInsertHandler(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Sets the value expressions of each row of the prepared table (constant
// text, one '?' per value; see dbDateMarker).
void setInsertRowMarkers(const std::string& markers);
// Adds one row of values, bound in column order. -1 when a flush forced by
// commit_step (or by the statement's size) failed and the row was not
// added, or when the row does not fit the markers; else 0.
int insertHandler(const vt::db::Params& row);
// A text value that is a secret (a web password): it reaches the table, but
// a database message that repeats it shows "****". For the row passed to
// the next insertHandler call.
vt::db::Param secretInsertValue(const std::string& text);
// Sends the pending rows, if any. The SQL log and a failure's popup show the
// statement with its markers, never the values. A failure asks through
// handleError: retry sends the same statement again; no rolls the
// connection back, drops the pending rows and gives -1.
int insertHandlerExecute();
// Clears the header-active flag and sends the pending rows.
int insertHandlerFinish();

// Dialect of the export (dbSettings.export_db; unknown values act as 0).
int currentSqlDialect();
// " from dual" (1), " from sysibm.sysdummy1" (2), "" otherwise.
const char* dialectDummyTable(int dialect);
// The SQL literal of a day given as "YYYYMMDD" in the dialect: 'YYYYMMDD',
// TO_DATE('YYYYMMDD', 'YYYYMMDD') (1 and 3) or 'YYYY-MM-DD' (2). A text that
// is not eight digits gives NULL (and a log line).
std::string dbDateLiteral(const std::string& yyyymmdd, int dialect);
std::string dbDateLiteral(const std::string& yyyymmdd);  // current dialect
// "YYYY-MM-DD" and "TO_DATE('YYYYMMDD', 'YYYYMMDD')"; "" for a text that
// is not eight digits.
std::string iso2db2(const std::string& yyyymmdd);
std::string iso2postgre(const std::string& yyyymmdd);
// A day as a bound value of the batch: the marker of the dialect's date
// column ("TO_DATE(?, 'YYYYMMDD')" for 1 and 3, else "?") and the value that
// goes with it ("YYYYMMDD", "YYYY-MM-DD" for 2; NULL, with a log line, for a
// text that is not eight digits).
const char* dbDateMarker(int dialect);
vt::db::Param dbDateValue(const std::string& yyyymmdd, int dialect);

// SQL literals of texts (apostrophes doubled). Values sent to a database go
// as bound values instead; these serve texts shown to the user. A null
// pointer counts as an empty text.
std::string GetDoubleQuotedCopy(const char* text);         // apostrophes doubled
std::string GetDoubleQuotedString(const std::string& text);  // same
// 'text' with apostrophes doubled; '' for a null or empty text (never NULL).
std::string getQuotedInsertString(const char* text);
std::string getQuotedInsertString(const std::string& text);
std::string getInsertStrHelper(const std::string& text);  // a copy
// Column and table name parts: name + "_Id", name + "_Dist".
std::string ID(const std::string& name);
std::string DIST(const std::string& name);
