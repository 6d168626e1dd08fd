#pragma once
// Multi-row insert batch and the SQL text of values.
//
// Rows go to the server as one "insert into T (..) select .. union all
// select .." statement per commit_step rows. Row and header texts are
// printed from constant, compiler-checked formats; data texts enter them
// only as arguments, quoted with getQuotedInsertString or GetDoubleQuoted*.
#include <string>
#include <vector>

#include "platform/db.h"

// SQL dialects (dbsettings.ini [sql] export_db); they change only the text.
enum SqlDialect { SQL_DIALECT_DEFAULT = 0, SQL_DIALECT_ORACLE = 1, SQL_DIALECT_DB2 = 2, SQL_DIALECT_POSTGRES = 3 };

// Largest statement the batch sends; a row that would take it past this is
// sent in the next statement. A single row longer than this goes alone.
constexpr size_t INSERT_STATEMENT_CAPACITY = 1000000;
// Rows per statement on SQLite whatever commit_step says (its limit of terms
// in one compound SELECT).
constexpr int SQLITE_MAX_ROWS_PER_INSERT = 500;

struct InsertBatch {
    std::string header;     // "insert into T (a, b)"
    std::string row;        // values of the row being added
    std::string statement;  // the statement being built
    // The statement as logged and shown in the error popup: secret values
    // (getQuotedSecretString) appear as '****'.
    std::string shownStatement;
    std::vector<std::string> pendingSecrets;  // literals of the row being added
    // Secret values of `statement` as a database message may repeat them
    // (plain and with apostrophes doubled).
    std::vector<std::string> statementSecrets;
    int rowCount = 0;       // rows in `statement` not yet sent
    // 1 from prepareInsertHandler until the table's statement is flushed by
    // insertHandlerFinish (link tables prepare their header once).
    int headerActive = 0;
    // The connection the batch sends on; null = exportDbHandle().
    vt::db::Connection* connection = nullptr;
};

InsertBatch& insertBatch();

void prepareInsertHandler(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Adds one row; -1 when a flush forced by commit_step (or by the statement
// capacity) failed and the row was not added, else 0.
int insertHandler(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Sends the pending rows, if any. A failure asks through handleError: retry
// sends the same statement again; no rolls the connection back, drops the
// pending rows and gives -1.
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

// Text values. A null pointer counts as an empty text.
std::string GetDoubleQuotedCopy(const char* text);         // apostrophes doubled
std::string GetDoubleQuotedString(const std::string& text);  // same
// 'text' with apostrophes doubled; '' for a null or empty text (never NULL).
std::string getQuotedInsertString(const char* text);
std::string getQuotedInsertString(const std::string& text);
// getQuotedInsertString for a secret (a web password): the statement goes
// to the server as it is, the SQL log and the error popup show '****'.
// Use it for the row passed to the next insertHandler call.
std::string getQuotedSecretString(const std::string& text);
std::string getInsertStrHelper(const std::string& text);  // a copy
// Column and table name parts: name + "_Id", name + "_Dist".
std::string ID(const std::string& name);
std::string DIST(const std::string& name);
