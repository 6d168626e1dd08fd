// Import from a foreign database: each item's SELECT of dbsettings.ini run
// against a stand-in database (SQLite, and the test PostgreSQL server).
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "database/dbsettings.h"
#include "database/foreignimport.h"
#include "dbtest.h"
#include "model/course.h"
#include "model/model.h"
#include "platform/db.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace {

using vt::test::DbKind;

// Runs each test once per database kind. The test fills a table through raw, writes a settings
// file that points to the same database, and lets DbImport open its own connection from that file.
class ForeignDb : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override
    {
        conn = vt::test::testConnectionString(GetParam(), dir);
        if (conn.empty()) GTEST_SKIP() << "VT_TEST_PG_CONN is not set";
        // A name of its own keeps the table apart from those of other runs on a shared server.
        table = vt::test::uniqueName("foreign_");
        ASSERT_EQ(0, raw.open(conn)) << raw.errorMessage();
        raw.execute("drop table if exists " + table);
    }
    void TearDown() override
    {
        // When SetUp skipped the test the connection was never opened, but TearDown still runs.
        if (raw.isOpen()) raw.execute("drop table if exists " + table);
        raw.close();
    }

    // The stand-in table with its columns and rows, and dbsettings.ini
    // selecting all of it for the item.
    void foreign(const std::string& columns, const std::vector<std::string>& values, ForeignImportItem item)
    {
        // The table name is fixed for the whole test, so a test that calls this a second time must
        // drop the table first.
        ASSERT_EQ(0, raw.execute("create table " + table + " (" + columns + ")")) << raw.errorMessage();
        for (const std::string& v : values)
            ASSERT_EQ(0, raw.execute("insert into " + table + " values (" + v + ")")) << v << ": " << raw.errorMessage();
        // The messages speak of row numbers, so the SELECT needs a fixed order for "row 3" to mean
        // the third row given.
        settingsFile(std::string(ForeignImportKey(item)) + "=select * from " + table + " order by id");
    }
    // The file is rewritten as a whole, so it has the SELECT of one item at a time. No test calls
    // ReadDBSettings, so DbImport has to read the file itself.
    void settingsFile(const std::string& sqlLines)
    {
        vt::test::writeFile(data.file("dbsettings.ini"),
                            "[connection]\nimport_db_conn_str=" + conn + "\n[sql]\n" + sqlLines + "\n");
    }

    vt::test::TempDir dir;
    vt::test::ScopedDataFolder data;
    vt::test::ModelBuilder b;
    vt::db::Connection raw;
    std::string conn, table;
};

INSTANTIATE_TEST_SUITE_P(Backends, ForeignDb, ::testing::Values(DbKind::Sqlite, DbKind::Postgres),
                         vt::test::dbKindName);

TEST_P(ForeignDb, RoomsAreMatchedByNameAndAddedWithTheirSeats)
{
    const int known = b.room("R1", 30);
    vt::test::LogCapture log;
    // The seats are a text column so that 'many' can be stored. Row 1 is already known, row 2 is
    // new, row 3 has no usable number, row 4 has no name and row 5 repeats row 2.
    foreign("id integer, name varchar(120), seats varchar(10)",
            {"1, 'R1', '99'", "2, 'Hall B', '120'", "3, 'Lab', 'many'", "4, '', '10'", "5, 'Hall B', '5'"},
            FOREIGN_ROOMS);

    const ForeignImportResult r = DbImport(FOREIGN_ROOMS);
    EXPECT_EQ(0, r.status) << r.message;
    // All rows read are counted, also those that were skipped or already known, so 5 rows give 1
    // added and 2 warnings.
    EXPECT_EQ(5, r.rows);
    EXPECT_EQ(1, r.added);
    EXPECT_EQ(2, r.warnings);
    EXPECT_TRUE(r.changed);
    ASSERT_EQ(2u, P().roomArray.size());
    EXPECT_EQ(30, getRoomById(known)->num_of_seats) << "a known room keeps its seats";
    const Room* hall = findRoomByName("Hall B");
    ASSERT_NE(nullptr, hall);
    // The first row for a name decides: the 5 seats of row 5 do not replace the 120 of row 2.
    EXPECT_EQ(120, hall->num_of_seats);
    EXPECT_TRUE(log.contains("row 3: column 3 'many' is no number", LOG_WARNING));
    EXPECT_TRUE(log.contains("row 4: the room has no name", LOG_WARNING));
    EXPECT_TRUE(log.contains("finished: status 0, 5 rows read, 1 records added, 2 warnings"));

    // Nothing new the second time.
    const ForeignImportResult again = DbImport(FOREIGN_ROOMS);
    EXPECT_EQ(0, again.added);
    // The flag tells the caller whether the project was altered, so it must stay false when each
    // usable row was already there.
    EXPECT_FALSE(again.changed);
}

TEST_P(ForeignDb, AFullStoreStopsTheImportWithAMessage)
{
    // Leaves room for exactly one more, so the first row fits and the second finds the store full.
    for (int i = 1; i < MAX_ROOMS; ++i) b.room("Room " + std::to_string(i));
    foreign("id integer, name varchar(120), seats integer", {"1, 'New 1', 10", "2, 'New 2', 10", "3, 'New 3', 10"},
            FOREIGN_ROOMS);
    const ForeignImportResult r = DbImport(FOREIGN_ROOMS);
    EXPECT_EQ(-1, r.status);
    EXPECT_EQ(1, r.added);
    // The import stops with -1 but keeps what it has added, so a caller must treat the project as
    // changed even after a failure.
    EXPECT_TRUE(r.changed);
    EXPECT_NE(std::string::npos, r.message.find("room store is full: the import stopped at row 2 of 3")) << r.message;
    EXPECT_EQ(static_cast<size_t>(MAX_ROOMS), P().roomArray.size());
    EXPECT_NE(nullptr, findRoomByName("New 1"));
    EXPECT_EQ(nullptr, findRoomByName("New 3"));
}

TEST_P(ForeignDb, TutorsProgramsAndBranches)
{
    // Ana is there by name only. The import finds her by first name and surname and fills in the
    // code and e-mail, so just Bor counts as added.
    const int ana = b.tutor("Ana", "Kos");
    foreign("id integer, first_name varchar(40), surname varchar(40), code varchar(40), email varchar(40),"
            " misc varchar(128)",
            {"1, 'Ana', 'Kos', 'AK', 'ana@example.org', 'x'", "2, 'Bor', 'Novak', '', '', NULL"}, FOREIGN_TUTORS);
    ForeignImportResult r = DbImport(FOREIGN_TUTORS);
    ASSERT_EQ(0, r.status) << r.message;
    EXPECT_EQ(1, r.added);
    ASSERT_EQ(2u, P().tutorArray.size());
    EXPECT_EQ("AK", getTutorById(ana)->code);
    EXPECT_EQ("ana@example.org", getTutorById(ana)->email);
    EXPECT_NE(nullptr, findTutorByName("Bor", "Novak"));

    // foreign() creates the table under the same name with other columns, so the old one has to go
    // first.
    raw.execute("drop table " + table);
    foreign("id integer, name varchar(150), code varchar(40), years integer",
            {"1, 'Physics', 'PHY', 2", "2, 'Chemistry', 'CH', 0"}, FOREIGN_PROGRAMS);
    r = DbImport(FOREIGN_PROGRAMS);
    ASSERT_EQ(0, r.status) << r.message;
    // A program with 0 years is reported and left out, as the search for Chemistry below confirms.
    EXPECT_EQ(1, r.warnings) << "0 years";
    // This pointer is used again after the branch import. That import adds no program, not even
    // for the unknown name in its second row, so the program array does not change.
    Program* phy = findProgramByName("Physics", P().programArray);
    ASSERT_NE(nullptr, phy);
    EXPECT_EQ("PHY", phy->code);
    EXPECT_EQ(2, phy->years);
    EXPECT_EQ(nullptr, findProgramByName("Chemistry", P().programArray));

    raw.execute("drop table " + table);
    foreign("id integer, program varchar(150), name varchar(100), code varchar(40)",
            {"1, 'Physics', 'Applied', 'APP'", "2, 'Unknown', 'X', 'X'"}, FOREIGN_BRANCHES);
    vt::test::LogCapture log;
    r = DbImport(FOREIGN_BRANCHES);
    ASSERT_EQ(0, r.status) << r.message;
    // The row gives no year, so the branch is made for each year of the program: Physics has 2
    // years, which makes 2 records from one row.
    EXPECT_EQ(2, r.added) << "one branch for each year of the program";
    EXPECT_TRUE(log.contains("row 2: no program named 'Unknown'"));
    for (int year : {1, 2}) {
        const Branch* br = getBranchByNameAndProgramId("Applied", phy->id, year, P().branchArray);
        ASSERT_NE(nullptr, br) << year;
        EXPECT_EQ("APP", br->code);
    }
    EXPECT_EQ(0, DbImport(FOREIGN_BRANCHES).added);
}

TEST_P(ForeignDb, CoursesGetTheirPartAndOneTurnPerTutor)
{
    // Only the execution type Lecture exists. The import does not create types, so the row with
    // Seminar is reported and adds nothing.
    const int lecture = b.execType("Lecture");
    const int prog = b.program("Physics", 2);
    foreign("id integer, program varchar(150), branch varchar(100), year integer, course varchar(100),"
            " type varchar(40), first_name varchar(40), surname varchar(40), c9 integer, c10 integer,"
            " c11 integer, c12 integer",
            {"1, 'Physics', 'Applied', 2, 'Optics', 'Lecture', 'Ana', 'Kos', 0, 0, 0, 0",
             "2, 'Physics', 'Applied', 2, 'Optics', 'Lecture', 'Bor', 'Novak', 0, 0, 0, 0",
             "3, 'Physics', 'Applied', 2, 'Optics', 'Seminar', 'Ana', 'Kos', 0, 0, 0, 0"},
            FOREIGN_COURSES);
    vt::test::LogCapture log;
    ForeignImportResult r = DbImport(FOREIGN_COURSES);
    ASSERT_EQ(0, r.status) << r.message;
    EXPECT_EQ(1, r.warnings);
    EXPECT_TRUE(log.contains("row 3: no execution type named 'Seminar'"));
    // Neither the branch nor the tutors were set up by the test; the import creates them from the
    // names in the rows. The program had to exist.
    const Branch* br = getBranchByNameAndProgramId("Applied", prog, 2, P().branchArray);
    ASSERT_NE(nullptr, br);
    ASSERT_EQ(1, P().courseMap.count());
    Course* optics = P().courseMap.at(0);
    EXPECT_EQ("Optics", optics->name);
    EXPECT_TRUE(IntListContains(&optics->branches, br->id));
    // The parts of a course are stored under the id of their execution type.
    CoursePart* part = GetElementById(&optics->courseParts, lecture);
    ASSERT_NE(nullptr, part);
    // Rows 1 and 2 differ only in the tutor, so they share one course and one part and give it 2
    // turns.
    ASSERT_EQ(2, part->turns.count());
    const Tutor* ana = findTutorByName("Ana", "Kos");
    const Tutor* bor = findTutorByName("Bor", "Novak");
    ASSERT_TRUE(ana && bor);
    EXPECT_TRUE(IntListContains(&part->possible_tutors, ana->id));
    EXPECT_TRUE(IntListContains(&part->possible_tutors, bor->id));

    r = DbImport(FOREIGN_COURSES);
    EXPECT_EQ(0, r.added);
    EXPECT_FALSE(r.changed);
    // part still points into the course made by the first import, so a repeated import has to find
    // that course and not build a new one.
    EXPECT_EQ(2, part->turns.count()) << "a second import adds no turn";
}

TEST_P(ForeignDb, StudentsAreAddedOnceWithTheirBranch)
{
    const int prog = b.program("Physics", 1);
    foreign("id integer, program varchar(150), branch varchar(100), year integer, first_name varchar(30),"
            " surname varchar(30), email varchar(60), enrol varchar(19)",
            {"1, 'Physics', 'Applied', 1, 'Eva', 'Horvat', 'eva@example.org', '6310001'",
             "2, 'Physics', 'Applied', 1, 'Jan', 'Zupan', NULL, NULL",
             "3, 'Physics', 'Applied', 1, 'Eva', 'Horvat', 'new@example.org', '6310001'"},
            FOREIGN_STUDENTS);
    ASSERT_EQ(0, DbImport(FOREIGN_STUDENTS).status);
    // Rows 1 and 3 have the same enrolment number and become one student, so three rows give 2.
    ASSERT_EQ(2u, P().studentArray.size());
    const Branch* br = getBranchByNameAndProgramId("Applied", prog, 1, P().branchArray);
    ASSERT_NE(nullptr, br);
    const Student& eva = P().studentArray[0];
    EXPECT_EQ("Horvat", eva.surname);
    EXPECT_EQ("6310001", eva.enrol_num);
    // A later row for a known student updates the e-mail, here from row 3.
    EXPECT_EQ("new@example.org", eva.email) << "the same enrolment number is the same student";
    EXPECT_EQ(br->code, eva.branch_code);
    EXPECT_EQ(1, eva.year);
    // The second student has no enrolment number, so he must be recognised by his other data for
    // this to be 0.
    EXPECT_EQ(0, DbImport(FOREIGN_STUDENTS).added);
    EXPECT_EQ(2u, P().studentArray.size());

    // At the store's limit the import stops.
    while (P().studentArray.size() < static_cast<size_t>(MAX_STUDENTS) - 1) addStudent(P().studentArray);
    raw.execute("delete from " + table);
    // Two new students with numbers of their own compete for the last place: the first is added
    // and the second stops the import.
    raw.execute("insert into " + table + " values (4, 'Physics', 'Applied', 1, 'A', 'One', NULL, '1'),"
                " (5, 'Physics', 'Applied', 1, 'B', 'Two', NULL, '2')");
    const ForeignImportResult r = DbImport(FOREIGN_STUDENTS);
    EXPECT_EQ(-1, r.status);
    EXPECT_EQ(1, r.added);
    EXPECT_NE(std::string::npos, r.message.find("student store is full")) << r.message;
}

TEST_P(ForeignDb, FailuresSayWhatFailed)
{
    struct Case {
        const char* what;
        std::string sqlLine;
        const char* message;
    };
    // The table has just two columns, so that a valid SELECT on it gives one too few for a room.
    ASSERT_EQ(0, raw.execute("create table " + table + " (id integer, name varchar(20))"));
    // Each case gets one step further than the one before: no SELECT at all, a SELECT the database
    // rejects, and one that runs but returns the wrong shape.
    const Case cases[] = {
        {"no SELECT", "import_rooms=", "names no SELECT for this import ([sql] import_rooms)"},
        {"bad SQL", "import_rooms=select nothing from nowhere_at_all", "The SELECT of [sql] import_rooms failed:"},
        {"too few columns", "import_rooms=select id, name from " + table, "gives 2 columns; 3 are needed"},
    };
    // The table has a row, so the empty room array below is due to the refused import and not to
    // an empty result.
    raw.execute("insert into " + table + " values (1, 'R')");
    for (const Case& c : cases) {
        settingsFile(c.sqlLine);
        const ForeignImportResult r = DbImport(FOREIGN_ROOMS);
        EXPECT_EQ(-1, r.status) << c.what;
        EXPECT_NE(std::string::npos, r.message.find(c.message)) << c.what << ": " << r.message;
        EXPECT_TRUE(P().roomArray.empty()) << c.what;
    }
    // The SELECT is valid and has three columns, so the failure can only come from the connection,
    // which is opened before it runs.
    vt::test::writeFile(data.file("dbsettings.ini"),
                        "[connection]\nimport_db_conn_str=Driver=NoSuchDriver;PWD=topsecret\n[sql]\n"
                        "import_rooms=select 1, 'a', 2\n");
    const ForeignImportResult r = DbImport(FOREIGN_ROOMS);
    EXPECT_EQ(-1, r.status);
    EXPECT_NE(std::string::npos, r.message.find("Error connecting")) << r.message;
    // The connection string holds a password, and the message shown to the user must not repeat
    // it.
    EXPECT_EQ(std::string::npos, r.message.find("topsecret"));
}

}  // namespace
