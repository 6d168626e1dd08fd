// The branches screen with its programme chooser, driven as the user drives
// them.
#include <gtest/gtest.h>

#include "editors/studyscreens.h"
#include "model/messages.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/ui/ui.h"
#include "studyfixture.h"

namespace ui = vt::ui;
using vt::test::StudyTest;

namespace {

// Works on the faculty of StudyTest. A screen opens on Physics, year 1, and its changes reach the
// stored branches only with CONFIRM.
class BranchesTest : public StudyTest {
protected:
    // Chooses programme and year on the screen.
    void show(int p, int programIndex, int year)
    {
        // The ring's values are entries of the programme array, not ids: 1 is Physics and 2 is
        // Chemistry. The programme is chosen first because each has its own number of years, 3 and
        // 4.
        drive->chooseItem(p, "PROGRAM", ui::indexOfValue(p, "PROGRAM", programIndex));
        drive->chooseItem(p, "YEAR", ui::indexOfValue(p, "YEAR", year));
    }
};

// Covers the columns worked out from the groups, then adds a branch in year 2 and edits both rows
// there, and reads the result back from the store after CONFIRM.
TEST_F(BranchesTest, AddedAndEditedBranchesAreStoredWithTheirProgramAndYear)
{
    b->branch(s.phys, "PH1B", 1);
    getBranchById(s.ph1)->order = 5;  // after PH1B
    const int r = run(SelectBranches, [&](int p) {
        EXPECT_EQ("Physics", ui::text(p, "PROGRAM"));
        // Rows follow the order field, not the id: PH1 now has 5 and moves below the newer PH1B.
        EXPECT_EQ((std::vector<std::string>{"PH1B", "PH1"}), rowNames(p));
        EXPECT_EQ("40", ui::cellText(p, "TABLE", 2, 5));
        EXPECT_EQ("3", ui::cellText(p, "TABLE", 2, 6));  // A, A1 and B
        EXPECT_EQ("50", ui::cellText(p, "TABLE", 2, 7));  // sizes 20 + 10 + 20
        EXPECT_EQ("", ui::cellText(p, "TABLE", 1, 7));    // no groups: nothing shown
        EXPECT_FALSE(ui::cellEditable(p, "TABLE", 2, 6));
        show(p, 1, 2);
        EXPECT_EQ((std::vector<std::string>{"PH2"}), rowNames(p));
        drive->click(p, "ADD");
        ASSERT_EQ(2, ui::rowCount(p, "TABLE"));
        // Column 8 shows the id. PH1B above took s.ch1 + 1, so the added row gets the next one.
        EXPECT_EQ(std::to_string(s.ch1 + 2), ui::cellText(p, "TABLE", 2, 8));
        drive->editCell(p, "TABLE", 2, 1, "PH2 applied");
        drive->editCell(p, "TABLE", 2, 4, "PH2A");
        drive->editCell(p, "TABLE", 2, 5, "25");
        drive->editCell(p, "TABLE", 1, 3, "Physics, 2nd year");
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    const Branch* added = getBranchById(s.ch1 + 2);
    ASSERT_NE(nullptr, added);
    EXPECT_EQ("PH2 applied", added->name);
    EXPECT_EQ("PH2A", added->code);
    EXPECT_EQ(25, added->students);
    EXPECT_EQ(s.phys, added->program_id);
    EXPECT_EQ(2, added->year);
    // Above PH1's 5, the largest order in the store, although PH1 belongs to another year than the
    // new branch.
    EXPECT_EQ(6, added->order);
    EXPECT_EQ("Physics, 2nd year", getBranchById(s.ph2)->translation);
    EXPECT_EQ(6u, P().branchArray.size());
    EXPECT_TRUE(IsProjectChanged());
}

// Deleting a branch reaches into groups, courses and lessons. A course goes when it loses its only
// branch (Lab with PH3) and stays when another is left (Optics keeps PH1).
TEST_F(BranchesTest, DeletedBranchesTakeTheirGroupsAndTheCoursesOnlyTheyHad)
{
    const int before = lessons();
    // One answer for each of the two deletions, queued before the screen opens.
    popups.answers = {true, true};
    const int r = run(SelectBranches, [&](int p) {
        show(p, 1, 3);
        drive->clickCell(p, "TABLE", 1, 1);
        drive->click(p, "DELETE");  // PH3: Lab goes with it
        show(p, 1, 2);
        drive->clickCell(p, "TABLE", 1, 1);
        drive->click(p, "DELETE");  // PH2: Optics keeps PH1
        EXPECT_EQ(0, ui::rowCount(p, "TABLE"));
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    EXPECT_TRUE(saw("Delete the branch 'PH3'?"));
    EXPECT_EQ(nullptr, getBranchById(s.ph2));
    EXPECT_EQ(nullptr, getCourseById(s.lab));
    EXPECT_EQ(0, lessonsOf(s.lab));
    ASSERT_NE(nullptr, getCourseById(s.optics));
    EXPECT_EQ((IntList{s.ph1}), getCourseById(s.optics)->branches);
    EXPECT_EQ(nullptr, GetGroupById(s.gD));
    // The turn part itself stays, without groups, but its lesson is gone.
    EXPECT_EQ(0, getTurnPartById(s.opticsD)->groups.count());
    // Five lessons at the start, two each for Mechanics and Optics and one for Lab, so three are
    // left.
    EXPECT_EQ(before - 2, lessons());  // Lab's lesson and the lesson of D's emptied turn part
    EXPECT_TRUE(vt::test::checkNoDanglingReferences(P()));
}

// A move changes only the branch's programme and year. As the id stays, the courses, groups and
// turn parts that refer to it need no change.
TEST_F(BranchesTest, MovingABranchKeepsItsIdCoursesGroupsAndLessons)
{
    const int before = lessons();
    const int r = run(SelectBranches, [&](int p) {
        show(p, 1, 2);
        drive->clickCell(p, "TABLE", 1, 1);
        // Onto its own programme and year: refused, the chooser stays.
        inNext([&](int chooser) {
            EXPECT_EQ("Move", ui::label(chooser, "CHOOSE"));
            EXPECT_EQ(3, ui::itemCount(chooser, "YEAR"));  // Physics' years
            // Items count from 0, so item 1 is year 2, where PH2 already is.
            drive->toggleItemCheck(chooser, "YEAR", 1);
            drive->click(chooser, "CHOOSE");
            EXPECT_TRUE(saw(MAIN_CANNOT_COPY_ON_SELF));
            EXPECT_TRUE(ui::panelLoopRunning(chooser));
            drive->chooseItem(chooser, "RING", ui::indexOfValue(chooser, "RING", 2));  // Chemistry
            // The year list is filled anew for the programme chosen: four years for Chemistry in
            // place of the three for Physics.
            ASSERT_EQ(4, ui::itemCount(chooser, "YEAR"));
            drive->toggleItemCheck(chooser, "YEAR", 0);
            drive->toggleItemCheck(chooser, "YEAR", 2);  // one year only: the first tick goes
            EXPECT_FALSE(ui::isItemChecked(chooser, "YEAR", 0));
            drive->click(chooser, "CHOOSE");
        });
        // Opens the chooser, which runs the body queued above before this click returns.
        drive->click(p, "NEW_PROGRAM");
        // PH2 was the only branch of Physics, year 2, and leaves the table at once, before
        // CONFIRM.
        EXPECT_EQ(0, ui::rowCount(p, "TABLE"));
        show(p, 2, 3);
        EXPECT_EQ((std::vector<std::string>{"PH2"}), rowNames(p));
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    const Branch* moved = getBranchById(s.ph2);
    ASSERT_NE(nullptr, moved);
    EXPECT_EQ(s.chem, moved->program_id);
    EXPECT_EQ(3, moved->year);
    EXPECT_EQ(4u, P().branchArray.size());
    EXPECT_EQ((IntList{s.ph1, s.ph2}), getCourseById(s.optics)->branches);
    EXPECT_EQ((IntList{s.gD}), getTurnPartById(s.opticsD)->groups);
    EXPECT_NE(nullptr, GetGroupById(s.gD));
    EXPECT_EQ(before, lessons());
    EXPECT_TRUE(vt::test::checkNoDanglingReferences(P()));
}

// Unlike a move, a copy takes several ticked years at once and makes one new branch for each, with
// an id of its own, while the source stays where it is.
TEST_F(BranchesTest, CopyingMakesNewBranchesInEveryTickedYear)
{
    const int r = run(SelectBranches, [&](int p) {
        drive->clickCell(p, "TABLE", 1, 1);  // PH1
        inNext([&](int chooser) {
            EXPECT_EQ("Copy", ui::label(chooser, "CHOOSE"));
            drive->chooseItem(chooser, "RING", ui::indexOfValue(chooser, "RING", 2));
            drive->toggleItemCheck(chooser, "YEAR", 0);
            drive->toggleItemCheck(chooser, "YEAR", 1);
            drive->click(chooser, "CHOOSE");
        });
        drive->click(p, "COPY_TO_PROGRAM");
        EXPECT_EQ((std::vector<std::string>{"PH1"}), rowNames(p));  // the source stays
        show(p, 2, 1);
        EXPECT_EQ((std::vector<std::string>{"CH1", "PH1"}), rowNames(p));
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    ASSERT_EQ(6u, P().branchArray.size());
    std::vector<std::pair<int, int>> copies;
    for (const Branch& br : P().branchArray)
        if (br.name == "PH1" && br.id != s.ph1) copies.push_back({br.program_id, br.year});
    EXPECT_EQ((std::vector<std::pair<int, int>>{{s.chem, 1}, {s.chem, 2}}), copies);
    EXPECT_EQ((IntList{s.ph1}), getCourseById(s.mech)->branches);  // courses stay with the source
}

// Runs the screen twice on the same two branches: the first run moves a row up and quits, the
// second moves one down and confirms, so only the second may change the stored order.
TEST_F(BranchesTest, UpAndDownExchangeTheOrderAndCancelKeepsTheStore)
{
    const int second = b->branch(s.phys, "PH1B", 1);
    getBranchById(second)->order = 1;
    int r = run(SelectBranches, [&](int p) {
        EXPECT_EQ((std::vector<std::string>{"PH1", "PH1B"}), rowNames(p));
        drive->clickCell(p, "TABLE", 2, 1);
        // PROPOSE is the control that moves the selected row up.
        drive->click(p, "PROPOSE");
        EXPECT_EQ((std::vector<std::string>{"PH1B", "PH1"}), rowNames(p));
        drive->click(p, "QUIT");
    });
    EXPECT_EQ(0, r);
    EXPECT_EQ(0, getBranchById(s.ph1)->order);
    EXPECT_FALSE(IsProjectChanged());

    r = run(SelectBranches, [&](int p) {
        drive->clickCell(p, "TABLE", 1, 1);
        drive->click(p, "DOWN");
        EXPECT_EQ((std::vector<std::string>{"PH1B", "PH1"}), rowNames(p));
        // The selection moved along with PH1 to row 2, so this click asks the last row to go
        // further down.
        drive->click(p, "DOWN");  // the last stays
        EXPECT_EQ((std::vector<std::string>{"PH1B", "PH1"}), rowNames(p));
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    EXPECT_LT(getBranchById(second)->order, getBranchById(s.ph1)->order);
}

// Combines two limits on one screen. A full store refuses new branches wherever they are added,
// while a blocked year makes only its own table read-only.
TEST_F(BranchesTest, ABlockedYearIsReadOnlyAndTheStoreLimitIsKept)
{
    blockedYears() = IntList{2};
    while (P().branchArray.size() < static_cast<size_t>(MAX_BRANCHES)) b->branch(s.chem, "X", 4);
    const int r = run(SelectBranches, [&](int p) {
        drive->click(p, "ADD");
        EXPECT_TRUE(saw(fmtMsg(MAIN_TOO_MANY_BRANCHES, MAX_BRANCHES)));
        EXPECT_EQ(1, ui::rowCount(p, "TABLE"));
        drive->clickCell(p, "TABLE", 1, 1);
        inNext([&](int chooser) {
            drive->chooseItem(chooser, "RING", ui::indexOfValue(chooser, "RING", 2));
            drive->toggleItemCheck(chooser, "YEAR", 1);
            drive->click(chooser, "CHOOSE");  // no room: refused, the chooser stays
            EXPECT_TRUE(ui::panelLoopRunning(chooser));
            drive->click(chooser, "QUIT");
        });
        drive->click(p, "COPY_TO_PROGRAM");
        show(p, 1, 2);
        EXPECT_FALSE(ui::cellEditable(p, "TABLE", 1, 1));
        for (const char* c : {"ADD", "DELETE", "CONFIRM", "NEW_PROGRAM", "COPY_TO_PROGRAM"})
            EXPECT_TRUE(ui::isDimmed(p, c)) << c;
        show(p, 1, 1);
        // The dimming follows the year on display: back in year 1, which is not blocked, CONFIRM
        // works again.
        EXPECT_FALSE(ui::isDimmed(p, "CONFIRM"));
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    // Neither the refused Add nor the refused copy has left a branch behind.
    EXPECT_EQ(static_cast<size_t>(MAX_BRANCHES), P().branchArray.size());
}

}  // namespace
