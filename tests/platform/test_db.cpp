/*
 * Runs the connection layer against real databases and checks the text helpers that mask passwords
 * and vet identifiers. The parameterised fixture opens a connection for each backend, makes a new
 * table, hands both to the test body and drops the table afterwards. Calls report 0 or -1, with
 * the reason in errorMessage(), so most checks pair a return code with that text. Program texts
 * are CP1250 and are converted on the way to and from the database once a text encoding is set.
 * SQLite cases need the SQLite3 driver, while PostgreSQL cases run only when the environment names
 * a server.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "platform/db.h"
#include "support/testsupport.h"

using namespace vt::db;

namespace {

// One database the connection cases run against.
struct Backend {
    // Selects the connection string in SetUp and becomes the suffix of the test name.
    const char* name;
    // SQL expression giving the hex form of the stored bytes of a text column, as UTF-8.
    const char* hexOfUtf8;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Backend& b, std::ostream* os)
{
    *os << b.name;
}

const Backend kSqlite{"sqlite", "hex(%s)"};
// convert_to yields UTF-8 whatever encoding the server stores. encode writes lower-case hex, so
// upper brings it in line with SQLite's hex() and with the helper below.
const Backend kPostgres{"postgres", "upper(encode(convert_to(%s, 'UTF8'), 'hex'))"};

// Puts the column in place of the two characters "%s", so "hex(%s)" with "name" gives "hex(name)".
// The pattern must hold a "%s", since replace throws when find comes back with npos.
std::string hexExpr(const Backend& b, const std::string& column)
{
    std::string e = b.hexOfUtf8;
    return e.replace(e.find("%s"), 2, column);
}

std::string hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a byte such as 0xC4 in a signed char would be negative and index
    // before the table. As 196 it gives 12 and 4, hence "C4".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

class DbConnectionTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (std::string(GetParam().name) == "postgres") {
            const char* pg = std::getenv("VT_TEST_PG_CONN");
            // Skipping here leaves the test body out, but TearDown still runs, which is why that
            // method first asks whether the connection is open.
            if (!pg || !*pg)
                GTEST_SKIP() << "VT_TEST_PG_CONN is not set";
            connStr_ = pg;
        } else {
            connStr_ = "Driver=SQLite3;Database=" + dir_.file("test.db");
        }
        ASSERT_EQ(0, db_.open(connStr_)) << db_.errorMessage();
        // Tables carry the process id: parallel test programs may share a server.
        table_ = "vt_items_" + std::to_string(getpid());
        // The result is ignored because the table normally does not exist yet; this only clears a
        // leftover of an earlier process with the same id.
        db_.execute("DROP TABLE " + table_);
        ASSERT_EQ(0, db_.execute("CREATE TABLE " + table_ + " (id BIGINT, name VARCHAR(200), note TEXT)"))
            << db_.errorMessage();
    }
    void TearDown() override
    {
        if (db_.isOpen()) {
            // A test that stopped early may have left a transaction open. With autocommit back on,
            // the DROP takes effect instead of being rolled back when the connection closes.
            db_.setAutocommit(true);
            db_.execute("DROP TABLE " + table_);
        }
    }

    // Members are destroyed in reverse order, so db_ goes before dir_, whose folder holds the
    // SQLite file.
    vt::test::TempDir dir_;
    std::string connStr_;
    std::string table_;
    Connection db_;
};

TEST_P(DbConnectionTest, InsertsAndSelectsRowsWithBoundParameters)
{
    struct Case {
        Param id;
        Param name;
    };
    // Apostrophes, statement text and NULL travel as values, never as SQL.
    const Case cases[] = {
        {int64_t{1}, std::string("O'Brien")},
        {int64_t{2}, std::string("x'); DROP TABLE ") + table_ + "; --"},
        {int64_t{3}, nullptr},
        {nullptr, std::string("")},
        {int64_t{-9000000000}, std::string("big")},
    };
    for (const Case& c : cases) {
        int64_t affected = 0;
        ASSERT_EQ(0, db_.execute("INSERT INTO " + table_ + " (id, name) VALUES (?, ?)", {c.id, c.name}, &affected))
            << db_.errorMessage();
        EXPECT_EQ(1, affected);
    }
    std::vector<Row> rows;
    ASSERT_EQ(0, db_.query("SELECT id, name FROM " + table_ + " ORDER BY id", {}, rows)) << db_.errorMessage();
    ASSERT_EQ(5u, rows.size());
    // NULL ids sort first in SQLite and last in PostgreSQL; find rows by content.
    int seen = 0;
    for (const Row& r : rows) {
        ASSERT_EQ(2u, r.size());
        if (!r[0]) {
            // The empty string must come back as a value, distinct from the NULL name of row 3.
            ASSERT_TRUE(r[1].has_value());
            EXPECT_EQ("", *r[1]);
            ++seen;
        } else if (*r[0] == "1") {
            EXPECT_EQ("O'Brien", r[1].value_or("<null>"));
            ++seen;
        } else if (*r[0] == "2") {
            EXPECT_EQ(std::get<std::string>(cases[1].name), r[1].value_or("<null>"));
            ++seen;
        } else if (*r[0] == "3") {
            EXPECT_FALSE(r[1].has_value());
            ++seen;
        } else if (*r[0] == "-9000000000") {
            EXPECT_EQ("big", r[1].value_or("<null>"));
            ++seen;
        }
    }
    // Each row adds one only if it matches a known id, so an altered id would leave the count
    // below 5.
    EXPECT_EQ(5, seen);

    // A parameter in a WHERE clause finds the apostrophe row; maxRows limits the fetch.
    std::optional<std::string> v;
    ASSERT_EQ(0, db_.queryValue("SELECT id FROM " + table_ + " WHERE name = ?", {std::string("O'Brien")}, v));
    EXPECT_EQ("1", v.value_or("<none>"));
    // v still holds "1" from the call before, so a query without rows must reset it and still
    // return 0.
    ASSERT_EQ(0, db_.queryValue("SELECT id FROM " + table_ + " WHERE name = ?", {std::string("nobody")}, v));
    EXPECT_FALSE(v.has_value());
    // A NULL in the row looks the same to the caller as no row at all.
    ASSERT_EQ(0, db_.queryValue("SELECT name FROM " + table_ + " WHERE id = 3", {}, v));
    EXPECT_FALSE(v.has_value());
    // rows still holds five entries, so a size of 2 also shows that a query replaces the vector
    // rather than appending to it.
    ASSERT_EQ(0, db_.query("SELECT id FROM " + table_, {}, rows, 2));
    EXPECT_EQ(2u, rows.size());

    int64_t affected = 0;
    // Only ids 2 and 3 qualify: 1 and -9000000000 are too small, and comparing NULL with 1 is not
    // true.
    ASSERT_EQ(0, db_.execute("UPDATE " + table_ + " SET note = ? WHERE id > ?", {std::string("n"), int64_t{1}},
                             &affected));
    EXPECT_EQ(2, affected);
    // Matching no row is a success, and affected must drop from 2 to 0.
    ASSERT_EQ(0, db_.execute("DELETE FROM " + table_ + " WHERE id = 77", {}, &affected)) << db_.errorMessage();
    EXPECT_EQ(0, affected);
}

TEST_P(DbConnectionTest, LongTextsComeBackWhole)
{
    // The sizes lie on both sides of the 16-bit limit, with one far above it.
    for (size_t size : {size_t{65535}, size_t{65536}, size_t{200000}}) {
        std::string text;
        // The i / 97 term shifts the 26-letter cycle every 97 characters, so a lost or repeated
        // piece changes the text: position 97 gives 'e', where the plain cycle would give 'd'.
        for (size_t i = 0; i < size; ++i)
            text += static_cast<char>('a' + (i * 7 + i / 97) % 26);
        // The SELECT below has no WHERE clause, so the row of the previous size must go first.
        ASSERT_EQ(0, db_.execute("DELETE FROM " + table_));
        ASSERT_EQ(0, db_.execute("INSERT INTO " + table_ + " (id, note) VALUES (1, ?)", {text}))
            << db_.errorMessage();
        std::optional<std::string> back;
        ASSERT_EQ(0, db_.queryValue("SELECT note FROM " + table_, {}, back)) << db_.errorMessage();
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(text.size(), back->size()) << size;
        // Comparing to a bool keeps a failure from printing both long texts.
        EXPECT_TRUE(text == *back) << size;
    }
}

TEST_P(DbConnectionTest, FailuresGiveMinusOneAndTheDriversMessage)
{
    // One statement each for bad syntax, an unknown table and an unknown column.
    const std::string bad[] = {"SELEC nothing", "SELECT * FROM vt_no_such_table", "INSERT INTO " + table_ + " (nope) VALUES (1)"};
    for (const std::string& sql : bad) {
        EXPECT_EQ(-1, db_.execute(sql)) << sql;
        // ODBC drivers put their component names in square brackets, so a '[' shows that the
        // driver's own text came through.
        EXPECT_NE(std::string::npos, db_.errorMessage().find('[')) << db_.errorMessage();
        // Starting with one row proves that a failed query empties the vector and leaves no stale
        // result.
        std::vector<Row> rows{Row{}};
        EXPECT_EQ(-1, db_.query(sql, {std::string("x")}, rows)) << sql;
        EXPECT_TRUE(rows.empty());
        EXPECT_FALSE(db_.errorMessage().empty());
    }
    // The next success clears the message and the connection still works.
    EXPECT_EQ(0, db_.execute("INSERT INTO " + table_ + " (id) VALUES (1)"));
    EXPECT_TRUE(db_.errorMessage().empty());
}

TEST_P(DbConnectionTest, TransactionsCommitAndRollBack)
{
    ASSERT_EQ(0, db_.setAutocommit(false)) << db_.errorMessage();
    ASSERT_EQ(0, db_.execute("INSERT INTO " + table_ + " (id) VALUES (1)"));
    ASSERT_EQ(0, db_.rollback()) << db_.errorMessage();
    // No call starts a transaction: with autocommit off, the first statement after a rollback
    // opens the next one.
    ASSERT_EQ(0, db_.execute("INSERT INTO " + table_ + " (id) VALUES (2)"));
    ASSERT_EQ(0, db_.commit()) << db_.errorMessage();
    ASSERT_EQ(0, db_.setAutocommit(true));

    // A second connection sees only the committed row.
    Connection other;
    ASSERT_EQ(0, other.open(connStr_)) << other.errorMessage();
    std::vector<Row> rows;
    ASSERT_EQ(0, other.query("SELECT id FROM " + table_, {}, rows));
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("2", rows[0][0].value_or(""));
}

TEST_P(DbConnectionTest, Utf8DatabaseTextsAreConvertedAtTheEdge)
{
    // The literal is split because a hex escape swallows every hex digit that follows; "\xC8a"
    // would be read as one number.
    const std::string cp = "\xC8" "a\x9A" "e\x9E";  // "Čašež" in CP1250
    const std::string utf = "Čašež";
    db_.setTextEncoding("UTF-8");
    EXPECT_EQ("UTF-8", db_.textEncoding());
    // Both the parameter and a literal in the statement text are converted.
    ASSERT_EQ(0, db_.execute("INSERT INTO " + table_ + " (id, name, note) VALUES (1, ?, '" + cp + "')", {cp}))
        << db_.errorMessage();
    std::vector<Row> rows;
    // The first two columns are converted back to CP1250. The third is plain ASCII hex made inside
    // the database, so it shows the stored bytes, here C48C61C5A165C5BE, and would expose a text
    // saved without conversion.
    ASSERT_EQ(0, db_.query("SELECT name, note, " + hexExpr(GetParam(), "name") + " FROM " + table_, {}, rows))
        << db_.errorMessage();
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(cp, rows[0][0].value_or(""));
    EXPECT_EQ(cp, rows[0][1].value_or(""));
    EXPECT_EQ(hex(utf), rows[0][2].value_or(""));
    // A WHERE parameter in CP1250 finds the UTF-8 row.
    std::optional<std::string> v;
    ASSERT_EQ(0, db_.queryValue("SELECT id FROM " + table_ + " WHERE name = ?", {cp}, v));
    EXPECT_EQ("1", v.value_or(""));
}

TEST_P(DbConnectionTest, ClosingInsideATransactionRollsBackAndReleasesTheDatabase)
{
    ASSERT_EQ(0, db_.setAutocommit(false)) << db_.errorMessage();
    ASSERT_EQ(0, db_.execute("INSERT INTO " + table_ + " (id) VALUES (1)"));
    // Closing may succeed or fail here; if it fails, the message has to mention the rollback.
    // Either way the connection must end up closed.
    if (db_.close() != 0) {
        EXPECT_NE(std::string::npos, db_.errorMessage().find("rolled back")) << db_.errorMessage();
    }
    EXPECT_FALSE(db_.isOpen());

    // The database is free for a writer at once (a SQLite lock would time out).
    const std::string wait = std::string(GetParam().name) == "sqlite" ? ";Timeout=500" : "";
    ASSERT_EQ(0, db_.open(connStr_ + wait)) << db_.errorMessage();
    EXPECT_EQ(0, db_.execute("INSERT INTO " + table_ + " (id) VALUES (2)")) << db_.errorMessage();
    std::vector<Row> rows;
    ASSERT_EQ(0, db_.query("SELECT id FROM " + table_, {}, rows)) << db_.errorMessage();
    // The table was made under autocommit and survives, while row 1 must be gone, which leaves
    // only the row inserted after reopening.
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("2", rows[0][0].value_or(""));
}

TEST_P(DbConnectionTest, TextsWithANulByteAreRefusedRatherThanCut)
{
    // The explicit length 5 is needed, since building from the pointer alone would stop at the NUL
    // and give "ab".
    const std::string nul("ab\0cd", 5);
    EXPECT_EQ(-1, db_.execute("INSERT INTO " + table_ + " (id, note) VALUES (1, ?)", {nul}));
    EXPECT_NE(std::string::npos, db_.errorMessage().find("NUL")) << db_.errorMessage();
    EXPECT_EQ(-1, db_.execute("INSERT INTO " + table_ + " (id, note) VALUES (2, '" + nul + "')"));
    EXPECT_NE(std::string::npos, db_.errorMessage().find("NUL")) << db_.errorMessage();
    std::vector<Row> rows;
    EXPECT_EQ(-1, db_.query("SELECT id FROM " + table_ + " WHERE note = ?", {nul}, rows));
    // An empty table shows that neither insert stored a shortened "ab" before reporting the
    // failure.
    ASSERT_EQ(0, db_.query("SELECT id FROM " + table_, {}, rows)) << db_.errorMessage();
    EXPECT_TRUE(rows.empty());
}

// The generator turns the backend name into the test suffix, which must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, DbConnectionTest, ::testing::Values(kSqlite, kPostgres),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DbConnection, BadConnectionStringsFailCleanly)
{
    vt::test::TempDir dir;
    // SQLite can create a missing database file but not the folders above it, so the third string
    // fails too.
    const std::string bad[] = {
        "Driver=NoSuchDriverAnywhere;Database=x",
        "DSN=vt_no_such_dsn",
        "Driver=SQLite3;Database=" + dir.file("no/such/folder/x.db"),
        "",
    };
    for (const std::string& cs : bad) {
        Connection db;
        EXPECT_EQ(-1, db.open(cs)) << cs;
        EXPECT_FALSE(db.isOpen());
        EXPECT_FALSE(db.errorMessage().empty()) << cs;
        EXPECT_EQ(-1, db.execute("SELECT 1"));
        // The message of the failed open is replaced by that of the latest call.
        EXPECT_EQ("not connected", db.errorMessage());
        EXPECT_EQ(-1, db.commit());
        // Closing a connection that never opened counts as success.
        EXPECT_EQ(0, db.close());
    }
    // The same object opens a good connection afterwards and closes twice.
    Connection db;
    EXPECT_EQ(-1, db.open("Driver=NoSuchDriverAnywhere"));
    ASSERT_EQ(0, db.open("Driver=SQLite3;Database=" + dir.file("ok.db"))) << db.errorMessage();
    EXPECT_TRUE(db.isOpen());
    // A successful open must clear the message left by the failed one.
    EXPECT_TRUE(db.errorMessage().empty());
    EXPECT_EQ(0, db.close());
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(0, db.close());
}

TEST(DbConnection, TextsTheDatabaseEncodingCannotHoldAreRefused)
{
    // A text with storedHex must be saved as exactly those bytes: 0x8A followed by "a" becomes A9
    // 61 in ISO-8859-2.
    struct Case {
        const char* encoding;
        std::string text;
        const char* storedHex;  // nullptr: refused
    };
    const Case cases[] = {
        {"ISO-8859-2", "\x8A" "a", "A961"},  // S caron has a Latin-2 form
        {"ISO-8859-2", "\x80", nullptr},    // the euro sign has none
        {"ISO-8859-2", "a\x84" "b", nullptr},
        {"NO-SUCH-ENCODING", "plain", nullptr},
    };
    vt::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding + std::string(" ") + c.text);
        Connection db;
        ASSERT_EQ(0, db.open("Driver=SQLite3;Database=" + dir.file("enc.db"))) << db.errorMessage();
        // All cases share enc.db, so the table of the previous round goes first; in the first
        // round this fails and the result is ignored.
        db.execute("DROP TABLE t");
        ASSERT_EQ(0, db.execute("CREATE TABLE t (name TEXT)"));
        db.setTextEncoding(c.encoding);
        const std::string sqlCases[] = {"INSERT INTO t VALUES (?)", "INSERT INTO t VALUES ('" + c.text + "')"};
        for (const std::string& sql : sqlCases) {
            // Tells the two statements apart by the marker, so no case text may contain a '?'.
            const bool literal = sql.find('?') == std::string::npos;
            int rc = literal ? db.execute(sql) : db.execute(sql, {c.text});
            if (c.storedHex) {
                EXPECT_EQ(0, rc) << db.errorMessage();
            } else {
                EXPECT_EQ(-1, rc);
                EXPECT_NE(std::string::npos, db.errorMessage().find(c.encoding)) << db.errorMessage();
            }
        }
        // Under an unknown encoding even plain ASCII statements are refused, so the SELECT needs a
        // usable encoding first.
        db.setTextEncoding("CP1250");
        std::vector<Row> rows;
        ASSERT_EQ(0, db.query("SELECT hex(name) FROM t", {}, rows)) << db.errorMessage();
        if (c.storedHex) {
            // One row came from the parameter and one from the literal, and both must hold the
            // same bytes.
            ASSERT_EQ(2u, rows.size());
            EXPECT_EQ(c.storedHex, rows[0][0].value_or(""));
            EXPECT_EQ(c.storedHex, rows[1][0].value_or(""));
        } else {
            EXPECT_TRUE(rows.empty());
        }
    }
}

TEST(DbText, MaskConnectionStringHidesPasswordsOnly)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Keys match in any case and with blanks around them, but only as whole keys: "PWDX" and a
    // "pwd=" inside the Database value stay. A value runs to the next ';', so "a=b" goes as one.
    // In braces a ';' is part of the value and "}}" does not end it, so "{a;b}}c}" is masked up to
    // its last brace. An empty password is masked as well.
    const Case cases[] = {
        {"DSN=moodle;UID=admin;PWD=secret", "DSN=moodle;UID=admin;PWD=****"},
        {"DSN=m;pwd=secret;UID=u", "DSN=m;pwd=****;UID=u"},
        {"Driver=X;Password=a=b;Server=h", "Driver=X;Password=****;Server=h"},
        {"Driver=X; PASSWORD =s;", "Driver=X; PASSWORD =****;"},
        {"Driver=X;PWD={a;b}}c};UID=u", "Driver=X;PWD=****;UID=u"},
        {"Driver=X;PWD=", "Driver=X;PWD=****"},
        {"Driver=SQLite3;Database=/tmp/pwd=x.db", "Driver=SQLite3;Database=/tmp/pwd=x.db"},
        {"PWDX=1;XPWD=2", "PWDX=1;XPWD=2"},
        {"novalue;PWD=s", "novalue;PWD=****"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, MaskConnectionString(c.in)) << c.in;
}

TEST(DbText, HidePasswordsRemovesEveryCopyOfTheValue)
{
    struct Case {
        const char* text;
        const char* connection;
        const char* out;
    };
    // Only password keys count, so the UID value stays readable. An empty password hides nothing,
    // since it would match everywhere. Blanks inside braces belong to the password, so "{ p w }"
    // also removes the blanks in "[ p w ]".
    const Case cases[] = {
        {"login failed for s3cret (s3cret)", "DSN=x;PWD=s3cret", "login failed for **** (****)"},
        {"bad DSN=x;Password={p;w}", "DSN=x;Password={p;w}", "bad DSN=x;Password=****"},
        {"saw p;w", "DSN=x;Password={p;w}", "saw ****"},
        {"nothing to hide", "DSN=x;UID=s3cret", "nothing to hide"},
        {"empty", "DSN=x;PWD=", "empty"},
        // The password the server gets: braces taken off, "}}" read as '}', blanks around it dropped.
        {"saw a}b and a}}b", "DSN=x;PWD={a}}b}", "saw **** and ****"},
        {"user u, password s3cret.", "DSN=x;UID=u;PWD= s3cret ;", "user u, password ****."},
        {"bad [ p w ]", "DSN=x;Password = { p w } ", "bad [****]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, HidePasswords(c.text, c.connection)) << c.text;
}

TEST(DbText, PlainIdentifiers)
{
    struct Case {
        std::string name;
        bool plain;
    };
    // A plain name has 1 to 64 characters, starts with an ASCII letter or underscore and goes on
    // with letters, digits or underscores. Quotes, dots, blanks and bytes above 0x7F are refused.
    const Case cases[] = {
        {"mdl_", true},     {"_x", true},          {"Table9", true},         {"", false},
        {"9x", false},      {"a-b", false},        {"a b", false},           {"x;drop", false},
        {"a'b", false},     {"\xE8" "a", false},   {std::string(64, 'a'), true}, {std::string(65, 'a'), false},
        {"a.b", false},     {"a\"b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.plain, IsPlainIdentifier(c.name)) << c.name;
}

}  // namespace
