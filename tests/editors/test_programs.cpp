// The study programmes screen with its colour picker, and the year
// permissions screens, driven as the user drives them.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "editors/studyscreens.h"
#include "model/messages.h"
#include "model/services.h"
#include "model/textformat.h"
#include "platform/ui/ui.h"
#include "project/permissions.h"
#include "studyfixture.h"

namespace ui = vt::ui;
using vt::test::StudyTest;

namespace {

// Checks how edits to the study programmes reach the project, and how a user's rights open or
// block years. Entry 0 of programArray is the default programme, which the table leaves out, so
// table row n starts out as programArray[n] and programNames() begins at 1. The programme tests
// edit the table inside run() and compare the array afterwards: CONFIRM stores the rows in table
// order, QUIT stores nothing. Answers to questions go into popups.answers before the run, and
// handlers for nested panels into inNext() before the click that opens them. The permission tests
// change blockedYears() instead, which is not part of the project.
std::vector<std::string> programNames()
{
    std::vector<std::string> out;
    for (size_t i = 1; i < P().programArray.size(); ++i) out.push_back(P().programArray[i].name);
    return out;
}

class ProgramsTest : public StudyTest {};

TEST_F(ProgramsTest, AddedAndEditedRowsAreStoredInTableOrderAndKeepTheirOwnFields)
{
    // Neither value is typed on the screen. Row 1 is renamed below, so the save has to carry both
    // over from the old record instead of building a fresh one.
    P().programArray[1].unique_id = "U-PHYS";
    P().programArray[1].merge_id = 7;
    const int city = b->city("Ljubljana");
    const int r = run(EditPrograms, [&](int p) {
        ASSERT_EQ(2, ui::rowCount(p, "TABLE"));  // the default programme is not shown
        EXPECT_EQ("Physics", ui::cellText(p, "TABLE", 1, 1));
        EXPECT_FALSE(ui::cellEditable(p, "TABLE", 1, 8));
        // ADD inserts below the current row, so this click decides that the new programme becomes
        // row 2 and not the last one.
        drive->clickCell(p, "TABLE", 1, 1);
        drive->click(p, "ADD");  // after Physics
        ASSERT_EQ(3, ui::rowCount(p, "TABLE"));
        EXPECT_EQ("New program", ui::cellText(p, "TABLE", 2, 1));
        EXPECT_EQ("4", ui::cellText(p, "TABLE", 2, 4));
        // Column 8 is the id, which cannot be edited. The new one is one above Chemistry's,
        // although the row stands before Chemistry.
        EXPECT_EQ(std::to_string(s.chem + 1), ui::cellText(p, "TABLE", 2, 8));
        drive->editCell(p, "TABLE", 2, 1, "Biology");
        drive->editCell(p, "TABLE", 2, 2, "60");
        drive->editCell(p, "TABLE", 2, 5, "BIO");
        // The CITY list acts on the current row, which is row 2 after the edits above, and its
        // choice appears in column 6.
        drive->chooseItem(p, "CITY", ui::indexOfValue(p, "CITY", city));
        EXPECT_EQ("Ljubljana", ui::cellText(p, "TABLE", 2, 6));
        // The colour cell opens the picker.
        inNext([&](int picker) {
            EXPECT_EQ("PICKER", ui::panelName(picker));
            // Red is the highest byte and blue the lowest: 0x12, 0x34 and 0x56 make 0x123456.
            ui::setInt(picker, "RED", 0x12);
            ui::setInt(picker, "GREEN", 0x34);
            ui::setInt(picker, "BLUE", 0x56);
            drive->click(picker, "CONFIRM");
        });
        drive->clickCell(p, "TABLE", 2, 7);
        EXPECT_EQ(0x123456u, ui::cellBackColor(p, "TABLE", 2, 7));
        drive->editCell(p, "TABLE", 1, 1, "Applied physics");
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    EXPECT_EQ((std::vector<std::string>{"Applied physics", "Biology", "Chemistry"}), programNames());
    EXPECT_EQ(0, P().programArray[0].id);
    const Program& phys = P().programArray[1];
    EXPECT_EQ(s.phys, phys.id);
    EXPECT_EQ("U-PHYS", phys.unique_id);
    EXPECT_EQ(7, phys.merge_id);
    const Program& bio = P().programArray[2];
    EXPECT_EQ(s.chem + 1, bio.id);
    EXPECT_EQ(60, bio.points);
    EXPECT_EQ("BIO", bio.code);
    EXPECT_EQ(4, bio.years);
    EXPECT_EQ(city, bio.city_id);
    EXPECT_EQ(0x123456, bio.color);
    // Storing a new programme must not create branches for it, nor lose those of the renamed one.
    EXPECT_EQ(4u, P().branchArray.size());
    EXPECT_TRUE(IsProjectChanged());
}

// Runs the same sort twice, first cancelled and then confirmed, to show that the order of the
// store changes only with OK.
TEST_F(ProgramsTest, SortOrdersTheRowsOnlyAndCancelLeavesTheStore)
{
    int r = run(EditPrograms, [&](int p) {
        drive->click(p, "SORT");
        EXPECT_EQ("Chemistry", ui::cellText(p, "TABLE", 1, 1));
        EXPECT_EQ("Physics", ui::cellText(p, "TABLE", 2, 1));
        drive->click(p, "QUIT");
    });
    EXPECT_EQ(0, r);
    EXPECT_EQ((std::vector<std::string>{"Physics", "Chemistry"}), programNames());
    EXPECT_FALSE(IsProjectChanged());

    r = run(EditPrograms, [&](int p) {
        drive->click(p, "SORT");
        drive->click(p, "CONFIRM");
    });
    EXPECT_EQ(1, r);
    EXPECT_EQ((std::vector<std::string>{"Chemistry", "Physics"}), programNames());
    // The id has moved with its row; a sort that reordered only the names would fail here.
    EXPECT_EQ(s.chem, P().programArray[1].id);
}

TEST_F(ProgramsTest, DeletingAProgramTakesItsBranchesCoursesAndLessons)
{
    // The fixture's calls nest from the inside out: course part, turn, turn part, then the lesson.
    // The course belongs to the Chemistry branch alone, so it has to go with the programme.
    const int chemCourse = b->course("Analysis", {s.ch1});
    b->lesson(chemCourse, b->turnPart(b->turn(b->coursePart(chemCourse, s.lecture)), {}), s.room, 3, 0);
    // Counted after the extra lesson is placed, so exactly that one may be missing at the end.
    const int before = lessons();
    popups.answers = {true};
    const int r = run(EditPrograms, [&](int p) {
        drive->clickCell(p, "TABLE", 2, 1);
        drive->click(p, "DELETE");
        EXPECT_EQ(1, ui::rowCount(p, "TABLE"));
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    EXPECT_TRUE(saw("Delete the program 'Chemistry'?"));
    EXPECT_EQ((std::vector<std::string>{"Physics"}), programNames());
    EXPECT_EQ(nullptr, getBranchById(s.ch1));
    EXPECT_EQ(nullptr, getCourseById(chemCourse));
    EXPECT_EQ(before - 1, lessons());
    // Finds ids that still point at a deleted record, which the single lookups above would not
    // show.
    EXPECT_TRUE(vt::test::checkNoDanglingReferences(P()));
}

TEST_F(ProgramsTest, FewerYearsAskFirstAndTakeTheBranchesOfTheLostYears)
{
    // No keeps the years; 12 and 0 are brought into 1..9.
    popups.answers = {false, true};
    const int r = run(EditPrograms, [&](int p) {
        drive->editCell(p, "TABLE", 1, 4, "2");
        EXPECT_EQ("3", ui::cellText(p, "TABLE", 1, 4));
        // More years than the 4 Chemistry has, so no question is asked and no scripted answer is
        // used up; the value is only cut to 9.
        drive->editCell(p, "TABLE", 2, 4, "12");
        EXPECT_EQ("9", ui::cellText(p, "TABLE", 2, 4));
        drive->editCell(p, "TABLE", 2, 4, "0");  // fewer than 4: asked, yes
        EXPECT_EQ("1", ui::cellText(p, "TABLE", 2, 4));
        // The third question meets an answer list with two entries, both used, and still has to
        // come out as yes.
        drive->editCell(p, "TABLE", 1, 4, "2");  // asked again: yes this time
        EXPECT_EQ("2", ui::cellText(p, "TABLE", 1, 4));
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    EXPECT_TRUE(saw(EPR_SHORTEN_PROGRAM));
    EXPECT_EQ(2, P().programArray[1].years);
    EXPECT_EQ(1, P().programArray[2].years);
    // Physics went from 3 years to 2, so its third-year branch goes, and with it the course that
    // had no other branch. The second year of Physics and the first of Chemistry lie within the
    // new lengths and stay.
    EXPECT_EQ(nullptr, getBranchById(s.ph3));
    EXPECT_EQ(nullptr, getCourseById(s.lab));  // its only branch went
    EXPECT_EQ(0, lessonsOf(s.lab));
    EXPECT_NE(nullptr, getBranchById(s.ph2));
    EXPECT_NE(nullptr, getBranchById(s.ch1));
}

TEST_F(ProgramsTest, RefusalsNamesLimitRightsAndABlackColour)
{
    P().programArray[1].color = 0x00FF00;
    blockedYears() = IntList{1};  // Physics and Chemistry have year-1 branches
    // Free has no branches, so the blocked year does not touch it: row 3 can be edited while rows
    // 1 and 2 cannot.
    b->program("Free", 2);
    P().programArray[3].color = 0x0000FF;
    const int r = run(EditPrograms, [&](int p) {
        EXPECT_FALSE(ui::cellEditable(p, "TABLE", 1, 1));
        drive->clickCell(p, "TABLE", 1, 2);
        drive->click(p, "DELETE");
        EXPECT_TRUE(saw(MAIN_INSUFFICIENT_RIGHTS));
        EXPECT_EQ(3, ui::rowCount(p, "TABLE"));
        // A black pick keeps the colour the programme has.
        inNext([&](int picker) {
            for (const char* c : {"RED", "GREEN", "BLUE"}) ui::setInt(picker, c, 0);
            drive->click(picker, "CONFIRM");
        });
        // Opens the picker queued above. Its result of 0 for the three parts counts as no choice,
        // so the blue set at the start must still be there after OK.
        drive->clickCell(p, "TABLE", 3, 7);
        drive->editCell(p, "TABLE", 3, 1, "Chemistry");
        drive->click(p, "CONFIRM");
        EXPECT_TRUE(saw(EPR_DUPLICATE_NAME));
        // A refused OK leaves the screen open with the cursor on row 3, the later of the two rows
        // named Chemistry, so the name can be put right and OK clicked again.
        EXPECT_TRUE(ui::panelLoopRunning(p));
        int row = 0, column = 0;
        ui::activeCell(p, "TABLE", row, column);
        EXPECT_EQ(3, row);
        drive->editCell(p, "TABLE", 3, 1, "Free");
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    // The locked row is stored along with the others and must come through unchanged, colour
    // included.
    EXPECT_EQ(0x00FF00, P().programArray[1].color);
    EXPECT_EQ(0x0000FF, P().programArray[3].color);
    EXPECT_EQ(3u, P().programArray.size() - 1);
}

TEST_F(ProgramsTest, The257thProgramIsRefused)
{
    // Stops one short of the limit. The default programme counts towards the limit, so the table
    // has MAX_PROGRAMS - 2 rows and room for one more. The growing size makes the names different,
    // as a repeated name would stop OK.
    while (P().programArray.size() < static_cast<size_t>(MAX_PROGRAMS) - 1)
        b->program("P" + std::to_string(P().programArray.size()), 1);
    const int r = run(EditPrograms, [&](int p) {
        drive->click(p, "ADD");  // the 256th of the store
        EXPECT_EQ(MAX_PROGRAMS - 1, ui::rowCount(p, "TABLE"));
        drive->click(p, "ADD");
        EXPECT_EQ(MAX_PROGRAMS - 1, ui::rowCount(p, "TABLE"));
        drive->click(p, "CONFIRM");
        // If OK was refused the screen is still open; QUIT lets run() return, and the check of r
        // then fails instead of the test hanging.
        if (ui::panelLoopRunning(p)) drive->click(p, "QUIT");
    });
    EXPECT_TRUE(saw(fmtMsg(MAIN_TOO_MANY_PROGRAMS, MAX_PROGRAMS - 1)));
    ASSERT_EQ(1, r);
    EXPECT_EQ(static_cast<size_t>(MAX_PROGRAMS), P().programArray.size());
}

// ---------------------------------------------------------------- permissions

class PermissionsTest : public StudyTest {
protected:
    // The base fixture has to be set up first. The user may change years 1, 2 and 4 only, while
    // years 1 to 5 start blocked, so a test can tell the user's own years from the others.
    void SetUp() override
    {
        StudyTest::SetUp();
        ASSERT_EQ(0, CreatePermissionsFile(1, {"office", "s3cret", "1,2,4"}));
        blockedYears() = IntList{1, 2, 3, 4, 5};
    }
};

TEST_F(PermissionsTest, AWrongPasswordIsRefusedAndTheFieldIsMaskedAndEmptied)
{
    const int r = run(EditYearPermissions, [&](int p) {
        auto* field = qobject_cast<QLineEdit*>(ui::ctrlWidget(p, "PASSWORD"));
        // The cast gives null for another kind of widget, and the next line would dereference it.
        ASSERT_NE(nullptr, field);
        EXPECT_EQ(QLineEdit::Password, field->echoMode());
        drive->typeText(p, "USERNAME", "office");
        drive->typeText(p, "PASSWORD", "guess");
        drive->click(p, "CONFIRM");
        EXPECT_TRUE(saw(INVALID_PASSWORD_TEXT));
        // The refusal empties only the password and leaves the screen open for another try; QUIT
        // then has to leave the blocked years as they were.
        EXPECT_EQ("", ui::text(p, "PASSWORD"));
        EXPECT_TRUE(ui::panelLoopRunning(p));
        drive->click(p, "QUIT");
    });
    EXPECT_EQ(0, r);
    EXPECT_EQ((IntList{1, 2, 3, 4, 5}), blockedYears());
}

TEST_F(PermissionsTest, TheUsersTickedYearsBecomeEditableTheOthersStayAsTheyWere)
{
    blockedYears() = IntList{1, 2, 3, 5};  // year 4 is open already
    std::vector<std::string> labels;
    std::vector<bool> ticks;
    const int r = run(EditYearPermissions, [&](int p) {
        drive->typeText(p, "USERNAME", "office");
        drive->typeText(p, "PASSWORD", "s3cret");
        // Opens only after the right password. The lists are filled here but compared after the
        // run, when both panels are closed.
        inNext([&](int years) {
            for (int i = 0; i < ui::itemCount(years, "YEARS"); ++i) {
                labels.push_back(ui::itemLabel(years, "YEARS", i));
                ticks.push_back(ui::isItemChecked(years, "YEARS", i));
            }
            drive->toggleItemCheck(years, "YEARS", 0);  // year 1 open
            drive->toggleItemCheck(years, "YEARS", 2);  // year 4 blocked
            drive->click(years, "CONFIRM");
        });
        drive->click(p, "CONFIRM");
    });
    EXPECT_EQ(1, r);
    // Only the user's years are offered, and a tick means open: 1 and 2 are blocked, 4 is not.
    // Years 3 and 5 do not appear.
    EXPECT_EQ((std::vector<std::string>{"1. year", "2. year", "4. year"}), labels);
    EXPECT_EQ((std::vector<bool>{false, false, true}), ticks);
    // From 1, 2, 3, 5 the opened year 1 is taken out and the newly blocked 4 goes to the end. Year
    // 2 was left unticked, and 3 and 5 are not the user's, so they stay blocked.
    EXPECT_EQ((IntList{2, 3, 5, 4}), blockedYears());
    EXPECT_FALSE(IsProjectChanged());  // the years belong to the run, not the project
}

}  // namespace
