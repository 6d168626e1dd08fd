#include "database/sqltext.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "database/dbsettings.h"
#include "model/log.h"
#include "model/strutil.h"

namespace {

vt::db::Connection& batchConnection()
{
    InsertBatch& b = insertBatch();
    return b.connection ? *b.connection : exportDbHandle();
}

void clearStatement(InsertBatch& b)
{
    b.statement.clear();
    b.shownStatement.clear();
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
            at += 4;
        }
    }
    return text;
}

bool eightDigits(const std::string& s)
{
    if (s.size() != 8)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

const char* kUnionAll = " union all";
const char* kSelect = " select ";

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
    clearStatement(b);
    b.pendingSecrets.clear();
    b.headerActive = 1;
}

int insertHandler(const char* format, ...)
{
    InsertBatch& b = insertBatch();
    va_list ap;
    va_start(ap, format);
    b.row = vformat(format, ap);
    va_end(ap);

    int step = dbSettings.commit_step < 1 ? 1 : dbSettings.commit_step;
    // SQLite refuses a compound SELECT of more than 500 terms.
    if (batchConnection().dbmsName() == "SQLite")
        step = std::min(step, SQLITE_MAX_ROWS_PER_INSERT);
    const std::string dummy = dialectDummyTable(currentSqlDialect());
    if (b.rowCount >= step && insertHandlerExecute() != 0)
        return -1;
    // Flush before the statement would pass its capacity.
    if (b.rowCount > 0) {
        size_t grown = b.statement.size() + std::char_traits<char>::length(kUnionAll) +
                       std::char_traits<char>::length(kSelect) + b.row.size() + dummy.size();
        if (grown > INSERT_STATEMENT_CAPACITY && insertHandlerExecute() != 0)
            return -1;
    }
    std::string shownRow = b.row;
    for (const std::string& secret : b.pendingSecrets) {
        // The value itself, doubled and plain, for the database's messages.
        std::string doubled = secret.substr(1, secret.size() - 2);
        std::string plain;
        for (size_t i = 0; i < doubled.size(); ++i) {
            plain += doubled[i];
            if (doubled[i] == '\'' && i + 1 < doubled.size() && doubled[i + 1] == '\'')
                ++i;
        }
        b.statementSecrets.push_back(doubled);
        b.statementSecrets.push_back(plain);
        size_t at = 0;
        while ((at = shownRow.find(secret, at)) != std::string::npos) {
            shownRow.replace(at, secret.size(), "'****'");
            at += 6;
        }
    }
    b.pendingSecrets.clear();
    if (b.rowCount == 0) {
        b.statement = b.header;
        b.shownStatement = b.header;
    } else {
        b.statement += kUnionAll;
        b.shownStatement += kUnionAll;
    }
    b.statement += kSelect;
    b.statement += b.row;
    b.statement += dummy;
    b.shownStatement += kSelect;
    b.shownStatement += shownRow;
    b.shownStatement += dummy;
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
        dbSqlLog("%s", b.shownStatement.c_str());
        if (db.execute(b.statement) == 0)
            break;
        dbSqlLog("Execute SQL failed!");
        if (handleError(b.shownStatement, hideSecrets(db.errorMessage(), b.statementSecrets)) != 1) {
            db.rollback();
            // The rows are given up; a later table starts from a clean batch.
            clearStatement(b);
            b.headerActive = 0;
            return -1;
        }
    }
    clearStatement(b);
    return 0;
}

int insertHandlerFinish()
{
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
    return getQuotedInsertString(text ? std::string(text) : std::string());
}

std::string getQuotedSecretString(const std::string& text)
{
    std::string literal = getQuotedInsertString(text);
    if (!text.empty())
        insertBatch().pendingSecrets.push_back(literal);
    return literal;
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
