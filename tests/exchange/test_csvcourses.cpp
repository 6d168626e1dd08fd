/*
 * Compares the course sheets and the dated period list, character by character, with a small
 * timetable of known lessons. The fixture adds its courses to the model of CsvModelTest; each test
 * then changes a course, a lesson, a programme or a setting, runs an export and looks at the text.
 * The sheets go by programme year and put the types of a course next to each other, while the
 * period list goes by date and has a fixed layout of its own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "csvfixture.h"
#include "exchange/csvcourses.h"
#include "exchange/csvexports.h"
#include "model/program.h"

using vt::test::CsvModelTest;
using vt::test::readFile;

namespace {

class CourseSheetTest : public CsvModelTest {
protected:
    void SetUp() override
    {
        // The ids used below (br1, t1, g1, r1) belong to the base fixture, so its set-up has to
        // run first.
        CsvModelTest::SetUp();
        mech = b.course("Mechanics", {br1});
        getCourseById(mech)->code = "M1";
        int lecTp = b.turnPart(b.turn(b.coursePart(mech, lecture), {t1}), {g1, g2});
        getTurnPartById(lecTp)->code = "L1";
        int tutTp = b.turnPart(b.turn(b.coursePart(mech, tutorial), {t2}), {g1});
        getTurnPartById(tutTp)->display_name = "G1 lab";
        // The numbers after the room are day, first slot, length, first week and last week: 1, 0,
        // 2, 1, 5 is Tuesday 08:00-10:00 in weeks 1 to 5.
        lecLesson = b.lesson(mech, lecTp, r1, 1, 0, 2, 1, 5);
        // Room 0 stands for no room and gives an empty last field. The lesson runs in weeks 3 to
        // 9, and the holiday marks on 6, 7 and 8 turn that into "3 to 5,9".
        int wed = b.lesson(mech, tutTp, 0, 2, 2, 1, 3, 9);
        for (int w : {6, 7, 8}) GetScheduleById(wed)->week_flags[static_cast<size_t>(w)] = 'H';
        b.lesson(mech, tutTp, r2, 0, 0, 1, 1, 2);  // Monday: first row of its type

        optics = b.course("Optics", {br2});
        getCourseById(optics)->code = "O";
        int semTp = b.turnPart(b.turn(b.coursePart(optics, other), {t2}), {g2});
        int sem = b.lesson(optics, semTp, r2, 0, 1, 1, 1, 52);
        // This text becomes the lecture title in the period export; its semicolon makes the field
        // need quotes there.
        GetScheduleById(sem)->misc_flags = "Intro; part 1";

        b.course("Nowhere", {});  // in no branch: no sheet
    }
    int mech = 0, optics = 0, lecLesson = 0;
};

const char* const HEADERS = "\"Lecturer\";\"Code\";\"Group\";\"Week\";\"Day\";\"Time\";\"Room\"";

}  // namespace

TEST_F(CourseSheetTest, CourseSheetPutsTypesSideBySide)
{
    CsvFile f = CsvFile::withSettingsSeparator();
    ExportCourse(f, getCourseById(mech));
    // Each type takes a block of seven columns. The lecture has one lesson and the tutorial two,
    // so the second row starts with seven separators: six within the empty block and one before
    // the next.
    const std::string expected = std::string("\"Mechanics\";\"M1\"\n") + HEADERS + ";" + HEADERS + "\n" +
                                 "\"Ana Novak\";\"L1\";\"G1, G2\";\"1 to 5\";\"Tue\";\"08:00-10:00\";\"R1\";"
                                 "\"Bor Kos\";\"\";\"G1 lab\";\"1 to 2\";\"Mon\";\"08:00-09:00\";\"Hall; north\"\n"
                                 ";;;;;;;"
                                 "\"Bor Kos\";\"\";\"G1 lab\";\"3 to 5,9\";\"Wed\";\"10:00-11:00\";\"\"\n";
    EXPECT_EQ(expected, f.text);
}

TEST_F(CourseSheetTest, AllSheetsByProgramYear)
{
    // Year 1 (Mechanics) before year 2 (Optics); the sheets follow the settings' separator.
    const std::string path = out.file("courses.csv");
    // Only the separator changes: "Hall; north" is still written with its own semicolon.
    settings().csvSeparator = ',';
    getCourseById(optics)->name = "Optics \"basic\"";
    ASSERT_EQ(0, ExportCoursesToCSV(path));
    const std::string text = readFile(path);
    const std::string h = "\"Lecturer\",\"Code\",\"Group\",\"Week\",\"Day\",\"Time\",\"Room\"";
    // Each sheet ends with a blank line, the last one too. The quotes inside the name of Optics
    // are doubled.
    const std::string expected =
        "\"Mechanics\",\"M1\"\n" + h + "," + h + "\n" +
        "\"Ana Novak\",\"L1\",\"G1, G2\",\"1 to 5\",\"Tue\",\"08:00-10:00\",\"R1\","
        "\"Bor Kos\",\"\",\"G1 lab\",\"1 to 2\",\"Mon\",\"08:00-09:00\",\"Hall; north\"\n"
        ",,,,,,,"
        "\"Bor Kos\",\"\",\"G1 lab\",\"3 to 5,9\",\"Wed\",\"10:00-11:00\",\"\"\n"
        "\n"
        "\"Optics \"\"basic\"\"\",\"O\"\n" + h + "\n" +
        "\"Bor Kos\",\"\",\"G2\",\"1 to 52\",\"Mon\",\"09:00-10:00\",\"Hall; north\"\n"
        "\n";
    EXPECT_EQ(expected, text);
}

TEST_F(CourseSheetTest, CourseInTwoProgramYearsGetsTwoSheets)
{
    // The list is emptied first, so that br2 is not in it twice and exactly the two branches
    // count.
    getCourseById(optics)->branches = IntList{};
    AddToIntList(&getCourseById(optics)->branches, br1);
    AddToIntList(&getCourseById(optics)->branches, br2);
    const std::string path = out.file("c.csv");
    ASSERT_EQ(0, ExportCoursesToCSV(path));
    const std::string text = readFile(path);
    size_t first = text.find("\"Optics\"");
    ASSERT_NE(std::string::npos, first);
    // Searching on from first + 1 finds the second sheet and not the first one again.
    EXPECT_NE(std::string::npos, text.find("\"Optics\"", first + 1));
    // Mechanics comes before Optics within year 1. If it were absent, find() would return npos,
    // the largest value, and the check would fail as well.
    EXPECT_LT(text.find("\"Mechanics\""), first);
}

// The exports by programme leave out the default programme (the first of id
// 0) wherever it stands, and no other programme for its place in the store.
TEST_F(CourseSheetTest, OnlyTheDefaultProgrammeIsLeftOutOfTheExportsByProgramme)
{
    struct Case {
        const char* name;
        std::vector<int> ids;  // store order; `prog` is Physics
        int other;             // the programme of Chemistry's branch
        bool chemistry;        // its course sheets and grid are written
    };
    const Case cases[] = {
        {"default first", {0, prog}, 0, false},
        {"default after Physics", {prog, 0}, 0, false},
        {"no default, another programme first", {5, prog}, 5, true},
    };
    // The first entry spells out its type because auto cannot deduce one from bare braces. The
    // lambdas capture nothing, so they convert to plain function pointers.
    const auto exports = {
        std::pair<const char*, int (*)(const std::string&)>{"course sheets", ExportCoursesToCSV},
        {"sheets of every programme", [](const std::string& f) { return ExportSchedulesToCSV(f, -1, 0); }},
        {"programme grids", [](const std::string& f) { return runExportProgram(f, -1); }},
    };
    // The branch starts in programme 0 and is moved to the programme of each case below, so one
    // course serves all three cases.
    const int chemBranch = b.branch(0, "Chemistry 1", 1);
    b.course("Chemistry", {chemBranch});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the programmes of the previous case would stay in the store and change
        // which one comes first.
        P().programArray.clear();
        for (int id : c.ids) {
            Program g;
            g.id = id;
            g.name = id == prog ? "Physics" : "Programme " + std::to_string(id);
            g.years = 2;
            P().programArray.push_back(g);
        }
        getBranchById(chemBranch)->program_id = c.other;
        for (const auto& [what, write] : exports) {
            SCOPED_TRACE(what);
            const std::string path = out.file("by_programme.csv");
            ASSERT_EQ(0, write(path));
            const std::string text = readFile(path);
            // The grids are titled by programme and year and the sheets by course, so the text to
            // look for differs. In the last case it is "Programme 5 1" for the grids and
            // "Chemistry" in quotes for the sheets.
            const bool grids = std::string(what) == "programme grids";
            EXPECT_NE(std::string::npos, text.find(grids ? "Physics 1" : "\"Mechanics\""));
            const std::string chem = grids ? "Programme " + std::to_string(c.other) + " 1" : "\"Chemistry\"";
            // Checks both directions: Chemistry must be there when its programme is an ordinary
            // one and absent when it is the default.
            EXPECT_EQ(c.chemistry, text.find(chem) != std::string::npos);
        }
    }
}

// A programme whose year count is absurd (a damaged file, an import) is
// looped over only up to the limit of years.
TEST_F(CourseSheetTest, AnAbsurdYearCountStopsAtTheLimitOfYears)
{
    // With INT_MAX years an unlimited loop would practically not end, so a return from the export
    // already shows that the limit works.
    getProgramById(prog)->years = INT_MAX;
    // Putting Optics in the very last year allowed shows that the limit itself is still included.
    getBranchById(br2)->year = MAX_PROGRAM_YEARS;
    const std::string path = out.file("c.csv");
    ASSERT_EQ(0, ExportCoursesToCSV(path));
    const std::string text = readFile(path);
    EXPECT_NE(std::string::npos, text.find("\"Mechanics\""));
    EXPECT_NE(std::string::npos, text.find("\"Optics\"")) << "its branch is in the last year looped over";
}

TEST_F(CourseSheetTest, FailedWriteReportsFailure)
{
    vt::test::LogCapture log;
    EXPECT_EQ(-1, ExportCoursesToCSV(out.file("no/such/folder.csv")));
    // The four numbers are the first week and day and the last week and day, with Monday as 0:
    // here Monday of week 1 to Sunday of week 1.
    EXPECT_EQ(-1, ExportCoursesFromPeriodToCSV(out.file("no/such/folder.csv"), 1, 0, 1, 6));
    EXPECT_TRUE(log.contains("CSV export to"));
}

TEST_F(CourseSheetTest, PeriodExportListsTakingPlaceLessonsByDate)
{
    // Week 1 Tuesday 2.9.2025 to week 2 Monday 8.9.2025.
    const std::string path = out.file("period.csv");
    ASSERT_EQ(0, ExportCoursesFromPeriodToCSV(path, 1, 1, 2, 0));
    // The tutorial on Monday of week 2 falls on 08.09. too, but its type is not listed. Unlike the
    // sheets, this file ends its lines with CR LF and quotes only the fields that need it.
    const std::string expected =
        "Dan;Datum;Ura;Naslov predavanja;Izvajalec;Prostor;Program;Predmet\r\n"
        "Tue;02.09.2025;08:00-10:00;;Ana Novak;R1;Physics;Mechanics\r\n"
        "Mon;08.09.2025;09:00-10:00;\"Intro; part 1\";Bor Kos;\"Hall; north\";Physics;Optics\r\n";
    EXPECT_EQ(expected, readFile(path));
}

TEST_F(CourseSheetTest, PeriodExportSkipsHolidayWeeksAndOtherTypes)
{
    // Takes the Tuesday lecture out of week 1. As the tutorial on Monday is left out by its type,
    // only Optics remains.
    GetScheduleById(lecLesson)->week_flags[1] = 'H';
    settings().csvSeparator = ',';  // the period export keeps ';'
    const std::string path = out.file("period.csv");
    ASSERT_EQ(0, ExportCoursesFromPeriodToCSV(path, 1, 0, 1, 6));
    const std::string expected =
        "Dan;Datum;Ura;Naslov predavanja;Izvajalec;Prostor;Program;Predmet\r\n"
        "Mon;01.09.2025;09:00-10:00;\"Intro; part 1\";Bor Kos;\"Hall; north\";Physics;Optics\r\n";
    EXPECT_EQ(expected, readFile(path));

    ASSERT_EQ(0, ExportCoursesFromPeriodToCSV(path, 3, 6, 3, 6));  // a Sunday: header only
    EXPECT_EQ("Dan;Datum;Ura;Naslov predavanja;Izvajalec;Prostor;Program;Predmet\r\n", readFile(path));
}
