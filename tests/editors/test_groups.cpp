// The groups screen with its generator and students dialog, driven as the
// user drives them.
#include <gtest/gtest.h>

#include <algorithm>

#include "editors/studyscreens.h"
#include "model/messages.h"
#include "model/services.h"
#include "model/textformat.h"
#include "platform/ui/ui.h"
#include "project/langtexts.h"
#include "studyfixture.h"

namespace ui = vt::ui;
using vt::test::StudyTest;

namespace {

// Drives the groups screen through its controls and then checks the project, so that both the live
// totals and the stored result are covered. run() opens the screen and hands its panel to the
// callback; it gives 1 after CONFIRM and 0 after QUIT, and the checks behind it read the project's
// own records. The screen keeps its edits on a copy until OK, which is why some tests also look at
// the project from inside the callback. A nested dialog gets its handler through inNext() before
// the click that opens it.
class GroupsTest : public StudyTest {
protected:
    // Table rows count from 1, which leaves 0 free for "not found". Column 1 holds the name.
    int rowOf(int p, const std::string& name)
    {
        for (int r = 1; r <= ui::rowCount(p, "TABLE"); ++r)
            if (ui::cellText(p, "TABLE", r, 1) == name) return r;
        return 0;
    }
    // Dereferences the lookup unchecked, so the id must belong to a student still in the project.
    // It shows the stored groups, not those pending on the screen.
    const Student& student(int id) { return *findRecordById(P().studentArray, id); }
    const Group* groupNamed(const std::string& name) { return GetGroupByName(&P().groupMap, name); }
};

TEST_F(GroupsTest, GroupsAreAddedNamedAndPlacedUnderParentsOnAWorkingCopy)
{
    const int r = run(SelectGroups, [&](int p) {
        EXPECT_EQ("PH1", ui::text(p, "BRANCH"));
        EXPECT_EQ((std::vector<std::string>{"A", "A1", "B"}), rowNames(p));
        EXPECT_EQ("A", ui::cellText(p, "TABLE", 2, 3));
        EXPECT_EQ(40, ui::intValue(p, "STUDENTS"));
        EXPECT_EQ(0, ui::intValue(p, "NOT_ALLOCATED"));
        drive->click(p, "ADD");
        // A failed ASSERT leaves only this callback, not the test; the check of r after the run is
        // what stops the later assertions.
        ASSERT_EQ(4, ui::rowCount(p, "TABLE"));
        drive->editCell(p, "TABLE", 4, 1, "C");
        drive->editCell(p, "TABLE", 4, 2, "5");
        // A and B take up the 40 students and the subgroup A1 is not counted beside its parent, so
        // 5 more give 40 - 45 = -5. Too many places are shown as a negative number, not refused.
        EXPECT_EQ(-5, ui::intValue(p, "NOT_ALLOCATED"));
        drive->editCell(p, "TABLE", 4, 3, "C");  // itself: cleared
        EXPECT_EQ("", ui::cellText(p, "TABLE", 4, 3));
        drive->editCell(p, "TABLE", 1, 3, "A1");  // under its own subgroup: cleared
        EXPECT_EQ("", ui::cellText(p, "TABLE", 1, 3));
        // With B under A, only A (20) and C (5) are top-level groups, hence 40 - 25 = 15 below.
        drive->editCell(p, "TABLE", 3, 3, "A");
        drive->editCell(p, "TABLE", 3, 4, "2");
        EXPECT_EQ(15, ui::intValue(p, "NOT_ALLOCATED"));  // B is a subgroup now
        // B counts as a top-level group again, so the total is back at -5 when OK is clicked; the
        // warning checked after the run carries that figure.
        drive->editCell(p, "TABLE", 3, 3, "");
        EXPECT_TRUE(P().groupMap.count() == 4);  // nothing stored yet
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    EXPECT_TRUE(saw(GroupSizeWarningText(-5)));
    const Group* c = groupNamed("C");
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(s.ph1, c->branch_id);
    EXPECT_EQ(5, c->size);
    EXPECT_EQ(0, c->parent_id);
    EXPECT_EQ(s.gA, GetGroupById(s.gA1)->parent_id);
    EXPECT_EQ(0, GetGroupById(s.gB)->parent_id);
    // D belongs to another branch and is not in this table. The new id must lie above it too,
    // since the groups of different branches share one map.
    EXPECT_GT(c->id, s.gD);
    EXPECT_TRUE(IsProjectChanged());
}

TEST_F(GroupsTest, EmptyAndRepeatedNamesStopOkAndTheBranchChange)
{
    const int r = run(SelectGroups, [&](int p) {
        // A new row starts without a name. OK is refused and the cursor goes to the row at fault,
        // the 4th after A, A1 and B.
        drive->click(p, "ADD");
        drive->click(p, "CONFIRM");
        EXPECT_TRUE(saw(EGR_NO_NAME));
        int row = 0, column = 0;
        ui::activeCell(p, "TABLE", row, column);
        EXPECT_EQ(4, row);
        drive->editCell(p, "TABLE", 4, 1, "D");  // D is a group of PH2
        EXPECT_TRUE(saw(fmtMsg(EGR_DUPLICATE_GROUP_NOTE, "D")));
        // The names are checked on a change of year as well as on OK, so a row with a bad name
        // cannot be left behind on a page that is no longer shown.
        drive->chooseItem(p, "YEAR", ui::indexOfValue(p, "YEAR", 2));
        EXPECT_EQ("1. year", ui::text(p, "YEAR"));  // refused: the year stays
        EXPECT_EQ(4, ui::rowCount(p, "TABLE"));
        drive->editCell(p, "TABLE", 4, 1, "E");
        drive->chooseItem(p, "YEAR", ui::indexOfValue(p, "YEAR", 2));
        drive->chooseItem(p, "BRANCH", ui::indexOfValue(p, "BRANCH", s.ph2));
        EXPECT_EQ((std::vector<std::string>{"D"}), rowNames(p));
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    // E was added on the PH1 page but OK was clicked on the PH2 page: pending rows survive a
    // change of branch and are stored together.
    EXPECT_NE(nullptr, groupNamed("E"));
}

TEST_F(GroupsTest, DeletingAGroupTakesItsSubtreeAndFreesItsStudentsOnlyOnOk)
{
    const int before = lessons();
    // Cancel after the delete: groups and students as they were.
    int r = run(SelectGroups, [&](int p) {
        drive->clickCell(p, "TABLE", 1, 1);
        drive->click(p, "DELETE");
        // A1 goes with its parent. Only B's 20 places are left for the 40 students, so 20 are not
        // allocated.
        EXPECT_EQ((std::vector<std::string>{"B"}), rowNames(p));
        EXPECT_EQ(20, ui::intValue(p, "NOT_ALLOCATED"));
        drive->click(p, "QUIT");
    });
    EXPECT_EQ(0, r);
    EXPECT_TRUE(saw("Delete the group 'A' and its subgroups?"));
    EXPECT_NE(nullptr, GetGroupById(s.gA1));
    EXPECT_EQ((IntList{s.gA}), student(s.ana).groups);
    EXPECT_FALSE(IsProjectChanged());

    // This run starts from the project again, so after the cancel A is back in row 1.
    r = run(SelectGroups, [&](int p) {
        drive->clickCell(p, "TABLE", 1, 1);
        drive->click(p, "DELETE");
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    EXPECT_EQ(nullptr, GetGroupById(s.gA));
    EXPECT_EQ(nullptr, GetGroupById(s.gA1));
    // The students stay and only lose the ids of the deleted groups; Cene, who is in D, keeps
    // hers.
    EXPECT_EQ(0, student(s.ana).groups.count());
    EXPECT_EQ(0, student(s.bor).groups.count());
    EXPECT_EQ((IntList{s.gD}), student(s.cene).groups);
    EXPECT_EQ(before - 2, lessons());  // the lessons of A's turn parts
    EXPECT_TRUE(vt::test::checkNoDanglingReferences(P()));
}

TEST_F(GroupsTest, TheGeneratorSpreadsTheStudentsNotInGroupsOverANewSeries)
{
    getBranchById(s.ph1)->students = 90;  // 50 not in the top-level groups A and B
    const int r = run(SelectGroups, [&](int p) {
        EXPECT_EQ(50, ui::intValue(p, "NOT_ALLOCATED"));
        // Whole-number division gives 50 / 30 = 1, plus 1 makes 2 groups, and 50 / 2 is the size
        // of 25.
        inNext([&](int gen) {
            EXPECT_EQ(2, ui::intValue(gen, "NUM_OF_GROUPS"));  // 50 / 30 + 1
            EXPECT_EQ(25, ui::intValue(gen, "GROUP_SIZE"));
            drive->typeText(gen, "PREFIX", "G");
            ui::setInt(gen, "NUM_OF_GROUPS", 3);
            drive->click(gen, "CONFIRM");
        });
        drive->click(p, "PROPOSE");
        // Three groups are already in the table, so the new series starts at number 4.
        EXPECT_EQ((std::vector<std::string>{"A", "A1", "B", "G4", "G5", "G6"}), rowNames(p));
        EXPECT_EQ(0, ui::intValue(p, "NOT_ALLOCATED"));
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    std::vector<int> sizes;
    for (const char* name : {"G4", "G5", "G6"}) {
        const Group* g = groupNamed(name);
        ASSERT_NE(nullptr, g) << name;
        EXPECT_EQ(s.ph1, g->branch_id);
        sizes.push_back(g->size);
    }
    // 50 students over 3 groups are 16 each with 2 left over, and the first two groups take one
    // more. The sizes add up to 50, which is why NOT_ALLOCATED reached 0.
    EXPECT_EQ((std::vector<int>{17, 17, 16}), sizes);
}

TEST_F(GroupsTest, FillingAndEmptyingGroupsStayPendingUntilOk)
{
    const int extra = b->student("Eva", {});
    findRecordById(P().studentArray, extra)->branch_code = "PH1";
    findRecordById(P().studentArray, extra)->year = 1;
    GetGroupById(s.gA)->size = 3;  // Ana and Bor in it: one place left
    // The filling is carried out on the screen, yet QUIT drops it: Dana is still without a group
    // afterwards.
    int r = run(SelectGroups, [&](int p) {
        drive->click(p, "GROUP_STUDENTS");
        drive->click(p, "QUIT");
    });
    EXPECT_EQ(0, r);
    EXPECT_TRUE(saw(MAIN_APPLY_GROUP_CHANGES));
    EXPECT_EQ(0, student(s.dana).groups.count());

    r = run(SelectGroups, [&](int p) {
        drive->click(p, "GROUP_STUDENTS");
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    EXPECT_EQ((IntList{s.gA}), student(s.dana).groups);  // A first, while it had room
    EXPECT_EQ((IntList{s.gA1}), student(extra).groups);    // then A1
    EXPECT_EQ((IntList{s.gD}), student(s.cene).groups);    // another branch

    // Works on what the run before has stored. This button empties the groups of the chosen branch
    // only, so Cene keeps D until RELEASE_ALL_GROUPS takes that as well.
    r = run(SelectGroups, [&](int p) {
        drive->click(p, "GROUP_STUDENTS_2");
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    EXPECT_TRUE(saw(MAIN_RELEASE_GROUPS));
    for (int id : {s.ana, s.bor, s.dana, extra}) EXPECT_EQ(0, student(id).groups.count()) << id;
    EXPECT_EQ((IntList{s.gD}), student(s.cene).groups);

    r = run(SelectGroups, [&](int p) {
        drive->click(p, "RELEASE_ALL_GROUPS");
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    EXPECT_EQ(0, student(s.cene).groups.count());
}

TEST_F(GroupsTest, TheStudentsDialogChoosesUpToTheSizeAndChangesNothingBeforeOk)
{
    GetGroupById(s.gB)->size = 2;
    const int r = run(SelectGroups, [&](int p) {
        drive->clickCell(p, "TABLE", rowOf(p, "B"), 1);
        inNext([&](int d) {
            EXPECT_EQ(0, ui::itemCount(d, "SELECTED"));
            ASSERT_EQ(3, ui::itemCount(d, "ALL"));  // Ana, Bor, Dana of PH1
            EXPECT_EQ(2, ui::intValue(d, "MISSING_NO"));
            drive->click(d, "SELECT");
            EXPECT_TRUE(saw(MAIN_FROM_OR_TO_EMPTY));
            // An added student leaves the ALL list, so index 0 is the next one each time: Ana,
            // Bor, then Dana.
            drive->chooseItem(d, "ALL", 0);  // Ana
            drive->click(d, "ADD");
            drive->chooseItem(d, "ALL", 0);  // Bor
            drive->click(d, "ADD");
            EXPECT_EQ(2, ui::intValue(d, "SEL_NO"));
            drive->chooseItem(d, "ALL", 0);  // Dana: the group is full
            drive->click(d, "ADD");
            EXPECT_TRUE(saw(AST_GROUP_FULL));
            EXPECT_EQ(2, ui::itemCount(d, "SELECTED"));
            drive->chooseItem(d, "SELECTED", 1);  // Bor
            drive->click(d, "REMOVE");
            // D-D picks Dana and passes over Bor. With Ana already chosen the 2 places are filled,
            // so none is missing.
            drive->typeText(d, "FROM", "D-D");
            drive->click(d, "SELECT");
            EXPECT_EQ(0, ui::intValue(d, "MISSING_NO"));
            drive->click(d, "ONLY_UNALLOC");
            EXPECT_EQ(0, ui::itemCount(d, "ALL"));  // Bor is in A
            drive->click(d, "CONFIRM");
        });
        drive->click(p, "MAP_STUDENTS");
        EXPECT_EQ((IntList{s.gA}), student(s.ana).groups);  // not yet in the project
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    // B is added to the groups Ana has and does not replace A. Bor was taken out again in the
    // dialog and so has A only.
    EXPECT_EQ((IntList{s.gA, s.gB}), student(s.ana).groups);
    EXPECT_EQ((IntList{s.gB}), student(s.dana).groups);
    EXPECT_EQ((IntList{s.gA}), student(s.bor).groups);
}

TEST_F(GroupsTest, ABlockedYearRefusesChangesToItsGroups)
{
    blockedYears() = IntList{1};
    const int r = run(SelectGroups, [&](int p) {
        EXPECT_FALSE(ui::cellEditable(p, "TABLE", 1, 1));
        drive->click(p, "ADD");
        drive->clickCell(p, "TABLE", 1, 2);
        drive->click(p, "DELETE");
        drive->click(p, "PROPOSE");
        EXPECT_EQ(3, ui::rowCount(p, "TABLE"));
        drive->click(p, "QUIT");
    });
    EXPECT_EQ(0, r);
    // One refusal each for ADD, DELETE and PROPOSE; the click on the locked row adds none. The
    // popup log joins title and text with a bar.
    EXPECT_EQ(3u, std::count(popups.shown.begin(), popups.shown.end(), MESSAGE_TITLE + "|" + MAIN_INSUFFICIENT_RIGHTS));
}

}  // namespace
