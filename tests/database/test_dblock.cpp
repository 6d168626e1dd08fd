// The tables of the shared database (created from the shipped DDL on an
// empty database) and the database lock, on SQLite and on the PostgreSQL
// test server.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "database/dblock.h"
#include "database/dbschema.h"
#include "database/dbsettings.h"
#include "dbtest.h"
#include "model/settings.h"
#include "platform/db.h"
#include "platform/sys.h"
#include "support/testsupport.h"

namespace {

using vt::test::DbKind;

// Runs its tests once for each database kind, on a scratch database that dbsettings.ini in a
// temporary data folder names. The lock functions take no connection of their own, so the tests
// set the lock through them and look at the stored rows through `raw`, a second connection to the
// same database. A test has to call createTables() before it uses the lock or TBSettings, because
// SetUp leaves the database empty. The user name is global state that the tests overwrite; SetUp
// saves it and TearDown puts it back.
class SchemaAndLock : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override
    {
        scratch = std::make_unique<vt::test::ScratchDatabase>(GetParam(), dir);
        if (!scratch->available()) GTEST_SKIP() << "VT_TEST_PG_CONN is not set";
        vt::test::writeExportSettings(data.path(), scratch->connection());
        savedUser = settings().userName;
        ASSERT_EQ(0, raw.open(scratch->connection())) << raw.errorMessage();
    }
    void TearDown() override
    {
        settings().userName = savedUser;
        // `raw` is closed before the scratch database goes: on PostgreSQL the reset drops the
        // database by force, which would cut a session still open.
        raw.close();
        scratch.reset();
    }
    void createTables()
    {
        std::string why;
        // The ASSERT leaves only this helper. A calling test runs on after a failure here, though
        // it is already marked as failed.
        ASSERT_EQ(0, EnsureSchema(raw, &why)) << why;
    }
    std::vector<std::string> lockRows()
    {
        std::vector<vt::db::Row> rows;
        EXPECT_EQ(0, raw.query("select Name, Value from TBSettings order by Name", {}, rows)) << raw.errorMessage();
        std::vector<std::string> out;
        // Gives one "Name=Value" text per row, such as "year=2025". A NULL value shows as "NULL",
        // while the name is dereferenced unchecked, so every row needs one. The order by in the
        // query makes two results comparable with ==.
        for (const auto& r : rows) out.push_back(*r[0] + "=" + r[1].value_or("NULL"));
        return out;
    }

    vt::test::ScopedDataFolder data;
    vt::test::TempDir dir;
    std::unique_ptr<vt::test::ScratchDatabase> scratch;
    vt::db::Connection raw;
    std::string savedUser;
};

}  // namespace

TEST(SchemaFiles, EveryShippedDefinitionHoldsEveryTableAndTheView)
{
    for (DbServer server : {DB_SERVER_SQLITE, DB_SERVER_POSTGRES, DB_SERVER_MARIADB}) {
        const std::string path = vt::sys::findShippedFile(schemaFileName(server));
        ASSERT_FALSE(path.empty()) << schemaFileName(server);
        const std::vector<std::string> statements = splitSqlScript(vt::test::readFile(path));
        std::set<std::string> created;
        // A statement must begin with "create table" or "create view" in either letter case, then
        // a name and a space. The name is the second group, m[2].
        const std::regex table(R"(^create (table|view) (\w+) )", std::regex::icase);
        for (const std::string& s : statements) {
            std::smatch m;
            ASSERT_TRUE(std::regex_search(s, m, table)) << path << ": " << s.substr(0, 60);
            // insert() reports false for a name already in the set, which catches an object
            // defined twice in one script.
            EXPECT_TRUE(created.insert(m[2]).second) << "twice: " << m[2];
        }
        // Comparing whole sets fails both for a missing object and for one the program does not
        // list. The view is added by hand because dbTableNames() covers tables only.
        std::set<std::string> wanted(dbTableNames().begin(), dbTableNames().end());
        wanted.insert(HISTORY_VIEW);
        EXPECT_EQ(wanted, created) << path;
    }
    EXPECT_EQ("", schemaFileName(DB_SERVER_OTHER));
}

TEST(SchemaFiles, ScriptsSplitAtLineEndsAndLeaveCommentsOut)
{
    // Shows three rules: a comment goes away with its semicolon, a statement ends only at a
    // semicolon that closes a line (the one in ';' stays), and each line loses its indentation, so
    // "   y integer" becomes "y integer".
    EXPECT_EQ((std::vector<std::string>{"create table A (x text)", "create table B (\ny integer)", "select ';'"}),
              splitSqlScript("-- a comment; with a semicolon\ncreate table A (x text);\n\n  create table B (\n"
                             "   y integer);\nselect ';'"));
}

TEST_P(SchemaAndLock, AnEmptyDatabaseGetsEveryTableOnceAndAPartialOneIsRefused)
{
    // On an empty database the result equals the full table list, order included.
    EXPECT_EQ(dbTableNames(), missingTables(raw));
    createTables();
    EXPECT_TRUE(missingTables(raw).empty());
    ASSERT_EQ(0, raw.execute("insert into TBSettings (Name, Value) values ('year', '2025')"));
    createTables();  // nothing to do: the rows stay
    EXPECT_EQ(std::vector<std::string>{"year=2025"}, lockRows());
    // The history log numbers its rows and dates them itself.
    ASSERT_EQ(0, raw.execute("insert into TBHistoryLog (Username, Description, EventType, Misc_Id) values "
                             "('a', 'b', 10, 0), ('c', 'd', 12, 7)"));
    std::vector<vt::db::Row> rows;
    ASSERT_EQ(0, raw.query("select HistoryLog_Id, ChangeDate from TBHistoryLog order by HistoryLog_Id", {}, rows));
    ASSERT_EQ(2u, rows.size());
    // Only the rising order of the ids is checked, not their values, since the databases may
    // number differently.
    EXPECT_LT(std::stoi(*rows[0][0]), std::stoi(*rows[1][0]));
    EXPECT_TRUE(rows[1][1].has_value());

    // The view is dropped as well, yet the list of missing objects expected below holds the two
    // tables only.
    ASSERT_EQ(0, raw.execute("drop view VWHistoryLog"));
    ASSERT_EQ(0, raw.execute("drop table TBWeek"));
    ASSERT_EQ(0, raw.execute("drop table TBStudent_Course"));
    std::string why;
    EXPECT_EQ(-1, EnsureSchema(raw, &why));
    EXPECT_NE(std::string::npos, why.find("TBWeek, TBStudent_Course")) << why;
    EXPECT_EQ((std::vector<std::string>{"TBWeek", "TBStudent_Course"}), missingTables(raw));
}

TEST_P(SchemaAndLock, SettingNamesAreUnique)
{
    createTables();
    ASSERT_EQ(0, raw.execute("insert into TBSettings (Name, Value) values ('dblocked', '1')"));
    // The second insert has to fail in the database itself, through a unique key on Name, so that
    // two lock rows of one name cannot exist side by side.
    EXPECT_NE(0, raw.execute("insert into TBSettings (Name, Value) values ('dblocked', '1')"));
}

TEST_P(SchemaAndLock, LockHoldsItsCodeHashedAndBreaksOnlyWithThatCode)
{
    createTables();
    // Fifty characters, to show that the lock keeps only the first 40 of a user name.
    settings().userName = std::string(50, 'U');
    DBLockInfo info;
    EXPECT_EQ(0, CheckForDBLock(&info));
    ASSERT_EQ(0, LockDB("Sesame 42"));

    EXPECT_EQ(1, CheckForDBLock(&info));
    EXPECT_EQ(std::string(40, 'U'), info.user);
    EXPECT_TRUE(std::regex_match(info.timestamp, std::regex(R"(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d)"))) << info.timestamp;
    EXPECT_EQ(std::string::npos, info.code.find("Sesame")) << "the code is stored hashed";
    const std::vector<std::string> locked = lockRows();
    // The table was empty before, so these four rows are the whole lock.
    ASSERT_EQ(4u, locked.size());

    // A wrong code gives 1 and an empty one does too; neither may touch the four rows. Only the
    // exact code gives 0 and removes them all.
    EXPECT_EQ(1, BreakDBLock("sesame 42")) << "case matters";
    EXPECT_EQ(1, BreakDBLock(""));
    EXPECT_EQ(locked, lockRows());
    EXPECT_EQ(0, BreakDBLock("Sesame 42"));
    EXPECT_TRUE(lockRows().empty());
    EXPECT_EQ(0, CheckForDBLock(&info));
    // With no lock present, breaking succeeds whatever the code.
    EXPECT_EQ(0, BreakDBLock("anything")) << "nothing to break";
}

TEST_P(SchemaAndLock, ASecondOfficeCannotLockOverTheFirst)
{
    createTables();
    settings().userName = "Office A";
    ASSERT_EQ(0, LockDB("alpha"));
    const std::vector<std::string> before = lockRows();

    settings().userName = "Office B";
    std::string why;
    // The refusal names the holder and must leave the first lock as it was, its hashed code
    // included.
    EXPECT_EQ(-1, LockDB("beta", &why));
    EXPECT_NE(std::string::npos, why.find("Office A")) << why;
    EXPECT_EQ(before, lockRows());
    DBLockInfo info;
    ASSERT_EQ(1, CheckForDBLock(&info));
    EXPECT_EQ("Office A", info.user);
    // The code of the refused attempt was not stored, so it does not open the first lock.
    EXPECT_EQ(1, BreakDBLock("beta"));
}

TEST(SchemaAndLockSqlite, ALockTakenWhileAnotherOfficeWritesFailsAndChangesNothing)
{
    vt::test::ScopedDataFolder data;
    vt::test::TempDir dir;
    vt::test::ScratchDatabase scratch(DbKind::Sqlite, dir);
    // Only the connection string in the settings file gets the timeout, so LockDB gives up soon on
    // the busy file instead of holding up the test.
    vt::test::writeExportSettings(data.path(), scratch.connection() + ";Timeout=100");
    vt::db::Connection other;
    ASSERT_EQ(0, other.open(scratch.connection()));
    std::string why;
    ASSERT_EQ(0, EnsureSchema(other, &why)) << why;
    // The other office is in the middle of taking the lock.
    ASSERT_EQ(0, other.setAutocommit(false));
    // The insert stays uncommitted, and SQLite allows one writer at a time, so LockDB cannot write
    // until the commit below.
    ASSERT_EQ(0, other.execute("insert into TBSettings (Name, Value) values ('dblocked', '1')"));
    EXPECT_EQ(-1, LockDB("mine", &why));
    EXPECT_FALSE(why.empty());
    ASSERT_EQ(0, other.commit());
    std::vector<vt::db::Row> rows;
    ASSERT_EQ(0, other.query("select Name from TBSettings", {}, rows));
    // Only the row of the other connection is there; the failed lock left none of its own.
    EXPECT_EQ(1u, rows.size());
}

TEST(LockCode, PlainCodesOfEarlierVersionsCompareAsTheyStand)
{
    const std::string stored = HashLockCode("K\xe8-7");
    // find() giving 0 means the text starts with this prefix, which marks a hashed code.
    ASSERT_EQ(0u, stored.find("pbkdf2-sha256$"));
    EXPECT_NE(stored, HashLockCode("K\xe8-7")) << "a fresh salt each time";
    EXPECT_TRUE(LockCodeMatches("K\xe8-7", stored));
    EXPECT_FALSE(LockCodeMatches("k\xe8-7", stored));
    // A stored code without the prefix is compared literally, with case.
    EXPECT_TRUE(LockCodeMatches("Plain", "Plain"));
    EXPECT_FALSE(LockCodeMatches("plain", "Plain"));
    // A stored text with the prefix but no complete hash behind it matches nothing, not even an
    // empty code.
    EXPECT_FALSE(LockCodeMatches("", "pbkdf2-sha256$x"));
}

INSTANTIATE_TEST_SUITE_P(Db, SchemaAndLock, ::testing::Values(DbKind::Sqlite, DbKind::Postgres), vt::test::dbKindName);
