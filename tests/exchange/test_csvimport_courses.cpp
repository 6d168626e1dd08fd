/*
 * Imports courses from small CSV texts in three layouts and checks the resulting model and the
 * report of lines read, skipped or stopped at. Standard lines go straight to the course import,
 * KVR files are first converted to standard lines, and numbered files build courses in several
 * steps. With runCsvImport() the flags in the settings choose the layout, so a test sets them
 * before the call. Some lines are skipped and the import goes on, others stop it; the tests tell
 * the two apart.
 */
#include <gtest/gtest.h>

#include "csvfixture.h"
#include "exchange/csvimport_courses.h"
#include "exchange/csvimportframe.h"
#include "model/durations.h"
#include "model/messages.h"
#include "support/testsupport.h"

using vt::test::CsvModelTest;

namespace {

class CourseImportTest : public CsvModelTest {
protected:
    void TearDown() override
    {
        // Data gathered from numbered files is kept outside the single import call and would
        // otherwise carry over into the next test.
        resetNumberedCourseData();
        CsvModelTest::TearDown();
    }
    std::string write(const std::string& text, const std::string& name = "")
    {
        // Without a name the counter gives in1.csv, in2.csv and so on, so no input overwrites an
        // earlier one. Tests of numbered files pass a name, because the number is read from it.
        const std::string path = out.file(name.empty() ? "in" + std::to_string(++files) + ".csv" : name);
        vt::test::writeFile(path, text);
        return path;
    }
    Course* course(const std::string& name)
    {
        // Compares the exact name and returns the first match, or null, which the callers have to
        // check.
        for (Course* c : P().courseMap)
            if (c->name == name) return c;
        return nullptr;
    }
    int files = 0;
};

// The text in its year field makes the import skip this line and log it, whereas a year of '10'
// stops the import.
const char* kHeader = "Program;Code;Year;Branch;Code;Course;Translation;Code;Type;From;To;Hours;Name;Surname;Code\n";

}  // namespace

TEST(CourseImportText, DurationsAndFileNumbers)
{
    // Hours are split into blocks of 2 with an odd hour last, so 5 gives "2+2+1". The 11 at the
    // end of the table stays whole.
    const std::pair<int, const char*> durations[] = {{1, "1"}, {2, "2"}, {3, "2+1"}, {4, "2+2"}, {5, "2+2+1"},
                                                     {7, "2+2+2+1"}, {8, "2+2+2+2"}, {10, "2+2+2+2+2"}, {11, "11"}};
    for (auto [hours, text] : durations) EXPECT_EQ(text, calcDuration(hours)) << hours;
    // The digit right before the final ".csv" counts, and a name without one is file 1. In
    // "1.csv-6.csv" the earlier digit is ignored.
    EXPECT_EQ(4, courseFileNumber("/tmp/courses4.csv"));
    EXPECT_EQ(1, courseFileNumber("/tmp/courses.csv"));
    EXPECT_EQ(6, courseFileNumber("/tmp/1.csv-6.csv"));
}

TEST_F(CourseImportTest, StandardLinesMakeTurnsWithGroups)
{
    vt::test::LogCapture log;
    // Taken before the import, to show later that the tutors on the lines were matched by name and
    // not added again.
    const int tutorCount = static_cast<int>(P().tutorArray.size());
    // The tutorial lines go on with groups, turn and turn part. The brackets after A1 hold size,
    // parent group, class and mail address; commas inside them do not separate groups, and the
    // double space in "Big  Group" becomes a single one.
    ImportReport r = csvImportCourses(write(std::string(kHeader) +
                                            "Chemistry;CH;1;Chem A;CA;Organic;Organska;ORG;P_Lecture;1;10;2;Ana;Novak;AN\r\n"
                                            "Chemistry;CH;1;Chem A;CA;Organic;;ORG;P_Lecture;11;15;11-12:3;Bor;Kos;\r\n"
                                            "Chemistry;CH;1;Chem A;CA;Organic;;ORG;V_Tutorial;1;15;2;Ana;Novak;AN;"
                                            "\"A1 (15, G1, 2, a1@x.si), Big  Group\";1;1\r\n"
                                            "Chemistry;CH;1;Chem A;CA;Organic;;ORG;V_Tutorial;1;15;2;Ana;Novak;AN;A2;1;1\r\n"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(4, r.read);
    EXPECT_EQ(1u, r.skipped.size());  // the header
    EXPECT_TRUE(log.contains("Error importing year", LOG_MAJOR));

    const Program* chem = findProgramByName("Chemistry", P().programArray);
    ASSERT_NE(nullptr, chem);
    EXPECT_EQ("CH", chem->code);
    const Branch* ca = getBranchByNameAndProgramId("Chem A", chem->id, 1, P().branchArray);
    ASSERT_NE(nullptr, ca);
    EXPECT_EQ("CA", ca->code);
    Course* organic = course("Organic");
    ASSERT_NE(nullptr, organic);
    EXPECT_EQ("ORG", organic->code);
    EXPECT_EQ("Organska", organic->translation);
    EXPECT_EQ(tutorCount, static_cast<int>(P().tutorArray.size()));  // Ana Novak and Bor Kos exist
    EXPECT_EQ("AN", getTutorById(t1)->code);

    const CoursePart* lec = GetElementById(&organic->courseParts, lecture);
    // The lecture lines name no turn, so each makes a new one.
    ASSERT_EQ(2, lec->turns.count());
    const Turn* second = GetElementByIndex(&lec->turns, 1);
    EXPECT_EQ(IntList({t2}), second->tutors);
    // "11-12:3" gives three hours in weeks 11 and 12 only, so week 13 has none although the line
    // runs to week 15.
    EXPECT_EQ(3.0f, parseDurationStringForWeek(&second->durations, 11));
    EXPECT_EQ(0.0f, parseDurationStringForWeek(&second->durations, 13));

    const CoursePart* tut = GetElementById(&organic->courseParts, tutorial);
    ASSERT_EQ(1, tut->turns.count());  // the second line names turn 1, turn part 1
    const TurnPart* tp = GetElementByIndex(&GetElementByIndex(&tut->turns, 0)->turnParts, 0);
    const Group* a1 = GetGroupByName(&P().groupMap, "A1");
    const Group* big = GetGroupByName(&P().groupMap, "Big Group");
    const Group* a2 = GetGroupByName(&P().groupMap, "A2");
    ASSERT_TRUE(a1 && big && a2);
    // A2 comes from the second tutorial line and is added behind the two groups already in the
    // turn part.
    EXPECT_EQ(IntList({a1->id, big->id, a2->id}), tp->groups);
    EXPECT_EQ(15, a1->size);
    EXPECT_EQ(g1, a1->parent_id);
    EXPECT_EQ(2, a1->group_class);
    EXPECT_EQ("a1@x.si", a1->email);
    // A group without brackets still gets the branch of its line.
    EXPECT_EQ(ca->id, big->branch_id);
}

TEST_F(CourseImportTest, BadStandardLinesStopWithTheirReason)
{
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"P;C;10;B;C;X;;X;L;1;2;2;Ana;Novak;", "the year '10' is not 1 to 9"},
        {"P;C;1;B;C;X;;X;L;5;53;2;Ana;Novak;", "the weeks 5 to 53 are not valid"},
        {"P;C;1;B;C;X;;X;L;5;4;2;Ana;Novak;", "the weeks 5 to 4 are not valid"},
        {"P;C;1;B;C;X;;X;L;1;2;two;Ana;Novak;", "the hours 'two' are not valid"},
        {"P;C;1;B;C;X;;X;L;1;2;2", "tutor: missing field"},
        {"P;C;1;B;C;X;;X;L;100;2;2;Ana;Novak;", "begin week: field 10 is longer than 2 characters"},
    };
    for (const Case& c : cases) {
        ImportReport r = csvImportCourses(write(std::string("Kept;K;1;KB;K;Kept;;K;L;1;2;2;Ana;Novak;\n") + c.line));
        EXPECT_FALSE(r.ok()) << c.line;
        EXPECT_EQ(2, r.stopLine) << c.line;
        EXPECT_EQ(c.reason, r.error) << c.line;
    }
    // What was read before the stop stays in the model; the import does not undo it.
    EXPECT_NE(nullptr, course("Kept"));
}

TEST_F(CourseImportTest, KvrFilesAreConvertedFirst)
{
    // This flag makes runCsvImport() convert the file first; convertKVRFile() below is called
    // directly to look at its output.
    settings().advancedFlags |= ADV_IMPORT_KVR_COURSES_FORMAT;
    const std::string kvr = write(
        "header\n"
        "Chemistry;CH;1;;CA;Organic;ORG;S1;1;1;15;3;2;1;0;0;Novak;Ana;AN\n"
        "\n"
        "short\n"
        "Chemistry;CH;1;Chem B;CB;Inorganic;INO;S1;1;1;15;1;0;0;0;1;Kos;Bor;BK\n");
    KvrConversion c = convertKVRFile(kvr);
    ASSERT_EQ(1, c.result) << c.error;
    // The header, the blank line and "short" are all left out of the result, but only one of them
    // counts as skipped.
    EXPECT_EQ(1, c.skippedLines);
    EXPECT_EQ(data.file(KVR_TEMP_FILE), c.path);
    // One source line gives one line for each kind of teaching with hours: 2 and 1 make
    // "predavanje" and "vaje", and zeros make none. An empty branch takes the programme's name,
    // and surname and first name change places.
    EXPECT_EQ("Chemistry;CH;1;Chemistry;CA;Organic;;ORG;predavanje;1;15;2;Ana;Novak;AN\n"
              "Chemistry;CH;1;Chemistry;CA;Organic;;ORG;vaje;1;15;1;Ana;Novak;AN\n"
              "Chemistry;CH;1;Chem B;CB;Inorganic;;INO;seminar;1;15;1;Bor;Kos;BK\n",
              vt::test::readFile(c.path));

    ImportReport r = runCsvImport(CsvImportItem::Courses, kvr);
    ASSERT_TRUE(r.ok()) << r.error;
    // Counts the converted lines, three, and not the two course lines of the source.
    EXPECT_EQ(3, r.read);
    const Course* organic = course("Organic");
    ASSERT_NE(nullptr, organic);
    EXPECT_EQ(2, organic->courseParts.count());
    EXPECT_NE(-1, GetExecTypeId("predavanje"));

    // A line that cannot be read stops the import before anything is read.
    const int courses = P().courseMap.count();
    r = runCsvImport(CsvImportItem::Courses, write("h\nA;B;1;C;D;\"E;F;G;H;I;J;K;L;M;N;O;P;Q;R;S\n"));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(2, r.stopLine);
    EXPECT_NE(std::string::npos, r.error.find("courseName"));
    // The conversion fails before the import proper begins, so the model has no new course.
    EXPECT_EQ(courses, P().courseMap.count());
}

TEST_F(CourseImportTest, NumberedFilesBuildCoursesStepByStep)
{
    settings().settingsFlags |= ALTERNATIVE_IMPORT;
    b.roomProperty("Lab");
    // The id is looked up before the type is renamed on the next line; afterwards the old name
    // would not find it.
    const int lec = GetExecTypeId("P_Lecture");
    P().executionTypeList.items[0].name = "Lecture";
    getBranchById(br1)->code = "PH";
    getBranchById(br1)->students = 30;
    getTutorById(t1)->code = "T1";
    // The number in the file name selects the step, so the same helper runs all the steps.
    auto run = [&](int n, const std::string& text) {
        return runCsvImport(CsvImportItem::Courses, write(text, "courses" + std::to_string(n) + ".csv"));
    };
    // Only the first line counts: the comment and the short line are passed over, and spaces
    // around the fields are dropped, as the later search for "Optics" shows.
    EXPECT_EQ(1, run(1, "C1; Optics ; Room (Lab) ; 0 ; 0\n;comment line\nab\n").read);
    ImportReport r = run(2, "Physics 1;1;C1;AN\nPhysics 1;1;NOPE;S1\n");
    EXPECT_EQ(1, r.read);
    // An unknown course code skips its line and does not stop the import.
    EXPECT_EQ(1u, r.skipped.size());
    Course* optics = course("Optics");
    ASSERT_NE(nullptr, optics);
    EXPECT_EQ(IntList({br1}), optics->branches);
    ASSERT_EQ(1, optics->courseParts.count());
    const CoursePart* cp = GetElementById(&optics->courseParts, lec);
    ASSERT_NE(nullptr, cp);
    EXPECT_EQ(1, cp->prerequisites.count());
    // The group did not exist before; its name contains the branch's code and its size comes from
    // the branch's 30 students.
    const Group* g = GetGroupByName(&P().groupMap, "g1_PH(1)");
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(30, g->size);

    EXPECT_EQ(1, run(3, "Physics 1;C1;1;25\n").read);
    r = run(4, "C1;3.0;5;T1\nC1;2;4;T1\nC1;2;4;NOBODY\n");
    EXPECT_EQ(2, r.read);
    EXPECT_EQ("there is no tutor with code 'NOBODY'", r.skipped[0].reason);
    ASSERT_EQ(2, cp->turns.count());
    const Turn* first = GetElementByIndex(&cp->turns, 0);
    const Turn* second = GetElementByIndex(&cp->turns, 1);
    EXPECT_EQ(1, first->fromWeek);
    EXPECT_EQ(5, first->toWeek);
    // A turn starts after the previous one of its course: the first takes 5 weeks, 1 to 5, and the
    // second 4 weeks, 6 to 9.
    EXPECT_EQ(6, second->fromWeek);
    EXPECT_EQ(9, second->toWeek);
    // The "3.0" hours are split in the same way as by calcDuration().
    EXPECT_EQ("2+1", *getDurationString(&first->durations, 1));
    const TurnPart* tp = GetElementByIndex(&first->turnParts, 0);
    EXPECT_TRUE(IntListContains(&tp->groups, GetGroupByBranchId(&P().groupMap, br1)->id));
    EXPECT_EQ(2, tp->actual_students);  // the course's number (the default 2): the table's 25 is larger

    EXPECT_TRUE(run(5, "anything;at;all\n").ok());
}

TEST_F(CourseImportTest, ClosingMessages)
{
    // The closing message is put together from these global texts, so they are set to known values
    // first.
    MAIN_IMPORT_FINISHED = "Import finished";
    MAIN_IO_ERROR = "Read error";
    ImportReport ok;
    // A skipped line still counts as success: the message names the item and the file, then lists
    // each line number with its reason.
    ok.skip(3, "x", "the seats 'x' are no number");
    EXPECT_EQ("Import finished - Rooms (/a.csv)\n3: the seats 'x' are no number",
              csvImportMessage("Rooms", "/a.csv", ok));
    ImportReport stopped;
    stopped.stop(7, "the year 12 is bigger than 9");
    // After a stop the message gives only the line number and the reason, without the item or the
    // path.
    EXPECT_EQ("Read error : 7\nthe year 12 is bigger than 9", csvImportMessage("Groups", "/g.csv", stopped));
}
