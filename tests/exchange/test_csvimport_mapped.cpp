/*
 * Runs the course, group and student imports that take their column layout from a map file in the
 * data folder. The course import feeds the other two: it builds programs, branches, courses and
 * turns, and leaves qmz.tempdata, a record of the types imported for each program, from which the
 * later imports learn which turn parts they may fill. The import tests write a CSV, run one
 * importer and check both its report and the model. A bad course line ends the import, while
 * several kinds of bad group line are only skipped. A map also changes the global empty marker, so
 * the fixture restores it.
 */
#include <gtest/gtest.h>

#include "csvfixture.h"
#include "exchange/csvimport_mapped.h"
#include "exchange/csvreader.h"
#include "model/durations.h"
#include "platform/sys.h"
#include "support/testsupport.h"

using vt::test::CsvModelTest;

namespace {

// Course map: the 17 items in file order, delimiter ','.
const char* kCourseMap =
    "title\r\n17\r\n,\r\n*;marker\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n"
    "15\r\n16\r\n17\r\n";
const char* kCourseHeader = "program,year,from,to,day,course,type,s1,n1,s2,n2,s3,n3,hours,room,students,nopause\n";

// Saves the global empty marker before a test and restores it afterwards, since a course map
// replaces it for good. The course map is written for every test; a test that imports groups or
// students writes its own map for them.
class MappedImportTest : public CsvModelTest {
protected:
    void SetUp() override
    {
        CsvModelTest::SetUp();
        savedMarker = csvEmptyMarker();
        vt::test::writeFile(data.file(COURSE_MAP_FILE), kCourseMap);
    }
    void TearDown() override
    {
        setCsvEmptyMarker(savedMarker);
        CsvModelTest::TearDown();
    }
    // The counter gives each CSV its own name (in1.csv, in2.csv and so on), so a test can import
    // several files without overwriting an earlier one.
    std::string write(const std::string& text)
    {
        const std::string path = out.file("in" + std::to_string(++files) + ".csv");
        vt::test::writeFile(path, text);
        return path;
    }
    // Searches by exact name and returns the first match, or null if there is none, which lets a
    // test check for a missing course without a crash.
    Course* course(const std::string& name)
    {
        for (Course* c : P().courseMap)
            if (c->name == name) return c;
        return nullptr;
    }
    std::string savedMarker;
    int files = 0;
};

}  // namespace

TEST_F(MappedImportTest, ShippedMapsRead)
{
    for (auto [name, kind, columns] : {std::tuple{COURSE_MAP_FILE, ImportMapKind::Courses, 17},
                                       std::tuple{GROUP_MAP_FILE, ImportMapKind::Groups, 6},
                                       std::tuple{STUDENT_MAP_FILE, ImportMapKind::Students, 7}}) {
        // Looks for the map files delivered with the program, not the copy SetUp puts in the data
        // folder, so a change to a delivered map shows up here.
        const std::string path = vt::sys::findShippedFile(name);
        ASSERT_FALSE(path.empty()) << name;
        std::string error;
        auto map = readImportMap(path, kind, &error);
        ASSERT_TRUE(map) << error;
        EXPECT_EQ(columns, map->columnCount);
        EXPECT_EQ(';', map->delimiter);
        EXPECT_EQ("-", map->emptyMarker);
        // The map holds columns counted from 0, although the map text above counts them from 1.
        // Equal index and value mean that the delivered maps keep the items in file order.
        for (size_t i = 0; i < map->columns.size(); ++i) EXPECT_EQ(static_cast<int>(i), map->columns[i]) << name;
        EXPECT_TRUE(map->programDictionary.empty());
    }
}

TEST_F(MappedImportTest, CourseLinesBuildTheTreeWithTheMapsDelimiter)
{
    vt::test::LogCapture log;
    // Five lines follow the header, but the blank one and the one starting with // are passed
    // over, which leaves three. On the first line, 3:09:00 is day 3 at 09:00, and the * in the
    // second tutor's surname counts as empty, so Ana Novak stays the only tutor.
    ImportReport r = csvImportCourses2(write(std::string(kCourseHeader) +
                                             "Chemistry,2,3,14,3:09:00,Organic,P_Lecture,Novak,Ana,*,,,,2,Lab 1,40,1\r\n"
                                             "\r\n"
                                             "// a comment line\r\n"
                                             "Chemistry,2,3,14,,Organic,Seminar,Kos,Bor,,,,,1+1,*,12,0\r\n"
                                             "\"Physics\",1,1,10,1,\"Waves, sound\",P_Lecture,Novak,Ana,,,,,3,R1,25,0\r\n"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(3, r.read);
    // The comma from the map holds for this import alone and must not leak into the user's
    // separator setting.
    EXPECT_EQ(';', settings().csvSeparator);
    EXPECT_EQ("*", csvEmptyMarker());  // stays for later imports

    const Program* chem = findProgramByName("Chemistry", P().programArray);
    ASSERT_NE(nullptr, chem);
    // Chemistry did not exist before, and year 2 is the only year its lines name, so the new
    // program gets 2 years and a branch that carries the program's own name.
    EXPECT_EQ(2, chem->years);
    const Branch* br = getBranchByNameAndProgramId("Chemistry", chem->id, 2, P().branchArray);
    ASSERT_NE(nullptr, br);
    Course* organic = course("Organic");
    ASSERT_NE(nullptr, organic);
    // Both Organic lines lead to the same branch, which must be listed once, not once per line.
    EXPECT_EQ(IntList({br->id}), organic->branches);
    ASSERT_EQ(2, organic->courseParts.count());
    // P_Lecture resolves to the fixture's existing lecture type, while Seminar below matches none
    // and gets a new id. Each type has a course part of its own, hence the two parts.
    CoursePart* lec = GetElementById(&organic->courseParts, lecture);
    ASSERT_NE(nullptr, lec);
    ASSERT_EQ(1, lec->turns.count());
    const Turn* t = GetElementByIndex(&lec->turns, 0);
    EXPECT_EQ(IntList({t1}), t->tutors);
    EXPECT_EQ(3, t->fromWeek);
    EXPECT_EQ(14, t->toWeek);
    // The mask leaves just the day bits, so equality with 0x8 (1 << 3) also proves that no other
    // day is set.
    EXPECT_EQ(0x8u, t->flags & TURN_ALL_DAYS);  // day 3 = Wednesday
    EXPECT_EQ(1, t->start_hour);                // the slot labelled 09:00
    EXPECT_EQ(1, t->no_pauses);
    ASSERT_NE(nullptr, getDurationString(&t->durations, 5));
    EXPECT_EQ("2", *getDurationString(&t->durations, 5));
    EXPECT_EQ(findRoomByName("Lab 1")->id, t->room_id);
    const TurnPart* tp = GetElementByIndex(&t->turnParts, 0);
    EXPECT_EQ(40, tp->actual_students);
    // A student count given on the line is marked as custom.
    EXPECT_EQ(1, tp->use_cust_stud_num);

    const int seminar = GetExecTypeId("Seminar");
    ASSERT_GT(seminar, other);  // a new type gets the largest id + 1
    const Turn* st = GetElementByIndex(&GetElementById(&organic->courseParts, seminar)->turns, 0);
    // An empty day field sets all the day bits and leaves start_hour at -1, that is, no fixed
    // slot.
    EXPECT_EQ(TURN_ALL_DAYS, st->flags & TURN_ALL_DAYS);
    EXPECT_EQ(-1, st->start_hour);
    EXPECT_EQ(0, st->room_id);  // "*" is the map's empty marker
    // The comma inside the quotes belongs to the name; splitting there would shift every later
    // column by one.
    EXPECT_NE(nullptr, course("Waves, sound"));

    // The record has one entry per program, in the order the file first names them: Chemistry with
    // lecture and seminar, then Physics with lecture alone.
    auto temp = readImportTempData(data.file("qmz.tempdata"));
    ASSERT_TRUE(temp);
    ASSERT_EQ(2u, temp->size());
    EXPECT_EQ(chem->id, (*temp)[0].first);
    EXPECT_EQ((std::vector<int>{lecture, seminar}), (*temp)[0].second);
    EXPECT_EQ((std::vector<int>{lecture}), (*temp)[1].second);
}

TEST_F(MappedImportTest, BadCourseLinesStopTheImportAndKeepWhatCameBefore)
{
    // Pairs one faulty line with the complete message expected for it. A line ending after Organic
    // has six fields, so the seventh column, the type, is the first one missing. In the last case
    // the quote opens in the third field, so column and field are both 3.
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"Chemistry,1,3,14,8,Organic,Lecture,,,,,,,2,,1,0", "the day '8' is not 1 to 7"},
        {"Chemistry,1,3,14,0:08:00,Organic,Lecture,,,,,,,2,,1,0", "the day '0:08:00' is not 1 to 7"},
        {"Chemistry,10,3,14,,Organic,Lecture,,,,,,,2,,1,0", "the year '10' is not 1 to 9"},
        {"Chemistry,1,3,53,,Organic,Lecture,,,,,,,2,,1,0", "the last week '53' is not 1 to 52"},
        {"Chemistry,1,3,14,,,Lecture,,,,,,,2,,1,0", "the course name is empty"},
        {"Chemistry,1,3,14,,Organic,Lecture,,,,,,,abc,,1,0", "the hours 'abc' are not valid"},
        {"Chemistry,1,3,14,,Organic", "column 7: missing field"},
        {"Chemistry,1,\"3,14", "column 3: field 3: the quote is never closed"},
    };
    for (const Case& c : cases) {
        ImportReport r = csvImportCourses2(
            write(std::string(kCourseHeader) + "Kept,1,1,2,,Kept course,Lecture,,,,,,,2,,1,0\n" + c.line + "\n"));
        EXPECT_FALSE(r.ok()) << c.line;
        EXPECT_EQ(3, r.stopLine) << c.line;
        EXPECT_EQ(c.reason, r.error) << c.line;
        EXPECT_NE(nullptr, course("Kept course"));
    }

    vt::test::writeFile(data.file(COURSE_MAP_FILE), "title\n17\n");
    ImportReport r = csvImportCourses2(write(kCourseHeader));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(std::string::npos, r.error.find("line 3: the delimiter is missing"));
}

TEST_F(MappedImportTest, FullStoresStopTheCourseImport)
{
    while (P().roomArray.size() < MAX_ROOMS) b.room("F" + std::to_string(P().roomArray.size()));
    // The room array is full at this point, and New room would need one more entry. The course
    // import stops with the reason instead of creating the turn without its room.
    ImportReport r = csvImportCourses2(write(std::string(kCourseHeader) +
                                             "Physics,1,1,2,,C,Lecture,,,,,,,2,New room,1,0\n"));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ("the room store is full (256 rooms)", r.error);
}

namespace {

// After the six columns come the skip list of quoted course names, the program dictionary and,
// below its heading, the course dictionary. Through them Phys is read as Physics and Old optics as
// Optics.
const char* kGroupMap =
    "groups\n6\n;\n-;\n1\n2\n3\n4\n5\n6\n\"Skipped course\" \"Other\"\nignored\n"
    "// programs\nPhys \"Physics\"\nx\nCourses dictionary:\nOld optics, \"Optics\"\n";
// Has one line more than the group map before its columns: 50 is the percentage by which a turn
// part may be overfilled.
const char* kStudentMap =
    "students\n7\n;\n-;\n50\n1\n2\n3\n4\n5\n6\n7\n\"\"\nignored\nCourses dictionary:\n";

}  // namespace

TEST_F(MappedImportTest, GroupsJoinTheTurnPartsOfImportedTypes)
{
    const int c = b.course("Optics", {br1});
    const int lec = b.coursePart(c, lecture);
    const int tut = b.coursePart(c, tutorial);
    const int tpA = b.turnPart(b.turn(lec), {g1});
    const int tpB = b.turnPart(b.turn(lec), {});
    const int tpT = b.turnPart(b.turn(tut), {});
    // Stands in for a course import that brought only lectures for this program; without the
    // record the group import would refuse to run.
    ASSERT_TRUE(writeImportTempData(data.file("qmz.tempdata"), {{prog, {lecture}}}));
    vt::test::writeFile(data.file(GROUP_MAP_FILE), kGroupMap);

    ImportReport r = csvImportGroups2(write("name;size;program;year;course;alt\n"
                                            "G7;21;Phys;1;Old optics;\n"
                                            "G8;9;Physics;1;Nothing;Optics\n"
                                            "G9;5;Physics;0;Optics;\n"
                                            "G9;5;Physics;1;Skipped course;\n"
                                            "G9;5;Biology;1;Optics;\n"
                                            "G9;5;Physics;2;Optics;\n"
                                            "G9;5;Physics;12;Optics;\n"
                                            "G10;5;Physics;1;Optics;\n"));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(8, r.stopLine);
    EXPECT_EQ("the year 12 is bigger than 9", r.error);
    EXPECT_EQ(2, r.read);
    ASSERT_EQ(4u, r.skipped.size());
    EXPECT_EQ("the course Skipped course is in the skip list", r.skipped[1].reason);
    EXPECT_EQ("there is no program 'Biology'", r.skipped[2].reason);
    EXPECT_EQ("the course Optics has no branch of Physics in year 2", r.skipped[3].reason);

    const Group* g7 = GetGroupByName(&P().groupMap, "G7");
    const Group* g8 = GetGroupByName(&P().groupMap, "G8");
    ASSERT_TRUE(g7 && g8);
    EXPECT_EQ(21, g7->size);
    EXPECT_EQ(br1, g7->branch_id);
    // The lecture turn part with the fewest groups takes each; the tutorial
    // type was not imported for the program, so its turn part stays empty.
    EXPECT_EQ(IntList({g1, g8->id}), getTurnPartById(tpA)->groups);
    // G7 comes when tpA holds one group and tpB none, so it goes to tpB. G8 then finds one group
    // in each, and the tie goes to the first, tpA.
    EXPECT_EQ(IntList({g7->id}), getTurnPartById(tpB)->groups);
    EXPECT_TRUE(IntListIsEmpty(&getTurnPartById(tpT)->groups));
    EXPECT_EQ(nullptr, GetGroupByName(&P().groupMap, "G10"));
}

// No record of imported types is written here, so the group import stops before its first data
// line and names the file it needs.
TEST_F(MappedImportTest, GroupImportNeedsTheCourseRecord)
{
    vt::test::writeFile(data.file(GROUP_MAP_FILE), kGroupMap);
    ImportReport r = csvImportGroups2(write("h\nG1;1;Physics;1;Optics;\n"));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(std::string::npos, r.error.find("qmz.tempdata"));
    EXPECT_EQ(0, r.read);
}

TEST_F(MappedImportTest, StudentsFillTurnPartsAndSplitWhenFull)
{
    const int c = b.course("Optics", {br1});
    const int lec = b.coursePart(c, lecture);
    const int tp = b.turnPart(b.turn(lec), {});
    // Sets the planned size to 2 and marks it as custom; the 50 % allowance is reckoned from this
    // number.
    getTurnPartById(tp)->actual_students = 2;
    getTurnPartById(tp)->use_cust_stud_num = 1;
    const int only2 = b.execType("_physics_2");
    const int other2 = b.coursePart(c, only2);
    const int tpOther = b.turnPart(b.turn(other2), {});
    // Lists both types as imported, so that only the ending of the name _physics_2 can keep the
    // year 1 students out of its turn part.
    ASSERT_TRUE(writeImportTempData(data.file("qmz.tempdata"), {{prog, {lecture, only2}}}));
    vt::test::writeFile(data.file(STUDENT_MAP_FILE), kStudentMap);

    std::string lines = "note1;note2;key;program;year;course;alt\n";
    for (int i = 1; i <= 4; ++i)
        lines += "Ana;" + std::to_string(i) + ";S" + std::to_string(i) + ";Physics;1;Optics;\n";
    ImportReport r = csvImportStudents2(write(lines));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(4, r.read);

    // Each student becomes a group of size 1 named by the key column, and the two note columns are
    // joined with a space.
    const Group* s1 = GetGroupByName(&P().groupMap, "S1");
    ASSERT_NE(nullptr, s1);
    EXPECT_EQ(1, s1->size);
    EXPECT_EQ("Ana 1", s1->note);
    // Room for 2 + 50 %: three students, then the fourth splits the turn part.
    const Turn* turn = getTurnPartById(tp)->turn;
    ASSERT_EQ(2, turn->turnParts.count());
    const TurnPart* first = GetElementByIndex(&turn->turnParts, 0);
    const TurnPart* added = GetElementByIndex(&turn->turnParts, 1);
    EXPECT_EQ(3, first->groups.count());
    EXPECT_EQ(1, added->groups.count());
    // The planned size follows the groups: it rises from 2 to 3 in the first part and starts at 1
    // in the part added for S4.
    EXPECT_EQ(first->groups.count(), first->actual_students);
    EXPECT_EQ(1, added->actual_students);
    // "_physics_2" is for year 2 only.
    EXPECT_TRUE(IntListIsEmpty(&getTurnPartById(tpOther)->groups));
}
