/*
 * Exercises the helpers that turn values into SQL text and the insert batch that gathers rows into
 * multi-row statements. The helper tests compare strings per dialect, while the batch tests write
 * to a real SQLite or PostgreSQL table, then compare the logged statements and the rows read back.
 * A batch runs in a fixed order: prepareInsertHandler opens a header, insertHandler adds rows and
 * sends the gathered ones once a limit is reached, and insertHandlerFinish sends the rest and
 * closes the header. The batch, dbSettings and the export connection are global state shared
 * between tests, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "database/dbsettings.h"
#include "database/sqltext.h"
#include "dbtest.h"
#include "model/messages.h"

using namespace vt::test;

namespace {

TEST(SqlText, QuotingDoublesApostrophesAndNeverGivesNull)
{
    struct Case {
        const char* in;  // null pointer: a null text
        const char* doubled;
        const char* literal;
    };
    // The second row separates doubling from enclosing: two apostrophes become four when doubled,
    // and the literal adds one at each end, which makes six. A null text and an empty one give the
    // same results.
    const Case cases[] = {
        {"O'Brien", "O''Brien", "'O''Brien'"},
        {"''", "''''", "''''''"},
        {"plain", "plain", "'plain'"},
        {"x'); drop table t; --", "x''); drop table t; --", "'x''); drop table t; --'"},
        {"", "", "''"},
        {nullptr, "", "''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in ? c.in : "<null>");
        EXPECT_EQ(c.doubled, GetDoubleQuotedCopy(c.in));
        EXPECT_EQ(c.literal, getQuotedInsertString(c.in));
        // A std::string must not be built from a null pointer, so the forms that take a string run
        // only for the other cases. getInsertStrHelper is expected to hand the text back
        // unchanged, with no doubling.
        if (c.in) {
            // The doubled form is the literal's inside, and the string forms agree.
            EXPECT_EQ(c.doubled, GetDoubleQuotedString(c.in));
            EXPECT_EQ(c.literal, getQuotedInsertString(std::string(c.in)));
            EXPECT_EQ(c.in, getInsertStrHelper(c.in));
        }
    }
    EXPECT_EQ("Turn_Id", ID("Turn"));
    EXPECT_EQ("Room_Dist", DIST("Room"));
}

TEST(SqlText, DateLiteralsFollowTheDialect)
{
    struct Case {
        int dialect;
        const char* literal;
    };
    // Dialect 9 has no form of its own and falls back to the plain quoted digits of the default
    // dialect.
    const Case cases[] = {
        {SQL_DIALECT_DEFAULT, "'20260314'"},
        {SQL_DIALECT_ORACLE, "TO_DATE('20260314', 'YYYYMMDD')"},
        {SQL_DIALECT_DB2, "'2026-03-14'"},
        {SQL_DIALECT_POSTGRES, "TO_DATE('20260314', 'YYYYMMDD')"},
        {9, "'20260314'"},
    };
    for (const Case& c : cases) {
        // The dialect can be given as an argument or left out, in which case it comes from
        // dbSettings.export_db. Both ways must give the same literal, so the setting is changed
        // for each case and reset after the loop.
        EXPECT_EQ(c.literal, dbDateLiteral("20260314", c.dialect)) << c.dialect;
        InitDBSettings();
        dbSettings.export_db = c.dialect;
        EXPECT_EQ(c.literal, dbDateLiteral("20260314")) << c.dialect;
    }
    InitDBSettings();
    EXPECT_EQ("2026-03-14", iso2db2("20260314"));
    // The bound form: the marker of the date column and its value.
    for (int d : {0, 3}) {
        EXPECT_STREQ(d == 3 ? "TO_DATE(?, 'YYYYMMDD')" : "?", dbDateMarker(d));
        EXPECT_EQ(vt::db::Param(std::string("20260314")), dbDateValue("20260314", d));
    }
    EXPECT_STREQ("TO_DATE(?, 'YYYYMMDD')", dbDateMarker(1));
    EXPECT_STREQ("?", dbDateMarker(2));
    EXPECT_EQ(vt::db::Param(std::string("2026-03-14")), dbDateValue("20260314", 2));
    EXPECT_EQ("TO_DATE('20260314', 'YYYYMMDD')", iso2postgre("20260314"));
    // Anything but eight digits never reaches the statement text.
    LogCapture log;
    // The inputs are too short, too long, eight characters that are not all digits, a text that
    // would end a literal, and empty. The two iso2 functions answer with an empty text, whereas
    // dbDateLiteral gives the bare word NULL and dbDateValue a null parameter, so a broken day
    // becomes a missing date and not an empty one.
    for (const char* bad : {"2026031", "202603145", "2026-03-", "2026'); --", ""}) {
        EXPECT_EQ("", iso2db2(bad)) << bad;
        EXPECT_EQ("", iso2postgre(bad)) << bad;
        for (int d = 0; d <= 3; ++d) {
            EXPECT_EQ("NULL", dbDateLiteral(bad, d)) << bad;
            EXPECT_EQ(vt::db::Param(nullptr), dbDateValue(bad, d)) << bad;
        }
    }
    EXPECT_TRUE(log.contains("is not of the form YYYYMMDD", LOG_MINOR));
}

// The text starts with a space because it is meant to follow a select list directly. It is empty
// for the dialects that need no table there.
TEST(SqlText, DialectDummyTables)
{
    EXPECT_STREQ("", dialectDummyTable(SQL_DIALECT_DEFAULT));
    EXPECT_STREQ(" from dual", dialectDummyTable(SQL_DIALECT_ORACLE));
    EXPECT_STREQ(" from sysibm.sysdummy1", dialectDummyTable(SQL_DIALECT_DB2));
    EXPECT_STREQ("", dialectDummyTable(SQL_DIALECT_POSTGRES));
}

// The batch against a real database: statements are read back from the SQL
// log, rows from the table.
class InsertBatchTest : public ::testing::TestWithParam<DbKind> {
protected:
    // Leaves a test with an open connection and a free table name, but without a table: each test
    // creates the one it needs, or leaves it out on purpose. If no connection string is available
    // the test is skipped before connecting.
    void SetUp() override
    {
        InitDBSettings();
        // The tests read the sent statements back from the SQL log, so logging has to be on before
        // the first one.
        dbSettings.use_logger = 1;
        DBI_ERROR_TITLE = "DB error";
        // The first %s takes the failed statement and the second the database's message. Tests
        // search the popup text for both, and the " | " between them marks where the message
        // starts.
        DBI_ERROR_MSG = "failed: %s | %s";
        insertBatch() = InsertBatch{};
        connStr_ = testConnectionString(GetParam(), dir_);
        if (connStr_.empty())
            GTEST_SKIP() << "VT_TEST_PG_CONN is not set";
        ASSERT_EQ(0, connectToDBGen(connStr_.c_str(), exportDbHandle(), 1)) << exportDbHandle().errorMessage();
        table_ = uniqueName("TBVtCity");
        // The result is ignored, since the drop fails whenever no such table was left behind.
        exportDbHandle().execute("drop table " + table_);
    }
    // Also runs when SetUp skipped or failed, hence the check for an open connection.
    void TearDown() override
    {
        vt::db::Connection& db = exportDbHandle();
        if (db.isOpen()) {
            // A test may have left autocommit off. The drop would then sit in an open transaction
            // and depend on a commit that does not follow here.
            db.setAutocommit(true);
            db.execute("drop table " + table_);
            db.close();
        }
        insertBatch() = InsertBatch{};
        InitDBSettings();
    }
    // Creates the two-column table; `extra` is placed after the last column, so it has to bring
    // its own leading comma, as in ", check (City_Id < 100)". Name is wide enough for the 300,000
    // byte names of the capacity test. Returns 0 on success.
    int create(const std::string& extra = "")
    {
        return exportDbHandle().execute("create table " + table_ + " (City_Id int, Name varchar(300000)" + extra +
                                        ")");
    }
    // Keeps the logged lines that start with "insert into ", so creates, deletes and selects made
    // during the same capture are not counted as batch statements.
    std::vector<std::string> statements(const LogCapture& log) const
    {
        std::vector<std::string> out;
        for (const std::string& line : sqlLines(log))
            if (line.rfind("insert into ", 0) == 0)
                out.push_back(line);
        return out;
    }
    // The statement of `rows` rows of the two columns.
    std::string statementOf(int rows) const
    {
        std::string s = "insert into " + table_ + " (City_Id, Name) values ";
        for (int r = 0; r < rows; ++r)
            s += r ? ", (?, ?)" : "(?, ?)";
        return s;
    }
    // Sorted by City_Id, so index i holds the city with the i-th smallest id whatever order the
    // server stores them in. A failed query is recorded with EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    std::vector<vt::db::Row> rows()
    {
        std::vector<vt::db::Row> r;
        EXPECT_EQ(0, exportDbHandle().query("select City_Id, Name from " + table_ + " order by City_Id", {}, r))
            << exportDbHandle().errorMessage();
        return r;
    }
    // Writes cities 1..n named by `names` through the batch.
    int writeCities(int n, const std::vector<std::string>& names)
    {
        prepareInsertHandler("insert into %s (City_Id, Name)", table_.c_str());
        for (int i = 1; i <= n; ++i)
            if (insertHandler({int64_t{i}, names[static_cast<size_t>(i - 1)]}) != 0)
                return -1;
        return insertHandlerFinish();
    }

    TempDir dir_;
    ScopedDataFolder data_;
    std::string connStr_;
    std::string table_;
};

TEST_P(InsertBatchTest, RowsGoInStatementsOfCommitStepRows)
{
    ASSERT_EQ(0, create()) << exportDbHandle().errorMessage();
    const std::vector<std::string> names = {"A", "O'Brien", "", "D", "E"};
    struct Case {
        int commitStep;
        std::vector<int> rowsPerStatement;
    };
    // With a step of 2, five rows go out as 2, 2 and 1, the last by insertHandlerFinish. A step
    // above the number of rows gives one statement, and a step of 0 works like 1.
    const Case cases[] = {{2, {2, 2, 1}}, {5, {5}}, {1024, {5}}, {1, {1, 1, 1, 1, 1}}, {0, {1, 1, 1, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commitStep);
        // Empties the table between cases, since the ids 1 to 5 are written again and exactly five
        // rows are expected.
        ASSERT_EQ(0, exportDbHandle().execute("delete from " + table_));
        dbSettings.commit_step = c.commitStep;
        LogCapture log;
        ASSERT_EQ(0, writeCities(5, names));
        std::vector<std::string> sent = statements(log);
        ASSERT_EQ(c.rowsPerStatement.size(), sent.size());
        for (size_t s = 0; s < sent.size(); ++s)
            EXPECT_EQ(statementOf(c.rowsPerStatement[s]), sent[s]);
        std::vector<vt::db::Row> got = rows();
        ASSERT_EQ(5u, got.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(std::to_string(i + 1), got[i][0].value_or(""));
            // The empty name is stored as an empty text, never NULL.
            ASSERT_TRUE(got[i][1].has_value()) << i;
            EXPECT_EQ(names[i], *got[i][1]);
        }
        EXPECT_EQ(0, insertBatch().rowCount);
        EXPECT_EQ(0, insertBatch().headerActive);
    }
}

// Values never become statement text: names that would end a literal early
// on a server reading backslash escapes reach the table byte for byte.
TEST_P(InsertBatchTest, ValuesAreBoundEvenWhereBackslashesEscapeInLiterals)
{
    ASSERT_EQ(0, create()) << exportDbHandle().errorMessage();
    vt::db::Connection& db = exportDbHandle();
    const std::string victim = uniqueName("TBVtVictim");
    db.execute("drop table " + victim);
    ASSERT_EQ(0, db.execute("create table " + victim + " (x int)")) << db.errorMessage();
    if (GetParam() == DbKind::Postgres) {
        // With this setting off, PostgreSQL reads a backslash in a plain literal as an escape.
        // Doubling apostrophes would turn the first name into 'x\''; drop table ..., where \' is
        // an escaped apostrophe and the next one ends the literal, so the rest would run as a
        // statement. Bound values do not pass through that parsing.
        ASSERT_EQ(0, db.execute("set standard_conforming_strings = off"));
        std::optional<std::string> scs;
        // Reads the setting back, because the test would prove nothing if the server had kept it
        // on.
        ASSERT_EQ(0, db.queryValue("show standard_conforming_strings", {}, scs));
        ASSERT_EQ("off", scs.value_or(""));
    }
    const std::vector<std::string> names = {
        "x\\'; drop table " + victim + "; --", "x'); drop table " + victim + "; --", "\\", "back\\slash\\",
        "it's \\'quoted\\'", "",
    };
    // Six names at four rows per statement need more than one statement, so values in a full and
    // in a partly filled one are both covered.
    dbSettings.commit_step = 4;
    // The capture starts after the drop of the victim table above, and the last drop comes after
    // the log is searched. Either one would otherwise be found by the search for "drop table".
    LogCapture log;
    ASSERT_EQ(0, writeCities(static_cast<int>(names.size()), names)) << db.errorMessage();
    std::optional<std::string> n;
    // The query fails if the table has been dropped, so its return value is the check and the
    // count itself does not matter.
    EXPECT_EQ(0, db.queryValue("select count(*) from " + victim, {}, n)) << "the table is still there";
    std::vector<vt::db::Row> got = rows();
    ASSERT_EQ(names.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(names[i], got[i][1].value_or("<null>")) << i;
    // Neither the statements nor the log hold a value.
    for (const auto& e : log.entries())
        EXPECT_EQ(std::string::npos, e.message.find("drop table")) << e.message;
    db.execute("drop table " + victim);
}

TEST_P(InsertBatchTest, TheDefaultCommitStepWritesEveryRowOnEachDatabase)
{
    ASSERT_EQ(0, create()) << exportDbHandle().errorMessage();
    dbSettings.commit_step = 1024;
    const int n = 1200;
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i)
        names.push_back("City " + std::to_string(i));
    LogCapture log;
    ASSERT_EQ(0, writeCities(n, names)) << exportDbHandle().errorMessage();
    EXPECT_EQ(static_cast<size_t>(n), rows().size());
    // SQLite has its own limit of rows per statement, which applies before commit_step. The
    // expected count is rounded up: for PostgreSQL (1200 + 1023) / 1024 gives 2, one statement of
    // 1024 rows and one of 176.
    const size_t perStatement = GetParam() == DbKind::Sqlite ? SQLITE_MAX_ROWS_PER_INSERT : 1024;
    EXPECT_EQ((n + perStatement - 1) / perStatement, statements(log).size());
}

// A wide table with commit_step rows would pass the server's limit of bound
// values in one statement; the batch sends fewer rows at a time.
TEST_P(InsertBatchTest, WideRowsStayWithinTheServersLimitOfValues)
{
    const int columns = 100;
    std::string cols, def;
    for (int c = 0; c < columns; ++c) {
        cols += (c ? ", C" : "C") + std::to_string(c);
        def += (c ? ", C" : "C") + std::to_string(c) + " int";
    }
    vt::db::Connection& db = exportDbHandle();
    ASSERT_EQ(0, db.execute("create table " + table_ + " (" + def + ")")) << db.errorMessage();
    dbSettings.commit_step = 1024;
    const size_t limit =
        GetParam() == DbKind::Sqlite ? SQLITE_MAX_INSERT_PARAMETERS : POSTGRES_MAX_INSERT_PARAMETERS;
    // 700 rows are fewer than commit_step, so the row count alone would allow a single statement.
    // They carry 70,000 values, more than PostgreSQL accepts in one statement, so any split seen
    // here comes from the limit of values.
    const int n = 700;
    LogCapture log;
    prepareInsertHandler("insert into %s (%s)", table_.c_str(), cols.c_str());
    for (int i = 0; i < n; ++i) {
        vt::db::Params row;
        for (int c = 0; c < columns; ++c)
            row.emplace_back(int64_t{i * 1000 + c});
        ASSERT_EQ(0, insertHandler(row)) << db.errorMessage();
    }
    ASSERT_EQ(0, insertHandlerFinish()) << db.errorMessage();
    std::vector<std::string> sent = statements(log);
    ASSERT_GT(sent.size(), 1u);
    // Each bound value has one marker in the text, so counting the question marks counts the
    // values.
    for (const std::string& s : sent)
        EXPECT_LE(static_cast<size_t>(std::count(s.begin(), s.end(), '?')), limit);
    std::optional<std::string> count, sum;
    ASSERT_EQ(0, db.queryValue("select count(*) from " + table_, {}, count));
    EXPECT_EQ(std::to_string(n), count.value_or(""));
    // Row i holds i * 1000 + 99 in C99, the last column. Over i = 0 to 699 that is 1000 * 244,650
    // + 99 * 700 = 244,719,300, a sum that would show lost, repeated or shifted values even where
    // the row count is right.
    ASSERT_EQ(0, db.queryValue("select sum(C99) from " + table_, {}, sum));
    EXPECT_EQ(std::to_string(1000LL * n * (n - 1) / 2 + 99LL * n), sum.value_or(""));
}

// The table is deliberately not created: a statement sent by mistake would fail, while both calls
// have to return 0. Finishing closes the header even if no row was added.
TEST_P(InsertBatchTest, ATableWithoutRowsSendsNothing)
{
    LogCapture log;
    prepareInsertHandler("insert into %s (City_Id, Name)", table_.c_str());
    EXPECT_EQ(1, insertBatch().headerActive);
    EXPECT_EQ(0, insertHandlerFinish());
    EXPECT_EQ(0, insertBatch().headerActive);
    EXPECT_TRUE(statements(log).empty());
    EXPECT_EQ(0, insertHandlerExecute());
    EXPECT_TRUE(statements(log).empty());
}

TEST_P(InsertBatchTest, LinkTableRowsOfManyParentsShareOneHeaderAndStatement)
{
    ASSERT_EQ(0, create()) << exportDbHandle().errorMessage();
    LogCapture log;
    for (int parent = 1; parent <= 3; ++parent) {
        // Only the first parent finds no active header and prepares one. The later parents add to
        // the same batch, so finishing belongs after the loop; doing it per parent would give
        // three statements in place of one.
        if (!insertBatch().headerActive)
            prepareInsertHandler("insert into %s (City_Id, Name)", table_.c_str());
        for (int child = 0; child < 2; ++child)
            ASSERT_EQ(0, insertHandler({int64_t{parent * 10 + child}, std::to_string(parent)}));
    }
    EXPECT_EQ(1, insertBatch().headerActive);
    ASSERT_EQ(0, insertHandlerFinish());
    EXPECT_EQ(1u, statements(log).size());
    EXPECT_EQ(6u, rows().size());
}

TEST_P(InsertBatchTest, ARowMustFitItsMarkers)
{
    ASSERT_EQ(0, create()) << exportDbHandle().errorMessage();
    LogCapture log;
    prepareInsertHandler("insert into %s (City_Id, Name)", table_.c_str());
    ASSERT_EQ(0, insertHandler({int64_t{1}, std::string("A")}));
    setInsertRowMarkers("?, ?");
    // A row with too few values, or none, is refused before it is added. The batch stays usable:
    // the rows before and after it are still sent, which leaves ids 1 and 3 in the table.
    EXPECT_EQ(-1, insertHandler({int64_t{2}}));
    EXPECT_EQ(-1, insertHandler({}));
    EXPECT_TRUE(log.contains("does not fit the 2 markers", LOG_MAJOR));
    ASSERT_EQ(0, insertHandler({int64_t{3}, std::string("C")}));
    ASSERT_EQ(0, insertHandlerFinish());
    EXPECT_EQ(2u, rows().size());
}

// A date column takes the dialect's marker; the day is a bound value.
TEST_P(InsertBatchTest, DatesAreBoundInTheDialectsForm)
{
    vt::db::Connection& db = exportDbHandle();
    ASSERT_EQ(0, db.execute("create table " + table_ + " (Week_Id int, First_Day date)")) << db.errorMessage();
    const int dialect = GetParam() == DbKind::Postgres ? SQL_DIALECT_POSTGRES : SQL_DIALECT_DEFAULT;
    dbSettings.export_db = dialect;
    prepareInsertHandler("insert into %s (Week_Id, First_Day)", table_.c_str());
    // The markers apply to all rows of the batch, so they must be set to suit the date column
    // before rows are added.
    setInsertRowMarkers(std::string("?, ") + dbDateMarker(dialect));
    ASSERT_EQ(0, insertHandler({int64_t{1}, dbDateValue("20260314", dialect)}));
    // This text has eight characters but not eight digits, so the value is a null parameter. It
    // goes through the same marker as a valid day, and TO_DATE of NULL is NULL.
    ASSERT_EQ(0, insertHandler({int64_t{2}, dbDateValue("2026-03-", dialect)}));
    ASSERT_EQ(0, insertHandlerFinish()) << db.errorMessage();
    std::vector<vt::db::Row> got;
    ASSERT_EQ(0, db.query("select Week_Id, First_Day from " + table_ + " order by Week_Id", {}, got));
    ASSERT_EQ(2u, got.size());
    // PostgreSQL converts the text to a real date and prints it with dashes. SQLite has no date
    // type, so the digits come back as they were bound.
    EXPECT_EQ(dialect == SQL_DIALECT_POSTGRES ? "2026-03-14" : "20260314", got[0][1].value_or(""));
    EXPECT_FALSE(got[1][1].has_value()) << "a broken day is NULL";
}

TEST_P(InsertBatchTest, AStatementNeverPassesTheCapacity)
{
    ASSERT_EQ(0, create()) << exportDbHandle().errorMessage();
    // Four names of 300,000 bytes: three fit in one statement, the fourth starts the next.
    std::vector<std::string> names;
    for (char c : {'a', 'b', 'c', 'd'})
        names.push_back(std::string(300000, c));
    // The statement text holds only markers and stays short, so the split after three names shows
    // that the bytes of the bound values count towards the capacity.
    LogCapture log;
    ASSERT_EQ(0, writeCities(4, names));
    std::vector<std::string> sent = statements(log);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(statementOf(3), sent[0]);
    EXPECT_EQ(statementOf(1), sent[1]);
    std::vector<vt::db::Row> got = rows();
    ASSERT_EQ(4u, got.size());
    // Compared inside EXPECT_TRUE so that a mismatch prints the index and not two texts of 300,000
    // bytes.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(got[i][1].value_or("") == names[i]) << i;
}

TEST_P(InsertBatchTest, AFailedStatementIsRetriedOnYes)
{
    // The table is missing until the popup: the retry then succeeds.
    PopupRecorder popups;
    popups.answers = {1};
    // Creates the table while the question is open, between the failed attempt and the retry.
    // Without it the retry would fail for the same reason and ask again.
    popups.onConfirm = [&] { create(); };
    LogCapture log;
    ASSERT_EQ(0, writeCities(2, {"A", "B"}));
    EXPECT_EQ(1, popups.confirmCount());
    ASSERT_FALSE(popups.popups.empty());
    EXPECT_EQ("DB error", popups.popups[0].title);
    EXPECT_NE(std::string::npos, popups.popups[0].text.find(statementOf(2)));
    EXPECT_TRUE(log.contains("Execute SQL failed!"));
    std::vector<std::string> sent = statements(log);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(sent[0], sent[1]);  // the same statement again
    std::vector<vt::db::Row> got = rows();
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ("B", got[1][1].value_or(""));
}

TEST_P(InsertBatchTest, NoRollsBackAndStopsWithMinusOne)
{
    ASSERT_EQ(0, create(", check (City_Id < 100)")) << exportDbHandle().errorMessage();
    // Switched off after the table is created, as the rollback would otherwise remove the table
    // too. With autocommit left on, rows 1 and 2 would be permanent once sent and the rollback
    // could not take them back.
    ASSERT_EQ(0, exportDbHandle().setAutocommit(false));
    // A full batch is sent when the next row arrives, not when its last row is added. That is why
    // adding row 4 still returns 0 although row 500 breaks the check, and the error only appears
    // with row 5. A -1 from insertHandler can therefore concern earlier rows.
    dbSettings.commit_step = 2;
    PopupRecorder popups;
    popups.answers = {0};
    prepareInsertHandler("insert into %s (City_Id, Name)", table_.c_str());
    ASSERT_EQ(0, insertHandler({int64_t{1}, std::string("a")}));
    ASSERT_EQ(0, insertHandler({int64_t{2}, std::string("b")}));
    ASSERT_EQ(0, insertHandler({int64_t{500}, std::string("c")}));  // flushes rows 1 and 2
    ASSERT_EQ(0, insertHandler({int64_t{4}, std::string("d")}));
    // The forced flush of 500 and 4 fails: the row is not added, the batch is given up.
    EXPECT_EQ(-1, insertHandler({int64_t{5}, std::string("e")}));
    EXPECT_EQ(1, popups.confirmCount());
    EXPECT_EQ(0, insertBatch().rowCount);
    EXPECT_EQ(0, insertBatch().headerActive);
    EXPECT_EQ(0, insertHandlerFinish());  // nothing left to send
    // The rollback took back the flushed rows of the open transaction too.
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(1, popups.confirmCount());
}

TEST_P(InsertBatchTest, SecretsReachTheTableButNotTheLogOrThePopup)
{
    ASSERT_EQ(0, create()) << exportDbHandle().errorMessage();
    // The apostrophe would change if the secret were written as a literal, so the searches below
    // look for the part "W0rd", which stays the same in quoted and unquoted form.
    const std::string secret = "pa'ss W0rd";
    LogCapture log;
    prepareInsertHandler("insert into %s (City_Id, Name)", table_.c_str());
    ASSERT_EQ(0, insertHandler({int64_t{1}, secretInsertValue(secret)}));
    ASSERT_EQ(0, insertHandler({int64_t{2}, std::string("open")}));
    // An empty secret must come back as an empty text; the "<null>" fallback below would reveal a
    // NULL.
    ASSERT_EQ(0, insertHandler({int64_t{3}, secretInsertValue("")}));
    ASSERT_EQ(0, insertHandlerFinish());
    std::vector<std::string> sent = statements(log);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(statementOf(3), sent[0]);
    std::vector<vt::db::Row> got = rows();
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ(secret, got[0][1].value_or(""));
    EXPECT_EQ("", got[2][1].value_or("<null>"));

    // A failing statement shows only its markers in the popup.
    PopupRecorder popups;
    popups.answers = {0};
    prepareInsertHandler("insert into %s (No_Such_Column)", table_.c_str());
    // Succeeds although the column does not exist, because the row is only gathered here. The
    // database sees the statement when the batch is finished.
    ASSERT_EQ(0, insertHandler({secretInsertValue(secret)}));
    EXPECT_EQ(-1, insertHandlerFinish());
    ASSERT_EQ(1u, popups.popups.size());
    EXPECT_NE(std::string::npos, popups.popups[0].text.find("(No_Such_Column) values (?)"));
    for (const auto& e : log.entries())
        EXPECT_EQ(std::string::npos, e.message.find("W0rd")) << e.message;
    for (const auto& p : popups.popups)
        EXPECT_EQ(std::string::npos, p.text.find("W0rd")) << p.text;
}

TEST_P(InsertBatchTest, ADatabaseMessageRepeatingASecretShowsItMasked)
{
    // The secret lands in the number column: PostgreSQL names the value it
    // could not read, SQLite fails the check.
    ASSERT_EQ(0, create(", check (City_Id < 100)")) << exportDbHandle().errorMessage();
    const std::string secret = "pa'ss W0rd";
    LogCapture log;
    PopupRecorder popups;
    popups.answers = {0};
    prepareInsertHandler("insert into %s (City_Id, Name)", table_.c_str());
    ASSERT_EQ(0, insertHandler({int64_t{1}, std::string("a")}));
    // In SQLite a text that is not a number stays text even in an int column, and text compares
    // greater than any number, so City_Id < 100 is false and the insert fails. PostgreSQL already
    // fails on reading the value as an integer and quotes it in its message.
    ASSERT_EQ(0, insertHandler({secretInsertValue(secret), std::string("b")}));
    EXPECT_EQ(-1, insertHandlerFinish());
    ASSERT_EQ(1, popups.confirmCount());
    for (const auto& e : log.entries())
        EXPECT_EQ(std::string::npos, e.message.find("W0rd")) << e.message;
    for (const auto& p : popups.popups)
        EXPECT_EQ(std::string::npos, p.text.find("W0rd")) << p.text;
    // The database's message is still there.
    EXPECT_NE(std::string::npos, popups.popups[0].text.find(" | [")) << popups.popups[0].text;
    // SQLite reports the failed check without repeating the value, so the contrast below can only
    // be seen on PostgreSQL.
    if (GetParam() != DbKind::Postgres)
        return;
    // The next statement carries no secret: the value the server names shows.
    popups.popups.clear();
    prepareInsertHandler("insert into %s (City_Id, Name)", table_.c_str());
    ASSERT_EQ(0, insertHandler({std::string("W0rd"), std::string("c")}));
    EXPECT_EQ(-1, insertHandlerFinish());
    ASSERT_EQ(1u, popups.popups.size());
    EXPECT_NE(std::string::npos, popups.popups[0].text.find("W0rd")) << popups.popups[0].text;
}

// Runs each InsertBatchTest once per database, with dbKindName supplying the suffix of the test
// name. The PostgreSQL runs are skipped when no connection string is set.
INSTANTIATE_TEST_SUITE_P(Drivers, InsertBatchTest, ::testing::Values(DbKind::Sqlite, DbKind::Postgres), dbKindName);

// Dialect 1 reads each row from its dummy table (its servers know no
// multi-row VALUES); the others send one VALUES list. SQLite gets a table
// of that name.
TEST(InsertBatchDialects, EachDialectGetsItsStatementForm)
{
    TempDir dir;
    ScopedDataFolder data;
    InitDBSettings();
    dbSettings.use_logger = 1;
    insertBatch() = InsertBatch{};
    vt::db::Connection db;
    ASSERT_EQ(0, db.open("Driver=SQLite3;Database=" + dir.file("d.db")));
    // The table dual must hold exactly one row: each "select ?, ? from dual" returns its values
    // once per row of it, so an empty table would insert nothing and a second row would insert
    // duplicates.
    for (const char* sql : {"create table dual (x int)", "insert into dual values (1)",
                            "create table TBCity (City_Id int, Name varchar(20))"})
        ASSERT_EQ(0, db.execute(sql)) << sql << db.errorMessage();
    // Points the batch at this test's own connection, so one SQLite database runs the statement
    // forms of all four dialects.
    insertBatch().connection = &db;
    struct Case {
        int dialect;
        const char* statement;
    };
    const Case cases[] = {
        {0, "insert into TBCity (City_Id, Name) values (?, ?), (?, ?)"},
        {1, "insert into TBCity (City_Id, Name) select ?, ? from dual union all select ?, ? from dual"},
        {2, "insert into TBCity (City_Id, Name) values (?, ?), (?, ?)"},
        {3, "insert into TBCity (City_Id, Name) values (?, ?), (?, ?)"},
    };
    for (const Case& c : cases) {
        dbSettings.export_db = c.dialect;
        ASSERT_EQ(0, db.execute("delete from TBCity"));
        LogCapture log;
        prepareInsertHandler("insert into TBCity (City_Id, Name)");
        ASSERT_EQ(0, insertHandler({int64_t{1}, std::string("A")}));
        ASSERT_EQ(0, insertHandler({int64_t{2}, std::string("B")}));
        ASSERT_EQ(0, insertHandlerFinish()) << db.errorMessage();
        // Read without the filter on inserts: the capture starts after the delete, and the lines
        // are taken before the select, so the insert has to be the one statement logged.
        std::vector<std::string> lines = sqlLines(log);
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(c.statement, lines[0]);
        std::vector<vt::db::Row> got;
        ASSERT_EQ(0, db.query("select City_Id, Name from TBCity order by City_Id", {}, got));
        ASSERT_EQ(2u, got.size());
        EXPECT_EQ("B", got[1][1].value_or(""));
    }
    // The batch holds a pointer to the local connection, which ends with this test, so it is reset
    // before returning.
    insertBatch() = InsertBatch{};
    InitDBSettings();
}

}  // namespace
