// The course list, the course chooser and the course multi-select, driven
// offscreen as the user drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editorfixture.h"
#include "editors/coursechooser.h"
#include "editors/coursefilter.h"
#include "model/blocked_years.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"

using namespace vt::test;
namespace ui = vt::ui;

namespace {

// Fixture for the course screens. SetUp adds a second year, a second programme and three courses
// to the faculty, so that each check box of the list has one course that answers to it. The course
// order is set by hand to differ from the order of the ids, which tells a list sorted by order
// from one sorted by id.
class CourseScreens : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        f = buildFaculty();
        // A project keeps its default programme first; the selectors list the others.
        Program dflt;
        initProgram(&dflt);
        // The id is drawn while the array does not yet hold the new programme, so it is worked out
        // from the programmes already there.
        dflt.id = getNextProgramId(P().programArray);
        dflt.name = "Default";
        P().programArray.insert(P().programArray.begin(), dflt);
        // A second year of the same programme and another programme.
        br2 = addBranch(f.prog, "Physics 2", 2);
        chemProg = addProgram("Chemistry");
        chem = addBranch(chemProg, "Chemistry 1", 1);
        acoustics = addCourse("Acoustics", {f.br});
        getCourseById(acoustics)->flags |= COURSE_FLAG_NEED_FINAL_EXAM;
        getCourseById(acoustics)->code = "AC-7";
        biophysics = addCourse("Biophysics", {br2});
        // The major flag goes on a course part and not on the course, so the majors box has to
        // look inside the parts to find Biophysics.
        CoursePart* part = addCoursePart(getCourseById(biophysics), getCoursePartById(f.c1Part)->type);
        part->flags |= COURSE_PART_FLAG_IS_MAJOR;
        getCourseById(biophysics)->pushnote = "See the web page";
        catalysis = addCourse("Catalysis", {chem});
        getCourseById(catalysis)->type = 1;
        getCourseById(catalysis)->filter_aid = "K";
        // Optics and Catalysis share one aid although they belong to different programmes. The
        // filter ring must therefore show "K" once and find both courses with it.
        getCourseById(f.c2)->filter_aid = "K";
        // Course order: Optics, Mechanics, Acoustics, Biophysics, Catalysis.
        int order = 0;
        // Gives the orders 1 to 5 in the sequence of the braces. Optics gets 1 and Mechanics 2,
        // the reverse of their ids.
        for (int id : {f.c2, f.c1, acoustics, biophysics, catalysis}) getCourseById(id)->order = ++order;
        settings().advanced.TurnOffDetailedCourseInfo = 1;
        courseListHooks() = {};
    }
    void TearDown() override
    {
        // The hooks are shared by all tests, and some tests set lambdas that hold their own locals
        // by reference. Those locals are gone by now, so a hook left in place would touch dead
        // memory.
        courseListHooks() = {};
        // Blocked years are global too. A year left in the list would make courses read-only in
        // the next test.
        blockedYears() = IntList();
        settings().advanced.TurnOffDetailedCourseInfo = 0;
        EditorTest::TearDown();
    }
    static int addProgram(const std::string& name)
    {
        // The leading :: reaches the model's function; without it the name would find this member,
        // which hides the global one. The same holds in the two helpers below.
        Program* p = ::addProgram(P().programArray);
        p->name = name;
        p->years = 3;
        return p->id;
    }
    static int addBranch(int program, const std::string& name, int year)
    {
        Branch* b = ::addBranch(P().branchArray);
        b->name = name;
        b->program_id = program;
        b->year = year;
        return b->id;
    }
    static int addCourse(const std::string& name, std::initializer_list<int> branches)
    {
        Course* c = ::addCourse();
        c->name = name;
        for (int b : branches) AddToIntList(&c->branches, b);
        return c->id;
    }
    // The course ids of a course table, top down.
    static std::vector<int> listed(int panel)
    {
        std::vector<int> ids;
        // Table rows count from 1, and column 2 holds the course id. Reading ids instead of names
        // keeps the comparison valid when a test renames a course.
        for (int r = 1; r <= ui::rowCount(panel, "TABLE"); ++r) ids.push_back(ui::cellInt(panel, "TABLE", r, 2, -1));
        return ids;
    }
    // Chooses the item with this value in a ring, as the user does.
    bool choose(int panel, const char* ring, int value)
    {
        // Looks the position up by value, since positions depend on what the ring lists at the
        // moment. A value that is not offered gives a negative index and false, so the caller's
        // ASSERT_TRUE reports it.
        const int i = ui::indexOfValue(panel, ring, value);
        return i >= 0 && drive.chooseItem(panel, ring, i);
    }
    // Opens the course list and runs `body` inside its loop, then closes it.
    void withCourseList(std::function<void(int panel)> body)
    {
        bool ran = false;
        // The handler has to be queued before SelectCourse, which does not return until its loop
        // ends. A failed ASSERT in `body` leaves `body` alone, so the CLOSE click below still runs
        // and the loop cannot hang.
        whenLoaded(drive, "izberi_predmet.ui", [&](int panel) {
            ran = true;
            body(panel);
            drive.click(panel, "CLOSE");
        });
        ASSERT_EQ(0, SelectCourse());
        // Without this check a list that never ran its loop would pass, as none of the
        // expectations in `body` would have been reached.
        EXPECT_TRUE(ran);
    }

    // The course column takes the table's width, the id column keeps a narrow one.
    void expectColumnsFillTheTable(int p)
    {
        // The two columns together may fall at most 80 short of the table and may not exceed it.
        // In a table 600 wide the sum must lie between 520 and 600, and with an id column of 60
        // the course column must be wider than 240.
        const int course = ui::columnWidth(p, "TABLE", 1), id = ui::columnWidth(p, "TABLE", 2);
        const int width = ui::ctrlRect(p, "TABLE").width;
        EXPECT_GT(course, 4 * id);
        EXPECT_GE(course + id, width - 80);
        EXPECT_LE(course + id, width);
    }

    Faculty f;
    int br2 = 0, chemProg = 0, chem = 0;
    int acoustics = 0, biophysics = 0, catalysis = 0;
    ui::TestDriver drive;
};

}  // namespace

// Works through the filters one after another on a single open list. Each step puts its filter
// back before the next, because the filters add up and a leftover one would hide courses from the
// later checks.
TEST_F(CourseScreens, ListFollowsTheSelectionTheCheckBoxesTheSearchAndTheFilterAid)
{
    withCourseList([&](int p) {
        expectColumnsFillTheTable(p);
        // The value 0 stands for "all" in both rings, which is why all five courses are listed
        // with both set to it.
        ASSERT_TRUE(choose(p, "PROGRAM", 0));
        ASSERT_TRUE(choose(p, "YEAR", 0));
        // Every course, in course order.
        EXPECT_EQ((std::vector<int>{f.c2, f.c1, acoustics, biophysics, catalysis}), listed(p));
        ASSERT_TRUE(choose(p, "PROGRAM", f.prog));
        // Catalysis drops out, as its one branch belongs to the other programme.
        EXPECT_EQ((std::vector<int>{f.c2, f.c1, acoustics, biophysics}), listed(p));
        ASSERT_TRUE(choose(p, "YEAR", 2));
        EXPECT_EQ((std::vector<int>{biophysics}), listed(p));
        ASSERT_TRUE(choose(p, "YEAR", 1));
        ASSERT_TRUE(choose(p, "BRANCH", f.br));
        EXPECT_EQ((std::vector<int>{f.c2, f.c1, acoustics}), listed(p));
        ASSERT_TRUE(choose(p, "PROGRAM", 0));
        ASSERT_TRUE(choose(p, "YEAR", 0));

        struct Case {
            const char* box;
            std::vector<int> expected;
        };
        const std::vector<Case> cases = {
            {"ONLY_EXAMS", {acoustics}},      // the course's own flag
            {"ONLY_MAJORS", {biophysics}},    // a course part's flag
            {"ONLY_NOTES", {biophysics}},
            {"ONLY_MODULAR", {catalysis}},
        };
        for (const Case& c : cases) {
            // The first click ticks the box and must leave the one expected course; the second
            // unticks it and must bring all five back, so no box affects the next case.
            ASSERT_TRUE(drive.click(p, c.box)) << c.box;
            EXPECT_EQ(c.expected, listed(p)) << c.box;
            ASSERT_TRUE(drive.click(p, c.box)) << c.box;
            EXPECT_EQ(5u, listed(p).size()) << c.box;
        }
        // Two boxes together narrow further.
        drive.click(p, "ONLY_MAJORS");
        drive.click(p, "ONLY_EXAMS");
        // Majors alone gives Biophysics and exams alone gives Acoustics. No course meets both, so
        // the list is empty: the boxes combine with "and".
        EXPECT_TRUE(listed(p).empty());
        drive.click(p, "ONLY_MAJORS");
        drive.click(p, "ONLY_EXAMS");

        // The search text matches the name or the code, in any case.
        ASSERT_TRUE(drive.typeText(p, "SEARCH", "ics"));
        // Optics, Mechanics, Acoustics and Biophysics all end in "ics", while Catalysis does not
        // contain it.
        EXPECT_EQ((std::vector<int>{f.c2, f.c1, acoustics, biophysics}), listed(p));
        // The field is emptied first, so that the text typed next is the whole search and does not
        // follow on "ics".
        ui::setText(p, "SEARCH", "");
        ASSERT_TRUE(drive.typeText(p, "SEARCH", "ac-"));
        EXPECT_EQ((std::vector<int>{acoustics}), listed(p));
        ui::setText(p, "SEARCH", "");
        // Enter makes the list take the emptied search field, and all five courses return.
        drive.key(p, "SEARCH", ui::KEY_ENTER);
        EXPECT_EQ(5u, listed(p).size());

        // The filter ring offers "all" and each aid in use.
        ASSERT_EQ(2, ui::itemCount(p, "FILTER"));
        EXPECT_EQ(SEL_BRANCHES_ALL, ui::itemLabel(p, "FILTER", 0));
        EXPECT_NE(SEL_PROGRAMS_ALL, ui::itemLabel(p, "FILTER", 0));  // not "All programs"
        EXPECT_EQ("K", ui::itemLabel(p, "FILTER", 1));
        ASSERT_TRUE(drive.chooseItem(p, "FILTER", 1));
        EXPECT_EQ((std::vector<int>{f.c2, catalysis}), listed(p));
        ASSERT_TRUE(drive.chooseItem(p, "FILTER", 0));
    });
    // The filter is remembered: the list opens as it was left.
    bool ran = false;
    // The list's panel stays loaded after its loop ends, so the second opening loads nothing and
    // whenLoaded would not fire. The handler is attached to the kept panel with onLoop instead.
    const int panel = ui::panels().back();
    drive.onLoop(panel, [&] {
        ran = true;
        EXPECT_EQ(5u, listed(panel).size());
        EXPECT_EQ(0, ui::intValue(panel, "PROGRAM"));
        drive.click(panel, "CLOSE");
    });
    SelectCourse();
    EXPECT_TRUE(ran);
    // Filtering and searching are views of the project and must not mark it as changed.
    EXPECT_FALSE(IsProjectChanged());
}

// Moves Acoustics through the three rows of one year, then sorts by name. The moves are made on a
// filtered list, so a step is one visible row.
TEST_F(CourseScreens, UpDownAndSortRenumberTheCoursesAndMarkTheProjectChanged)
{
    withCourseList([&](int p) {
        ASSERT_TRUE(choose(p, "PROGRAM", f.prog));
        ASSERT_TRUE(choose(p, "YEAR", 1));
        ASSERT_EQ((std::vector<int>{f.c2, f.c1, acoustics}), listed(p));
        ASSERT_TRUE(drive.clickCell(p, "TABLE", 3, 1));
        ASSERT_TRUE(drive.click(p, "UP"));
        EXPECT_EQ((std::vector<int>{f.c2, acoustics, f.c1}), listed(p));
        EXPECT_TRUE(IsProjectChanged());
        // The moved course stays active: Up again takes it to the top.
        ASSERT_TRUE(drive.click(p, "UP"));
        EXPECT_EQ((std::vector<int>{acoustics, f.c2, f.c1}), listed(p));
        ASSERT_TRUE(drive.click(p, "UP"));  // the first row: nothing
        EXPECT_EQ((std::vector<int>{acoustics, f.c2, f.c1}), listed(p));
        ASSERT_TRUE(drive.click(p, "DOWN"));
        EXPECT_EQ((std::vector<int>{f.c2, acoustics, f.c1}), listed(p));

        // Sort asks first; "no" keeps the order.
        popups.answers = {false, true};
        ASSERT_TRUE(drive.click(p, "SORT"));
        EXPECT_EQ((std::vector<int>{f.c2, acoustics, f.c1}), listed(p));
        ASSERT_TRUE(drive.click(p, "SORT"));
        EXPECT_TRUE(popups.sawText(MAIN_SORT));
        // Acoustics, Mechanics, Optics by name.
        EXPECT_EQ((std::vector<int>{acoustics, f.c1, f.c2}), listed(p));
        // Lifting the filter shows that the sort reached the courses it was hiding: Biophysics and
        // Catalysis now stand before Mechanics and Optics, where a sort of the three listed rows
        // would have left them behind.
        ASSERT_TRUE(choose(p, "PROGRAM", 0));
        ASSERT_TRUE(choose(p, "YEAR", 0));
        EXPECT_EQ((std::vector<int>{acoustics, biophysics, catalysis, f.c1, f.c2}), listed(p));
    });
}

TEST_F(CourseScreens, CoursesOfABlockedYearAreReadOnlyOnTheList)
{
    // Year 1 covers Optics, Mechanics and Acoustics; Biophysics, in row 4, is of year 2 and stays
    // editable.
    blockedYears() = IntList{1};
    getCourseById(acoustics)->pushnote = "old";
    withCourseList([&](int p) {
        ASSERT_TRUE(choose(p, "PROGRAM", f.prog));
        ASSERT_TRUE(choose(p, "YEAR", 0));
        ASSERT_EQ((std::vector<int>{f.c2, f.c1, acoustics, biophysics}), listed(p));
        EXPECT_EQ(settings().colors.InsufficientRightsColor, ui::cellTextColor(p, "TABLE", 1, 1));
        EXPECT_NE(settings().colors.InsufficientRightsColor, ui::cellTextColor(p, "TABLE", 4, 1));
        // The web note, a move, a delete: each refused with the rights message.
        ASSERT_TRUE(drive.clickCell(p, "TABLE", 3, 1));
        EXPECT_EQ("old", ui::text(p, "NOTE"));
        ui::setText(p, "NOTE", "new");
        ASSERT_TRUE(drive.click(p, "SAVE_NOTE"));
        EXPECT_EQ("old", getCourseById(acoustics)->pushnote);
        ASSERT_TRUE(drive.click(p, "UP"));
        ASSERT_TRUE(drive.click(p, "DELETE"));
        // Saving the note, Up and Delete each add the same popup, stored as title, bar and text,
        // hence three equal entries.
        EXPECT_EQ(3, static_cast<int>(std::count(popups.shown.begin(), popups.shown.end(),
                                                 MESSAGE_TITLE + "|" + MAIN_INSUFFICIENT_RIGHTS)));
        EXPECT_EQ((std::vector<int>{f.c2, f.c1, acoustics, biophysics}), listed(p));
        EXPECT_NE(nullptr, getCourseById(acoustics));
        // A course of year 2 takes its note.
        ASSERT_TRUE(drive.clickCell(p, "TABLE", 4, 1));
        ui::setText(p, "NOTE", "Room changes on the web");
        ASSERT_TRUE(drive.click(p, "SAVE_NOTE"));
        EXPECT_EQ("Room changes on the web", getCourseById(biophysics)->pushnote);
        // New is refused in a blocked year (the editor is not asked).
        int asked = 0;
        // The hook stands in for the editor and counts its calls. Add in year 1 must be refused
        // before the hook is reached, so the count is still 0 there and 1 after year 2.
        courseListHooks().addCourse = [&](int) { return ++asked; };
        ASSERT_TRUE(choose(p, "YEAR", 1));
        ASSERT_TRUE(drive.click(p, "ADD"));
        EXPECT_EQ(0, asked);
        ASSERT_TRUE(choose(p, "YEAR", 2));
        ASSERT_TRUE(drive.click(p, "ADD"));
        EXPECT_EQ(1, asked);
    });
}

TEST_F(CourseScreens, DeleteAsksThenRemovesTheCourseWithItsLessons)
{
    Schedule* s = getNewSchedule(P().scheduleArray);
    // The lesson is filled in before the next one is made, so no pointer into the schedule is used
    // across an insertion.
    s->course_id = f.c1, s->turn_part_id = f.c1tp, s->room_id = f.r1, s->fromWeek = 1, s->toWeek = 5;
    Schedule* other = getNewSchedule(P().scheduleArray);
    other->course_id = f.c2, other->turn_part_id = f.c2tp, other->room_id = f.r1, other->fromWeek = 1, other->toWeek = 5;
    withCourseList([&](int p) {
        ASSERT_TRUE(choose(p, "PROGRAM", f.prog));
        ASSERT_TRUE(choose(p, "YEAR", 1));
        ASSERT_TRUE(drive.clickCell(p, "TABLE", 2, 1));  // Mechanics
        // The first Delete is declined and must change nothing; the second is accepted.
        popups.answers = {false, true};
        ASSERT_TRUE(drive.click(p, "DELETE"));
        EXPECT_NE(nullptr, getCourseById(f.c1));
        EXPECT_FALSE(IsProjectChanged());
        ASSERT_TRUE(drive.click(p, "DELETE"));
        EXPECT_TRUE(popups.sawText(MAIN_DELETE_COURSE));
        EXPECT_EQ(nullptr, getCourseById(f.c1));
        // One lesson is left, that of Optics. The deletion takes the lessons of the deleted course
        // and spares others in the same room.
        ASSERT_EQ(1u, P().scheduleArray.size());
        EXPECT_EQ(f.c2, P().scheduleArray[0].course_id);
        EXPECT_TRUE(IsProjectChanged());
        EXPECT_EQ((std::vector<int>{f.c2, acoustics}), listed(p));
        // The row below the deleted one is active now.
        EXPECT_EQ(getCourseById(acoustics), SelectedCourse(p, "TABLE"));
    });
}

TEST_F(CourseScreens, EditOpensTheCourseEditorOnTheChosenRowOnly)
{
    std::vector<int> edited;
    courseListHooks().editCourse = [&](int id) {
        edited.push_back(id);
        // The rename gives the refill something to show: row 2 can read "Zoology" after the double
        // click only if the list was read again from the model.
        getCourseById(id)->name = "Zoology";  // the editor stored a change
        return 1;
    };
    settings().advanced.TurnOffDetailedCourseInfo = 1;
    withCourseList([&](int p) {
        ASSERT_TRUE(choose(p, "PROGRAM", f.prog));
        ASSERT_TRUE(choose(p, "YEAR", 1));
        ASSERT_TRUE(drive.doubleClickCell(p, "TABLE", 2, 1));
        ASSERT_EQ((std::vector<int>{f.c1}), edited);
        EXPECT_EQ("Zoology", ui::cellText(p, "TABLE", 2, 1));  // the list was refilled
        ASSERT_TRUE(drive.clickCell(p, "TABLE", 3, 1));
        ASSERT_TRUE(drive.click(p, "EDIT"));
        EXPECT_EQ((std::vector<int>{f.c1, acoustics}), edited);
    });
}

TEST_F(CourseScreens, ChooserReturnsTheChosenCourseOrNoneAndStartsAtTheGivenCoursesBranch)
{
    bool ran = false;
    // Unlike the list, the chooser loads its panel afresh for each use, so each opening is driven
    // through whenLoaded.
    whenLoaded(drive, "sel_course.ui", [&](int p) {
        ran = true;
        expectColumnsFillTheTable(p);
        // Preset to Biophysics' branch (year 2 of Physics).
        EXPECT_EQ(f.prog, ui::intValue(p, "PROGRAM"));
        EXPECT_EQ(2, ui::intValue(p, "YEAR"));
        EXPECT_EQ(br2, ui::intValue(p, "BRANCH"));
        EXPECT_EQ((std::vector<int>{biophysics}), listed(p));
        ASSERT_TRUE(choose(p, "YEAR", 1));
        EXPECT_EQ((std::vector<int>{f.c2, f.c1, acoustics}), listed(p));
        drive.typeText(p, "SEARCH", "mech");
        EXPECT_EQ((std::vector<int>{f.c1}), listed(p));
        ASSERT_TRUE(drive.doubleClickCell(p, "TABLE", 1, 1));
    });
    EXPECT_EQ(std::optional<int>(f.c1), ChooseCourse(biophysics));
    EXPECT_TRUE(ran);

    // Cancel, Esc and the close box all give no course.
    for (int way = 0; way < 3; ++way) {
        // `way` is taken by value, while the fixture is reached through the reference captures.
        whenLoaded(drive, "sel_course.ui", [&, way](int p) {
            if (way == 0) drive.click(p, "CLOSE");
            else if (way == 1) drive.key(p, "TABLE", ui::KEY_ESC);
            else drive.closeBox(p);
        });
        EXPECT_EQ(std::nullopt, ChooseCourse(f.c1)) << way;
    }
    // The chooser's panel goes with each use.
    for (int p : ui::panels()) EXPECT_NE("sel_course.ui", ui::panelResource(p));

    // Choose takes the active row; without a preset the last selection stays.
    whenLoaded(drive, "sel_course.ui", [&](int p) {
        // The cancelled calls above were preset to Mechanics, and that selection stays: Physics,
        // year 1. Row 3 is then Acoustics, after Optics and Mechanics.
        EXPECT_EQ(f.prog, ui::intValue(p, "PROGRAM"));
        EXPECT_EQ(1, ui::intValue(p, "YEAR"));
        ASSERT_TRUE(drive.clickCell(p, "TABLE", 3, 1));
        ASSERT_TRUE(drive.click(p, "CHOOSE"));
    });
    EXPECT_EQ(std::optional<int>(acoustics), ChooseCourse());
    EXPECT_FALSE(IsProjectChanged());
}

TEST_F(CourseScreens, AddToBranchGivesTheTickedCoursesTheBranch)
{
    // Year 2 is blocked so that one of the two courses ticked below is refused and the other
    // accepted within the same OK.
    blockedYears() = IntList{2};
    withCourseList([&](int p) {
        // Without a branch chosen there is nothing to add to.
        ASSERT_TRUE(choose(p, "PROGRAM", f.prog));
        ASSERT_TRUE(choose(p, "YEAR", 1));
        ASSERT_TRUE(drive.click(p, "ADD_TO_BRANCH"));
        EXPECT_TRUE(popups.sawText(ESC_TOO_FEW_BRANCHES_SELECTED));
        ASSERT_TRUE(choose(p, "BRANCH", f.br));
        // Queued before the click that opens the dialog, because that click returns only after the
        // dialog's loop has ended.
        whenLoaded(drive, "simplecoursesel.ui", [&](int s) {
            EXPECT_EQ("Physics 1", ui::text(s, "TARGET"));
            EXPECT_TRUE(ui::isDimmed(s, "CONFIRM"));
            // Courses of the branch's programme that lack it: Biophysics.
            ASSERT_EQ(1, ui::itemCount(s, "LIST"));
            EXPECT_EQ(biophysics, ui::itemValue(s, "LIST", 0));
            ASSERT_TRUE(drive.toggleItemCheck(s, "LIST", 0));
            // Another programme: Catalysis; the tick on Biophysics is kept.
            ASSERT_TRUE(choose(s, "PROGRAM", chemProg));
            ASSERT_EQ(1, ui::itemCount(s, "LIST"));
            // The list was refilled for the other programme, so position 0 is now Catalysis and no
            // longer Biophysics.
            ASSERT_TRUE(drive.toggleItemCheck(s, "LIST", 0));
            EXPECT_FALSE(ui::isDimmed(s, "CONFIRM"));
            ASSERT_TRUE(drive.click(s, "CONFIRM"));
        });
        ASSERT_TRUE(drive.click(p, "ADD_TO_BRANCH"));
        // Biophysics is of the blocked year 2: refused; Catalysis got the branch.
        EXPECT_TRUE(popups.sawText(MAIN_INSUFFICIENT_RIGHTS));
        EXPECT_FALSE(isInBranch(getCourseById(biophysics), f.br));
        EXPECT_TRUE(isInBranch(getCourseById(catalysis), f.br));
        EXPECT_TRUE(IsProjectChanged());
        EXPECT_EQ((std::vector<int>{f.c2, f.c1, acoustics, catalysis}), listed(p));
    });
    // Cancel adds nothing.
    NeedToBeSaved(0);
    whenLoaded(drive, "simplecoursesel.ui", [&](int s) {
        ASSERT_TRUE(drive.toggleItemCheck(s, "LIST", 0));
        drive.click(s, "CLOSE");
    });
    EXPECT_EQ(0, AddCoursesToBranch(br2));
    EXPECT_FALSE(IsProjectChanged());
    EXPECT_EQ(1, getCourseById(f.c1)->branches.count());
}

TEST_F(CourseScreens, ExamDataImportedFromTheListShowsUnderTheExamFilter)
{
    getTutorById(f.t1)->code = "77";
    TempDir dir;
    // The line holds the course name and the supervisor. "P77" is matched to the tutor whose code
    // is "77", so the letter in front is not part of the code.
    writeFile(dir.file("exams.csv"), "Mechanics;P77\n");
    withCourseList([&](int p) {
        ASSERT_TRUE(choose(p, "PROGRAM", 0));
        ASSERT_TRUE(choose(p, "YEAR", 0));
        ASSERT_TRUE(drive.click(p, "ONLY_EXAMS"));
        EXPECT_EQ((std::vector<int>{acoustics}), listed(p));
        // The file answer is queued first, since the file dialog opens and closes within the
        // click.
        drive.answerFile(ui::FILE_EXISTING, dir.file("exams.csv"));
        ASSERT_TRUE(drive.click(p, "IMPORT_EXAM_DATA"));
        EXPECT_TRUE(popups.sawText(dir.file("exams.csv") + ")"));  // the success text names the file
        EXPECT_EQ(f.t1, getCourseById(f.c1)->exam_supervisor);
        // Mechanics enters the exam list through its new supervisor and stands before Acoustics by
        // course order, 2 against 3.
        EXPECT_EQ((std::vector<int>{f.c1, acoustics}), listed(p));
        EXPECT_TRUE(IsProjectChanged());
        // A file that cannot be read: the error, nothing else changes.
        drive.answerFile(ui::FILE_EXISTING, dir.file("missing.csv"));
        ASSERT_TRUE(drive.click(p, "IMPORT_EXAM_DATA"));
        EXPECT_EQ(ERROR_TITLE, popups.shown.back().substr(0, ERROR_TITLE.size()));
        // The box is unticked before the list closes, because the list keeps its filter from one
        // opening to the next.
        drive.click(p, "ONLY_EXAMS");
    });
}

TEST_F(CourseScreens, UpMovesOneRowAlsoWhenCoursesShareTheirSequenceNumber)
{
    // With all orders at 0, swapping the numbers of two neighbours would change nothing. Up has to
    // give out distinct numbers before the move can show.
    for (Course* c : P().courseMap) c->order = 0;  // as an import leaves them: listed by id
    withCourseList([&](int p) {
        ASSERT_TRUE(choose(p, "PROGRAM", 0));
        ASSERT_TRUE(choose(p, "YEAR", 0));
        ASSERT_EQ((std::vector<int>{f.c1, f.c2, acoustics, biophysics, catalysis}), listed(p));
        ASSERT_TRUE(drive.clickCell(p, "TABLE", 4, 1));
        ASSERT_TRUE(drive.click(p, "UP"));
        EXPECT_EQ((std::vector<int>{f.c1, f.c2, biophysics, acoustics, catalysis}), listed(p));
    });
}
