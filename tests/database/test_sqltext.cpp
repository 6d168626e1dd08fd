#include <gtest/gtest.h>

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
    const Case cases[] = {
        {SQL_DIALECT_DEFAULT, "'20260314'"},
        {SQL_DIALECT_ORACLE, "TO_DATE('20260314', 'YYYYMMDD')"},
        {SQL_DIALECT_DB2, "'2026-03-14'"},
        {SQL_DIALECT_POSTGRES, "TO_DATE('20260314', 'YYYYMMDD')"},
        {9, "'20260314'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.literal, dbDateLiteral("20260314", c.dialect)) << c.dialect;
        InitDBSettings();
        dbSettings.export_db = c.dialect;
        EXPECT_EQ(c.literal, dbDateLiteral("20260314")) << c.dialect;
    }
    InitDBSettings();
    EXPECT_EQ("2026-03-14", iso2db2("20260314"));
    EXPECT_EQ("TO_DATE('20260314', 'YYYYMMDD')", iso2postgre("20260314"));
    // Anything but eight digits never reaches the statement text.
    LogCapture log;
    for (const char* bad : {"2026031", "202603145", "2026-03-", "2026'); --", ""}) {
        EXPECT_EQ("", iso2db2(bad)) << bad;
        EXPECT_EQ("", iso2postgre(bad)) << bad;
        for (int d = 0; d <= 3; ++d)
            EXPECT_EQ("NULL", dbDateLiteral(bad, d)) << bad;
    }
    EXPECT_TRUE(log.contains("is not of the form YYYYMMDD", LOG_MINOR));
}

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
    void SetUp() override
    {
        InitDBSettings();
        dbSettings.use_logger = 1;
        DBI_ERROR_TITLE = "DB error";
        DBI_ERROR_MSG = "failed: %s | %s";
        insertBatch() = InsertBatch{};
        connStr_ = testConnectionString(GetParam(), dir_);
        if (connStr_.empty())
            GTEST_SKIP() << "VT_TEST_PG_CONN is not set";
        ASSERT_EQ(0, connectToDBGen(connStr_.c_str(), exportDbHandle(), 1)) << exportDbHandle().errorMessage();
        table_ = uniqueName("TBVtCity");
        exportDbHandle().execute("drop table " + table_);
    }
    void TearDown() override
    {
        vt::db::Connection& db = exportDbHandle();
        if (db.isOpen()) {
            db.setAutocommit(true);
            db.execute("drop table " + table_);
            db.close();
        }
        insertBatch() = InsertBatch{};
        InitDBSettings();
    }
    int create(const std::string& extra = "")
    {
        return exportDbHandle().execute("create table " + table_ + " (City_Id int, Name varchar(300000)" + extra +
                                        ")");
    }
    std::vector<std::string> statements(const LogCapture& log) const
    {
        std::vector<std::string> out;
        for (const std::string& line : sqlLines(log))
            if (line.rfind("insert into ", 0) == 0)
                out.push_back(line);
        return out;
    }
    std::vector<vt::db::Row> rows()
    {
        std::vector<vt::db::Row> r;
        EXPECT_EQ(0, exportDbHandle().query("select City_Id, Name from " + table_ + " order by City_Id", {}, r))
            << exportDbHandle().errorMessage();
        return r;
    }
    // Writes cities 1..n named by `name` through the batch.
    int writeCities(int n, const std::vector<std::string>& names)
    {
        prepareInsertHandler("insert into %s (City_Id, Name)", table_.c_str());
        for (int i = 1; i <= n; ++i)
            if (insertHandler("%d, %s", i, getQuotedInsertString(names[static_cast<size_t>(i - 1)]).c_str()) != 0)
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
    const Case cases[] = {{2, {2, 2, 1}}, {5, {5}}, {1024, {5}}, {1, {1, 1, 1, 1, 1}}, {0, {1, 1, 1, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commitStep);
        ASSERT_EQ(0, exportDbHandle().execute("delete from " + table_));
        dbSettings.commit_step = c.commitStep;
        LogCapture log;
        ASSERT_EQ(0, writeCities(5, names));
        std::vector<std::string> sent = statements(log);
        ASSERT_EQ(c.rowsPerStatement.size(), sent.size());
        int first = 1;
        for (size_t s = 0; s < sent.size(); ++s) {
            // header, " select " row, then " union all select " row for each further row
            std::string expected = "insert into " + table_ + " (City_Id, Name)";
            for (int r = 0; r < c.rowsPerStatement[s]; ++r, ++first) {
                if (r > 0)
                    expected += " union all";
                expected += " select " + std::to_string(first) + ", " +
                            getQuotedInsertString(names[static_cast<size_t>(first - 1)]);
            }
            EXPECT_EQ(expected, sent[s]);
        }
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
    const size_t perStatement = GetParam() == DbKind::Sqlite ? SQLITE_MAX_ROWS_PER_INSERT : 1024;
    EXPECT_EQ((n + perStatement - 1) / perStatement, statements(log).size());
}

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
        if (!insertBatch().headerActive)
            prepareInsertHandler("insert into %s (City_Id, Name)", table_.c_str());
        for (int child = 0; child < 2; ++child)
            ASSERT_EQ(0, insertHandler("%d, '%d'", parent * 10 + child, parent));
    }
    EXPECT_EQ(1, insertBatch().headerActive);
    ASSERT_EQ(0, insertHandlerFinish());
    EXPECT_EQ(1u, statements(log).size());
    EXPECT_EQ(6u, rows().size());
}

TEST_P(InsertBatchTest, AStatementNeverPassesTheCapacity)
{
    ASSERT_EQ(0, create()) << exportDbHandle().errorMessage();
    // Four names of 300,000 bytes: three fit in one statement, the fourth starts the next.
    std::vector<std::string> names;
    for (char c : {'a', 'b', 'c', 'd'})
        names.push_back(std::string(300000, c));
    LogCapture log;
    ASSERT_EQ(0, writeCities(4, names));
    std::vector<std::string> sent = statements(log);
    ASSERT_EQ(2u, sent.size());
    for (const std::string& s : sent)
        EXPECT_LE(s.size(), INSERT_STATEMENT_CAPACITY);
    std::vector<vt::db::Row> got = rows();
    ASSERT_EQ(4u, got.size());
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(got[i][1].value_or("") == names[i]) << i;
}

TEST_P(InsertBatchTest, AFailedStatementIsRetriedOnYes)
{
    // The table is missing until the popup: the retry then succeeds.
    PopupRecorder popups;
    popups.answers = {1};
    popups.onConfirm = [&] { create(); };
    LogCapture log;
    ASSERT_EQ(0, writeCities(2, {"A", "B"}));
    EXPECT_EQ(1, popups.confirmCount());
    ASSERT_FALSE(popups.popups.empty());
    EXPECT_EQ("DB error", popups.popups[0].title);
    EXPECT_NE(std::string::npos, popups.popups[0].text.find("select 2, 'B'"));
    EXPECT_TRUE(log.contains("Execute SQL failed!"));
    std::vector<std::string> sent = statements(log);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(sent[0], sent[1]);  // the same statement again
    EXPECT_EQ(2u, rows().size());
}

TEST_P(InsertBatchTest, NoRollsBackAndStopsWithMinusOne)
{
    ASSERT_EQ(0, create(", check (City_Id < 100)")) << exportDbHandle().errorMessage();
    ASSERT_EQ(0, exportDbHandle().setAutocommit(false));
    dbSettings.commit_step = 2;
    PopupRecorder popups;
    popups.answers = {0};
    prepareInsertHandler("insert into %s (City_Id, Name)", table_.c_str());
    ASSERT_EQ(0, insertHandler("%d, 'a'", 1));
    ASSERT_EQ(0, insertHandler("%d, 'b'", 2));
    ASSERT_EQ(0, insertHandler("%d, 'c'", 500));  // flushes rows 1 and 2
    ASSERT_EQ(0, insertHandler("%d, 'd'", 4));
    // The forced flush of 500 and 4 fails: the row is not added, the batch is given up.
    EXPECT_EQ(-1, insertHandler("%d, 'e'", 5));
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
    const std::string secret = "pa'ss W0rd";
    LogCapture log;
    prepareInsertHandler("insert into %s (City_Id, Name)", table_.c_str());
    ASSERT_EQ(0, insertHandler("%d, %s", 1, getQuotedSecretString(secret).c_str()));
    ASSERT_EQ(0, insertHandler("%d, %s", 2, getQuotedInsertString("open").c_str()));
    ASSERT_EQ(0, insertHandler("%d, %s", 3, getQuotedSecretString("").c_str()));
    ASSERT_EQ(0, insertHandlerFinish());
    std::vector<std::string> sent = statements(log);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("insert into " + table_ + " (City_Id, Name) select 1, '****' union all select 2, 'open' union all select 3, ''",
              sent[0]);
    std::vector<vt::db::Row> got = rows();
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ(secret, got[0][1].value_or(""));

    // A failing statement shows the masked form in the popup too.
    PopupRecorder popups;
    popups.answers = {0};
    prepareInsertHandler("insert into %s (No_Such_Column)", table_.c_str());
    ASSERT_EQ(0, insertHandler("%s", getQuotedSecretString(secret).c_str()));
    EXPECT_EQ(-1, insertHandlerFinish());
    ASSERT_EQ(1u, popups.popups.size());
    EXPECT_NE(std::string::npos, popups.popups[0].text.find("select '****'"));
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
    ASSERT_EQ(0, insertHandler("%d, 'a'", 1));
    ASSERT_EQ(0, insertHandler("%s, 'b'", getQuotedSecretString(secret).c_str()));
    EXPECT_EQ(-1, insertHandlerFinish());
    ASSERT_EQ(1, popups.confirmCount());
    for (const auto& e : log.entries())
        EXPECT_EQ(std::string::npos, e.message.find("W0rd")) << e.message;
    for (const auto& p : popups.popups)
        EXPECT_EQ(std::string::npos, p.text.find("W0rd")) << p.text;

    // The database's message is still there, and the next statement, which
    // carries no secret, shows its values.
    EXPECT_NE(std::string::npos, popups.popups[0].text.find(" | [")) << popups.popups[0].text;
    popups.popups.clear();
    prepareInsertHandler("insert into %s (City_Id, Name)", table_.c_str());
    ASSERT_EQ(0, insertHandler("%d, %s", 500, getQuotedInsertString("W0rd").c_str()));
    EXPECT_EQ(-1, insertHandlerFinish());
    ASSERT_EQ(1u, popups.popups.size());
    EXPECT_NE(std::string::npos, popups.popups[0].text.find("select 500, 'W0rd'")) << popups.popups[0].text;
}

INSTANTIATE_TEST_SUITE_P(Drivers, InsertBatchTest, ::testing::Values(DbKind::Sqlite, DbKind::Postgres), dbKindName);

// Dialects 1 and 2 read from a dummy table; SQLite gets tables of those names.
TEST(InsertBatchDialects, EachRowSelectsFromTheDialectsDummyTable)
{
    TempDir dir;
    ScopedDataFolder data;
    InitDBSettings();
    dbSettings.use_logger = 1;
    insertBatch() = InsertBatch{};
    vt::db::Connection db;
    ASSERT_EQ(0, db.open("Driver=SQLite3;Database=" + dir.file("d.db")));
    ASSERT_EQ(0, db.execute("attach database '" + dir.file("ibm.db") + "' as sysibm"));
    for (const char* sql : {"create table dual (x int)", "insert into dual values (1)",
                            "create table sysibm.sysdummy1 (x int)", "insert into sysibm.sysdummy1 values (1)",
                            "create table TBCity (City_Id int, Name varchar(20))"})
        ASSERT_EQ(0, db.execute(sql)) << sql << db.errorMessage();
    insertBatch().connection = &db;
    struct Case {
        int dialect;
        const char* statement;
    };
    const Case cases[] = {
        {0, "insert into TBCity (City_Id, Name) select 1, 'A' union all select 2, 'B'"},
        {1, "insert into TBCity (City_Id, Name) select 1, 'A' from dual union all select 2, 'B' from dual"},
        {2, "insert into TBCity (City_Id, Name) select 1, 'A' from sysibm.sysdummy1 union all select 2, 'B' from "
            "sysibm.sysdummy1"},
        {3, "insert into TBCity (City_Id, Name) select 1, 'A' union all select 2, 'B'"},
    };
    for (const Case& c : cases) {
        dbSettings.export_db = c.dialect;
        ASSERT_EQ(0, db.execute("delete from TBCity"));
        LogCapture log;
        prepareInsertHandler("insert into TBCity (City_Id, Name)");
        ASSERT_EQ(0, insertHandler("%d, %s", 1, getQuotedInsertString("A").c_str()));
        ASSERT_EQ(0, insertHandler("%d, %s", 2, getQuotedInsertString("B").c_str()));
        ASSERT_EQ(0, insertHandlerFinish()) << db.errorMessage();
        std::vector<std::string> lines = sqlLines(log);
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(c.statement, lines[0]);
        std::optional<std::string> n;
        ASSERT_EQ(0, db.queryValue("select count(*) from TBCity", {}, n));
        EXPECT_EQ("2", n.value_or(""));
    }
    insertBatch() = InsertBatch{};
    InitDBSettings();
}

}  // namespace
