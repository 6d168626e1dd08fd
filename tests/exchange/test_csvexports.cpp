/*
 * Runs the timetable exports on two known lessons and checks the files they write: weekly grids,
 * lists by date, plain lists, hours, occupancy and the KVR table. Most files are read back with
 * sheet(), which splits them with the program's own CSV reader, so these checks cover fields and
 * row order but not quoting. Files with a fixed raw format are compared as text. Settings and
 * model data changed within a test stay changed for its later exports, so the order of the steps
 * matters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "csvfixture.h"
#include "exchange/csvexports.h"
#include "exchange/csvreader.h"
#include "model/messages.h"
#include "model/reservations.h"
#include "support/testsupport.h"

using vt::test::CsvModelTest;

namespace {

class CsvExportTest : public CsvModelTest {
protected:
    void SetUp() override
    {
        CsvModelTest::SetUp();
        // These headings are global texts that the exports put into their files: "year" ends up in
        // "Physics 1. year", the others in the header of the date lists.
        CSV_YEAR = "year";
        CSV_DATE = "Date";
        CSV_COURSE = "Course";
        CSV_TYPE = "Type";
        const int c = b.course("Optics", {br1});
        getCourseById(c)->code = "OPT";
        const int lec = b.coursePart(c, lecture);
        const int tp = b.turnPart(b.turn(lec, {t1}), {g1});
        // Monday 08:00-10:00 in R1, weeks 1 to 3, week 2 marked as holiday.
        optics = b.lesson(c, tp, r1, 0, 0, 2, 1, 3);
        // The lesson still covers weeks 1 to 3, but week 2 no longer counts, hence the "[1,3]" in
        // the grids.
        GetScheduleById(optics)->week_flags[2] = 'H';
        const int c2 = b.course("Waves", {br1});
        const int tp2 = b.turnPart(b.turn(b.coursePart(c2, tutorial), {t1, t2}), {g2});
        // Wednesday 10:00-11:00 in "Hall; north", every week.
        b.lesson(c2, tp2, r2, 2, 2, 1, 1, 52);
    }
    // The fields of every line of a written file.
    std::vector<std::vector<std::string>> sheet(const std::string& path, char sep = ';')
    {
        std::vector<std::vector<std::string>> rows;
        auto lines = readTextLines(path);
        EXPECT_TRUE(lines);
        for (const std::string& l : *lines) {
            // A final line break leaves one empty line at the end, which is no row. Comparing
            // addresses limits this to the last line, so a blank line elsewhere is still read as a
            // row.
            if (l.empty() && &l == &lines->back()) break;
            CsvFields f(l, sep);
            std::vector<std::string> row;
            for (;;) {
                std::string t;
                if (!f.next(&t, 100000)) {
                    // The failure is recorded without leaving the function; the row keeps the
                    // fields read so far and the next line is tried.
                    ADD_FAILURE() << f.reason() << " in " << l;
                    break;
                }
                row.push_back(t);
                // Asked only after the field is stored, so the last field of a line is not lost.
                if (!f.more()) break;
            }
            rows.push_back(row);
        }
        return rows;
    }
    using Rows = std::vector<std::vector<std::string>>;
    int optics = 0;
};

}  // namespace

TEST_F(CsvExportTest, TutorGridsListLessonsWithTheirWeeks)
{
    const std::string path = out.file("tutors.csv");
    ASSERT_EQ(0, runExportProfs(path, 1, 3));
    const Rows rows = sheet(path);
    ASSERT_EQ(2u * 7u, rows.size());  // title, header, four slots, blank; twice
    EXPECT_EQ((std::vector<std::string>{"Ana Novak", "", "", "", "", ""}), rows[0]);
    EXPECT_EQ((std::vector<std::string>{"", "Mon", "Tue", "Wed", "Thu", "Fri"}), rows[1]);
    // The weeks are named because the lesson takes place in only two of the three weeks asked for.
    // Waves, two rows below, is held in all of them and has no brackets.
    EXPECT_EQ((std::vector<std::string>{"08:00-09:00", "Optics (R1), G1 [1,3]", "", "", "", ""}), rows[2]);
    // A lesson of two slots is repeated in each slot's row.
    EXPECT_EQ(rows[2][1], rows[3][1]);
    EXPECT_EQ((std::vector<std::string>{"10:00-11:00", "", "", "Waves (Hall; north), G2", "", ""}), rows[4]);
    EXPECT_EQ((std::vector<std::string>{"Bor Kos", "", "", "", "", ""}), rows[7]);
    // Row 9 is the 08:00 row of the second block (title 7, header 8); Optics is not among the
    // lessons of Bor Kos.
    EXPECT_EQ("", rows[9][1]);

    // Both flags act on the next export: the room disappears from the cells, and Saturday makes
    // seven columns, the time and six days.
    settings().settingsFlags &= ~CSV_PROFS_SHOW_ROOM;
    settings().settingsFlags |= SHOW_SATURDAYS;
    ASSERT_EQ(0, runExportProfs(path, 2, 2));
    const Rows week2 = sheet(path);
    EXPECT_EQ(7u, week2[1].size());
    EXPECT_EQ("", week2[2][1]);  // the holiday week
    EXPECT_EQ("Waves, G2", week2[4][3]);
}

TEST_F(CsvExportTest, RoomGroupAndProgramGrids)
{
    const std::string path = out.file("grid.csv");
    // A room without lessons. It is missing from the first export and appears once the flag to
    // show all rooms is set, which takes the file from 2 x 7 to 3 x 7 rows.
    b.room("Empty room");
    ASSERT_EQ(0, runExportRooms(path, 1, 52));
    Rows rows = sheet(path);
    ASSERT_EQ(14u, rows.size());  // the empty room is left out
    EXPECT_EQ("Optics, Ana Novak [1,3]", rows[2][1]);
    EXPECT_EQ("Hall; north", rows[7][0]);
    // The second block starts at row 7, so row 11 is its third slot, 10:00, and column 3 is
    // Wednesday.
    EXPECT_EQ("Waves, Ana Novak, Bor Kos", rows[11][3]);
    settings().settingsFlags |= CSV_ROOMS_SHOW_ALL;
    // This flag concerns the room grid only: the group and programme grids below still name the
    // course.
    settings().settingsFlags &= ~CSV_ROOMS_SHOW_COURSE;
    ASSERT_EQ(0, runExportRooms(path, 1, 1));
    rows = sheet(path);
    ASSERT_EQ(21u, rows.size());
    // Only week 1 is exported, so no weeks need to be listed in the cell.
    EXPECT_EQ("G1, Ana Novak", rows[2][1]);

    const int sub = b.group("G1a", br1, g1);
    ASSERT_EQ(0, runExportGroups(path, {sub}, 1, 52));
    rows = sheet(path);
    ASSERT_EQ(7u, rows.size());
    EXPECT_EQ("G1a", rows[0][0]);
    EXPECT_EQ("Optics (R1), Ana Novak [1,3]", rows[2][1]);  // the parent's lesson

    ASSERT_EQ(0, runExportProgramWeek(path, prog, 2));
    rows = sheet(path);
    ASSERT_EQ(14u, rows.size());  // Physics years 1 and 2
    EXPECT_EQ("Physics 1. year", rows[0][0]);
    // Week 2 is the holiday week of Optics, so its cell is empty, while Waves is shown as usual.
    EXPECT_EQ("", rows[2][1]);
    EXPECT_EQ("Waves, Hall; north, Ana Novak, Bor Kos", rows[4][3]);
    EXPECT_EQ("Physics 2. year", rows[7][0]);
}

TEST_F(CsvExportTest, LessonsByDateLeaveOutHolidays)
{
    // Monday 15.9.2025 (week 3) is a holiday of the project.
    AddToIntList(&P().holidayDays, 15);
    // Day and month are in two separate lists, so this 9 goes with the 15 added above.
    AddToIntList(&P().holidayMonths, 9);
    const std::string path = out.file("dates.csv");
    // From Monday of week 1 to Wednesday of week 3. That leaves the header, Optics on 1.9. and
    // Waves on 3.9., 10.9. and 17.9., five rows in all.
    ASSERT_EQ(0, runExportDatePeriod(path, 1, 0, 3, 2));
    ASSERT_EQ(5u, sheet(path).size());
    const Rows rows = sheet(path);
    EXPECT_EQ((std::vector<std::string>{"01.09.2025", "Mon", "08:00-10:00", "Optics", "P_Lecture", "G1", "Ana Novak",
                                        "R1"}),
              rows[1]);
    EXPECT_EQ((std::vector<std::string>{"03.09.2025", "Wed", "10:00-11:00", "Waves", "V_Tutorial", "G2",
                                        "Ana Novak, Bor Kos", "Hall; north"}),
              rows[2]);
    EXPECT_EQ("10.09.2025", rows[3][0]);
    EXPECT_EQ("17.09.2025", rows[4][0]);  // 8.9. is a holiday week, 15.9. a holiday

    ASSERT_EQ(0, runExportRoomDatePeriod(path, 1, 0, 1, 6));
    EXPECT_EQ((Rows{{"Room", "Date", "Day", "Time", "Course", "Type", "Group", "Lecturer"},
                    {"R1", "01.09.2025", "Mon", "08:00-10:00", "Optics", "P_Lecture", "G1", "Ana Novak"},
                    {"Hall; north", "03.09.2025", "Wed", "10:00-11:00", "Waves", "V_Tutorial", "G2",
                     "Ana Novak, Bor Kos"}}),
              sheet(path));
}

TEST_F(CsvExportTest, ListsHoursPasswordsExamsAndOccupancy)
{
    const std::string path = out.file("x.csv");
    getTutorById(t1)->code = "AN";
    getTutorById(t1)->password = "p;1";
    ASSERT_EQ(0, runExportListTutors(path));
    EXPECT_EQ((Rows{{"Ana", "Novak", "AN", ""}, {"Bor", "Kos", "", ""}}), sheet(path));
    ASSERT_EQ(0, runExportListCourses(path));
    // Waves has no code, so its name stands in the code column too.
    EXPECT_EQ((Rows{{"Optics", "OPT", "Physics 1", "P_Lecture"}, {"Waves", "Waves", "Physics 1", "V_Tutorial"}}),
              sheet(path));
    ASSERT_EQ(0, runExportListRooms(path));
    EXPECT_EQ("Hall; north", sheet(path)[1][0]);

    // Weeks 1 to 3 (one hour = two slots): Optics in weeks 1 and 3, an hour each; Waves
    // three times half an hour.
    ASSERT_EQ(0, runExportTutorHoursPeriod(path, 1, 0, 3, 6));
    EXPECT_EQ((Rows{{"Ana Novak", "3.50h"}, {"Bor Kos", "1.50h"}}), sheet(path));
    ASSERT_EQ(0, runExportTutorHoursPeriodFullLine(path, 1, 0, 3, 6));
    // The same hours split by course: for Ana Novak 2.00 and 1.50 add up to the 3.50 above.
    EXPECT_EQ((Rows{{"Ana Novak", "Optics", "P_Lecture", "2.00h"},
                    {"Ana Novak", "Waves", "V_Tutorial", "1.50h"},
                    {"Bor Kos", "Waves", "V_Tutorial", "1.50h"}}),
              sheet(path));

    ASSERT_EQ(0, runExportListPasswords(path));
    // The password is written as it is, without quotes, and sheet() would split it at its
    // semicolon, so the raw text is compared.
    EXPECT_EQ("Ana Novak;p;1\nBor Kos;\n", vt::test::readFile(path));
    struct stat st{};
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    // Only the owner may read or write the file. The exports above used the same path, so this
    // holds for a file that was already there.
    EXPECT_EQ(0600u, st.st_mode & 0777);

    // The supervisor is set on the course and on its lecture part because each gives a row of its
    // own. The tutor's row follows and continues the numbering with 3.
    getCourseByCode("OPT")->exam_supervisor = t1;
    GetElementById(&getCourseByCode("OPT")->courseParts, lecture)->exam_supervisor = t1;
    ASSERT_EQ(0, runExportExamEntry(path));
    const std::string id = std::to_string(getCourseByCode("OPT")->id);
    EXPECT_EQ("1;OPT;" + id + ";Optics;AN\n2;OPT;" + std::to_string(lecture) + ";P_Lecture;AN\n3;Ana Novak\n",
              vt::test::readFile(path));

    // Week 1, Monday to Friday: 5 days of 4 slots; R1 2 slots, the hall 1.
    ASSERT_EQ(0, runExportOccupancyPeriod(path, 1, 0, 1, 6));
    // Of 5 x 4 = 20 slots R1 uses 2, which is 10.0 percent, and the hall 1, which is 5.0.
    EXPECT_EQ((Rows{{"R1", "2", "10.0"}, {"Hall; north", "1", "5.0"}}), sheet(path));
}

TEST_F(CsvExportTest, KvrDateTableAndEveryRowAlike)
{
    const int city = b.city("Ljubljana");
    P().roomArray[0].city_id = city;
    getTutorById(t1)->code = "AN";
    getProgramById(prog)->code = "PHY";
    // The activity code is found by the name of the type: this one gives 1, while the type of
    // Waves is not known and gives 0.
    P().executionTypeList.items[0].name = "Predavanje";
    const std::string path = out.file("kvr.csv");
    ASSERT_EQ(0, ExportSchedulesToCSVFIS(path));
    const std::string text = vt::test::readFile(path);
    // A position of 0 means the file begins with this text. The room's semicolon has become a
    // comma here, where the other exports put the name in quotes.
    EXPECT_EQ(0u, text.find("Datum;IDPredavalnica;IDAktivnost;IDPredmet;IDZaposleni1;IDZaposleni2;IDZaposleni3;Opis;"
                            "IDVrstaStud;IDNacinIzvStud;IDLetnikStud;IDKrajIzv;IDSkupina\r\n"
                            "01.09.2025;R1;1;OPT;AN;;;;PHY;;1;1;G1\r\n"
                            "03.09.2025;Hall, north;0;"));
    // Letter case does not matter: the type above is written with a capital and gets the same
    // code.
    EXPECT_EQ(1, kvrActivityCode("predavanje"));
    EXPECT_EQ(8, kvrActivityCode("Konzultacije"));
    EXPECT_EQ(0, kvrActivityCode("Lecture"));
    EXPECT_EQ(3, kvrPlaceCode("Nova Gorica"));

    // Every row of a sheet has the same number of fields.
    const std::vector<std::pair<std::string, std::function<int(const std::string&)>>> exports = {
        {"profs", [](const std::string& p) { return runExportProfs(p, 1, 52); }},
        {"rooms", [](const std::string& p) { return runExportRooms(p, 1, 52); }},
        {"groups", [](const std::string& p) { return runExportGroupsAllWeeks(p); }},
        {"program", [](const std::string& p) { return runExportProgram(p, -1); }},
        {"dates", [](const std::string& p) { return runExportDatePeriod(p, 1, 0, 52, 6); }},
        {"roomdates", [](const std::string& p) { return runExportRoomDatePeriod(p, 1, 0, 52, 6); }},
        {"courses", runExportListCourses},
        {"roomlist", runExportListRooms},
        {"tutorlist", runExportListTutors},
        {"hours", [](const std::string& p) { return runExportTutorHoursPeriodFullLine(p, 1, 0, 52, 6); }},
        {"occupancy", [](const std::string& p) { return runExportOccupancyPeriod(p, 1, 0, 52, 6); }},
        {"kvr", [](const std::string& p) { return ExportSchedulesToCSVFIS(p); }},
    };
    for (const auto& [name, run] : exports) {
        const std::string file = out.file(name + ".csv");
        ASSERT_EQ(0, run(file)) << name;
        const Rows rows = sheet(file);
        // Stops the test before rows[0] is used on an empty file.
        ASSERT_FALSE(rows.empty()) << name;
        // The first row sets the width. Titles and the blank rows between grids have to be filled
        // up to it as well.
        for (const auto& row : rows) EXPECT_EQ(rows[0].size(), row.size()) << name;
    }
    EXPECT_EQ(-1, runExportListRooms(out.file("no/such/x.csv")));
}
