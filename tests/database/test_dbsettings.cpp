/*
 * Checks the settings record, the connection helpers and the id query against real databases,
 * mostly SQLite files in a temporary folder. Tests of the record write a settings file into a
 * temporary data folder, have it read and compare the global record key by key with the table of
 * known keys. The connection tests then watch three outputs: the return code, the captured log and
 * the recorded popups. The record, the misc and disabled switches and the export handle are
 * global, so the fixtures reset what they use before and after each test. The id tests run once
 * for each database kind.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "database/dbsettings.h"
#include "dbtest.h"
#include "model/messages.h"
#include "platform/sys.h"

using namespace vt::test;

namespace {

// A settings file with every key, each set to a value of its own.
std::string valueFor(const DBSettingsKey& k)
{
    const std::string key = k.key;
    // These three keys are read as numbers elsewhere in the tests, so they get numbers. The values
    // differ from what a cleared record holds (0, 1024 and 0), so a read that stored nothing would
    // be noticed.
    if (key == "use_logger")
        return "1";
    if (key == "commit_step")
        return "77";
    if (key == "export_db")
        return "3";
    // The value itself holds '=' and ';', as connection strings do. The line
    // "moodle_prefix=v-moodle_prefix=x;y" must therefore be split at its first '=' only, and the
    // ';' must not start a comment.
    return "v-" + key + "=x;y";
}

// The text is built from dbSettingsKeys(), so a key added to that table is covered without a
// change here. leaveOut removes the whole line of a key, which is different from leaving its value
// empty.
std::string settingsFile(const std::string& leaveOut = "",
                         const std::vector<std::pair<std::string, std::string>>& overrides = {})
{
    std::string text = "; test settings\n";
    // Section names are gathered once each, in order of first appearance, so every header is
    // written once even when the keys of a section are not neighbours in the table.
    std::vector<std::string> sections;
    for (const DBSettingsKey& k : dbSettingsKeys())
        if (std::find(sections.begin(), sections.end(), k.section) == sections.end())
            sections.push_back(k.section);
    for (const std::string& section : sections) {
        text += "[" + section + "]\n";
        for (const DBSettingsKey& k : dbSettingsKeys()) {
            if (k.section != section || k.key == leaveOut)
                continue;
            std::string value = valueFor(k);
            // There is no break, so if a key is given twice in overrides the last value wins.
            for (const auto& [key, v] : overrides)
                if (key == k.key)
                    value = v;
            text += std::string(k.key) + "=" + value + "\n";
        }
    }
    return text;
}

class DbSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitDBSettings();
        useMiscConnection = 0;
        dbDisabled = 0;
        DBI_ERROR_TITLE = "DB error";
        // The first %s takes the failed statement and the second the database's message. The popup
        // tests build their expected text from exactly this pattern.
        DBI_ERROR_MSG = "failed: %s | %s";
    }
    void TearDown() override
    {
        // The export handle outlives the test, and a failed ASSERT can leave it open. TearDown
        // runs before the members are destroyed, so the handle is closed while the temporary
        // folders still exist.
        exportDbHandle().close();
        InitDBSettings();
        useMiscConnection = 0;
        dbDisabled = 0;
    }
    // Replaces the whole file. ReadDBSettings takes no path and finds it through the data folder
    // that data_ has set.
    void write(const std::string& text) { writeFile(data_.file("dbsettings.ini"), text); }

    ScopedDataFolder data_;
    TempDir dir_;
};

TEST_F(DbSettingsTest, EveryKeyIsReadIntoTheRecord)
{
    write(settingsFile());
    ASSERT_EQ(0, ReadDBSettings());
    // DBSettingText gives numeric settings as text too, so one loop covers every key: commit_step
    // is compared as "77" here and as the number 77 below.
    for (const DBSettingsKey& k : dbSettingsKeys())
        EXPECT_EQ(valueFor(k), DBSettingText(k.key)) << k.key;
    // The fields other layers read by name.
    EXPECT_EQ("v-moodle_db_conn_str=x;y", dbSettings.moodle_db_conn_str);
    EXPECT_EQ("v-moodle_prefix=x;y", dbSettings.moodle_prefix);
    EXPECT_EQ("v-powercampus_opid=x;y", dbSettings.powercampus_opid);
    EXPECT_EQ(1, dbSettings.use_logger);
    EXPECT_EQ(77, dbSettings.commit_step);
    EXPECT_EQ(3, dbSettings.export_db);
}

TEST_F(DbSettingsTest, AMissingKeyGetsItsDefaultAndOnlyRequiredOnesFailTheRead)
{
    // Without this, an empty key table would let the loop pass with nothing checked.
    ASSERT_FALSE(dbSettingsKeys().empty());
    for (const DBSettingsKey& k : dbSettingsKeys()) {
        write(settingsFile(k.key));
        // The return code and the record are separate results: without commit_step the read
        // answers -1, yet the record is filled and commit_step holds its default.
        EXPECT_EQ(k.required ? -1 : 0, ReadDBSettings()) << k.key;
        EXPECT_EQ(k.defaultValue, DBSettingText(k.key)) << k.key;
        // The other keys are read all the same.
        EXPECT_EQ(k.key == std::string("commit_step") ? 1024 : 77, dbSettings.commit_step) << k.key;
    }
    // The two cases told of the file: no export_db reads as dialect 0, no commit_step as 1024.
    write(settingsFile("export_db"));
    EXPECT_EQ(0, ReadDBSettings());
    EXPECT_EQ(0, dbSettings.export_db);
    write(settingsFile("commit_step"));
    EXPECT_EQ(-1, ReadDBSettings());
    EXPECT_EQ(1024, dbSettings.commit_step);
}

TEST_F(DbSettingsTest, AMissingFileLeavesTheClearedRecord)
{
    // A successful read comes first so that the record holds other values. Otherwise the checks
    // below could not tell a cleared record from one that was never touched.
    write(settingsFile());
    ASSERT_EQ(0, ReadDBSettings());
    std::remove(data_.file("dbsettings.ini").c_str());
    EXPECT_EQ(-1, ReadDBSettings());
    for (const char* key : {"import_db_conn_str", "export_db_conn_str", "import_db_conn_str_misc",
                            "export_db_conn_str_misc", "import_rooms", "import_students", "moodle_db_conn_str",
                            "moodle_prefix"})
        EXPECT_EQ("", DBSettingText(key)) << key;
    EXPECT_EQ(0, dbSettings.use_logger);
    // The cleared state is not all zeros: the commit step is 1024 even when there was no file to
    // read.
    EXPECT_EQ(1024, dbSettings.commit_step);
    EXPECT_EQ(0, dbSettings.export_db);
    // Connecting with the empty string then fails with the popup.
    PopupRecorder popups;
    // An empty connection string is still tried and its failure shown, unlike the null strings
    // left by FreeDBSettings, which give -1 without a popup.
    EXPECT_EQ(-1, ConnectToExportDB());
    ASSERT_EQ(1u, popups.popups.size());
    EXPECT_EQ("SQL error", popups.popups[0].title);
    EXPECT_FALSE(exportDbHandle().isOpen());
}

TEST_F(DbSettingsTest, ReadingMakesTheFileOwnerOnly)
{
    write(settingsFile());
    const std::string path = data_.file("dbsettings.ini");
    // The mode of a new file depends on the umask, so it is first widened to a known 0644. The
    // 0600 found later can then only come from the read.
    ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
    ASSERT_EQ(0, ReadDBSettings());
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    // st_mode also carries the file type, so the mask keeps just the permission bits: 0100600 &
    // 0777 gives 0600.
    EXPECT_EQ(0600u, st.st_mode & 0777);
}

TEST_F(DbSettingsTest, TheShippedFileReadsWithoutAMissingKey)
{
    std::string shipped = vt::sys::findShippedFile("dbsettings.ini");
    ASSERT_FALSE(shipped.empty());
    // The shipped text is copied into the temporary data folder, because reading changes the mode
    // of the file it reads and the shipped file should stay as it is.
    write(readFile(shipped));
    EXPECT_EQ(0, ReadDBSettings());
    // Publish and load use an SQLite file in the data folder; everything
    // else has its default.
    const std::string embedded = "Driver=SQLite3;Database=" + vt::sys::dataFolder() + "timetable.db";
    for (const DBSettingsKey& k : dbSettingsKeys()) {
        const std::string key = k.key;
        // This is the one key whose shipped value differs from its default. It contains the data
        // folder, so the expected text is put together at run time.
        if (key == "export_db_conn_str")
            EXPECT_EQ(embedded, DBSettingText(k.key)) << k.key;
        else
            EXPECT_EQ(k.defaultValue, DBSettingText(k.key)) << k.key;
    }
}

TEST_F(DbSettingsTest, ConnectingLogsMaskedStringsOnlyWithTheLogger)
{
    // The PWD part is there to give the log something secret to leak. The connection still opens
    // with it, as the zero return below shows.
    const std::string good = "Driver=SQLite3;Database=" + dir_.file("x.db") + ";PWD=Sesame42";
    for (int logger : {0, 1}) {
        // The switch is set directly in the record, as no settings file is needed to connect with
        // a given string.
        dbSettings.use_logger = logger;
        LogCapture log;
        PopupRecorder popups;
        vt::db::Connection db;
        ASSERT_EQ(0, connectToDB(good.c_str(), db));
        EXPECT_TRUE(db.isOpen());
        ASSERT_EQ(0, disconnectFromDB(db));
        EXPECT_FALSE(db.isOpen());
        std::vector<std::string> lines = sqlLines(log);
        // With the logger off there must be no SQL line at all. With it on there are exactly
        // three, in the order of the calls: connecting, connected, disconnected.
        if (logger == 0) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(3u, lines.size());
            EXPECT_EQ("Connecting to database ['" + vt::db::MaskConnectionString(good) + "']", lines[0]);
            // The check above takes its expected text from the masking function itself, so it
            // would hold even if that function changed nothing. This one pins down the mask.
            EXPECT_NE(std::string::npos, lines[0].find("PWD=****"));
            EXPECT_EQ("Connected...", lines[1]);
            EXPECT_EQ("Disconnected...", lines[2]);
        }
        // All captured entries are searched, not just the SQL lines, and in both passes.
        for (const auto& e : log.entries())
            EXPECT_EQ(std::string::npos, e.message.find("Sesame42")) << e.message;
        EXPECT_TRUE(popups.popups.empty());
    }
}

TEST_F(DbSettingsTest, AFailedConnectionShowsThePopupUnlessQuiet)
{
    dbSettings.use_logger = 1;
    const std::string bad = "Driver=NoSuchDriverAnywhere;PWD=Sesame42";
    // quiet silences the popup and nothing else: the -1 and the logged error must come in both
    // passes.
    for (int quiet : {0, 1}) {
        LogCapture log;
        PopupRecorder popups;
        vt::db::Connection db;
        EXPECT_EQ(-1, connectToDBGen(bad.c_str(), db, quiet));
        EXPECT_FALSE(db.isOpen());
        ASSERT_EQ(quiet ? 0u : 1u, popups.popups.size());
        if (!quiet) {
            EXPECT_EQ("SQL error", popups.popups[0].title);
            // The error message stays readable on a handle that never opened, so the caller can
            // still ask for it after the failure.
            EXPECT_EQ(db.errorMessage(), popups.popups[0].text);
            EXPECT_FALSE(popups.popups[0].text.empty());
        }
        EXPECT_TRUE(log.contains("ERROR Connection could not be established [" + db.errorMessage() + "]"));
        for (const auto& e : log.entries())
            EXPECT_EQ(std::string::npos, e.message.find("Sesame42")) << e.message;
    }
}

TEST_F(DbSettingsTest, ANullStringLeavesTheHandleAsItWas)
{
    vt::db::Connection db;
    // A null string counts as nothing to do, so the answer is 0 although no connection exists. A
    // caller cannot take 0 alone as proof of an open handle.
    EXPECT_EQ(0, connectToDBGen(nullptr, db, 0));
    EXPECT_FALSE(db.isOpen());
    // The handle is opened here without the helper, so that the next call shows a null string does
    // not close an open connection either.
    ASSERT_EQ(0, db.open("Driver=SQLite3;Database=" + dir_.file("x.db")));
    PopupRecorder popups;
    EXPECT_EQ(0, connectToDBGen(nullptr, db, 0));
    EXPECT_TRUE(db.isOpen());
    EXPECT_TRUE(popups.popups.empty());
}

TEST_F(DbSettingsTest, TheExportConnectionFollowsMiscDisabledAndFreedState)
{
    const std::string plain = dir_.file("plain.db");
    const std::string misc = dir_.file("misc.db");
    // The two strings name different files, so the file that appears on disk tells which setting
    // was used.
    write(settingsFile("", {{"export_db_conn_str", "Driver=SQLite3;Database=" + plain},
                            {"export_db_conn_str_misc", "Driver=SQLite3;Database=" + misc},
                            {"use_logger", "0"}}));
    ASSERT_EQ(0, ReadDBSettings());
    struct Case {
        int misc;
        const std::string* file;
    };
    for (const Case& c : {Case{0, &plain}, Case{1, &misc}}) {
        useMiscConnection = c.misc;
        ASSERT_EQ(0, ConnectToExportDB());
        // SQLite can put off creating the file until something is written, so a table is made
        // before the file is looked for.
        ASSERT_EQ(0, executeSQL(exportDbHandle(), "create table marker (x int)"));
        EXPECT_EQ(0, DisconnectFromExportDB());
        EXPECT_FALSE(exportDbHandle().isOpen());
        EXPECT_TRUE(vt::sys::fileExists(*c.file));
    }
    // Disabled: -1 at once, no popup, no connection.
    PopupRecorder popups;
    dbDisabled = 1;
    EXPECT_EQ(-1, ConnectToExportDB());
    EXPECT_EQ(-1, ConnectToExportDBGen(1));
    EXPECT_FALSE(exportDbHandle().isOpen());
    // The switch is cleared again so that the next -1 is due to the null strings and not to the
    // disabled state.
    dbDisabled = 0;
    // After FreeDBSettings the strings are null: -1 without a popup.
    FreeDBSettings();
    // connectToDBGen answers 0 to a null string, but here the same situation must give -1, as the
    // caller is about to use the export handle.
    EXPECT_EQ(-1, ConnectToExportDB());
    EXPECT_FALSE(exportDbHandle().isOpen());
    EXPECT_TRUE(popups.popups.empty());
    EXPECT_EQ("", dbSettings.export_db_conn_str);
    EXPECT_EQ(0, ReadDBSettings());  // a read brings the texts back
    // This connection is left open on purpose of the flow above; TearDown closes the export
    // handle.
    EXPECT_EQ(0, ConnectToExportDBGen(1));
}

TEST_F(DbSettingsTest, HandleErrorShowsTheStatementAndTheDatabasesMessage)
{
    vt::db::Connection db;
    ASSERT_EQ(0, db.open("Driver=SQLite3;Database=" + dir_.file("x.db")));
    // The answer is what the user picks in the popup. handleError passes it back unchanged, so 1
    // means try again and 0 means give up.
    for (int answer : {1, 0}) {
        dbSettings.use_logger = 1;
        LogCapture log;
        PopupRecorder popups;
        popups.answers = {answer};
        const std::string sql = "select * from nowhere_at_all";
        // executeSQL reports a failure by return code and log only. The single popup counted below
        // therefore belongs to handleError.
        EXPECT_EQ(-1, executeSQL(db, sql));
        EXPECT_TRUE(log.contains("Execute SQL failed!"));
        // The message is taken from what the failed statement left on the connection, so no other
        // statement may run on it in between.
        EXPECT_EQ(answer, handleError(sql, db));
        ASSERT_EQ(1u, popups.popups.size());
        EXPECT_TRUE(popups.popups[0].confirm);
        EXPECT_EQ("DB error", popups.popups[0].title);
        EXPECT_EQ("failed: " + sql + " | " + db.errorMessage(), popups.popups[0].text);
        EXPECT_NE(std::string::npos, db.errorMessage().find("nowhere_at_all"));
        EXPECT_TRUE(log.contains("SQL error\n" + db.errorMessage()));
    }
}

TEST_F(DbSettingsTest, TheRetryPopupShowsOnlyTheBeginningOfALongStatement)
{
    vt::db::Connection db;
    ASSERT_EQ(0, db.open("Driver=SQLite3;Database=" + dir_.file("x.db")));
    PopupRecorder popups;
    // The sizes lie on the limit, one above it and far above it. At the limit the statement is
    // still shown whole.
    for (size_t size : {SQL_ERROR_SHOWN_LIMIT, SQL_ERROR_SHOWN_LIMIT + 1, size_t{100000}}) {
        // "select " has 7 characters, so size - 7 letters bring the statement to exactly the
        // wanted size.
        std::string sql = "select " + std::string(size - 7, 'x');
        ASSERT_EQ(size, sql.size());
        // The recorder lives through the whole loop, so each pass has to start from an empty list.
        popups.popups.clear();
        handleError(sql, db);
        ASSERT_EQ(1u, popups.popups.size());
        // One character over the limit already costs the tail: a statement of limit + 1 characters
        // is shown as its first limit characters and " ...".
        std::string shown = size <= SQL_ERROR_SHOWN_LIMIT ? sql : sql.substr(0, SQL_ERROR_SHOWN_LIMIT) + " ...";
        EXPECT_EQ("failed: " + shown + " | " + db.errorMessage(), popups.popups[0].text) << size;
    }
}

class DbNextIdTest : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override
    {
        InitDBSettings();
        DBI_ERROR_TITLE = "DB error";
        DBI_ERROR_MSG = "failed: %s | %s";
        std::string cs = testConnectionString(GetParam(), dir_);
        // Skipping in SetUp leaves out the test body, but TearDown still runs, which is why it
        // asks whether the connection is open.
        if (cs.empty())
            GTEST_SKIP() << "VT_TEST_PG_CONN is not set";
        ASSERT_EQ(0, db_.open(cs)) << db_.errorMessage();
        entity_ = uniqueName("VtEnt");
        // The result is ignored, because the table is normally not there and the statement then
        // fails.
        db_.execute("drop table TB" + entity_);
    }
    void TearDown() override
    {
        if (db_.isOpen())
            db_.execute("drop table TB" + entity_);
        InitDBSettings();
    }
    // Table TB<entity> with the column <entity>_Id is the naming getNextId builds its query on.
    // SetUp does not call this, since one test needs the table to be missing.
    int create() { return db_.execute("create table TB" + entity_ + " (" + entity_ + "_Id int, Name varchar(20))"); }

    ScopedDataFolder data_;
    TempDir dir_;
    vt::db::Connection db_;
    std::string entity_;
};

TEST_P(DbNextIdTest, EmptyTableGivesOneElseTheLargestPlusOne)
{
    ASSERT_EQ(0, create()) << db_.errorMessage();
    dbSettings.use_logger = 1;
    LogCapture log;
    // max() over no rows yields NULL, which has to become 1 and not an error.
    EXPECT_EQ(1, getNextId(db_, entity_));
    EXPECT_TRUE(log.contains("select max(" + entity_ + "_Id) from TB" + entity_));
    for (int id : {7, 3, 41})
        ASSERT_EQ(0, db_.execute("insert into TB" + entity_ + " values (?, 'x')", {int64_t{id}}));
    // The largest id counts, not the number of rows: 7, 3 and 41 give 42, not 4.
    EXPECT_EQ(42, getNextId(db_, entity_));
    // No id above the largest an int holds.
    ASSERT_EQ(0, db_.execute("insert into TB" + entity_ + " values (2147483647, 'x')"));
    // 2147483647 + 1 does not fit an int, so the answer is -1, the same as for a failed query,
    // instead of a wrapped negative id.
    EXPECT_EQ(-1, getNextId(db_, entity_));
}

TEST_P(DbNextIdTest, AFailingQueryIsTriedFourTimesPerAnswer)
{
    dbSettings.use_logger = 1;
    const std::string sql = "select max(" + entity_ + "_Id) from TB" + entity_;
    // Counts only the log lines that equal the query text, so other log lines do not disturb the
    // number.
    auto attempts = [&](const LogCapture& log) {
        int n = 0;
        for (const std::string& line : sqlLines(log))
            n += line == sql ? 1 : 0;
        return n;
    };
    {
        // No: -1 after four attempts and one popup.
        LogCapture log;
        PopupRecorder popups;
        popups.answers = {0};
        EXPECT_EQ(-1, getNextId(db_, entity_));
        // The four attempts run without asking; the user is asked once, after the last of them.
        EXPECT_EQ(1, popups.confirmCount());
        EXPECT_EQ(4, attempts(log));
        ASSERT_FALSE(popups.popups.empty());
        EXPECT_EQ(0u, popups.popups[0].text.find("failed: " + sql + " | "));
    }
    {
        // Yes twice; the table appears at the second popup: nine attempts, then 1.
        LogCapture log;
        PopupRecorder popups;
        popups.answers = {1, 1};
        // The table is created inside the second popup, before its answer is returned. The count
        // is 4 failures, a yes, 4 failures, a yes, then 1 success: 9 attempts.
        popups.onConfirm = [&] {
            if (popups.confirmCount() == 2)
                create();
        };
        EXPECT_EQ(1, getNextId(db_, entity_));
        EXPECT_EQ(2, popups.confirmCount());
        EXPECT_EQ(9, attempts(log));
    }
}

TEST_P(DbNextIdTest, NamesThatAreNoPlainIdentifierAreRefused)
{
    PopupRecorder popups;
    // A table name cannot be bound as a parameter and becomes part of the statement text, so it is
    // checked first. No popup appears, which shows that no query was tried: a failing one would
    // have asked.
    for (const char* bad : {"", "x; drop table y", "a'b", "9x"})
        EXPECT_EQ(-1, getNextId(db_, bad)) << bad;
    EXPECT_TRUE(popups.popups.empty());
}

INSTANTIATE_TEST_SUITE_P(Drivers, DbNextIdTest, ::testing::Values(DbKind::Sqlite, DbKind::Postgres), dbKindName);

}  // namespace
