/*
 * Collects rows into multi-row insert statements with bound values, and builds dialect-dependent
 * SQL text for dates and quoted strings. All insert functions share the one InsertBatch returned
 * by insertBatch(). A table is written by calling prepareInsertHandler, then setInsertRowMarkers
 * if the default markers do not suit, then insertHandler for each row, and at the end
 * insertHandlerFinish. insertHandler sends full statements itself through insertHandlerExecute,
 * but the last rows stay unsent until the finish.
 */
#include "database/sqltext.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "database/dbsettings.h"
#include "model/log.h"
#include "model/strutil.h"

namespace {

vt::db::Connection& batchConnection()
{
    InsertBatch& b = insertBatch();
    return b.connection ? *b.connection : exportDbHandle();
}

// Leaves the header, row markers and pendingSecrets alone: a flush can happen while a row is being
// added, and that row's secrets must survive it.
void clearStatement(InsertBatch& b)
{
    b.statement.clear();
    b.values.clear();
    b.valueBytes = 0;
    b.statementSecrets.clear();
    b.rowCount = 0;
}

// `text` with every secret of the pending statement replaced by "****".
std::string hideSecrets(std::string text, const std::vector<std::string>& secrets)
{
    for (const std::string& secret : secrets) {
        size_t at = 0;
        while ((at = text.find(secret, at)) != std::string::npos) {
            text.replace(at, secret.size(), "****");
            // Continues behind the mask just written. Without this a secret such as "*" would be
            // found again inside "****" and the loop would not end.
            at += 4;
        }
    }
    return text;
}

// Checks the form only, not the calendar: "20241345" passes.
bool eightDigits(const std::string& s)
{
    if (s.size() != 8)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

size_t markerCount(const std::string& markers)
{
    return static_cast<size_t>(std::count(markers.begin(), markers.end(), '?'));
}

size_t maxParameters(const vt::db::Connection& db)
{
    if (db.dbmsName() == "SQLite")
        return SQLITE_MAX_INSERT_PARAMETERS;
    if (db.dbmsName() == "PostgreSQL")
        return POSTGRES_MAX_INSERT_PARAMETERS;
    return DEFAULT_MAX_INSERT_PARAMETERS;
}

// Only text values are counted; numbers and NULL add nothing to the size.
size_t textBytes(const vt::db::Params& row)
{
    size_t n = 0;
    for (const vt::db::Param& v : row)
        if (const std::string* t = std::get_if<std::string>(&v))
            n += t->size();
    return n;
}

}  // namespace

InsertBatch& insertBatch()
{
    static InsertBatch batch;
    return batch;
}

void prepareInsertHandler(const char* format, ...)
{
    InsertBatch& b = insertBatch();
    va_list ap;
    va_start(ap, format);
    b.header = vformat(format, ap);
    va_end(ap);
    b.rowMarkers.clear();
    // Rows still pending are dropped, not sent, so the previous table must be finished before the
    // next is prepared.
    clearStatement(b);
    b.pendingSecrets.clear();
    b.headerActive = 1;
}

void setInsertRowMarkers(const std::string& markers)
{
    insertBatch().rowMarkers = markers;
}

vt::db::Param secretInsertValue(const std::string& text)
{
    // An empty text must not get into the list, because hideSecrets would find it at every
    // position.
    if (!text.empty())
        insertBatch().pendingSecrets.push_back(text);
    return text;
}

int insertHandler(const vt::db::Params& row)
{
    InsertBatch& b = insertBatch();
    std::string markers = b.rowMarkers;
    if (markers.empty()) {
        for (size_t i = 0; i < row.size(); ++i)
            markers += i ? ", ?" : "?";
    }
    // Refusing an empty row here also keeps the division by row.size() below from dividing by
    // zero. Each failure path clears pendingSecrets, so they do not attach to a later row.
    if (row.empty() || markerCount(markers) != row.size()) {
        qmzLog(LOG_MAJOR, "Insert row of %zu values does not fit the %zu markers of '%s'", row.size(),
               markerCount(markers), b.header.c_str());
        b.pendingSecrets.clear();
        return -1;
    }

    const vt::db::Connection& db = batchConnection();
    size_t step = dbSettings.commit_step < 1 ? 1 : static_cast<size_t>(dbSettings.commit_step);
    // SQLite refuses a compound statement of more than 500 terms.
    if (db.dbmsName() == "SQLite")
        step = std::min(step, static_cast<size_t>(SQLITE_MAX_ROWS_PER_INSERT));
    // Every server limits the bound values of one statement.
    step = std::max<size_t>(1, std::min(step, maxParameters(db) / row.size()));
    const bool unionForm = currentSqlDialect() == SQL_DIALECT_ORACLE;
    const std::string rowText = unionForm ? " select " + markers + dialectDummyTable(SQL_DIALECT_ORACLE)
                                          : "(" + markers + ")";
    const char* separator = unionForm ? " union all" : ", ";
    const size_t rowBytes = textBytes(row);
    // The flush comes before the new row is added, so a full statement waits for the next row or
    // for insertHandlerFinish.
    if (static_cast<size_t>(b.rowCount) >= step && insertHandlerExecute() != 0) {
        b.pendingSecrets.clear();
        return -1;
    }
    // Flush before the statement would pass its capacity.
    if (b.rowCount > 0 &&
        b.statement.size() + std::strlen(separator) + rowText.size() + b.valueBytes + rowBytes > INSERT_STATEMENT_CAPACITY &&
        insertHandlerExecute() != 0) {
        b.pendingSecrets.clear();
        return -1;
    }
    // Also true right after either flush above, which is how the row that forced it opens a new
    // statement with the same header.
    if (b.rowCount == 0)
        b.statement = b.header + (unionForm ? "" : " values ");
    else
        b.statement += separator;
    b.statement += rowText;
    b.values.insert(b.values.end(), row.begin(), row.end());
    b.valueBytes += rowBytes;
    for (const std::string& secret : b.pendingSecrets) {
        // The database may quote the value back with its apostrophes doubled.
        b.statementSecrets.push_back(GetDoubleQuotedString(secret));
        // The doubled form goes in first because hideSecrets works in list order. For the secret
        // "ab'", quoted back as "ab''", masking the plain form first would leave a stray
        // apostrophe.
        b.statementSecrets.push_back(secret);
    }
    b.pendingSecrets.clear();
    ++b.rowCount;
    return 0;
}

int insertHandlerExecute()
{
    InsertBatch& b = insertBatch();
    if (b.rowCount == 0)
        return 0;
    vt::db::Connection& db = batchConnection();
    for (;;) {
        dbSqlLog("%s", b.statement.c_str());
        if (db.execute(b.statement, b.values) == 0)
            break;
        dbSqlLog("Execute SQL failed!");
        // Masked before handleError receives it, and kept here because the rollback clears the
        // connection's message.
        b.lastError = hideSecrets(db.errorMessage(), b.statementSecrets);
        if (handleError(b.statement, b.lastError) != 1) {
            // Undoes the open transaction, so uncommitted rows from earlier statements go too, not
            // just this batch.
            db.rollback();
            // The rows are given up; a later table starts from a clean batch.
            clearStatement(b);
            b.headerActive = 0;
            return -1;
        }
    }
    // The header and markers stay, so more rows of the same table can follow.
    clearStatement(b);
    return 0;
}

int insertHandlerFinish()
{
    // Lowered before sending, so it is 0 whether or not the send succeeds.
    insertBatch().headerActive = 0;
    return insertHandlerExecute();
}

int currentSqlDialect()
{
    int d = dbSettings.export_db;
    return d >= 0 && d <= 3 ? d : SQL_DIALECT_DEFAULT;
}

const char* dialectDummyTable(int dialect)
{
    switch (dialect) {
    case SQL_DIALECT_ORACLE: return " from dual";
    case SQL_DIALECT_DB2: return " from sysibm.sysdummy1";
    default: return "";
    }
}

std::string iso2db2(const std::string& yyyymmdd)
{
    if (!eightDigits(yyyymmdd))
        return {};
    // "20240305" becomes "2024-03-05".
    return yyyymmdd.substr(0, 4) + "-" + yyyymmdd.substr(4, 2) + "-" + yyyymmdd.substr(6, 2);
}

std::string iso2postgre(const std::string& yyyymmdd)
{
    if (!eightDigits(yyyymmdd))
        return {};
    return "TO_DATE('" + yyyymmdd + "', 'YYYYMMDD')";
}

std::string dbDateLiteral(const std::string& yyyymmdd, int dialect)
{
    if (!eightDigits(yyyymmdd)) {
        qmzLog(LOG_MINOR, "Date '%s' is not of the form YYYYMMDD; written as NULL",
               yyyymmdd.c_str());
        // Returned without quotes, so it reads as the SQL keyword and not as a text.
        return "NULL";
    }
    switch (dialect) {
    case SQL_DIALECT_ORACLE:
    case SQL_DIALECT_POSTGRES: return iso2postgre(yyyymmdd);
    case SQL_DIALECT_DB2: return "'" + iso2db2(yyyymmdd) + "'";
    default: return "'" + yyyymmdd + "'";
    }
}

std::string dbDateLiteral(const std::string& yyyymmdd)
{
    return dbDateLiteral(yyyymmdd, currentSqlDialect());
}

const char* dbDateMarker(int dialect)
{
    return dialect == SQL_DIALECT_ORACLE || dialect == SQL_DIALECT_POSTGRES ? "TO_DATE(?, 'YYYYMMDD')" : "?";
}

// Must be used with dbDateMarker of the same dialect, since TO_DATE there expects the undashed
// form.
vt::db::Param dbDateValue(const std::string& yyyymmdd, int dialect)
{
    if (!eightDigits(yyyymmdd)) {
        qmzLog(LOG_MINOR, "Date '%s' is not of the form YYYYMMDD; written as NULL", yyyymmdd.c_str());
        return nullptr;
    }
    if (dialect == SQL_DIALECT_DB2)
        return iso2db2(yyyymmdd);
    return yyyymmdd;
}

// "O'Brien" becomes "O''Brien"; the surrounding quotes are left to getQuotedInsertString.
std::string GetDoubleQuotedString(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

std::string GetDoubleQuotedCopy(const char* text)
{
    return text ? GetDoubleQuotedString(text) : std::string();
}

std::string getQuotedInsertString(const std::string& text)
{
    if (text.empty())
        return "''";
    return "'" + GetDoubleQuotedString(text) + "'";
}

std::string getQuotedInsertString(const char* text)
{
    // The explicit std::string selects the other overload; passing the pointer on would call this
    // function again without end.
    return getQuotedInsertString(text ? std::string(text) : std::string());
}

std::string getInsertStrHelper(const std::string& text)
{
    return text;
}

std::string ID(const std::string& name)
{
    return name + "_Id";
}

std::string DIST(const std::string& name)
{
    return name + "_Dist";
}
