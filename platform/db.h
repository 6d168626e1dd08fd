#pragma once
// SQL connections over unixODBC. One Connection is one ODBC connection
// opened from a connection string ("DSN=moodle;UID=..;PWD=..",
// "Driver=SQLite3;Database=/path/x.db", ...). Statements run one at a time
// on the single UI thread.
//
// Texts cross this interface as CP1250 (the model's encoding). A connection
// whose text encoding is set to anything else converts parameters and
// fetched texts through platform/text at this edge. A statement or text
// parameter holding a NUL byte, or a character the database encoding cannot
// hold, fails (-1) instead of reaching the database cut or changed.
//
// Values are passed as bound parameters ('?' markers), never spliced into
// the statement text. Functions return 0 on success and -1 on failure;
// after a failure errorMessage() holds the driver's diagnostic text.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vt::db {

// A bound parameter: NULL, a 64-bit integer or a text.
using Param = std::variant<std::nullptr_t, int64_t, std::string>;
using Params = std::vector<Param>;

// One fetched row; a NULL column is std::nullopt, every other column its
// text form as the driver gives it (integers in decimal).
using Row = std::vector<std::optional<std::string>>;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the connection (closes an open one first). `loginTimeoutSeconds`
    // 0 leaves the driver's default.
    int open(const std::string& connectionString, int loginTimeoutSeconds = 15);
    // Closes the connection; -1 when the driver refused (an open transaction
    // is then rolled back and the handle released all the same). Closing a
    // closed connection gives 0.
    int close();
    bool isOpen() const;
    // The database product's name as the driver reports it ("SQLite",
    // "PostgreSQL", ...); empty while closed.
    const std::string& dbmsName() const;

    // Encoding of texts on the database side ("CP1250" = bytes as they are,
    // the default; "UTF-8" for Moodle and other UTF-8 databases).
    void setTextEncoding(const std::string& encoding);
    const std::string& textEncoding() const;
    // True when `text` can go to the database as a value or statement: no
    // NUL byte, and every character held by the text encoding. Else false,
    // with the reason ("the text holds a NUL byte", ...).
    bool canSend(const std::string& text, std::string* reason = nullptr) const;

    // Runs one statement that returns no rows (insert, update, delete, DDL).
    // `affectedRows`, when given, receives the driver's row count (-1 when
    // it has none).
    int execute(const std::string& sql, const Params& params = {}, int64_t* affectedRows = nullptr);

    // Runs one statement and fetches its rows (at most `maxRows`, 0 = all).
    int query(const std::string& sql, const Params& params, std::vector<Row>& rows, size_t maxRows = 0);
    // The first column of the first row; std::nullopt in `value` for no row
    // or a NULL. 0 or -1.
    int queryValue(const std::string& sql, const Params& params, std::optional<std::string>& value);

    // Transactions: autocommit is on after open.
    int setAutocommit(bool on);
    int commit();
    int rollback();

    // Diagnostic text of the last failure ("[SQLSTATE] message", records
    // joined by "; "), converted to CP1250; empty after a success.
    const std::string& errorMessage() const;

private:
    struct Impl;
    Impl* impl_;
};

// The connection string with the values of password keys (PWD, PASSWORD,
// case-insensitive) replaced by "****", for logs and messages.
std::string MaskConnectionString(const std::string& connectionString);

// `text` with every occurrence of a password value of the connection string
// replaced by "****". Errors of a failed open() are already passed through it.
std::string HidePasswords(std::string text, const std::string& connectionString);

// True for a plain SQL identifier part: letters, digits and '_', not empty,
// not starting with a digit, at most 64 characters. Table prefixes and other
// names that must go into statement text are checked with it.
bool IsPlainIdentifier(const std::string& name);

}  // namespace vt::db
