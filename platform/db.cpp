/*
 * Runs SQL statements through ODBC handles and converts texts between CP1250 and the database
 * encoding on the way. Connection forwards to Impl, which owns the environment and connection
 * handles and the last error text. A query goes through newStmt, then run, which converts and
 * binds the values, then fetch, which reads the rows back in pieces; a guard frees the statement
 * handle on every way out. open must succeed before statements and transaction calls, which
 * otherwise fail with "not connected". The rest parses connection strings so that passwords can be
 * masked, and checks names meant for statement text.
 */
#include "platform/db.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/text.h"

namespace vt::db {

namespace {

// Chunk size of SQLGetData; longer values are fetched in several calls.
constexpr SQLLEN kChunk = 64 * 1024;
// Texts longer than this are bound as long texts.
constexpr size_t kLongText = 8000;

enum class Enc { Cp1250, Utf8, Other };

std::string upper(std::string s)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 are where char is signed.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

Enc classify(const std::string& encoding)
{
    std::string e = upper(encoding);
    if (e.empty() || e == "CP1250" || e == "WINDOWS-1250" || e == "WINDOWS1250")
        return Enc::Cp1250;
    if (e == "UTF-8" || e == "UTF8")
        return Enc::Utf8;
    // Any other name is accepted here without a check; it is only used when convertOut or fromDb
    // hands it to the text converter.
    return Enc::Other;
}

// SQL_NO_DATA does not count as success here, so callers for which it is a normal answer (run,
// fetch) compare with it themselves.
bool ok(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// Frees a statement handle when the call that made it ends.
struct StmtGuard {
    SQLHSTMT h = SQL_NULL_HSTMT;
    ~StmtGuard()
    {
        if (h != SQL_NULL_HSTMT) {
            // Closes a cursor that may still be open, for example when fetch stopped at maxRows
            // before the last row.
            SQLFreeStmt(h, SQL_CLOSE);
            SQLFreeHandle(SQL_HANDLE_STMT, h);
        }
    }
};

}  // namespace

struct Connection::Impl {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    // True only from a successful SQLDriverConnect until release(); dbc alone is no sign of it,
    // since the handle is allocated before connecting.
    bool connected = false;
    std::string encoding = "CP1250";
    // Derived from `encoding` by classify(); the two must change together, as setTextEncoding
    // does.
    Enc enc = Enc::Cp1250;
    std::string error;
    std::string dbms;

    // Model text (CP1250) -> database side. A text holding a NUL byte (which
    // drivers cut or refuse) or a character the database encoding cannot
    // hold fails with `error` set, so nothing is written changed.
    bool toDb(const std::string& s, std::string& out, const char* what)
    {
        std::string why;
        if (!convertOut(s, out, why)) {
            // `what` and `why` join into one sentence, as in "a text value" + " holds a NUL byte",
            // which is why each reason begins with a space.
            error = std::string(what) + why;
            return false;
        }
        return true;
    }
    // Leaves `error` alone and reports through `why`, so that the const canSend can ask the same
    // question toDb asks without disturbing the last error.
    bool convertOut(const std::string& s, std::string& out, std::string& why) const
    {
        if (s.find('\0') != std::string::npos) {
            why = " holds a NUL byte";
            return false;
        }
        switch (enc) {
        case Enc::Cp1250: out = s; return true;
        case Enc::Utf8: out = vt::text::cp1250ToUtf8(s); return true;
        case Enc::Other: {
            vt::text::Converted c = vt::text::convert(s, "WINDOWS-1250", encoding.c_str());
            // A conversion that only succeeds by replacing characters is refused too, otherwise
            // the database would hold a different text from the model.
            if (c.invalid || c.replaced != 0) {
                why = " cannot be converted to " + encoding;
                return false;
            }
            out = std::move(c.text);
            return true;
        }
        }
        return false;
    }
    // Database side -> model text (CP1250).
    std::string fromDb(const std::string& s) const
    {
        // Reading is more lenient than convertOut: only the converted text is taken and the
        // replacement count is not looked at, so an odd character does not fail a fetch.
        switch (enc) {
        case Enc::Cp1250: return s;
        case Enc::Utf8: return vt::text::utf8ToCp1250(s).text;
        case Enc::Other: return vt::text::convert(s, encoding.c_str(), "WINDOWS-1250").text;
        }
        return s;
    }

    // Collects the diagnostic records of a handle into `error`.
    void diag(SQLSMALLINT type, SQLHANDLE h, const char* fallback)
    {
        std::string all;
        // Records are numbered from 1 and read until the driver has no more. A null handle skips
        // the loop and leaves the fallback text.
        for (SQLSMALLINT rec = 1; h != nullptr; ++rec) {
            SQLCHAR state[6] = {0};
            SQLINTEGER native = 0;
            SQLCHAR msg[1024] = {0};
            SQLSMALLINT len = 0;
            SQLRETURN rc = SQLGetDiagRec(type, h, rec, state, &native, msg, sizeof msg, &len);
            if (!ok(rc))
                break;
            if (!all.empty())
                all += "; ";
            all += "[";
            all += reinterpret_cast<const char*>(state);
            all += "] ";
            all += reinterpret_cast<const char*>(msg);
        }
        if (all.empty())
            all = fallback;
        // Driver messages are taken to be in the database encoding. If the conversion yields
        // nothing, the raw text is kept so that a failure does not end with an empty message.
        error = fromDb(all);
        if (error.empty())
            error = all;
    }

    bool ensureEnv()
    {
        // The environment is created on the first open and kept across close(), so that reopening
        // reuses it; the destructor frees it.
        if (env != SQL_NULL_HENV)
            return true;
        if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
            env = SQL_NULL_HENV;
            error = "cannot allocate an ODBC environment";
            return false;
        }
        // ODBC wants the version declared before a connection handle is allocated from the
        // environment, so this has to stay ahead of the allocation in open().
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return true;
    }

    // Allocates a statement handle on the open connection.
    bool newStmt(StmtGuard& g)
    {
        if (!connected) {
            error = "not connected";
            return false;
        }
        if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &g.h))) {
            // Reset so that StmtGuard does not try to free a handle that was never allocated.
            g.h = SQL_NULL_HSTMT;
            diag(SQL_HANDLE_DBC, dbc, "cannot allocate a statement");
            return false;
        }
        return true;
    }

    // Prepares/executes `sql` with `params` on `h`. Values stay alive in
    // `texts`/`ints`/`lens` until execution ends.
    bool run(SQLHSTMT h, const std::string& sql, const Params& params)
    {
        std::string stmt;
        // The statement text is converted like a value, so literals and names inside it also
        // arrive in the database encoding.
        if (!toDb(sql, stmt, "the statement"))
            return false;
        SQLRETURN rc;
        if (params.empty()) {
            rc = SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(stmt.data()), static_cast<SQLINTEGER>(stmt.size()));
        } else {
            rc = SQLPrepare(h, reinterpret_cast<SQLCHAR*>(stmt.data()), static_cast<SQLINTEGER>(stmt.size()));
            if (!ok(rc)) {
                diag(SQL_HANDLE_STMT, h, "prepare failed");
                return false;
            }
            // All three vectors get their full size before the first bind. ODBC keeps the
            // addresses and reads them at SQLExecute, so growing a vector inside the loop would
            // leave earlier parameters pointing at freed memory. They end with this function: the
            // handle may be fetched from afterwards, but not executed again.
            std::vector<std::string> texts(params.size());
            std::vector<SQLBIGINT> ints(params.size(), 0);
            std::vector<SQLLEN> lens(params.size(), 0);
            for (size_t i = 0; i < params.size(); ++i) {
                // ODBC numbers the '?' markers from 1, so params[0] is bound as parameter 1.
                SQLUSMALLINT n = static_cast<SQLUSMALLINT>(i + 1);
                const Param& p = params[i];
                if (std::holds_alternative<int64_t>(p)) {
                    ints[i] = std::get<int64_t>(p);
                    lens[i] = 0;
                    rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &ints[i], 0,
                                          &lens[i]);
                } else if (std::holds_alternative<std::string>(p)) {
                    if (!toDb(std::get<std::string>(p), texts[i], "a text value"))
                        return false;
                    lens[i] = static_cast<SQLLEN>(texts[i].size());
                    // An empty text still declares a column size of 1, because drivers may refuse
                    // size 0. Its length entry stays 0, which marks it as an empty text and not as
                    // NULL.
                    SQLULEN column = texts[i].empty() ? 1 : texts[i].size();
                    // The size after conversion decides: 8000 bytes still go as SQL_VARCHAR, 8001
                    // as SQL_LONGVARCHAR. A text with accented letters can therefore cross the
                    // limit in UTF-8 but not in CP1250.
                    SQLSMALLINT sqlType = texts[i].size() > kLongText ? SQL_LONGVARCHAR : SQL_VARCHAR;
                    rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_CHAR, sqlType, column, 0, texts[i].data(),
                                          lens[i], &lens[i]);
                } else {
                    // The length entry alone makes the value NULL, so no data pointer is needed;
                    // the type and size are only there to satisfy the bind call.
                    lens[i] = SQL_NULL_DATA;
                    rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0,
                                          &lens[i]);
                }
                if (!ok(rc)) {
                    diag(SQL_HANDLE_STMT, h, "cannot bind a parameter");
                    return false;
                }
            }
            rc = SQLExecute(h);
        }
        // An update or delete that touched no row answers SQL_NO_DATA.
        if (!ok(rc) && rc != SQL_NO_DATA) {
            diag(SQL_HANDLE_STMT, h, "statement failed");
            return false;
        }
        return true;
    }

    // Fetches the rows of an executed statement.
    bool fetch(SQLHSTMT h, std::vector<Row>& rows, size_t maxRows)
    {
        SQLSMALLINT cols = 0;
        if (!ok(SQLNumResultCols(h, &cols))) {
            diag(SQL_HANDLE_STMT, h, "cannot count result columns");
            return false;
        }
        // A statement without a result set, such as an update sent through query(), counts as
        // success with no rows.
        if (cols <= 0)
            return true;
        std::vector<char> buf(static_cast<size_t>(kChunk));
        for (;;) {
            // Tested before SQLFetch, so with maxRows 1 the second row is not requested at all.
            // The count relies on `rows` being empty on entry, which query() ensures.
            if (maxRows != 0 && rows.size() >= maxRows)
                break;
            SQLRETURN rc = SQLFetch(h);
            if (rc == SQL_NO_DATA)
                break;
            if (!ok(rc)) {
                diag(SQL_HANDLE_STMT, h, "fetch failed");
                return false;
            }
            Row row(static_cast<size_t>(cols));
            // Columns are read in ascending order, which ODBC drivers may insist on for
            // SQLGetData.
            for (SQLSMALLINT c = 1; c <= cols; ++c) {
                std::string value;
                bool isNull = false;
                // Each round takes the next piece of the same column. A value of 100000 bytes
                // first reports 100000, fills the buffer and gives 65535 bytes; the second round
                // reports the remaining 34465 and ends with SQL_SUCCESS.
                for (;;) {
                    SQLLEN ind = 0;
                    rc = SQLGetData(h, static_cast<SQLUSMALLINT>(c), SQL_C_CHAR, buf.data(), kChunk, &ind);
                    // On a later round this means that the value has already been read to its end,
                    // so the pieces collected so far are complete.
                    if (rc == SQL_NO_DATA)
                        break;
                    if (!ok(rc)) {
                        diag(SQL_HANDLE_STMT, h, "cannot read a column");
                        return false;
                    }
                    if (ind == SQL_NULL_DATA) {
                        isNull = true;
                        break;
                    }
                    // The buffer holds at most kChunk - 1 bytes and a terminator.
                    size_t got;
                    if (ind == SQL_NO_TOTAL && rc == SQL_SUCCESS)
                        got = std::strlen(buf.data());  // the last piece, length not told
                    else if (ind == SQL_NO_TOTAL || ind >= kChunk)
                        got = static_cast<size_t>(kChunk - 1);
                    else
                        got = static_cast<size_t>(ind);
                    value.append(buf.data(), got);
                    if (rc == SQL_SUCCESS)
                        break;
                    // SQL_SUCCESS_WITH_INFO: truncated (01004) -> read on; any other info ends the value.
                    SQLCHAR state[6] = {0};
                    SQLINTEGER native = 0;
                    SQLSMALLINT len = 0;
                    SQLCHAR msg[8];
                    // Only the first diagnostic record is examined. The message buffer is tiny on
                    // purpose: just the state is needed, and a cut message still counts as ok.
                    if (!ok(SQLGetDiagRec(SQL_HANDLE_STMT, h, 1, state, &native, msg, sizeof msg, &len)) ||
                        std::strcmp(reinterpret_cast<const char*>(state), "01004") != 0)
                        break;
                }
                // Converted only after all pieces are joined, because a multi-byte character may
                // be split between two chunks. A NULL column keeps the nullopt the row was created
                // with.
                if (!isNull)
                    row[static_cast<size_t>(c - 1)] = fromDb(value);
            }
            rows.push_back(std::move(row));
        }
        return true;
    }

    // Shared by commit and rollback. It does not touch the autocommit setting, so after
    // setAutocommit(false) the following statements belong to a new transaction.
    int endTran(SQLSMALLINT how)
    {
        error.clear();
        if (!connected) {
            error = "not connected";
            return -1;
        }
        if (!ok(SQLEndTran(SQL_HANDLE_DBC, dbc, how))) {
            diag(SQL_HANDLE_DBC, dbc, how == SQL_COMMIT ? "commit failed" : "rollback failed");
            return -1;
        }
        return 0;
    }

    // Does not disconnect: the caller must have done so, or never have connected, because ODBC
    // refuses to free a connected handle. `error` is left as it is, so the message set just before
    // by open() or close() survives.
    void release()
    {
        if (dbc != SQL_NULL_HDBC) {
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            dbc = SQL_NULL_HDBC;
        }
        connected = false;
        dbms.clear();
    }
};

Connection::Connection() : impl_(new Impl) {}

Connection::~Connection()
{
    // The connection handle must go before the environment it was allocated from, so close() comes
    // first. Its result is dropped here.
    close();
    if (impl_->env != SQL_NULL_HENV)
        SQLFreeHandle(SQL_HANDLE_ENV, impl_->env);
    delete impl_;
}

int Connection::open(const std::string& connectionString, int loginTimeoutSeconds)
{
    close();
    // Cleared after close(), so a failed disconnect of the previous connection is not reported as
    // an error of this open.
    impl_->error.clear();
    if (!impl_->ensureEnv())
        return -1;
    if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, impl_->env, &impl_->dbc))) {
        impl_->dbc = SQL_NULL_HDBC;
        impl_->diag(SQL_HANDLE_ENV, impl_->env, "cannot allocate an ODBC connection");
        return -1;
    }
    // Has to be set before connecting to have an effect. The number itself travels in the pointer
    // argument, not an address; 0 or less leaves the driver's default.
    if (loginTimeoutSeconds > 0)
        SQLSetConnectAttr(impl_->dbc, SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(loginTimeoutSeconds)), 0);
    // SQLDriverConnect takes a non-const pointer, so it gets a copy. With SQL_DRIVER_NOPROMPT
    // missing details make the call fail instead of opening a dialog.
    std::string cs = connectionString;
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    SQLRETURN rc = SQLDriverConnect(impl_->dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()),
                                    static_cast<SQLSMALLINT>(cs.size()), out, sizeof out, &outLen,
                                    SQL_DRIVER_NOPROMPT);
    if (!ok(rc)) {
        // The diagnostics belong to the connection handle, so they must be read before release()
        // frees it.
        impl_->diag(SQL_HANDLE_DBC, impl_->dbc, "cannot connect");
        // A driver may repeat the connection string in its message.
        impl_->error = HidePasswords(impl_->error, connectionString);
        impl_->release();
        return -1;
    }
    impl_->connected = true;
    SQLCHAR name[128] = {0};
    SQLSMALLINT nameLen = 0;
    // A driver that does not tell its name does not fail the open; dbmsName() then stays empty.
    if (ok(SQLGetInfo(impl_->dbc, SQL_DBMS_NAME, name, sizeof name, &nameLen)))
        impl_->dbms = reinterpret_cast<const char*>(name);
    return 0;
}

// Does nothing while no connection handle exists, and then also leaves the last error text in
// place.
int Connection::close()
{
    if (impl_->dbc == SQL_NULL_HDBC)
        return 0;
    int result = 0;
    if (impl_->connected && !ok(SQLDisconnect(impl_->dbc))) {
        impl_->diag(SQL_HANDLE_DBC, impl_->dbc, "disconnect failed");
        // Stays -1 even when the second attempt works, so the caller learns that uncommitted
        // changes were dropped; the added message text tells that case apart.
        result = -1;
        // Some drivers refuse inside a transaction; a handle still connected
        // cannot be freed, so the transaction is rolled back and the
        // disconnect tried again.
        if (ok(SQLEndTran(SQL_HANDLE_DBC, impl_->dbc, SQL_ROLLBACK)) && ok(SQLDisconnect(impl_->dbc)))
            impl_->error += "; the open transaction was rolled back";
    }
    impl_->release();
    return result;
}

bool Connection::isOpen() const
{
    return impl_->connected;
}

const std::string& Connection::dbmsName() const
{
    return impl_->dbms;
}

// Takes effect from the next conversion on, also on an open connection, and is kept across close()
// and open(). textEncoding() returns the name as it was given, except that an empty one becomes
// "CP1250".
void Connection::setTextEncoding(const std::string& encoding)
{
    impl_->encoding = encoding.empty() ? std::string("CP1250") : encoding;
    impl_->enc = classify(impl_->encoding);
}

const std::string& Connection::textEncoding() const
{
    return impl_->encoding;
}

// Needs no open connection, since it only tries the conversion and throws the result away.
bool Connection::canSend(const std::string& text, std::string* reason) const
{
    std::string out, why;
    if (impl_->convertOut(text, out, why))
        return true;
    if (reason)
        *reason = "the text" + why;
    return false;
}

int Connection::execute(const std::string& sql, const Params& params, int64_t* affectedRows)
{
    impl_->error.clear();
    // Set before anything can fail, so the caller reads -1 both after an error and when the driver
    // has no count.
    if (affectedRows)
        *affectedRows = -1;
    StmtGuard g;
    if (!impl_->newStmt(g) || !impl_->run(g.h, sql, params))
        return -1;
    if (affectedRows) {
        SQLLEN n = -1;
        if (ok(SQLRowCount(g.h, &n)))
            *affectedRows = n;
    }
    return 0;
}

int Connection::query(const std::string& sql, const Params& params, std::vector<Row>& rows, size_t maxRows)
{
    impl_->error.clear();
    rows.clear();
    StmtGuard g;
    if (!impl_->newStmt(g) || !impl_->run(g.h, sql, params))
        return -1;
    // Rows read before a failure are thrown away, so the caller does not mistake part of a result
    // for all of it.
    if (!impl_->fetch(g.h, rows, maxRows)) {
        rows.clear();
        return -1;
    }
    return 0;
}

// Both a missing row and a NULL leave `value` empty with result 0, so only the return code tells a
// failure from an absent value.
int Connection::queryValue(const std::string& sql, const Params& params, std::optional<std::string>& value)
{
    value.reset();
    std::vector<Row> rows;
    if (query(sql, params, rows, 1) != 0)
        return -1;
    if (!rows.empty() && !rows[0].empty())
        value = rows[0][0];
    return 0;
}

int Connection::setAutocommit(bool on)
{
    impl_->error.clear();
    if (!impl_->connected) {
        impl_->error = "not connected";
        return -1;
    }
    SQLULEN v = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    // As with the login timeout, the attribute's value is passed inside the pointer argument.
    if (!ok(SQLSetConnectAttr(impl_->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(v), 0))) {
        impl_->diag(SQL_HANDLE_DBC, impl_->dbc, "cannot switch autocommit");
        return -1;
    }
    return 0;
}

int Connection::commit()
{
    return impl_->endTran(SQL_COMMIT);
}

int Connection::rollback()
{
    return impl_->endTran(SQL_ROLLBACK);
}

// The reference is to the live text, which the next statement overwrites; copy it if it has to
// outlast that, for example before a rollback.
const std::string& Connection::errorMessage() const
{
    return impl_->error;
}

namespace {

// One "key=value" part of a connection string: offsets of the value and
// whether the key names a password.
struct Part {
    size_t begin;       // start of the part
    size_t valueBegin;  // npos for a part without '='
    size_t valueEnd;    // end of the value (before ';' or the end)
    size_t end;         // after the part's ';' (or the end)
    bool password;
};

// The parts cover the string without gaps, each beginning where the one before ended, so joining
// them gives the input back. "DSN=x;PWD={a;b};" yields 0..6 with its value at 4..5, and 6..16 with
// its value at 10..15, end offsets excluded.
std::vector<Part> parseParts(const std::string& cs)
{
    std::vector<Part> parts;
    const size_t n = cs.size();
    size_t i = 0;
    while (i < n) {
        size_t eq = cs.find('=', i);
        size_t semi = cs.find(';', i);
        // The next ';' comes before any '=', so this part has no value. It is never marked as a
        // password, which keeps users of the parts away from the npos in valueBegin.
        if (eq == std::string::npos || (semi != std::string::npos && semi < eq)) {
            size_t stop = semi == std::string::npos ? n : semi;
            parts.push_back({i, std::string::npos, stop, stop < n ? stop + 1 : n, false});
            i = stop < n ? stop + 1 : n;
            continue;
        }
        std::string key = cs.substr(i, eq - i);
        size_t a = key.find_first_not_of(" \t");
        size_t b = key.find_last_not_of(" \t");
        // Blanks and case are removed for the comparison only, so " pwd =" is recognised as PWD
        // while the offsets still point at the text as written.
        std::string bare = a == std::string::npos ? std::string() : upper(key.substr(a, b - a + 1));
        // The value runs to the next ';', or past a braced part "{..;..}" ("}}" stands for '}').
        size_t v = eq + 1;
        size_t s = v;
        while (s < n && (cs[s] == ' ' || cs[s] == '\t'))
            ++s;
        size_t stop;
        if (s < n && cs[s] == '{') {
            size_t close = cs.find('}', s + 1);
            // Steps over doubled braces: in "{a}}b}" the first '}' is followed by another, so the
            // search resumes behind the pair and finds the last one.
            while (close != std::string::npos && close + 1 < n && cs[close + 1] == '}')
                close = cs.find('}', close + 2);
            // With no closing brace the value takes the whole rest of the string, so for a
            // password key all of it gets masked.
            stop = close == std::string::npos ? n : cs.find(';', close);
        } else {
            stop = cs.find(';', v);
        }
        if (stop == std::string::npos)
            stop = n;
        parts.push_back({i, v, stop, stop < n ? stop + 1 : n, bare == "PWD" || bare == "PASSWORD"});
        i = stop < n ? stop + 1 : n;
    }
    return parts;
}

}  // namespace

std::string MaskConnectionString(const std::string& connectionString)
{
    std::string out;
    for (const Part& p : parseParts(connectionString)) {
        if (p.password) {
            // valueBegin lies just after the '=', so the key stays readable: "PWD=abc;" becomes
            // "PWD=****;". An empty value is masked as well.
            out.append(connectionString, p.begin, p.valueBegin - p.begin);
            out += "****";
            out.append(connectionString, p.valueEnd, p.end - p.valueEnd);
        } else {
            out.append(connectionString, p.begin, p.end - p.begin);
        }
    }
    return out;
}

std::string HidePasswords(std::string text, const std::string& connectionString)
{
    for (const Part& p : parseParts(connectionString)) {
        // The password test comes first because only parts with a value have a usable valueBegin.
        // Empty values give nothing to search for.
        if (!p.password || p.valueEnd <= p.valueBegin)
            continue;
        std::string value = connectionString.substr(p.valueBegin, p.valueEnd - p.valueBegin);
        // The value as written, without the blanks around it, and as the
        // driver reads a braced value: braces off, "}}" standing for '}'.
        std::vector<std::string> forms{value};
        size_t a = value.find_first_not_of(" \t");
        size_t b = value.find_last_not_of(" \t");
        std::string bare = a == std::string::npos ? std::string() : value.substr(a, b - a + 1);
        forms.push_back(bare);
        // For "{a}}b}" the forms are the text itself, "a}}b" without the outer braces and "a}b"
        // with the pair reduced, since a driver's message may show any of them.
        if (bare.size() >= 2 && bare.front() == '{' && bare.back() == '}') {
            std::string inner = bare.substr(1, bare.size() - 2);
            forms.push_back(inner);
            std::string unescaped;
            for (size_t i = 0; i < inner.size(); ++i) {
                unescaped += inner[i];
                if (inner[i] == '}' && i + 1 < inner.size() && inner[i + 1] == '}')
                    ++i;
            }
            forms.push_back(unescaped);
        }
        // Longest first, so that a longer form is not left half hidden.
        std::sort(forms.begin(), forms.end(),
                  [](const std::string& x, const std::string& y) { return x.size() > y.size(); });
        for (const std::string& form : forms) {
            // An empty form, as from "{}" or a value of blanks, would match at every position and
            // scatter masks through the text.
            if (form.empty())
                continue;
            size_t at = 0;
            while ((at = text.find(form, at)) != std::string::npos) {
                text.replace(at, form.size(), "****");
                // Continues behind the mask just written; otherwise a password such as "*" would
                // match inside its own "****" and the loop would not end.
                at += 4;
            }
        }
    }
    return text;
}

bool IsPlainIdentifier(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    if (std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        // The ranges are written out because isalpha depends on the locale; accented CP1250
        // letters are refused here whatever the locale is.
        bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        bool digit = u >= '0' && u <= '9';
        if (!letter && !digit && c != '_')
            return false;
    }
    return true;
}

}  // namespace vt::db
