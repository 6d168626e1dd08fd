// The students screen with its courses dialog and its CSV import, driven as
// the user drives them.
#include <gtest/gtest.h>

#include <algorithm>

#include "editors/studyscreens.h"
#include "exchange/csvimportframe.h"
#include "model/messages.h"
#include "model/services.h"
#include "model/textformat.h"
#include "platform/ui/ui.h"
#include "studyfixture.h"
#include "support/testsupport.h"

namespace ui = vt::ui;
using vt::test::StudyTest;

namespace {

// run() opens the screen and hands its panel to the lambda, which works the controls and checks
// what they show; its result is 1 after CONFIRM and 0 after CLOSE. Edits stay in the table's
// working copy until CONFIRM or an import stores them, so checks on P() after the run show what
// really reached the project.
class StudentsTest : public StudyTest {
protected:
    const Student* student(int id) { return findRecordById(P().studentArray, id); }
    // Finds a student added during a test, whose id is not known beforehand. The result is null
    // when no record has the key, so test it before reading fields.
    const Student* byKey(const std::string& key)
    {
        for (const Student& s : P().studentArray)
            if (s.enrol_num == key) return &s;
        return nullptr;
    }
    // Rows count from 1 and column 1 holds the key, so 0 means not listed. Filters and edits move
    // rows: look the row up again before each use.
    int rowOfKey(int p, const std::string& key)
    {
        for (int r = 1; r <= ui::rowCount(p, "TABLE"); ++r)
            if (ui::cellText(p, "TABLE", r, 1) == key) return r;
        return 0;
    }
    // Takes the value behind a ring item, such as a year or a branch id, and turns it into the
    // item's position for the driver.
    void choose(int p, const char* ring, int value) { drive->chooseItem(p, ring, ui::indexOfValue(p, ring, value)); }
    vt::test::TempDir dir;
};

TEST_F(StudentsTest, EditedAndAddedStudentsAreStoredWithTheirGroupsAndDefaultCourses)
{
    const int r = run(EditStudents, [&](int p) {
        EXPECT_EQ(4, ui::rowCount(p, "TABLE"));
        EXPECT_EQ(4, ui::intValue(p, "ALL"));
        EXPECT_EQ(3, ui::intValue(p, "SEL"));
        EXPECT_EQ("PH1 [A]", ui::cellText(p, "TABLE", rowOfKey(p, "E-Ana"), 5));
        choose(p, "YEAR", 1);
        choose(p, "BRANCH", s.ph1);
        EXPECT_EQ((std::vector<std::string>{"E-Ana", "E-Bor", "E-Dana"}), rowNames(p));
        drive->editCell(p, "TABLE", rowOfKey(p, "E-Dana"), 5, "PH1 [B]");
        // The key must come back digit for digit, so all nineteen digits have to survive as text.
        // From here on rowOfKey no longer finds E-Bor.
        drive->editCell(p, "TABLE", rowOfKey(p, "E-Bor"), 1, "1234567890123456789");
        drive->editCell(p, "TABLE", rowOfKey(p, "E-Ana"), 5, "PH9 [A]");  // no such branch: the code goes
        drive->click(p, "ADD");  // Ana has left PH1's list
        // Three rows less Ana plus the new one make three again, with the new one last. Its branch
        // and year come from the two selectors.
        ASSERT_EQ(3, ui::rowCount(p, "TABLE"));
        EXPECT_EQ("PH1", ui::cellText(p, "TABLE", 3, 5));
        EXPECT_EQ("1", ui::cellText(p, "TABLE", 3, 6));
        drive->editCell(p, "TABLE", 3, 1, "E-Eva");
        drive->editCell(p, "TABLE", 3, 2, "Horvat");
        choose(p, "YEAR", 2);  // the edits go with the working copy
        EXPECT_EQ((std::vector<std::string>{"E-Cene"}), rowNames(p));
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    ASSERT_EQ(5u, P().studentArray.size());
    EXPECT_EQ("1234567890123456789", student(s.bor)->enrol_num);
    EXPECT_EQ((IntList{s.gB}), student(s.dana)->groups);
    // Dana's group B is in Mechanics' lecture turn part.
    EXPECT_EQ((IntList{s.mech, s.mech}), student(s.dana)->courses);
    // Entry i here belongs to entry i of courses: -1 stands for the whole course, another value
    // names one part. Dana thus has all of Mechanics and also its lecture.
    EXPECT_EQ((IntList{-1, s.lecture}), student(s.dana)->courseTypes);
    EXPECT_EQ("", student(s.ana)->branch_code);
    const Student* eva = byKey("E-Eva");
    ASSERT_NE(nullptr, eva);
    EXPECT_EQ("Horvat", eva->surname);
    EXPECT_EQ("PH1", eva->branch_code);
    EXPECT_EQ(1, eva->year);
    EXPECT_GT(eva->id, s.dana);
    EXPECT_TRUE(IsProjectChanged());
}

TEST_F(StudentsTest, CancelRightsAndTheStoreLimit)
{
    int r = run(EditStudents, [&](int p) {
        drive->clickCell(p, "TABLE", rowOfKey(p, "E-Ana"), 2);
        drive->click(p, "DELETE");
        EXPECT_EQ(3, ui::rowCount(p, "TABLE"));
        drive->click(p, "CLOSE");
    });
    EXPECT_EQ(0, r);
    EXPECT_EQ(4u, P().studentArray.size());
    EXPECT_FALSE(IsProjectChanged());

    // With year 1 blocked, ADD, DELETE and COURSES each bring the refusal once, which gives the
    // three counted below; the table keeps its three rows.
    blockedYears() = IntList{1};
    r = run(EditStudents, [&](int p) {
        choose(p, "YEAR", 1);
        EXPECT_FALSE(ui::cellEditable(p, "TABLE", 1, 1));
        drive->click(p, "ADD");
        drive->clickCell(p, "TABLE", 1, 2);
        drive->click(p, "DELETE");
        drive->click(p, "COURSES");
        EXPECT_EQ(3, ui::rowCount(p, "TABLE"));
        drive->click(p, "CLOSE");
    });
    EXPECT_EQ(3, std::count(popups.shown.begin(), popups.shown.end(), MESSAGE_TITLE + "|" + MAIN_INSUFFICIENT_RIGHTS));

    // Rights are restored first, so that the full store is what stops ADD. CONFIRM still ends with
    // 1, and the size stays at MAX_STUDENTS.
    blockedYears() = IntList{};
    while (P().studentArray.size() < static_cast<size_t>(MAX_STUDENTS)) addStudent(P().studentArray);
    r = run(EditStudents, [&](int p) {
        choose(p, "YEAR", 1);
        drive->click(p, "ADD");
        drive->click(p, "CONFIRM");
    });
    EXPECT_TRUE(saw(fmtMsg(MAIN_TOO_MANY_STUDENTS, MAX_STUDENTS)));
    EXPECT_EQ(1, r);
    EXPECT_EQ(static_cast<size_t>(MAX_STUDENTS), P().studentArray.size());
}

TEST_F(StudentsTest, TheCoursesDialogSetsTheEnrolmentsOfOneStudent)
{
    Student* ana = findRecordById(P().studentArray, s.ana);
    ana->courses = IntList{s.mech};
    ana->courseTypes = IntList{s.lecture};
    std::vector<std::string> offered;
    const int r = run(EditStudents, [&](int p) {
        drive->clickCell(p, "TABLE", rowOfKey(p, "E-Ana"), 2);
        // Set before the COURSES click, because the dialog's steps run while that click is being
        // handled.
        inNext([&](int d) {
            EXPECT_EQ(ui::text(d, "STUDENT").rfind("Ana Ana E-Ana", 0), 0u);
            ASSERT_EQ(1, ui::itemCount(d, "SELECTED"));
            EXPECT_EQ("Mechanics(Lecture)", ui::itemLabel(d, "SELECTED", 0));
            for (int i = 0; i < ui::itemCount(d, "ALL"); ++i) offered.push_back(ui::itemLabel(d, "ALL", i));
            for (int i = 0; i < ui::itemCount(d, "ALL"); ++i)
                if (ui::itemLabel(d, "ALL", i) == "Optics(all)") drive->chooseItem(d, "ALL", i);
            drive->click(d, "ADD");
            // SELECTED has two items now and their order is not assumed: the index picked is the
            // one that is not Optics(all).
            drive->chooseItem(d, "SELECTED", ui::itemLabel(d, "SELECTED", 0) == "Optics(all)" ? 1 : 0);
            drive->click(d, "REMOVE");
            ASSERT_EQ(1, ui::itemCount(d, "SELECTED"));
            EXPECT_EQ("Optics(all)", ui::itemLabel(d, "SELECTED", 0));
            drive->click(d, "CONFIRM");
        });
        drive->click(p, "COURSES");
        EXPECT_EQ((IntList{s.mech}), student(s.ana)->courses);  // not yet in the project
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    // The courses of Ana's branch PH1, the whole course and each part, but
    // the one she has.
    std::sort(offered.begin(), offered.end());
    // Two courses with two entries each make four, less Mechanics(Lecture), which she has already.
    // Sorting keeps the check free of the list's order.
    EXPECT_EQ((std::vector<std::string>{"Mechanics(all)", "Optics(Lecture)", "Optics(all)"}), offered);
    // Her groups did not change: the dialog's choice stands.
    EXPECT_EQ((IntList{s.optics}), student(s.ana)->courses);
    EXPECT_EQ((IntList{-1}), student(s.ana)->courseTypes);
}

TEST_F(StudentsTest, TheScreensImportStoresTheTableFirstAndReadsIntoTheChosenBranch)
{
    const std::string path = dir.file("students.csv");
    // One new key, a blank line, and a key the project has already. Hana's line runs on past the
    // four headed columns with a mail address and group B.
    vt::test::writeFile(path, "ID;year;surname;name\n"
                              "50001;1;Zorko;Hana;h@x.si;B\n"
                              "\n"
                              "E-Cene;2;Kovac;Cene\n");
    const int r = run(EditStudents, [&](int p) {
        choose(p, "YEAR", 1);
        choose(p, "BRANCH", s.ph1);
        // The import has to store this unconfirmed edit before it reads the file, or Dolenc would
        // be lost at CLOSE.
        drive->editCell(p, "TABLE", rowOfKey(p, "E-Dana"), 2, "Dolenc");
        // The answer is queued before the click, since the file prompt comes up during it.
        drive->answerFile(ui::FILE_EXISTING, path);
        drive->click(p, "IMPORT");
        EXPECT_TRUE(saw(MAIN_CONFIRM_STUDENTS));
        EXPECT_TRUE(saw(MAIN_IMPORT_FINISHED + " - " + MAIN_STUDENTS + " (" + path + ")"));
        EXPECT_EQ((std::vector<std::string>{"E-Ana", "E-Bor", "E-Dana", "50001"}), rowNames(p));
        drive->click(p, "CLOSE");  // the import and the table before it are stored already
    });
    EXPECT_EQ(0, r);
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_EQ("Dolenc", student(s.dana)->surname);
    const Student* hana = byKey("50001");
    ASSERT_NE(nullptr, hana);
    EXPECT_EQ("PH1", hana->branch_code);
    EXPECT_EQ((IntList{s.gB}), hana->groups);
    EXPECT_EQ("Kovac", student(s.cene)->surname);
    EXPECT_EQ("", student(s.cene)->branch_code);  // year 2 is not PH1's
}

}  // namespace
