// PowerCampus export against stand-in tables (the columns the export writes)
// on SQLite and on the test PostgreSQL server: the full export, the
// synchronisation of changed lessons, one transaction, and the students and
// lecturers tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/dbsettings.h"
#include "database/moodle.h"
#include "database/powercampus.h"
#include "dbtest.h"
#include "model/calendar.h"
#include "model/model.h"
#include "model/settings.h"
#include "platform/db.h"
#include "platform/sys.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace {

using vt::test::DbKind;

// The tests read this table with `select *` and compare the columns joined into one string, so the
// column order is part of the expected values. Dates and times are text columns, so their exact
// spelling is compared too.
const char* const kDetailColumns =
    "event_type text, event_name text, academic_year text, academic_term text, academic_session text,"
    " event_id text, event_sub_type text, section integer, start_date text, end_date text, start_time text,"
    " end_time text, day integer, notes text, create_date text, create_time text, create_opid text,"
    " create_terminal text, revision_date text, revision_time text, revision_opid text, revision_terminal text";
const char* const kCalendarColumns =
    "calendar_date text, event_key integer, org_code_id text, building_code text, room_id text, start_time text,"
    " end_time text, day_of_week integer, event_type text, create_date text, create_time text, create_opid text,"
    " create_terminal text, revision_date text, revision_time text, revision_opid text, revision_terminal text,"
    " meeting_type text, notes text";
// The %s stands for the one column name that differs between the two people tables. SetUp replaces
// it with std::string::replace, not with a printf call.
const char* const kPeopleColumns =
    "id integer, academic_year text, academic_term text, course_id text, course_type text, %s text,"
    " section integer, flag integer, create_date text";

// Each test starts with fresh tables, a dbsettings.ini that names them, a fixed clock and a small
// model of two lessons. The export functions read the settings and the model, while `raw` is the
// test's own connection for preparing tables and reading results. The clock and the school year
// are global state, so TearDown sets them again for later tests.
class PowerCampusDb : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override
    {
        conn = vt::test::testConnectionString(GetParam(), dir);
        // Skipping here leaves `raw` closed. GoogleTest still calls TearDown after a skipped
        // SetUp, which is why TearDown checks isOpen() before dropping tables.
        if (conn.empty()) GTEST_SKIP() << "VT_TEST_PG_CONN is not set";
        // The same tag goes on the four table names, and writeSettings puts those names in the
        // settings file, so the names must be complete before it is called.
        const std::string tag = vt::test::uniqueName("");
        detail = "caldetail" + tag;
        calendar = "calendar" + tag;
        students = "students" + tag;
        lecturers = "lecturers" + tag;
        ASSERT_EQ(0, raw.open(conn)) << raw.errorMessage();
        dropTables();
        exec("create table " + detail + " (" + kDetailColumns + ")");
        exec("create table " + calendar + " (" + kCalendarColumns + ")");
        std::string people = kPeopleColumns;
        exec("create table " + students + " (" + people.replace(people.find("%s"), 2, "student_id") + ")");
        // The replace above changed `people` in place and its %s is gone. Without this fresh copy,
        // find would return npos and replace would throw std::out_of_range.
        people = kPeopleColumns;
        exec("create table " + lecturers + " (" + people.replace(people.find("%s"), 2, "teacher_id") + ")");
        // The campus's own events and a row of an earlier export.
        exec("insert into " + calendar + " (calendar_date, event_key, notes) values ('2025-01-01', 500, 'CAMPUS'),"
             " ('2025-01-02', 7, 'VeskT99')");
        // Each table now holds one row with a mark and one without. In the calendar the unmarked
        // row has the highest key, 500, so new keys start at 501 whether or not the marked row
        // with key 7 is deleted first.
        exec("insert into " + detail + " (event_name, notes) values ('Own', 'campus note'), ('Old', 'VeskT99')");
        writeSettings(conn);
        // The course code MECH-101 is mapped to MECH-MAPPED, which is what the tests expect as the
        // event id. The code of the other course has no entry and is exported under its own name,
        // cut to length.
        vt::test::writeFile(data.file("mdl.mapping"), "MECH-101;MECH-MAPPED\n");

        // The create and revision columns hold the current time, so a fixed clock lets the tests
        // compare whole rows, with 2025-08-20 09:05:07 in those columns.
        vt::sys::setClock([] {
            vt::sys::DateTime t;
            t.year = 2025, t.month = 8, t.day = 20, t.hour = 9, t.minute = 5, t.second = 7;
            return t;
        });
        // 1 September 2025 is a Monday, and week 1 starts there. Tuesday of week 1 is therefore
        // 2025-09-02 and Friday of week 5 is 2025-10-03, the dates the tests expect.
        ASSERT_EQ(0, setSchoolYearData(1, 9, 2025));
        ClearTimeList(&P().timeList);
        AddToTimeList(&P().timeList, "08:00", "08:45");
        AddToTimeList(&P().timeList, "08:45", "09:30");
        // This start has no leading zero, yet the export must write 09:30:0. The second lesson
        // begins in this slot and so covers the padding.
        AddToTimeList(&P().timeList, "9:30", "10:15");

        lecture = b.execType("Lecture");
        P().executionTypeList.items.back().code = "LEC";
        // This type gets no code, so its name is exported as the event sub-type, cut from
        // "Laboratory work" to the ten characters "Laboratory". The type above has the code LEC,
        // which is used instead of its name.
        lab = b.execType("Laboratory work");
        const int prog = b.program("Physics", 1);
        const int br = b.branch(prog, "Physics 1", 1);
        // With powercampus_last_digits_for_section=2, the last two digits of this name, 03, give
        // section 3 in the exported rows.
        const int group = b.group("RIT-1A-03", br);
        const int tutor = b.tutor("Ana", "Kos");
        getTutorById(tutor)->code = "T-17";
        room = b.room("Lecture hall 1");
        mech = b.course("Mechanics", {br});
        getCourseById(mech)->code = "MECH-101";
        // The 45 letters exceed the 40 characters the export keeps of a course name, and the code
        // below exceeds the 15 kept of an event id, so this course covers both cuts.
        longCourse = b.course(std::string(45, 'L'), {br});
        getCourseById(longCourse)->code = "A-VERY-LONG-COURSE-CODE";
        const int tpMech = b.turnPart(b.turn(b.coursePart(mech, lecture), {tutor}), {group});
        const int tpLong = b.turnPart(b.turn(b.coursePart(longCourse, lab), {tutor}), {group});
        // Tuesday 8:00-9:30, weeks 1-3 with week 2 a holiday.
        l1 = b.lesson(mech, tpMech, room, 1, 0, 2, 1, 3);
        // The index is the week number itself. Flagging index 2 leaves weeks 1 and 3, that is 2
        // and 16 September.
        getScheduleById(P().scheduleArray, l1)->week_flags[2] = 'H';
        // Day 4 counts from Monday as 0, so this is a Friday; the export writes it as 5. The
        // lesson takes the single slot 2, 9:30 to 10:15, in week 5.
        l2 = b.lesson(longCourse, tpLong, room, 4, 2, 1, 5, 5);
        const int s1 = b.student("Horvat", {group});
        P().studentArray.back().enrol_num = "6310001";
        // This student belongs to no group, so no turn part reaches her and she must not appear
        // among the exported students.
        b.student("Zupan", {});
        (void)s1;
        MarkPcSynced();
    }
    void TearDown() override
    {
        vt::sys::setClock({});
        setSchoolYearData(4, 10, 2014);
        if (raw.isOpen()) dropTables();
        raw.close();
    }

    void dropTables()
    {
        // Results are ignored because a failed drop should not decide a test. SetUp calls this
        // before creating the tables and TearDown after the test.
        for (const std::string* t : {&detail, &calendar, &students, &lecturers})
            raw.execute("drop table if exists " + *t);
    }
    // Writes the whole settings file anew, so a test can call it again to change the connection.
    // The commit step of 2 is smaller than the three rows a full export writes to each table, so
    // commits made along the way would show as changed rows in the failure test.
    void writeSettings(const std::string& connection)
    {
        vt::test::writeFile(data.file("dbsettings.ini"),
                            "[performance]\ncommit_step=2\n[powercampus]\npowercampus_db_conn_str=" + connection +
                                "\npowercampus_table_calendar=" + calendar + "\npowercampus_table_detail=" + detail +
                                "\npowercampus_table_students=" + students + "\npowercampus_table_teachers=" +
                                lecturers +
                                "\npowercampus_academic_year=2025\npowercampus_academic_term=FALL\n"
                                "powercampus_org_code_id=ORG\npowercampus_academic_session=S1\n"
                                "powercampus_building_code=MAIN-BUILDING-1\npowercampus_opid=OPS\n"
                                "powercampus_event_type=COURSE\npowercampus_last_digits_for_section=2\n");
    }
    void exec(const std::string& sql)
    {
        // A failing ASSERT returns from this helper but not from its caller. The test is marked as
        // failed, yet the caller's next statements still run.
        ASSERT_EQ(0, raw.execute(sql)) << sql << ": " << raw.errorMessage();
    }
    // Every row of the query, columns joined by '|' (NULL as "-").
    std::vector<std::string> rows(const std::string& sql)
    {
        std::vector<vt::db::Row> r;
        // ASSERT needs a function returning void, so a failed query is recorded with EXPECT and
        // the function goes on with whatever `r` holds.
        EXPECT_EQ(0, raw.query(sql, {}, r)) << sql << ": " << raw.errorMessage();
        std::vector<std::string> out;
        for (const auto& row : r) {
            std::string line;
            for (size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + row[i].value_or("-");
            out.push_back(line);
        }
        return out;
    }

    vt::test::TempDir dir;
    vt::test::ScopedDataFolder data;
    vt::test::ModelBuilder b;
    vt::test::PopupRecorder popups;
    vt::db::Connection raw;
    std::string conn, detail, calendar, students, lecturers;
    int lecture = 0, lab = 0, room = 0, mech = 0, longCourse = 0, l1 = 0, l2 = 0;
};

INSTANTIATE_TEST_SUITE_P(Backends, PowerCampusDb, ::testing::Values(DbKind::Sqlite, DbKind::Postgres),
                         vt::test::dbKindName);

TEST(PowerCampusText, MarksAndSections)
{
    EXPECT_EQ("VeskT12", PcLessonMark(12));
    // Digits are collected across the other characters: "RIT-1A-03" holds 1, 0 and 3, so two
    // digits give 03 = 3 and three give 103. Asking for more than there are takes what exists,
    // while zero digits or a text without digits gives 0.
    struct Case {
        const char* code;
        int digits, section;
    } cases[] = {{"RIT-1A-03", 2, 3}, {"RIT-1A-03", 3, 103}, {"RIT-1A-03", 9, 103}, {"RIT-1A-03", 0, 0},
                 {"G12", 1, 2},       {"no digits", 2, 0},  {"", 2, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.section, PcSection(c.code, c.digits)) << c.code << " " << c.digits;
}

TEST_P(PowerCampusDb, FullExportReplacesTheMarkedRowsOnly)
{
    vt::test::LogCapture log;
    const PowerCampusResult r = ExportToPowerCampus();
    ASSERT_EQ(0, r.status) << r.message;
    // A lesson gives one row per week and table, not one per time slot. The first lesson has weeks
    // 1 and 3, the second has week 5, so 3 rows go to each of two tables, 6 in all.
    EXPECT_EQ(6, r.rows) << "two weeks of the first lesson and one of the second, in both tables";

    const std::string m1 = PcLessonMark(l1);
    // The mark in the notes column ties a row to its lesson. The start and end time columns carry
    // the full date as well, and seconds are written as a single 0.
    EXPECT_EQ((std::vector<std::string>{
                  "COURSE|Mechanics|2025|FALL|S1|MECH-MAPPED|LEC|3|2025-09-02 08:00:0|2025-09-02 09:30:0|"
                  "2025-09-02 08:00:0|2025-09-02 09:30:0|2|" + m1 + "|2025-08-20 09:05:07|2025-08-20 09:05:07|OPS|0001|"
                  "2025-08-20 09:05:07|2025-08-20 09:05:07|OPS|0001",
                  "COURSE|Mechanics|2025|FALL|S1|MECH-MAPPED|LEC|3|2025-09-16 08:00:0|2025-09-16 09:30:0|"
                  "2025-09-16 08:00:0|2025-09-16 09:30:0|2|" + m1 + "|2025-08-20 09:05:07|2025-08-20 09:05:07|OPS|0001|"
                  "2025-08-20 09:05:07|2025-08-20 09:05:07|OPS|0001"}),
              rows("select * from " + detail + " where notes = '" + m1 + "' order by start_date"));
    // Names, codes and types cut to their fields; the cuts are logged.
    EXPECT_EQ((std::vector<std::string>{std::string(40, 'L') + "|A-VERY-LONG-COU|Laboratory|2025-10-03 09:30:0|2025-10-03 10:15:0|5"}),
              rows("select event_name, event_id, event_sub_type, start_date, end_date, day from " + detail +
                   " where notes = '" + PcLessonMark(l2) + "'"));
    EXPECT_TRUE(log.contains("Export (calendardetail): Course name " + std::string(45, 'L'), LOG_WARNING));
    EXPECT_TRUE(log.contains("Sybtype (taken from course type name) Laboratory work exported to PowerCampus as Laboratory"));
    EXPECT_TRUE(log.contains("Course code name (event id) A-VERY-LONG-COURSE-CODE exported to PowerCampus as A-VERY-LONG-COU"));
    // Room and building names keep ten characters: "Lecture hall 1" becomes "Lecture ha" and
    // "MAIN-BUILDING-1" becomes "MAIN-BUILD".
    EXPECT_TRUE(log.contains("Export (calendar): Room Lecture hall 1 saved to PowerCampus as Lecture ha"));
    EXPECT_TRUE(log.contains("Export (calendar): Building MAIN-BUILDING-1 saved to PowerCampus as MAIN-BUILD"));
    EXPECT_TRUE(log.contains("DB export finised successfully", LOG_INFO));

    // Calendar rows get keys above every key of the table.
    EXPECT_EQ((std::vector<std::string>{
                  "2025-09-02 08:00:0|501|ORG|MAIN-BUILD|Lecture ha|2025-09-02 08:00:0|2025-09-02 09:30:0|2|COURSE|"
                  "2025-08-20 09:05:07|2025-08-20 09:05:07|OPS|0001|2025-08-20 09:05:07|2025-08-20 09:05:07|OPS|0001|"
                  "LEC|" + m1,
                  "2025-09-16 08:00:0|502|ORG|MAIN-BUILD|Lecture ha|2025-09-16 08:00:0|2025-09-16 09:30:0|2|COURSE|"
                  "2025-08-20 09:05:07|2025-08-20 09:05:07|OPS|0001|2025-08-20 09:05:07|2025-08-20 09:05:07|OPS|0001|"
                  "LEC|" + m1}),
              rows("select * from " + calendar + " where notes = '" + m1 + "' order by event_key"));
    // Read without a filter, so it also proves that the marked row with key 7 is gone while the
    // campus row 500 kept its key.
    EXPECT_EQ((std::vector<std::string>{"500|CAMPUS", "501|" + m1, "502|" + m1, "503|" + PcLessonMark(l2)}),
              rows("select event_key, notes from " + calendar + " order by event_key"));
    EXPECT_EQ((std::vector<std::string>{"Own|campus note"}),
              rows("select event_name, notes from " + detail + " where notes not like 'VeskT%'"));
    EXPECT_EQ(1, pcSynced());
}

TEST_P(PowerCampusDb, SyncRewritesOnlyTheChangedLessonsRows)
{
    ASSERT_EQ(0, ExportToPowerCampus().status);
    // A row of lesson 10 (whose mark starts like lesson 1's) must survive.
    exec("insert into " + calendar + " (event_key, notes) values (900, 'VeskT" + std::to_string(l1) + "0')");
    exec("insert into " + detail + " (event_name, notes) values ('ten', 'VeskT" + std::to_string(l1) + "0')");
    // Taken after the two rows were added, so the comparison below covers them as well.
    const auto before = rows("select event_key, notes from " + calendar + " order by event_key");

    const PowerCampusResult none = SyncToPC();
    EXPECT_EQ(0, none.status);
    // With no lesson changed since the export, the synchronisation reports success together with
    // nothingToDo and leaves rows and keys alone.
    EXPECT_TRUE(none.nothingToDo);
    EXPECT_EQ(before, rows("select event_key, notes from " + calendar + " order by event_key"));

    getScheduleById(P().scheduleArray, l1)->day = 3;  // to Thursday
    // The change is noticed from the model itself: the day was set directly in the lesson, with no
    // call announcing it.
    EXPECT_EQ(0, pcSynced());
    EXPECT_EQ(std::vector<int>{l1}, PcChangedLessons());
    const PowerCampusResult r = SyncToPC();
    ASSERT_EQ(0, r.status) << r.message;
    EXPECT_FALSE(r.nothingToDo);
    // Two weeks of one lesson in two tables make 4 rows; the unchanged lesson is not counted.
    EXPECT_EQ(4, r.rows);
    const std::string m1 = PcLessonMark(l1), m10 = m1 + "0", m2 = PcLessonMark(l2);
    // Keys 501 and 502 disappear with the old rows. The new rows count on from 900, now the
    // highest key, while the unchanged lesson keeps its row 503.
    EXPECT_EQ((std::vector<std::string>{"500|CAMPUS", "503|" + m2, "900|" + m10, "901|" + m1, "902|" + m1}),
              rows("select event_key, notes from " + calendar + " order by event_key"));
    EXPECT_EQ((std::vector<std::string>{"2025-09-04 08:00:0|4", "2025-09-18 08:00:0|4"}),
              rows("select start_date, day from " + detail + " where notes = '" + m1 + "' order by start_date"));
    EXPECT_EQ((std::vector<std::string>{"ten"}), rows("select event_name from " + detail + " where notes = '" + m10 + "'"));
    EXPECT_EQ(1, pcSynced());

    // A deleted lesson loses its rows.
    ASSERT_EQ(0, deleteSchedule(P().scheduleArray, l2, "test"));
    // The deleted lesson is no longer in the model, so it is found through what was recorded at
    // the last synchronisation.
    EXPECT_EQ(std::vector<int>{l2}, PcDeletedLessons());
    ASSERT_EQ(0, SyncToPC().status);
    EXPECT_TRUE(rows("select notes from " + calendar + " where notes = '" + m2 + "'").empty());
    EXPECT_TRUE(rows("select notes from " + detail + " where notes = '" + m2 + "'").empty());
    EXPECT_EQ(1, pcSynced());
}

TEST_P(PowerCampusDb, AFailureLeavesTheTablesAsTheyWereAndIsReported)
{
    ASSERT_EQ(0, ExportToPowerCampus().status);
    const auto detailBefore = rows("select notes, start_date from " + detail + " order by notes, start_date");
    // Guards the later comparisons, which would hold trivially between two empty lists.
    ASSERT_FALSE(detailBefore.empty());
    // Moves the lesson from 08:00 to 08:45. Rows written by the failed export would therefore
    // differ from `detailBefore`, which makes a missing rollback visible.
    getScheduleById(P().scheduleArray, l1)->start = 1;
    // The calendar table loses a column the export writes: its insert fails
    // after the detail rows were deleted and written again.
    exec("drop table " + calendar);
    // event_key and notes stay because finding the highest key and deleting marked rows need them,
    // so the failure comes at the insert.
    exec("create table " + calendar + " (calendar_date text, event_key integer, notes text)");

    PowerCampusResult r = ExportToPowerCampus();
    EXPECT_EQ(-1, r.status);
    EXPECT_NE(std::string::npos, r.message.find("calendar table")) << r.message;
    EXPECT_EQ(detailBefore, rows("select notes, start_date from " + detail + " order by notes, start_date"));
    EXPECT_EQ(0, pcSynced()) << "the failed export did not write the change";

    r = SyncToPC();
    EXPECT_EQ(-1, r.status);
    // The synchronisation meets the same failing insert, and the detail rows must again be those
    // of the first export.
    EXPECT_EQ(detailBefore, rows("select notes, start_date from " + detail + " order by notes, start_date"));
    EXPECT_EQ(0, pcSynced());

    writeSettings("Driver=NoSuchDriver;PWD=hidden-pc-password");
    r = ExportToPowerCampus();
    EXPECT_EQ(-1, r.status);
    // Position 0 means that the message begins with this text. The connection string holds a
    // password, which must not be repeated in the message.
    EXPECT_EQ(0u, r.message.find("Error connecting to powercampus database!")) << r.message;
    EXPECT_EQ(std::string::npos, r.message.find("hidden-pc-password"));
}

TEST_P(PowerCampusDb, StudentsAndLecturersOfEveryTurnPart)
{
    // The argument chooses the table: false exports students, true exports lecturers.
    const PowerCampusResult s = ExportPeopleToPowerCampus(false);
    if (GetParam() == DbKind::Sqlite) {
        // SQLite has no truncate: the export fails before writing anything.
        EXPECT_EQ(-1, s.status);
        EXPECT_NE(std::string::npos, s.message.find("Error deleting student data from powercampus database!"));
        EXPECT_TRUE(rows("select * from " + students).empty());
        return;
    }
    ASSERT_EQ(0, s.status) << s.message;
    // The student's group belongs to two turn parts, so the same enrolment number appears twice,
    // once for each course, with ids counted from 1.
    EXPECT_EQ((std::vector<std::string>{"1|2025|FALL|MECH-MAPPED|LEC|6310001|3|0|2025-08-20 09:05:07",
                                        "2|2025|FALL|A-VERY-LONG-COU|Laboratory|6310001|3|0|2025-08-20 09:05:07"}),
              rows("select * from " + students + " order by id"));
    ASSERT_EQ(0, ExportPeopleToPowerCampus(true).status);
    EXPECT_EQ((std::vector<std::string>{"1|MECH-MAPPED|T-17", "2|A-VERY-LONG-COU|T-17"}),
              rows("select id, course_id, teacher_id from " + lecturers + " order by id"));
    // A second export replaces the rows.
    ASSERT_EQ(0, ExportPeopleToPowerCampus(true).status);
    // Appending instead of replacing would give 4 rows here.
    EXPECT_EQ(2u, rows("select id from " + lecturers).size());
}

}  // namespace
