// The course editor and its dialogs, driven as the user drives them on the
// small faculty of the editor fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "editorfixture.h"
#include "editors/choosegroups.h"
#include "editors/coursedialogs.h"
#include "editors/courseeditor.h"
#include "editors/scheduleeditor.h"
#include "model/availability.h"
#include "model/blocked_years.h"
#include "model/durations.h"
#include "model/hours.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/program.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"
#include "project/projectfile.h"
#include "project/schoolyear.h"

using namespace vt::test;
namespace ui = vt::ui;

namespace {

// Forms loaded once in SetUp and found later by file name. A name missing here would not fail at
// the lookup: operator[] of the map would quietly give panel 0, so a new dialog driven through
// inDialog has to be added.
const char* const kForms[] = {"course_screen.ui", "dodaj_skupina.ui", "sel_turn.ui",    "group_details.ui",
                              "choose_groups.ui", "det_dur_screen.ui", "dodaj_izvajalec.ui", "select_teachers.ui",
                              "to_schedule.ui",   "dodaj_smer.ui"};

// Gives the project as file bytes without its time stamp, so that two calls with no change between
// them compare equal and any stored change shows up.
std::string snapshot()
{
    std::string x = ProjectToXmlBytes(P(), ProjectFileHeader::current());
    const size_t a = x.find("timestamp=\"");
    // The search text is 11 characters long, so a + 11 is the first character of the value and the
    // next quote closes it. For the value 123 the cut is 11 + 3 + 1 = 15 characters, closing quote
    // included.
    if (a != std::string::npos) x.erase(a, x.find('"', a + 11) - a + 1);
    return x;
}

// Fixture for the editor. Tests queue handlers on panels that are already loaded, then call the
// editor, whose loop runs them. Dialogs nest the same way: the handler of the inner one is queued
// before the action that opens it.
class CourseEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        f = buildFaculty();
        // The first execution type is the one that a new course starts with, so tests rely on
        // `lecture` being the front item.
        lecture = P().executionTypeList.items.front().id;
        tutorial = addProperty(&P().executionTypeList, "Tutorial", "", "");
        english = std::make_unique<FormsAsBuilt>();
        RegisterCourseEditorCallbacks();
        RegisterChooseGroupsCallbacks();
        // Both hooks read the member when called, so the course editor and the lesson editor agree
        // on the selected week even if a test changes it.
        editorWeekHook() = [this] { return week; };
        scheduleEditorHooks().selectedWeek = [this] { return week; };
        // The screens' panels, loaded as the program keeps them.
        for (const char* file : kForms) {
            panels[file] = QMZLoadPanel(0, file, 1, 1);
            // A failed load stops SetUp here, before any test works with a panel number that is
            // not valid.
            ASSERT_GT(panels[file], 0) << file;
        }
        cp = panels["course_screen.ui"];
        drive = std::make_unique<ui::TestDriver>();
    }
    void TearDown() override
    {
        // Every dialog a test meant to drive was opened.
        EXPECT_TRUE(drive->scriptUsedUp());
        // The hooks hold this fixture by pointer and must be emptied before it is destroyed.
        editorWeekHook() = {};
        scheduleEditorHooks() = {};
        // The settings outlive the fixture, so the flags that tests switch on are cleared here for
        // the next one.
        settings().displayFlags &= ~ALLOW_SAME_GROUPS;
        settings().advancedFlags &= ~ADV_UNIQUE_COURSE_NAMES;
        english.reset();
        drive.reset();
        EditorTest::TearDown();
    }

    // Opens the editor on a stored course; `inside` runs in its loop.
    // A screen left open by `inside` is closed (and the test fails).
    int edit(int courseId, const std::function<void()>& inside)
    {
        // Queued first, since EditCourse returns only when its loop has ended. The result is 1
        // when the course was stored and 0 when the screen was left without storing.
        drive->onLoop(cp, [this, inside] {
            inside();
            // A failed ASSERT returns from `inside` early, before its closing click. Without this
            // exit the loop would go on with nothing left to end it.
            if (ui::panelLoopRunning(cp)) {
                ADD_FAILURE() << "the course editor is still open";
                ui::quitPanelLoop(cp, 0);
            }
        });
        return EditCourse(getCourseById(courseId));
    }
    // Runs `inside` in the next loop of a dialog's panel.
    void inDialog(const char* file, const std::function<void(int panel)>& inside)
    {
        const int p = panels[file];
        // Panel and handler are copied into the lambda, as it runs after this function has
        // returned.
        drive->onLoop(p, [p, inside] { inside(p); });
    }
    // A text typed into a field and taken with Enter.
    void enter(int p, const char* ctrl, const std::string& text)
    {
        // setText replaces the whole field but does not commit it; Enter is what makes the editor
        // read the text.
        ui::setText(p, ctrl, text);
        ASSERT_TRUE(drive->key(p, ctrl, ui::KEY_ENTER)) << ctrl;
    }
    // The row label of the turns table: adds the row's turn to the selection.
    void clickRowLabel(int row)
    {
        const ui::Rect cell = ui::cellRect(cp, "TABLE", row, 1);
        const ui::Rect table = ui::ctrlRect(cp, "TABLE");
        // Rectangles are in panel coordinates and clickAt wants a point within the table. With a
        // cell at left 60, top 100, height 20 and a table at left 20, top 40, the click lands at x
        // = 32, y = 70: eight to the left of column 1, halfway down the row.
        ASSERT_TRUE(drive->clickAt(cp, "TABLE", cell.left - table.left - 8, cell.top - table.top + cell.height / 2));
    }
    // Negative when the value is not listed. Positions shift as lists are filtered, so the lookup
    // is repeated at each use.
    int index(int p, const char* list, int value) { return ui::indexOfValue(p, list, value); }
    int addLesson(int course, int tp, int day, int start, int duration, int from, int to)
    {
        // Puts a lesson straight into the model, past all checks of the editors. Duration counts
        // units per week, two to the hour: 2 units over weeks 1 to 10 are 20 units, or 10 hours.
        Schedule* s = getNewSchedule(P().scheduleArray);
        s->course_id = course, s->turn_part_id = tp, s->room_id = f.r1, s->day = day, s->start = start;
        s->duration = duration, s->fromWeek = from, s->toWeek = to;
        // The allocation figures are brought up to date after the direct change, since the
        // editor's checks compare them with the planned hours.
        RefreshProcessAllocationInfo();
        return s->id;
    }
    // Looked up by id on each call, so that tests hold no pointer to a course or turn across a
    // store that may replace it.
    Course* c1() { return getCourseById(f.c1); }
    Turn* turn1() { return getTurnById(f.c1Turn); }

    Faculty f;
    int lecture = 0, tutorial = 0;
    int week = 5;
    std::unique_ptr<FormsAsBuilt> english;
    int cp = 0;
    std::map<std::string, int> panels;
    std::unique_ptr<ui::TestDriver> drive;
};

}  // namespace

// ---------------------------------------------------------------- creating a course

TEST_F(CourseEditorTest, NewCourseWithTwoCoursePartsTurnsTutorsGroupsAndDurations)
{
    const size_t before = P().courseMap.count();
    int semFrom = 0, semTo = 0;
    // The expected weeks come from the same settings and the same selected week as the editor
    // uses, so the test does not depend on the semester dates.
    GetSemesterWeeks(schoolYearSettings().winterSemester, schoolYearSettings().summerSemester, week, &semFrom, &semTo);
    drive->onLoop(cp, [&] {
        EXPECT_TRUE(ui::isVisible(cp, "ADD_NEXT"));
        // The first execution type is ticked, with one turn of the semester's weeks.
        EXPECT_TRUE(ui::isItemChecked(cp, "EXEC_PART", index(cp, "EXEC_PART", lecture)));
        ASSERT_EQ(1, ui::rowCount(cp, "TABLE"));
        EXPECT_EQ(semFrom, ui::intValue(cp, "FROM"));
        EXPECT_EQ(semTo, ui::intValue(cp, "TO"));
        ui::setText(cp, "NAME", "Thermodynamics");
        ui::setText(cp, "CODE", "TD");

        // Lecture turn: tutor T1 (his default room comes with him), group A, 2 hours a week.
        getTutorById(f.t1)->default_room = f.r2;
        inDialog("dodaj_izvajalec.ui", [&](int p) {
            ASSERT_TRUE(drive->chooseItem(p, "ALL", index(p, "ALL", f.t1)));
            ASSERT_TRUE(drive->click(p, "ADD"));
            EXPECT_EQ(1, ui::itemCount(p, "SELECTED"));
            ASSERT_TRUE(drive->click(p, "CONFIRM"));
        });
        // The column decides what a double click opens: 1 the tutors, 2 and 4 the turn parts with
        // their groups, 5 the room. Column 3 shows the durations, which are typed in a field below
        // the table.
        ASSERT_TRUE(drive->doubleClickCell(cp, "TABLE", 1, 1));
        inDialog("dodaj_skupina.ui", [&](int p) {
            ASSERT_TRUE(drive->chooseItem(p, "AVAILABLE", index(p, "AVAILABLE", f.gA)));
            ASSERT_TRUE(drive->click(p, "SELECT"));
            ASSERT_TRUE(drive->click(p, "CONFIRM"));
        });
        ASSERT_TRUE(drive->doubleClickCell(cp, "TABLE", 1, 4));
        // A bare number means hours in each week of the turn, so the total checked at the end is 2
        // times the number of semester weeks.
        enter(cp, "DURATION", "2");
        EXPECT_EQ("Kos", ui::cellText(cp, "TABLE", 1, 1));
        EXPECT_EQ("A", ui::cellText(cp, "TABLE", 1, 4));
        EXPECT_EQ("R2", ui::cellText(cp, "TABLE", 1, 5));

        // Tutorial: a course part of its own with two turns for groups B and C.
        ASSERT_TRUE(drive->toggleItemCheck(cp, "EXEC_PART", index(cp, "EXEC_PART", tutorial)));
        // Ticking Tutorial switches the table to the new course part, so the single row is its
        // first turn and the lecture's turn is out of view.
        ASSERT_EQ(1, ui::rowCount(cp, "TABLE"));
        ASSERT_TRUE(drive->click(cp, "ADD"));
        ASSERT_EQ(2, ui::rowCount(cp, "TABLE"));
        for (int row = 1; row <= 2; ++row) {
            const int group = row == 1 ? f.gB : f.gC;
            inDialog("dodaj_skupina.ui", [&, group](int p) {
                ASSERT_TRUE(drive->chooseItem(p, "AVAILABLE", index(p, "AVAILABLE", group)));
                ASSERT_TRUE(drive->click(p, "SELECT"));
                ASSERT_TRUE(drive->click(p, "CONFIRM"));
            });
            ASSERT_TRUE(drive->doubleClickCell(cp, "TABLE", row, 2));
            // The click selects the row, and the text typed next goes to the selected turn.
            // "1-4:1,6:2" is one hour in weeks 1 to 4 and two in week 6, six hours in all.
            ASSERT_TRUE(drive->clickCell(cp, "TABLE", row, 3));
            enter(cp, "DURATION", "1-4:1,6:2");
        }
        EXPECT_EQ("1-4:1, 6:2", ui::cellText(cp, "TABLE", 1, 3));
        ASSERT_TRUE(drive->click(cp, "CONFIRM"));
    });
    ASSERT_EQ(1, AddNewCourse(f.br));
    EXPECT_TRUE(popups.shown.empty()) << popups.shown.front();
    ASSERT_EQ(before + 1, static_cast<size_t>(P().courseMap.count()));
    const Course* c = P().courseMap.at(P().courseMap.count() - 1);
    EXPECT_EQ("Thermodynamics", c->name);
    EXPECT_EQ("TD", c->code);
    EXPECT_EQ(IntList({f.br}), c->branches);
    // A new course is placed behind the existing one in the course order.
    EXPECT_GT(c->order, c1()->order);
    ASSERT_EQ(2, c->courseParts.count());
    const CoursePart* lec = GetElementById(&c->courseParts, lecture);
    const CoursePart* tut = GetElementById(&c->courseParts, tutorial);
    ASSERT_TRUE(lec && tut);
    ASSERT_EQ(1, lec->turns.count());
    const Turn* lt = lec->turns.at(0);
    EXPECT_EQ(IntList({f.t1}), lt->tutors);
    EXPECT_EQ(f.r2, lt->room_id);
    EXPECT_EQ(IntList({f.t1}), lec->possible_tutors);  // the turns' tutors join the course part's
    EXPECT_EQ(IntList({f.gA}), lt->turnParts.at(0)->groups);
    // Counted over both end weeks, hence the + 1: weeks 1 to 20 would give 40 hours.
    EXPECT_FLOAT_EQ(2.0f * (semTo - semFrom + 1), getTotalDurationHrs(&lt->durations));
    ASSERT_EQ(2, tut->turns.count());
    EXPECT_EQ(IntList({f.gC}), tut->turns.at(0)->turnParts.at(0)->groups);  // the table shows the last turn first
    // B was entered in row 1, the top row, and so belongs to the second stored turn.
    EXPECT_EQ(IntList({f.gB}), tut->turns.at(1)->turnParts.at(0)->groups);
    // The stored durations print without the blank after the comma that the table cell shows.
    EXPECT_EQ("1-4:1,6:2", prepareDurationString(&tut->turns.at(1)->durations, 1, 52));
    // Ids stay unique over every course.
    EXPECT_NE(lt->turnParts.at(0)->id, f.c1tp);
    EXPECT_NE(lt->turnParts.at(0)->id, f.c2tp);
    EXPECT_TRUE(IsProjectChanged());
}

TEST_F(CourseEditorTest, AddNextStoresAndStartsAnEmptyCourseOfTheSameBranch)
{
    drive->onLoop(cp, [&] {
        ui::setText(cp, "NAME", "First");
        // "First" gets a group so that storing it raises no question about missing groups; the one
        // seen at the end then comes from "Second".
        inDialog("dodaj_skupina.ui", [&](int p) {
            drive->chooseItem(p, "AVAILABLE", index(p, "AVAILABLE", f.gA));
            drive->click(p, "SELECT");
            drive->click(p, "CONFIRM");
        });
        ASSERT_TRUE(drive->doubleClickCell(cp, "TABLE", 1, 4));
        // One loop serves both courses: ADD_NEXT stores and clears the screen without leaving it,
        // so the handler goes on with the second course.
        ASSERT_TRUE(drive->click(cp, "ADD_NEXT"));
        // Stored, and a new empty course in the same branch is on the screen.
        EXPECT_TRUE(ui::panelLoopRunning(cp));
        EXPECT_EQ("", ui::text(cp, "NAME"));
        EXPECT_TRUE(ui::isItemChecked(cp, "BRANCHES", index(cp, "BRANCHES", f.br)));
        EXPECT_EQ("", ui::cellText(cp, "TABLE", 1, 4));
        ui::setText(cp, "NAME", "Second");
        ASSERT_TRUE(drive->click(cp, "CONFIRM"));
    });
    EXPECT_EQ(1, AddNewCourse(f.br));
    std::vector<std::string> names;
    for (const Course* c : P().courseMap) names.push_back(c->name);
    // The courses follow in the order they were stored, after the two of the faculty.
    EXPECT_EQ((std::vector<std::string>{"Mechanics", "Optics", "First", "Second"}), names);
    // "Second" has a turn part without groups: stored after the question.
    EXPECT_TRUE(popups.sawText(ESC_NO_GROUPS));
    EXPECT_NE(P().courseMap.at(2)->id, P().courseMap.at(3)->id);
}

// ---------------------------------------------------------------- cancel

TEST_F(CourseEditorTest, CancelAfterManyChangesLeavesTheProjectByteIdentical)
{
    // A placed lesson is included so that the comparison also covers the schedule, which changes
    // to turns and course parts could reach.
    addLesson(f.c1, f.c1tp, 0, 2, 2, 1, 10);
    NeedToBeSaved(0);
    const std::string before = snapshot();
    // The three ways out are tried in turn on the same stored course. Had one of them kept a
    // change, the next round would start from it and the snapshot at the end would differ.
    for (const std::string way : {"CLOSE", "ESC", "BOX"}) {
        const int stored = edit(f.c1, [&] {
            ui::setText(cp, "NAME", "Changed");
            drive->click(cp, "SEQUENTIAL");
            // The branch is ticked at the start, so this toggle takes it away from the course on
            // the screen.
            drive->toggleItemCheck(cp, "BRANCHES", index(cp, "BRANCHES", f.br));
            drive->chooseItem(cp, "TERM", 1);
            enter(cp, "DURATION", "5");
            enter(cp, "ANCHORS", "3+2d");
            drive->click(cp, "DOW_1");
            drive->click(cp, "ADD");
            drive->toggleItemCheck(cp, "EXEC_PART", index(cp, "EXEC_PART", tutorial));
            ui::setText(cp, "NAME", "Changed again");
            if (way == "CLOSE") drive->click(cp, "CLOSE");
            else if (way == "ESC") drive->key(cp, 0, ui::KEY_ESC);
            else drive->closeBox(cp);
        });
        EXPECT_EQ(0, stored) << way;
        EXPECT_FALSE(ui::panelLoopRunning(cp)) << way;
    }
    // Compared as bytes of the whole project file, so that a change in any stored field is noticed
    // and not just in those this test touches.
    EXPECT_EQ(before, snapshot());
    EXPECT_FALSE(IsProjectChanged());
}

TEST_F(CourseEditorTest, TheEditorDoesNotOpenOverItselfAndABlockedCourseIsReadOnly)
{
    edit(f.c1, [&] {
        // Called from inside the running loop. Both calls would share one panel, so the inner one
        // must give up with 0 and leave the outer screen as it is.
        EXPECT_EQ(0, EditCourse(getCourseById(f.c2)));
        EXPECT_TRUE(popups.sawText(ECO_ALREADY_OPEN));
        EXPECT_FALSE(ui::isVisible(cp, "BLOCKED_MSG"));
        drive->click(cp, "CLOSE");
    });
    // Mechanics belongs to Physics 1 alone, a branch of year 1, so blocking that year makes the
    // course read-only.
    blockedYears() = IntList({1});
    edit(f.c1, [&] {
        EXPECT_TRUE(ui::isVisible(cp, "BLOCKED_MSG"));
        EXPECT_TRUE(ui::isDimmed(cp, "CONFIRM"));
        EXPECT_TRUE(ui::isDimmed(cp, "INSERT"));
        // A dimmed control refuses the click, which the driver reports as false; the screen can
        // still be closed.
        EXPECT_FALSE(drive->click(cp, "CONFIRM"));
        drive->click(cp, "CLOSE");
    });
    blockedYears() = IntList();
}

// ---------------------------------------------------------------- branches

namespace {

// A project keeps its default programme first; the selectors list the others.
void defaultProgrammeFirst()
{
    // Put in front of whatever is there, so it can be called after the fixture has built its own
    // programme.
    Program dflt;
    initProgram(&dflt);
    dflt.id = getNextProgramId(P().programArray);
    dflt.name = "Default";
    P().programArray.insert(P().programArray.begin(), dflt);
}

int addProgramme(const std::string& name, int years)
{
    Program* p = addProgram(P().programArray);
    p->name = name;
    p->years = years;
    return p->id;
}

// The number of students matters where a test checks the sum on the screen; left out, the branch
// adds 0 to it.
int addBranchOf(int programme, const std::string& name, int year, int students = 0)
{
    Branch* b = addBranch(P().branchArray);
    b->name = b->code = name;
    b->program_id = programme;
    b->year = year;
    b->students = students;
    return b->id;
}

// Keeps the order of the list, for tests where the place of an entry counts.
std::vector<int> itemValues(int panel, const char* list)
{
    std::vector<int> v;
    for (int i = 0; i < ui::itemCount(panel, list); ++i) v.push_back(ui::itemValue(panel, list, i));
    return v;
}

// For lists whose order is not under test, so that the comparison does not depend on how the
// dialog sorts its branches.
std::vector<int> sortedValues(int panel, const char* list)
{
    std::vector<int> v = itemValues(panel, list);
    std::sort(v.begin(), v.end());
    return v;
}

// Ticked entries in list order. On the course screen these are the branches the course holds,
// while itemValues also gives those unticked but still listed.
std::vector<int> tickedValues(int panel, const char* list)
{
    std::vector<int> v;
    for (int i = 0; i < ui::itemCount(panel, list); ++i)
        if (ui::isItemChecked(panel, list, i)) v.push_back(ui::itemValue(panel, list, i));
    return v;
}

}  // namespace

// Ticks are made under two different year filters, and both must survive to OK although just one
// of them is visible at that point.
TEST_F(CourseEditorTest, TheChooserAddsBranchesOfAnotherProgrammeByProgrammeAndYear)
{
    defaultProgrammeFirst();
    const int chem = addProgramme("Chemistry", 2);
    // The student numbers differ from branch to branch, so the sum on the screen tells which ones
    // were taken.
    const int ch1 = addBranchOf(chem, "Chemistry 1", 1, 20);
    const int ch1e = addBranchOf(chem, "Chemistry 1 evening", 1, 5);
    const int ch2 = addBranchOf(chem, "Chemistry 2", 2, 15);
    getBranchById(f.br)->students = 30;
    ASSERT_EQ(1, edit(f.c1, [&] {
        EXPECT_EQ(std::vector<int>{f.br}, itemValues(cp, "BRANCHES"));
        EXPECT_EQ("30", ui::text(cp, "ALL_STUDENTS"));
        inDialog("dodaj_smer.ui", [&](int p) {
            // It opens on the course's programme, whose only branch the course holds.
            EXPECT_EQ(f.prog, ui::intValue(p, "PROGRAM"));
            EXPECT_TRUE(itemValues(p, "BRANCHES").empty());
            ASSERT_TRUE(drive->chooseItem(p, "PROGRAM", index(p, "PROGRAM", chem)));
            EXPECT_EQ(3, ui::itemCount(p, "YEAR"));  // all, 1, 2
            EXPECT_EQ((std::vector<int>{ch1, ch1e, ch2}), sortedValues(p, "BRANCHES"));
            ASSERT_TRUE(drive->chooseItem(p, "YEAR", index(p, "YEAR", 1)));
            ASSERT_EQ((std::vector<int>{ch1, ch1e}), sortedValues(p, "BRANCHES"));
            ASSERT_TRUE(drive->toggleItemCheck(p, "BRANCHES", index(p, "BRANCHES", ch1)));
            ASSERT_TRUE(drive->chooseItem(p, "YEAR", index(p, "YEAR", 2)));
            ASSERT_EQ(std::vector<int>{ch2}, itemValues(p, "BRANCHES"));
            // With the year set to 2 the list has one entry, so position 0 is Chemistry 2.
            ASSERT_TRUE(drive->toggleItemCheck(p, "BRANCHES", 0));
            // A tick stays while the filter moves on.
            ASSERT_TRUE(drive->chooseItem(p, "YEAR", index(p, "YEAR", 1)));
            EXPECT_EQ(std::vector<int>{ch1}, tickedValues(p, "BRANCHES"));
            ASSERT_TRUE(drive->click(p, "CONFIRM"));
        });
        ASSERT_TRUE(drive->click(cp, "EDIT_BRANCHES"));
        EXPECT_FALSE(ui::panelLoopRunning(panels["dodaj_smer.ui"]));
        EXPECT_EQ((std::vector<int>{f.br, ch1, ch2}), tickedValues(cp, "BRANCHES"));
        // 30 + 20 + 15 = 65. The 5 of the evening branch, which was offered but not ticked, are
        // left out.
        EXPECT_EQ("65", ui::text(cp, "ALL_STUDENTS"));
        ASSERT_TRUE(drive->click(cp, "CONFIRM"));
    }));
    EXPECT_TRUE(popups.shown.empty()) << popups.shown.front();
    EXPECT_EQ(IntList({f.br, ch1, ch2}), c1()->branches);
}

// Covers the difference between a branch that is listed and one that the course holds: the list
// may show an unticked branch, but the sum and the store go by the ticks.
TEST_F(CourseEditorTest, ABranchIsHeldOnceAndLeavesByUntickingOrDelete)
{
    defaultProgrammeFirst();
    const int chem = addProgramme("Chemistry", 2);
    const int ch1 = addBranchOf(chem, "Chemistry 1", 1, 20);
    const int ch2 = addBranchOf(chem, "Chemistry 2", 2);
    getBranchById(f.br)->students = 30;
    ASSERT_EQ(1, edit(f.c1, [&] {
        // Unticked, Physics 1 leaves the course but stays listed; the chooser offers it again.
        ASSERT_TRUE(drive->toggleItemCheck(cp, "BRANCHES", 0));
        EXPECT_EQ(std::vector<int>{f.br}, itemValues(cp, "BRANCHES"));
        EXPECT_EQ("0", ui::text(cp, "ALL_STUDENTS"));
        inDialog("dodaj_smer.ui", [&](int p) {
            ASSERT_TRUE(drive->chooseItem(p, "PROGRAM", index(p, "PROGRAM", 0)));  // all programmes
            // Physics 1 is ticked again here while it still stands unticked on the course screen.
            // It must get its tick back there and not a second entry.
            for (int id : {f.br, ch1, ch2}) ASSERT_TRUE(drive->toggleItemCheck(p, "BRANCHES", index(p, "BRANCHES", id)));
            ASSERT_TRUE(drive->click(p, "CONFIRM"));
        });
        ASSERT_TRUE(drive->click(cp, "EDIT_BRANCHES"));
        EXPECT_EQ((std::vector<int>{f.br, ch1, ch2}), itemValues(cp, "BRANCHES"));
        EXPECT_EQ((std::vector<int>{f.br, ch1, ch2}), tickedValues(cp, "BRANCHES"));
        // 30 for Physics 1 and 20 for Chemistry 1; Chemistry 2 was made without students.
        EXPECT_EQ("50", ui::text(cp, "ALL_STUDENTS"));
        // Delete takes the chosen one off the list; unticking keeps it listed.
        ASSERT_TRUE(drive->chooseItem(cp, "BRANCHES", 1));
        ASSERT_TRUE(drive->key(cp, "BRANCHES", ui::KEY_DELETE));
        EXPECT_EQ((std::vector<int>{f.br, ch2}), itemValues(cp, "BRANCHES"));
        EXPECT_EQ("30", ui::text(cp, "ALL_STUDENTS"));
        // Position 1 is now Chemistry 2, since the entry before it was deleted. It loses its tick
        // but keeps its line.
        ASSERT_TRUE(drive->toggleItemCheck(cp, "BRANCHES", 1));
        EXPECT_EQ((std::vector<int>{f.br, ch2}), itemValues(cp, "BRANCHES"));
        ASSERT_TRUE(drive->click(cp, "CONFIRM"));
    }));
    // Chemistry 2 was listed but unticked when OK was pressed, so it is not stored.
    EXPECT_EQ(IntList({f.br}), c1()->branches);
}

TEST_F(CourseEditorTest, TheChooserChangesNothingWhenLeftAndF1ShowsItsHelp)
{
    defaultProgrammeFirst();
    const int chem = addProgramme("Chemistry", 2);
    const int ch1 = addBranchOf(chem, "Chemistry 1", 1);
    std::vector<std::string> help;
    // The hook writes into a local of this test, which is why it is emptied again before the test
    // ends.
    editorHelpHook() = [&](const std::string& key) { help.push_back(key); };
    for (const std::string way : {"QUIT", "ESC", "BOX"}) {
        SCOPED_TRACE(way);
        ASSERT_EQ(1, edit(f.c1, [&] {
            inDialog("dodaj_smer.ui", [&](int p) {
                ASSERT_TRUE(drive->chooseItem(p, "PROGRAM", index(p, "PROGRAM", chem)));
                ASSERT_TRUE(drive->toggleItemCheck(p, "BRANCHES", index(p, "BRANCHES", ch1)));
                // F1 is pressed in this round alone, so the help list must hold one key at the
                // end. The dialog has to go on running after it.
                if (way == "QUIT") {
                    ASSERT_TRUE(drive->key(p, 0, ui::KEY_F1));
                    EXPECT_TRUE(ui::panelLoopRunning(p));
                    drive->click(p, "QUIT");
                } else if (way == "ESC") {
                    drive->key(p, 0, ui::KEY_ESC);
                } else {
                    drive->closeBox(p);
                }
            });
            ASSERT_TRUE(drive->click(cp, "EDIT_BRANCHES"));
            EXPECT_FALSE(ui::panelLoopRunning(panels["dodaj_smer.ui"]));
            EXPECT_EQ(std::vector<int>{f.br}, itemValues(cp, "BRANCHES"));
            // The course is stored after each abandoned dialog, so a tick that had slipped through
            // would appear in the model.
            ASSERT_TRUE(drive->click(cp, "CONFIRM"));
        }));
        EXPECT_EQ(IntList({f.br}), c1()->branches);
    }
    editorHelpHook() = {};
    EXPECT_EQ(std::vector<std::string>{"DodajSmer"}, help);
}

TEST_F(CourseEditorTest, ACoursesBranchListIsLimited)
{
    defaultProgrammeFirst();
    const int chem = addProgramme("Chemistry", 2);
    const int ch1 = addBranchOf(chem, "Chemistry 1", 1);
    const int ch1e = addBranchOf(chem, "Chemistry 1 evening", 1);
    std::vector<int> extra;
    // Fills the course to one below the limit, which leaves room for exactly one of the two
    // Chemistry branches.
    while (c1()->branches.count() < kMaxCourseBranches - 1) {
        extra.push_back(addBranchOf(f.prog, "Extra " + std::to_string(extra.size()), 2));
        AddToIntList(&c1()->branches, extra.back());
    }
    ASSERT_EQ(1, edit(f.c1, [&] {
        inDialog("dodaj_smer.ui", [&](int p) {
            ASSERT_TRUE(drive->chooseItem(p, "PROGRAM", index(p, "PROGRAM", chem)));
            ASSERT_TRUE(drive->toggleItemCheck(p, "BRANCHES", index(p, "BRANCHES", ch1)));
            ASSERT_TRUE(drive->toggleItemCheck(p, "BRANCHES", index(p, "BRANCHES", ch1e)));
            // One past the limit: refused, the dialog stays with its ticks.
            ASSERT_TRUE(drive->click(p, "CONFIRM"));
            EXPECT_TRUE(ui::panelLoopRunning(p));
            EXPECT_EQ(std::vector<std::string>{WARNING_TITLE + "|" + ECO_TOO_MANY_BRANCHES}, popups.shown);
            // Without the second tick the course comes to exactly the limit, which is accepted.
            ASSERT_TRUE(drive->toggleItemCheck(p, "BRANCHES", index(p, "BRANCHES", ch1e)));
            ASSERT_TRUE(drive->click(p, "CONFIRM"));
        });
        ASSERT_TRUE(drive->click(cp, "EDIT_BRANCHES"));
        ASSERT_EQ(kMaxCourseBranches, ui::itemCount(cp, "BRANCHES"));
        // A full list does not open the chooser; one branch off, it opens again.
        inDialog("dodaj_smer.ui", [&](int p) { drive->click(p, "QUIT"); });
        popups.shown.clear();
        ASSERT_TRUE(drive->click(cp, "EDIT_BRANCHES"));
        ASSERT_EQ(std::vector<std::string>{WARNING_TITLE + "|" + ECO_TOO_MANY_BRANCHES}, popups.shown);
        ASSERT_TRUE(drive->toggleItemCheck(cp, "BRANCHES", index(cp, "BRANCHES", extra.front())));
        ASSERT_TRUE(drive->click(cp, "EDIT_BRANCHES"));
        ASSERT_TRUE(drive->click(cp, "CONFIRM"));
    }));
    const IntList& stored = c1()->branches;
    // The course began at one below the limit, gained Chemistry 1 and lost one extra branch, so
    // the count is the same as before.
    EXPECT_EQ(kMaxCourseBranches - 1, stored.count());
    EXPECT_TRUE(IntListContains(&stored, ch1));
    EXPECT_FALSE(IntListContains(&stored, ch1e));
    EXPECT_FALSE(IntListContains(&stored, extra.front()));
}

// ---------------------------------------------------------------- turns

TEST_F(CourseEditorTest, TurnControlsChangeEverySelectedTurn)
{
    SchoolYearSettings y = schoolYearSettings();
    // The array counts terms from 0 and the TERM ring from 1: entry 1 holds the weeks that
    // choosing term 2 must bring.
    y.termFromWeek[1] = 20;
    y.termToWeek[1] = 30;
    ApplySchoolYearSettings(y);
    std::vector<int> turnIds;
    ASSERT_EQ(1, edit(f.c1, [&] {
        ASSERT_TRUE(drive->click(cp, "ADD"));
        ASSERT_TRUE(drive->click(cp, "ADD"));
        ASSERT_EQ(3, ui::rowCount(cp, "TABLE"));  // the newest first, the stored turn last
        // Rows 1 and 3 are selected; row 2 is not.
        ASSERT_TRUE(drive->clickCell(cp, "TABLE", 1, 1));
        clickRowLabel(3);
        // A new turn allows every day and is always visible.
        EXPECT_EQ(1, ui::intValue(cp, "DOW_7"));
        EXPECT_EQ(1, ui::intValue(cp, "ALWAYS_VISIBLE"));
        ASSERT_TRUE(drive->chooseItem(cp, "TERM", index(cp, "TERM", 2)));
        EXPECT_EQ(20, ui::intValue(cp, "FROM"));
        EXPECT_EQ(30, ui::intValue(cp, "TO"));
        // The turns allow all days, so this click takes a day away. The control names count from 1
        // and TurnDayBit from 0, so DOW_3 is bit 2.
        ASSERT_TRUE(drive->click(cp, "DOW_3"));
        ASSERT_TRUE(drive->click(cp, "ALWAYS_VISIBLE"));
        ASSERT_TRUE(drive->click(cp, "BEFORE"));
        ASSERT_TRUE(drive->click(cp, "AFTER"));  // takes the place of BEFORE
        EXPECT_EQ(0, ui::intValue(cp, "BEFORE"));
        ASSERT_TRUE(drive->chooseItem(cp, "STARTS_AT", index(cp, "STARTS_AT", 3)));
        ASSERT_TRUE(drive->click(cp, "NO_PAUSES"));
        ASSERT_TRUE(drive->click(cp, "CONFIRM"));
    }));
    const CoursePart* part = GetElementById(&c1()->courseParts, lecture);
    ASSERT_EQ(3, part->turns.count());
    for (int i = 0; i < 3; ++i) {
        const Turn* t = part->turns.at(i);
        // The newest turn is on top, so rows 1, 2 and 3 are the stored turns 2, 1 and 0. Leaving
        // out row 2 leaves out index 1.
        const bool chosen = i != 1;  // row 2 shows the second turn
        SCOPED_TRACE(i);
        EXPECT_EQ(chosen ? 20 : 1, t->fromWeek);
        EXPECT_EQ(chosen ? 30 : 52, t->toWeek);
        EXPECT_EQ(chosen, !(t->flags & TurnDayBit(2)));
        EXPECT_EQ(chosen, (t->flags & TURN_FLAG_NOT_ALWAYS_VISIBLE) != 0);
        EXPECT_EQ(chosen, (t->flags & TURN_FLAG_AFTER) != 0);
        EXPECT_FALSE(t->flags & TURN_FLAG_BEFORE);
        // The untouched turn keeps -1, which stands for no fixed starting hour.
        EXPECT_EQ(chosen ? 3 : -1, t->start_hour);
        EXPECT_EQ(chosen ? 1 : 0, t->no_pauses);
        // Day 0 was not clicked and must still be allowed in all three turns.
        EXPECT_TRUE(t->flags & TurnDayBit(0));
    }
    // The stored turn's one run of weeks went with the term.
    EXPECT_EQ("20-30:2", prepareDurationString(&turn1()->durations, 1, 52));
}

TEST_F(CourseEditorTest, CourseAndCoursePartFlagsFollowTheirBoxes)
{
    struct Box {
        const char* ctrl;
        uint32_t bit;
    };
    // Pairs each box with the bit it must change. The bits are written as numbers, so a box wired
    // to the wrong flag is noticed even if the names agree.
    const Box course[] = {{"SELECTED", 0x1},     {"NOVICE_LEVEL", 0x2}, {"SEQUENTIAL", 0x4},   {"DIFFDAYS", 0x8},
                          {"NEED_FINAL_EXAM", 0x10}, {"IS_MAJOR", 0x20}, {"DONOTPUBLISH", 0x40}, {"DONOTGENERATE", 0x80}};
    const Box part[] = {{"NEED_FINAL_EXAM_P", 0x1}, {"IS_MAJOR_P", 0x2}};
    for (const Box& b : course) {
        // From 0 a single click must set the box's bit and no other, as the whole flag word is
        // compared.
        c1()->flags = 0;
        ASSERT_EQ(1, edit(f.c1, [&] {
            ASSERT_TRUE(drive->click(cp, b.ctrl));
            drive->click(cp, "CONFIRM");
        }));
        EXPECT_EQ(b.bit, c1()->flags) << b.ctrl;
    }
    for (const Box& b : part) {
        // The course part is tested the other way round: the bit is set in the model, the box must
        // show it, and the click must clear it.
        GetElementById(&c1()->courseParts, lecture)->flags = b.bit;
        ASSERT_EQ(1, edit(f.c1, [&] {
            EXPECT_EQ(1, ui::intValue(cp, b.ctrl));
            ASSERT_TRUE(drive->click(cp, b.ctrl));
            drive->click(cp, "CONFIRM");
        }));
        EXPECT_EQ(0u, GetElementById(&c1()->courseParts, lecture)->flags) << b.ctrl;
    }
}

// Feeds refused and accepted texts into three fields, each followed by Enter. The running count of
// popups shows which inputs were turned down with a message.
TEST_F(CourseEditorTest, AnchorsTimingAndDurationsThatCannotBeReadAreRefused)
{
    ASSERT_EQ(1, edit(f.c1, [&] {
        enter(cp, "ANCHORS", "x");
        EXPECT_TRUE(popups.sawText(MAIN_ERR_ANCHORS));
        // Reads as a number with an offset, but 0 is not accepted as the number of an anchor.
        enter(cp, "ANCHORS", "0+2");
        EXPECT_EQ(2u, popups.shown.size());
        enter(cp, "ANCHORS", "5,7-1h");
        enter(cp, "ADVANCED_TIMING", "2,1");
        EXPECT_TRUE(popups.sawText(MAIN_ERR_ADVANCED_TIMING));
        // The first entry switches its timing off; the second is on for slots 3 to 6. Slots are
        // typed from 1 and stored from 0, so the model holds 2 and 5.
        enter(cp, "ADVANCED_TIMING", "0,1:3-6");
        enter(cp, "DURATION", "2,5-7");  // refused on the field, no popup
        enter(cp, "DURATION", "x");
        EXPECT_EQ(3u, popups.shown.size());
        EXPECT_EQ("1-52:2", ui::cellText(cp, "TABLE", 1, 3));  // the turn keeps its durations
        // A text typed without Enter is taken by OK, or keeps the screen open.
        ui::setText(cp, "ANCHORS", "nothing");
        // OK first reads the fields that were typed but not committed. The anchors text is refused
        // with the fourth popup, and the store does not happen.
        drive->click(cp, "CONFIRM");
        EXPECT_TRUE(ui::panelLoopRunning(cp));
        EXPECT_EQ(4u, popups.shown.size());
        ui::setText(cp, "ANCHORS", "5,7-1h");
        // Left without Enter on purpose: OK has to take the new durations along with the corrected
        // anchors.
        ui::setText(cp, "DURATION", "1-10:3");
        drive->click(cp, "CONFIRM");
    }));
    const Turn* t = turn1();
    ASSERT_EQ(2, t->numOfAnchors);
    EXPECT_EQ(5, t->anchors[0].anchorId);
    EXPECT_EQ(7, t->anchors[1].anchorId);
    // From "7-1h": anchor 7, a minus sign kept as a flag of its own, and the offset 1 stored
    // without sign.
    EXPECT_EQ(1, t->anchors[1].negative);
    EXPECT_EQ(1, t->anchors[1].offset);
    EXPECT_EQ(0, t->advancedTiming[0].enabled);
    EXPECT_EQ(1, t->advancedTiming[1].enabled);
    EXPECT_EQ(2, t->advancedTiming[1].fromSlot);
    EXPECT_EQ(5, t->advancedTiming[1].toSlot);
    EXPECT_EQ("1-10:3", prepareDurationString(&t->durations, 1, 52));
}

TEST_F(CourseEditorTest, TurnPartCountIsClampedAndRemovedTurnPartsLoseTheirLessonsOnlyWhenStored)
{
    const int lesson = addLesson(f.c1, f.c1tp, 0, 2, 2, 1, 4);
    std::vector<int> added;
    ASSERT_EQ(1, edit(f.c1, [&] {
        ASSERT_TRUE(drive->editCell(cp, "TABLE", 1, 2, "3"));
        // The stored turn still has one turn part, so 1 + 2 = 3: the editor works on a copy of the
        // course.
        ASSERT_EQ(3, turn1()->turnParts.count() + 2);  // the stored course is not touched
        EXPECT_EQ("3", ui::cellText(cp, "TABLE", 1, 2));
        // Entries are clamped at both ends: 100000 becomes 100 here, and 0 becomes 1 below.
        ASSERT_TRUE(drive->editCell(cp, "TABLE", 1, 2, "100000"));
        EXPECT_EQ("100", ui::cellText(cp, "TABLE", 1, 2));
        ASSERT_TRUE(drive->editCell(cp, "TABLE", 1, 2, "0"));
        EXPECT_EQ("1", ui::cellText(cp, "TABLE", 1, 2));
        ASSERT_TRUE(drive->editCell(cp, "TABLE", 1, 2, "2"));
        // Text that is not a number leaves the count at 2.
        ASSERT_TRUE(drive->editCell(cp, "TABLE", 1, 2, "tri"));
        EXPECT_EQ("2", ui::cellText(cp, "TABLE", 1, 2));
        // 3 -> 100 -> 1 removed turn parts from the end: the stored one stays first.
        popups.answers = {true, false};  // no groups: go on; delete the lessons: no
        drive->click(cp, "CONFIRM");
        EXPECT_TRUE(popups.sawText(ESC_DELETE_FROM_SCHEDULE));
        EXPECT_TRUE(ui::panelLoopRunning(cp));
        EXPECT_NE(nullptr, GetScheduleById(lesson));
        // Each OK runs the checks from the start, so the question about groups comes again and
        // both answers must be queued anew.
        popups.answers = {true, true};
        drive->click(cp, "CONFIRM");
    }));
    ASSERT_EQ(2, turn1()->turnParts.count());
    EXPECT_EQ(f.c1tp, turn1()->turnParts.idAt(0));
    EXPECT_NE(nullptr, GetScheduleById(lesson));  // its turn part is still there
}

TEST_F(CourseEditorTest, RemovedTurnsTakeTheirLessonsWhenStoredAndNotOnCancel)
{
    const int lesson = addLesson(f.c1, f.c1tp, 0, 2, 2, 1, 4);
    // Cancel comes first, as the round that stores removes the turn and its lesson for good.
    for (bool store : {false, true}) {
        edit(f.c1, [&] {
            ASSERT_TRUE(drive->clickCell(cp, "TABLE", 1, 1));
            popups.answers = {true};
            ASSERT_TRUE(drive->click(cp, "DELETE"));
            EXPECT_TRUE(popups.sawText(ECO_DELETE_TURN_TEXT));
            EXPECT_EQ(0, ui::rowCount(cp, "TABLE"));
            // Deleting the turn on the screen leaves the schedule alone; the lesson goes when the
            // course is stored and not before.
            EXPECT_NE(nullptr, GetScheduleById(lesson));
            drive->click(cp, store ? "CONFIRM" : "CLOSE");
        });
        EXPECT_EQ(store, GetScheduleById(lesson) == nullptr);
        EXPECT_EQ(store ? 0 : 1, GetElementById(&c1()->courseParts, lecture)->turns.count());
    }
}

// ---------------------------------------------------------------- course parts

TEST_F(CourseEditorTest, CoursePartsAreAddedRemovedAndExchanged)
{
    const int lesson = addLesson(f.c1, f.c1tp, 0, 2, 2, 1, 4);
    ASSERT_EQ(1, edit(f.c1, [&] {
        const int lec = index(cp, "EXEC_PART", lecture);
        // A tick on a type that has its course part already adds nothing: unticked again, said.
        ui::setItemChecked(cp, "EXEC_PART", lec, false);
        ASSERT_TRUE(drive->toggleItemCheck(cp, "EXEC_PART", lec));
        EXPECT_FALSE(ui::isItemChecked(cp, "EXEC_PART", lec));
        EXPECT_TRUE(popups.sawText(ECO_ADD_COURSE_PART_FAILED));
        ui::setItemChecked(cp, "EXEC_PART", lec, true);
        // Unticking asks; "no" keeps the part.
        popups.answers = {false};
        ASSERT_TRUE(drive->toggleItemCheck(cp, "EXEC_PART", lec));
        EXPECT_TRUE(ui::isItemChecked(cp, "EXEC_PART", lec));
        EXPECT_EQ(1, ui::rowCount(cp, "TABLE"));
        // The lecture becomes the tutorial by the popup menu.
        drive->answerMenu("SWAP_" + std::to_string(tutorial));
        ASSERT_TRUE(drive->rightClick(cp, "EXEC_PART"));
        EXPECT_TRUE(ui::isItemChecked(cp, "EXEC_PART", index(cp, "EXEC_PART", tutorial)));
        EXPECT_FALSE(ui::isItemChecked(cp, "EXEC_PART", lec));
        drive->click(cp, "CONFIRM");
    }));
    ASSERT_EQ(1, c1()->courseParts.count());
    EXPECT_EQ(tutorial, c1()->courseParts.at(0)->type);
    // The exchange changes the type of the course part and keeps its turns with their ids. The
    // lesson, tied to the turn part's id, therefore survives.
    EXPECT_EQ(f.c1tp, c1()->courseParts.at(0)->turns.at(0)->turnParts.idAt(0));
    EXPECT_NE(nullptr, GetScheduleById(lesson));

    ASSERT_EQ(1, edit(f.c1, [&] {
        popups.answers = {true};
        ASSERT_TRUE(drive->toggleItemCheck(cp, "EXEC_PART", index(cp, "EXEC_PART", tutorial)));
        EXPECT_EQ(0, ui::rowCount(cp, "TABLE"));
        // With no course part left there is nothing a new turn could belong to, so Add is dimmed.
        EXPECT_TRUE(ui::isDimmed(cp, "ADD"));
        EXPECT_NE(nullptr, GetScheduleById(lesson));  // not before the course is stored
        drive->click(cp, "CONFIRM");
    }));
    EXPECT_EQ(0, c1()->courseParts.count());
    EXPECT_EQ(nullptr, GetScheduleById(lesson));
}

// Ids of turn parts must be unique over all courses, since lessons refer to them by id alone. The
// store checks this again because the model can change while the editor is open.
TEST_F(CourseEditorTest, AStoreThatWouldShareIdsWithAnotherCourseIsRefused)
{
    edit(f.c1, [&] {
        ui::setText(cp, "NAME", "Renamed");
        // Meanwhile another course took the id of this course's turn part.
        addTurnPart(getTurnById(f.c2Turn), f.c1tp);
        drive->click(cp, "CONFIRM");
        EXPECT_TRUE(popups.sawText(ECO_STORE_FAILED));
        EXPECT_TRUE(ui::panelLoopRunning(cp));
        drive->click(cp, "CLOSE");
    });
    // The rename was on the screen when the store failed. The old name shows that nothing was
    // written before the refusal.
    EXPECT_EQ("Mechanics", c1()->name);
    EXPECT_FALSE(IsProjectChanged());
}

// ---------------------------------------------------------------- checks in their order

TEST_F(CourseEditorTest, ChecksStopAtTheFirstFailureInTheirOrder)
{
    // One run of the table below. Most cases set up two faults at once, and the text and number of
    // the popups show which check came first and that the later one was not reached.
    struct Case {
        const char* what;
        std::function<void()> model;   // before the editor opens
        std::function<void()> screen;  // in the editor
        std::deque<bool> answers;
        // Button numbers for popups that offer more than yes and no; `answers` serves the yes and
        // no questions.
        std::deque<int> choices;
        std::string first;  // the text of the first popup
        size_t popups;      // popups shown in all
    };
    const auto reversed = [&] {
        // Week 10 as the end and week 40 as the start leave the turn without any weeks.
        ASSERT_TRUE(drive->chooseItem(cp, "TO", index(cp, "TO", 10)));
        ASSERT_TRUE(drive->chooseItem(cp, "FROM", index(cp, "FROM", 40)));
    };
    const auto noBranch = [&] { ASSERT_TRUE(drive->toggleItemCheck(cp, "BRANCHES", index(cp, "BRANCHES", f.br))); };
    // A second turn part is added by raising the count, and a part made that way has no groups.
    const auto noGroups = [&] { ASSERT_TRUE(drive->editCell(cp, "TABLE", 1, 2, "2")); };
    const auto deletedPart = [&] {
        // The turn part gets a group so that the question about missing groups stays away.
        // dropPart then removes it again on the screen, which leads to the question about deleted
        // parts.
        addTurnPart(turn1(), -1)->groups = IntList({f.gB});
        RefreshProcessAllocationInfo();
    };
    const auto dropPart = [&] { ASSERT_TRUE(drive->editCell(cp, "TABLE", 1, 2, "1")); };
    const auto outside = [&] {
        // The turn ends in week 10 and the lesson runs from 8 to 12, so two of its weeks lie
        // outside.
        turn1()->fromWeek = 1, turn1()->toWeek = 10;
        addLesson(f.c1, f.c1tp, 1, 0, 2, 8, 12);
    };
    const auto excess = [&] {
        clearDurationList(&turn1()->durations);
        insertDurationForPeriod(&turn1()->durations, 1, 4, "1");  // 8 units planned
        addLesson(f.c1, f.c1tp, 1, 0, 2, 1, 10);                    // 20 placed
    };
    const auto groupLimit = [&] {
        // The warning is given for groups that carry this flag. With the limit lowered to 1, the
        // two hours a week of Mechanics are enough to set it off for group A.
        GetGroupById(f.gA)->flags |= GROUP_FLAG_HOURS_WARNING1;
        settings().warnGrps1 = 1;
    };
    // An empty expected text means that only the number of popups is checked. Declining the excess
    // hours shows three: the details, the question and the refusal.
    const std::vector<Case> cases = {
        {"empty name before wrong weeks", {}, [&] { ui::setText(cp, "NAME", ""); reversed(); }, {}, {},
         ERROR_TITLE + "|" + ESC_COURSE_NAME_EMPTY, 1},
        {"duplicate name in the branch before wrong weeks",
         [] { settings().advancedFlags |= ADV_UNIQUE_COURSE_NAMES; },
         [&] { ui::setText(cp, "NAME", "Optics"); reversed(); }, {}, {}, ERROR_TITLE + "|" + ESC_DUPLICATE_COURSE_NAME, 1},
        {"wrong weeks before no branch", {}, [&] { reversed(); noBranch(); }, {}, {},
         ERROR_TITLE + "|" + ECO_WEEKS_REVERSED, 1},
        {"excess hours kept before no branch", excess, noBranch, {false}, {}, "", 3},
        {"no branch before a turn part without groups", {}, [&] { noBranch(); noGroups(); }, {}, {},
         ERROR_TITLE + "|" + ESC_TOO_FEW_BRANCHES_SELECTED, 1},
        {"no groups declined before the group hours", groupLimit, noGroups, {false}, {},
         WARNING_TITLE + "|" + ESC_NO_GROUPS, 1},
        {"group hours declined before the distribution", [&] { groupLimit(); outside(); }, {}, {false}, {},
         WARNING_TITLE + "|" + fmtMsg(MAIN_WARN_GRP_HRS, "A", 1, 1), 1},
        {"distribution cancelled before the deleted turn parts", [&] { outside(); deletedPart(); }, dropPart, {}, {3},
         "", 1},
        {"deleted turn parts declined", deletedPart, dropPart, {false}, {},
         CONFIRMATION_TITLE + "|" + ESC_DELETE_FROM_SCHEDULE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The faculty is rebuilt for each case, as the model steps change it. The id of the
        // lecture type is read again for the same reason.
        f = buildFaculty();
        lecture = P().executionTypeList.items.front().id;
        // Settings are not part of the faculty, so the limit that groupLimit lowers is put back by
        // hand before each case.
        settings().warnGrps1 = 15;
        if (c.model) c.model();
        NeedToBeSaved(0);
        popups.shown.clear();
        popups.answers = c.answers;
        popups.choices = c.choices;
        // Taken after the model step and before the editor opens, so it holds the prepared faults
        // and would show any trace of the failed store.
        const std::string before = snapshot();
        edit(f.c1, [&] {
            if (c.screen) c.screen();
            drive->click(cp, "CONFIRM");
            // Each case ends in a refusal or a declined question, so the screen must still be open
            // after OK.
            EXPECT_TRUE(ui::panelLoopRunning(cp));
            drive->click(cp, "CLOSE");
        });
        EXPECT_EQ(c.popups, popups.shown.size());
        if (!c.first.empty()) {
            ASSERT_FALSE(popups.shown.empty());
            EXPECT_EQ(c.first, popups.shown[0]);
        }
        EXPECT_EQ(before, snapshot());
        settings().advancedFlags &= ~ADV_UNIQUE_COURSE_NAMES;
    }
}

// Unique names are required within a branch, not over the whole project. Optics is moved to a
// branch that Mechanics is not in, and Mechanics can then take its name.
TEST_F(CourseEditorTest, ACourseNameMayRepeatInAnotherBranchWithUniqueNames)
{
    Branch* other = addBranch(P().branchArray);
    other->name = "Chemistry 1";
    getCourseById(f.c2)->branches = IntList({other->id});
    settings().advancedFlags |= ADV_UNIQUE_COURSE_NAMES;
    ASSERT_EQ(1, edit(f.c1, [&] {
        ui::setText(cp, "NAME", "Optics");
        drive->click(cp, "CONFIRM");
    }));
    EXPECT_EQ("Optics", c1()->name);
    EXPECT_TRUE(popups.shown.empty());
}

// ---------------------------------------------------------------- repairs

TEST_F(CourseEditorTest, ExcessLessonsAreDeletedOnRequestAndTheScreenStaysOpen)
{
    clearDurationList(&turn1()->durations);
    // One hour in each of weeks 1 to 4 plans 4 hours, and the lesson below places one hour in each
    // of ten weeks. These are the 10.0 and 4.0 of the first popup.
    insertDurationForPeriod(&turn1()->durations, 1, 4, "1");
    const int lesson = addLesson(f.c1, f.c1tp, 1, 0, 2, 1, 10);
    NeedToBeSaved(0);
    ASSERT_EQ(1, edit(f.c1, [&] {
        // Declining keeps the lesson and the screen, with three popups: the details, the question
        // and the error that stops the store.
        popups.answers = {false};
        drive->click(cp, "CONFIRM");
        ASSERT_EQ(3u, popups.shown.size());
        EXPECT_EQ(0u, popups.shown[0].find(ERROR_TITLE + "|" + fmtMsg(ESC_TOO_MANY_HOURS_DETAILS, 10.0, 4.0, "Lecture")));
        EXPECT_NE(std::string::npos, popups.shown[0].find("(A) " + CSV_WEEK + ":(1-10, 1.0)"));
        EXPECT_EQ(CONFIRMATION_TITLE + "|" + MAIN_DELETE_EXCESS_HOURS, popups.shown[1]);
        EXPECT_EQ(ERROR_TITLE + "|" + ESC_TOO_MANY_HOURS, popups.shown[2]);
        EXPECT_NE(nullptr, GetScheduleById(lesson));
        popups.answers = {true};
        drive->click(cp, "CONFIRM");
        // The lessons went; the course is not stored yet.
        EXPECT_EQ(nullptr, GetScheduleById(lesson));
        EXPECT_TRUE(ui::panelLoopRunning(cp));
        // The deletion is made in the project at once and marks it as changed, although the course
        // itself has not been stored.
        EXPECT_TRUE(IsProjectChanged());
        // Accepting adds two popups, the details and the question, to the three from before. The
        // last OK finds no excess, so the count stays at 5.
        EXPECT_EQ(5u, popups.shown.size());
        drive->click(cp, "CONFIRM");
    }));
    EXPECT_EQ(5u, popups.shown.size());
}

// A course of type 1 plans one total for the turn instead of hours by week. More hours placed than
// planned are then no error: the total is raised to fit, without asking.
TEST_F(CourseEditorTest, ATotalHoursCourseTakesThePlacedTotal)
{
    c1()->type = 1;
    clearDurationList(&turn1()->durations);
    DurationEntry e;
    // The entry is text without weeks: 3 hours, or 6 units. The lesson below places 2 units in
    // each of weeks 3 to 6, which is 8 units or 4 hours.
    e.text = "3", e.hasText = true;
    turn1()->durations.items.push_back(e);
    addLesson(f.c1, f.c1tp, 1, 0, 2, 3, 6);  // 8 units against 6
    ASSERT_EQ(1, edit(f.c1, [&] {
        EXPECT_TRUE(ui::isVisible(cp, "HOURS"));
        EXPECT_FALSE(ui::isVisible(cp, "DURATION"));
        EXPECT_EQ("3.0", ui::cellText(cp, "TABLE", 1, 3));
        drive->click(cp, "CONFIRM");
    }));
    EXPECT_TRUE(popups.shown.empty());
    ASSERT_EQ(1, turn1()->durations.count());
    // The total is now the 4 hours placed, and the entry takes the lesson's weeks, 3 to 6.
    EXPECT_EQ("4", turn1()->durations.items[0].text);
    EXPECT_EQ(3, turn1()->durations.items[0].fromWeek);
    EXPECT_EQ(6, turn1()->durations.items[0].toWeek);
}

// One popup offers three ways to settle lessons outside the turn's weeks, and the test takes them
// one after another: 1 fits the lessons, 2 fits the turn, 3 cancels.
TEST_F(CourseEditorTest, LessonsOutsideTheTurnAreFittedOrTheTurnTakesTheirWeeks)
{
    // Adjust the lessons: clipped to the turn's weeks, or deleted when wholly outside.
    turn1()->fromWeek = 1, turn1()->toWeek = 10;
    const int clipped = addLesson(f.c1, f.c1tp, 1, 0, 2, 8, 12);
    // Weeks 11 to 14 have none in common with the turn's 1 to 10, so this lesson is deleted, while
    // the one above keeps weeks 8 to 10.
    const int gone = addLesson(f.c1, f.c1tp, 2, 0, 2, 11, 14);
    popups.choices = {1};
    ASSERT_EQ(1, edit(f.c1, [&] { drive->click(cp, "CONFIRM"); }));
    ASSERT_EQ(1u, popups.shown.size());
    EXPECT_EQ(0u, popups.shown[0].find(WARNING_TITLE + "|" + fmtMsg(ESC_WRONG_DISTRIBUTION, 1)));
    EXPECT_NE(std::string::npos, popups.shown[0].find("Kos Ana, 1/1 (A):Lecture")) << popups.shown[0];
    EXPECT_EQ(10, GetScheduleById(clipped)->toWeek);
    EXPECT_EQ(8, GetScheduleById(clipped)->fromWeek);
    EXPECT_EQ(nullptr, GetScheduleById(gone));

    // Adjust the turn: its weeks and durations from the lessons' 'N' weeks.
    turn1()->fromWeek = 5, turn1()->toWeek = 6;
    Schedule* s = GetScheduleById(clipped);
    s->fromWeek = 3, s->toWeek = 8;
    // The flags are indexed by week number, so this marks week 5 itself. It is the gap between 3-4
    // and 6-8 in the durations below.
    s->week_flags[5] = 'D';  // given to a substitute: no hours of the turn
    popups.shown.clear();
    popups.choices = {2};
    ASSERT_EQ(1, edit(f.c1, [&] { drive->click(cp, "CONFIRM"); }));
    EXPECT_EQ(3, turn1()->fromWeek);
    // The turn's span runs over the gap: 3 to 8, even though week 5 has no hours.
    EXPECT_EQ(8, turn1()->toWeek);
    EXPECT_EQ("3-4:1.0,6-8:1.0", prepareDurationString(&turn1()->durations, 1, 52));
    EXPECT_EQ(3, GetScheduleById(clipped)->fromWeek);

    // Cancel leaves both as they are.
    turn1()->fromWeek = 5;
    popups.choices = {3};
    edit(f.c1, [&] {
        drive->click(cp, "CONFIRM");
        EXPECT_TRUE(ui::panelLoopRunning(cp));
        drive->click(cp, "CLOSE");
    });
    EXPECT_EQ(5, turn1()->fromWeek);
    EXPECT_EQ(3, GetScheduleById(clipped)->fromWeek);
}

// ---------------------------------------------------------------- turn parts and groups

TEST_F(CourseEditorTest, GroupsOfOtherTurnsAreOfferedOnlyWithAllowSameGroups)
{
    // Runs the same steps with the setting off and on; `same` then says directly whether a taken
    // group must be on offer.
    for (bool same : {false, true}) {
        SCOPED_TRACE(same);
        // Both branches write the flag, so the round does not depend on what an earlier one left.
        if (same) settings().displayFlags |= ALLOW_SAME_GROUPS;
        else settings().displayFlags &= ~ALLOW_SAME_GROUPS;
        edit(f.c1, [&] {
            ASSERT_TRUE(drive->click(cp, "ADD"));  // row 1: a new turn
            inDialog("dodaj_skupina.ui", [&](int p) {
                EXPECT_EQ(same, index(p, "AVAILABLE", f.gA) >= 0);  // A is the other turn's
                EXPECT_LE(0, index(p, "AVAILABLE", f.gB));
                ASSERT_TRUE(drive->chooseItem(p, "AVAILABLE", index(p, "AVAILABLE", f.gB)));
                ASSERT_TRUE(drive->click(p, "SELECT"));
                // A second turn part of this turn: B is the first one's.
                ASSERT_TRUE(drive->click(p, "ADD_TURNPART"));
                EXPECT_EQ(2, ui::itemCount(p, "TURNPARTS"));
                // The rule holds between the parts of one turn as well: B, just given to the first
                // part, is offered to the second only when equal groups are allowed.
                EXPECT_EQ(same, index(p, "AVAILABLE", f.gB) >= 0);
                EXPECT_EQ(0, ui::itemCount(p, "CHOSEN"));
                drive->click(p, "QUIT");
            });
            ASSERT_TRUE(drive->doubleClickCell(cp, "TABLE", 1, 4));
            EXPECT_EQ("", ui::cellText(cp, "TABLE", 1, 4));  // Quit kept nothing
            drive->click(cp, "CLOSE");
        });
    }
}

TEST_F(CourseEditorTest, TurnPartsRemovedInTheGroupDialogCountOnlyAfterItsOk)
{
    const int lesson = addLesson(f.c1, f.c1tp, 0, 2, 2, 1, 4);
    // Quit goes first because the round with OK deletes the lesson that both rounds check.
    for (const char* close : {"QUIT", "CONFIRM"}) {
        SCOPED_TRACE(close);
        popups.shown.clear();
        edit(f.c1, [&] {
            inDialog("dodaj_skupina.ui", [&](int p) {
                ASSERT_TRUE(drive->click(p, "ADD_TURNPART"));
                ASSERT_TRUE(drive->chooseItem(p, "AVAILABLE", index(p, "AVAILABLE", f.gB)));
                ASSERT_TRUE(drive->click(p, "SELECT"));
                // Position 0 is the stored part with group A and the lesson. Removing it leaves
                // the new part with B as the turn's only one.
                ASSERT_TRUE(drive->chooseItem(p, "TURNPARTS", 0));
                ASSERT_TRUE(drive->click(p, "DELETE_TURNPART"));
                EXPECT_EQ(1, ui::itemCount(p, "TURNPARTS"));
                drive->click(p, close);
            });
            ASSERT_TRUE(drive->doubleClickCell(cp, "TABLE", 1, 2));
            popups.answers = {true};
            drive->click(cp, "CONFIRM");
        });
        const bool confirmed = std::string(close) == "CONFIRM";
        EXPECT_EQ(confirmed, popups.sawText(ESC_DELETE_FROM_SCHEDULE));
        EXPECT_EQ(confirmed, GetScheduleById(lesson) == nullptr);
        // After Quit the store finds the turn as it was, with A. After OK the stored part is gone,
        // and the new one with B has taken first place.
        EXPECT_EQ(confirmed ? IntList({f.gB}) : IntList({f.gA}), turn1()->turnParts.at(0)->groups);
    }
}

// Three loops are nested here: the editor, the group dialog and the turn chooser. Each handler is
// queued from the one outside it, before the click that opens its dialog.
TEST_F(CourseEditorTest, ATurnPartMovesToAnotherTurnWithItsLessons)
{
    // A second lecture turn of T2 with an empty turn part and no durations.
    Turn* t2 = addTurn(GetElementById(&c1()->courseParts, lecture), -1);
    t2->tutors = IntList({f.t2});
    addTurnPart(t2, -1);
    // The id is kept instead of the pointer, as the turn is looked up again after the course has
    // been stored.
    const int t2Id = t2->id;
    const int lesson = addLesson(f.c1, f.c1tp, 0, 2, 2, 1, 4);
    // T2 teaches at the lesson's time in another course: the move asks first.
    addLesson(f.c2, f.c2tp, 0, 3, 2, 2, 2);
    popups.answers = {true};
    ASSERT_EQ(1, edit(f.c1, [&] {
        ASSERT_EQ(2, ui::rowCount(cp, "TABLE"));
        inDialog("dodaj_skupina.ui", [&](int p) {
            inDialog("sel_turn.ui", [&](int s) {
                // One entry: the chooser lists the other turn of the course part and not the one
                // being left.
                ASSERT_EQ(1, ui::itemCount(s, "LIST"));
                ASSERT_TRUE(drive->click(s, "CHOOSE"));
            });
            ASSERT_TRUE(drive->click(p, "MOVE"));
            EXPECT_EQ(0, ui::itemCount(p, "TURNPARTS"));
            ASSERT_TRUE(drive->click(p, "CONFIRM"));
        });
        ASSERT_TRUE(drive->doubleClickCell(cp, "TABLE", 2, 2));  // the stored turn is row 2
        EXPECT_EQ("A", ui::cellText(cp, "TABLE", 1, 4));
        popups.answers = {true};
        drive->click(cp, "CONFIRM");
    }));
    EXPECT_TRUE(popups.sawText(ESC_TUTOR_ALLOCATED));
    const Turn* target = getTurnById(t2Id);
    ASSERT_EQ(1, target->turnParts.count());  // its empty turn part gave way
    EXPECT_EQ(f.c1tp, target->turnParts.idAt(0));
    // The target turn had no durations of its own and takes over those of the turn the part came
    // from.
    EXPECT_EQ(getTotalDurationHrs(&turn1()->durations), getTotalDurationHrs(&target->durations));
    EXPECT_EQ(0, turn1()->turnParts.count());
    EXPECT_NE(nullptr, GetScheduleById(lesson));
    // 2 units a week over 4 weeks. The placed hours follow the turn part to its new turn.
    EXPECT_EQ(8, getTurnPartById(f.c1tp)->allocated);
}

// ---------------------------------------------------------------- tutors

TEST_F(CourseEditorTest, TheTutorsOfATurnKeepTheOrderTheyWereAddedIn)
{
    ASSERT_EQ(1, edit(f.c1, [&] {
        inDialog("dodaj_izvajalec.ui", [&](int p) {
            EXPECT_EQ(1, ui::itemCount(p, "SELECTED"));
            ASSERT_TRUE(drive->chooseItem(p, "SELECTED", 0));
            // T1 is removed and added again later, behind T2. This makes the order of adding
            // differ from the order stored before.
            ASSERT_TRUE(drive->click(p, "REMOVE"));
            ASSERT_TRUE(drive->click(p, "CONFIRM"));  // none chosen: refused
            EXPECT_TRUE(popups.sawText(ECO_TUTOR_NEEDED));
            ui::setText(p, "SEARCH", "lah");
            ASSERT_TRUE(drive->key(p, "SEARCH", ui::KEY_ENTER));
            ASSERT_EQ(1, ui::itemCount(p, "ALL"));
            // No entry is chosen by hand here: the one tutor left by the search is taken.
            ASSERT_TRUE(drive->click(p, "ADD"));
            // The search is cleared because T1 does not match "lah" and would not be listed.
            ui::setText(p, "SEARCH", "");
            ASSERT_TRUE(drive->key(p, "SEARCH", ui::KEY_ENTER));
            ASSERT_TRUE(drive->chooseItem(p, "ALL", index(p, "ALL", f.t1)));
            ASSERT_TRUE(drive->click(p, "ADD"));
            ASSERT_TRUE(drive->click(p, "CONFIRM"));
        });
        ASSERT_TRUE(drive->doubleClickCell(cp, "TABLE", 1, 1));
        EXPECT_EQ("Lah, Kos", ui::cellText(cp, "TABLE", 1, 1));
        drive->click(cp, "CONFIRM");
    }));
    EXPECT_EQ(IntList({f.t2, f.t1}), turn1()->tutors);
}

TEST_F(CourseEditorTest, TheTutorsColumnLabelSortsTheTurnsByTutor)
{
    Turn* second = addTurn(getCoursePartById(f.c1Part));
    AddToIntList(&second->tutors, f.t2);
    const int secondId = second->id;
    ASSERT_EQ(std::vector<int>({f.c1Turn, secondId}), getCoursePartById(f.c1Part)->turns.ids);
    ASSERT_EQ(1, edit(f.c1, [&] {
        const ui::Rect cell = ui::cellRect(cp, "TABLE", 1, 1);
        const ui::Rect table = ui::ctrlRect(cp, "TABLE");
        // Aims six above the first cell, in the middle of column 1, which is the column's label.
        // The coordinates are turned from panel to table as in clickRowLabel.
        ASSERT_TRUE(drive->clickAt(cp, "TABLE", cell.left - table.left + cell.width / 2, cell.top - table.top - 6));
        drive->click(cp, "CONFIRM");
    }));
    // The table lists the turns from the last, so the stored order runs against the names.
    const CoursePart* part = getCoursePartById(f.c1Part);
    ASSERT_EQ(2, part->turns.count());
    // Sorted by tutor, the table reads Kos, Lah from the top. As the top row is the last stored
    // turn, the turn of Lah comes first in the model.
    EXPECT_EQ(std::vector<int>({secondId, f.c1Turn}), part->turns.ids);
    EXPECT_EQ(IntList({f.t2}), getTurnById(secondId)->tutors);
    EXPECT_EQ(IntList({f.t1}), turn1()->tutors);
}

// The turn has one tutor already, so 32 additions succeed and the next is refused with the
// warning, which ends the loop. With 40 extra tutors the list cannot run out before that.
TEST_F(CourseEditorTest, AtMost33TutorsAreChosen)
{
    for (int i = 0; i < 40; ++i) {
        Tutor* t = addTutor(P().tutorArray);
        t->name = "N";
        t->surname = "S" + std::to_string(i);
    }
    edit(f.c1, [&] {
        inDialog("dodaj_izvajalec.ui", [&](int p) {
            for (int i = 0; i < 40 && !popups.sawText(ATU_TOO_MANY_TUTORS); ++i) {
                ASSERT_TRUE(drive->chooseItem(p, "ALL", 0));
                ASSERT_TRUE(drive->click(p, "ADD"));
            }
            EXPECT_EQ(33, ui::itemCount(p, "SELECTED"));
            EXPECT_TRUE(popups.sawText(ATU_TOO_MANY_TUTORS));
            drive->click(p, "QUIT");
        });
        ASSERT_TRUE(drive->doubleClickCell(cp, "TABLE", 1, 1));
        // Quit drops all the additions, and the turn shows its one tutor again.
        EXPECT_EQ("Kos", ui::cellText(cp, "TABLE", 1, 1));
        drive->click(cp, "CLOSE");
    });
}

TEST_F(CourseEditorTest, PossibleTutorsOfTheCoursePartAreTicked)
{
    ASSERT_EQ(1, edit(f.c1, [&] {
        inDialog("select_teachers.ui", [&](int p) {
            ASSERT_EQ(2, ui::itemCount(p, "LIST"));
            // Ticking all first makes the next click an untick for certain, so T2 alone stays
            // ticked whatever the list showed on opening.
            ASSERT_TRUE(drive->click(p, "SELECT_ALL"));
            ASSERT_TRUE(drive->toggleItemCheck(p, "LIST", index(p, "LIST", f.t1)));
            ASSERT_TRUE(drive->click(p, "CONFIRM"));
        });
        ASSERT_TRUE(drive->click(cp, "POSSIBLE_TUTORS"));
        drive->click(cp, "CONFIRM");
    }));
    // T1 teaches the turn: the store adds him again.
    EXPECT_EQ(IntList({f.t2, f.t1}), GetElementById(&c1()->courseParts, lecture)->possible_tutors);
}

// ---------------------------------------------------------------- weekly hours

TEST_F(CourseEditorTest, WeeklyHoursAreEditedCellByCellWithTheHoursSyntax)
{
    // Weeks 3 to 7 give five rows, so row r stands for week r + 2. Weeks 6 and 7 have no hours yet
    // and show 0.
    turn1()->fromWeek = 3, turn1()->toWeek = 7;
    clearDurationList(&turn1()->durations);
    insertDurationForPeriod(&turn1()->durations, 3, 5, "2");
    ASSERT_EQ(1, edit(f.c1, [&] {
        inDialog("det_dur_screen.ui", [&](int p) {
            ASSERT_EQ(5, ui::rowCount(p, "TABLE"));
            EXPECT_EQ("3", ui::rowLabel(p, "TABLE", 1));
            EXPECT_EQ("2", ui::cellText(p, "TABLE", 1, 1));
            EXPECT_EQ("0", ui::cellText(p, "TABLE", 4, 1));
            // Each of these texts goes into row 2, which is week 4, and the message has to name
            // that week. The dialog stays open, so the next text can replace it.
            for (const char* wrong : {"2,5-7", "x", "1.25", "0+0"}) {
                ASSERT_TRUE(drive->editCell(p, "TABLE", 2, 1, wrong));
                drive->click(p, "CONFIRM");
                EXPECT_TRUE(ui::panelLoopRunning(p)) << wrong;
                EXPECT_TRUE(popups.sawText(fmtMsg(EDD_WRONG_HOURS, 4))) << wrong;
            }
            // A decimal comma is accepted and read as 1.5, whereas "2,5-7" above is refused.
            ASSERT_TRUE(drive->editCell(p, "TABLE", 2, 1, "1,5"));
            ASSERT_TRUE(drive->editCell(p, "TABLE", 1, 1, "3"));
            // Copy starts from the active cell. From week 3 in steps of 2 it reaches weeks 5 and 7
            // and leaves 4 and 6 alone.
            ui::setActiveCell(p, "TABLE", 1, 1);
            ui::setInt(p, "STEP", 2);
            ASSERT_TRUE(drive->click(p, "COPY"));  // to weeks 5 and 7
            EXPECT_EQ("3", ui::cellText(p, "TABLE", 5, 1));
            ASSERT_TRUE(drive->click(p, "CONFIRM"));
        });
        ASSERT_TRUE(drive->click(cp, "DETAIL_DURATION"));
        drive->click(cp, "CONFIRM");
    }));
    // Week 6 still has 0 hours and is left out of the durations.
    EXPECT_EQ("3:3,4:1.5,5:3,7:3", prepareDurationString(&turn1()->durations, 3, 7));
}

// Start 20 and end 10 leave no week between them, so the hours table is empty. The editor allows
// this state on the screen, and the dialog has to refuse OK by itself.
TEST_F(CourseEditorTest, WeeklyHoursOfATurnWithoutWeeksCannotBeConfirmed)
{
    edit(f.c1, [&] {
        ASSERT_TRUE(drive->chooseItem(cp, "FROM", index(cp, "FROM", 20)));
        ASSERT_TRUE(drive->chooseItem(cp, "TO", index(cp, "TO", 10)));
        inDialog("det_dur_screen.ui", [&](int p) {
            EXPECT_EQ(0, ui::rowCount(p, "TABLE"));
            drive->click(p, "CONFIRM");
            EXPECT_TRUE(popups.sawText(EDD_NO_WEEKS));
            EXPECT_TRUE(ui::panelLoopRunning(p));
            drive->click(p, "CANCEL");
        });
        ASSERT_TRUE(drive->click(cp, "DETAIL_DURATION"));
        EXPECT_EQ("20-52:2", ui::cellText(cp, "TABLE", 1, 3));  // the run followed the first week only
        drive->click(cp, "CLOSE");
    });
}

// ---------------------------------------------------------------- quick placement

TEST_F(CourseEditorTest, PlacingLessonsStoresTheCourseFirstOrNothingHappens)
{
    RegisterScheduleEditorCallbacks();
    const int lessonPanel = ui::loadPanel(0, "urnik.ui");
    ASSERT_GT(lessonPanel, 0);
    // "No" to storing first: no placement, nothing stored.
    popups.answers = {false};
    edit(f.c1, [&] {
        ui::setText(cp, "NAME", "Renamed");
        // The changed name is not stored yet, and lessons are placed for a stored course, so
        // Insert asks first.
        ASSERT_TRUE(drive->click(cp, "INSERT"));
        EXPECT_TRUE(popups.sawText(ECO_APPLY_NEEDED));
        drive->click(cp, "CLOSE");
    });
    EXPECT_EQ("Mechanics", c1()->name);
    EXPECT_TRUE(P().scheduleArray.empty());

    // "Yes": stored, then a lesson placed from the grid's clicked cell.
    popups.answers = {true};
    // Values that no grid cell gives, so the checks at the end fail if the lesson panel never ran.
    int placedDay = -1, placedSlot = -1;
    edit(f.c1, [&] {
        ui::setText(cp, "NAME", "Renamed");
        inDialog("to_schedule.ui", [&](int p) {
            EXPECT_EQ("Renamed", c1()->name);  // stored before the panel opened
            EXPECT_EQ(1, ui::itemCount(p, "TUTORS"));
            EXPECT_EQ(1, ui::itemCount(p, "GROUPS"));
            // The lesson panel opens from the click on the grid, as the innermost of three loops,
            // and its fields are read before it is confirmed.
            drive->onLoop(lessonPanel, [&] {
                placedDay = ui::intValue(lessonPanel, "DAY");
                placedSlot = ui::intValue(lessonPanel, "BEGIN");
                drive->click(lessonPanel, "CONFIRM");
            });
            // Table rows and columns count from 1, day and start slot from 0: row 4, column 2 must
            // arrive as slot 3 of day 1.
            ASSERT_TRUE(drive->clickCell(p, "TABLE", 4, 2));
            EXPECT_EQ(settings().colors.AllocColor, ui::cellBackColor(p, "TABLE", 4, 2));
            drive->click(p, "QUIT");
        });
        ASSERT_TRUE(drive->click(cp, "INSERT"));
        // Close does not undo anything here, as the course was stored when Insert was confirmed
        // and the lesson when its own panel was.
        drive->click(cp, "CLOSE");
    });
    ASSERT_EQ(1u, P().scheduleArray.size());
    const Schedule& s = P().scheduleArray[0];
    EXPECT_EQ(f.c1, s.course_id);
    EXPECT_EQ(f.c1tp, s.turn_part_id);
    EXPECT_EQ(1, placedDay);
    EXPECT_EQ(3, placedSlot);
    EXPECT_EQ(1, s.day);
    EXPECT_EQ(3, s.start);
    EXPECT_TRUE(IsProjectChanged());
}

// ---------------------------------------------------------------- small dialogs

TEST_F(CourseEditorTest, GroupsChooserTicksAllOrNoneAndWritesBackOnlyOnOk)
{
    // The list is both the input and the result: its groups are ticked on opening, and it is
    // written when the dialog is confirmed.
    IntList ids({f.gB});
    const int p = panels["choose_groups.ui"];
    drive->onLoop(p, [&] {
        EXPECT_EQ(1, ui::checkedCount(p, "LIST"));
        drive->click(p, "ALL_NONE");
        // With one of three ticked the button ticks all of them; with all ticked it clears them.
        // The second run uses both steps to start from an empty selection.
        EXPECT_EQ(3, ui::checkedCount(p, "LIST"));
        drive->click(p, "CANCEL");
    });
    EXPECT_EQ(0, ChooseGroups(&ids));
    // Three groups were ticked when Cancel was pressed, yet the caller's list still holds B alone.
    EXPECT_EQ(IntList({f.gB}), ids);
    drive->onLoop(p, [&] {
        drive->click(p, "ALL_NONE");
        drive->click(p, "ALL_NONE");
        drive->toggleItemCheck(p, "LIST", index(p, "LIST", f.gC));
        drive->click(p, "CONFIRM");
    });
    EXPECT_EQ(1, ChooseGroups(&ids));
    EXPECT_EQ(IntList({f.gC}), ids);
}

// A right click on the groups column opens a table of the turn parts, where a double click opens
// the dialog that edits them.
TEST_F(CourseEditorTest, TheGroupsColumnShowsTheTurnPartsOfATurn)
{
    addTurnPart(turn1(), -1)->groups = IntList({f.gB, f.gC});
    addLesson(f.c1, f.c1tp, 0, 2, 2, 1, 4);
    edit(f.c1, [&] {
        inDialog("group_details.ui", [&](int p) {
            ASSERT_EQ(2, ui::rowCount(p, "LIST"));
            EXPECT_EQ("A", ui::cellText(p, "LIST", 1, 2));
            // Placed against planned hours: 2 units over 4 weeks are 4 hours, and 2 hours in each
            // of 52 weeks are 104. The placed hours are those of this turn part.
            EXPECT_EQ("4.0 / 104.0", ui::cellText(p, "LIST", 1, 3));
            EXPECT_EQ("B, C", ui::cellText(p, "LIST", 2, 2));
            EXPECT_GE(ui::columnWidth(p, "LIST", 1) + ui::columnWidth(p, "LIST", 2) + ui::columnWidth(p, "LIST", 3),
                      ui::ctrlRect(p, "LIST").width - 80);  // the three columns fill the list
            drive->key(p, 0, ui::KEY_ESC);
        });
        ASSERT_TRUE(drive->rightClickCell(cp, "TABLE", 1, 4));
        // Esc closes the inner dialog and must not carry through to the course screen behind it.
        EXPECT_TRUE(ui::panelLoopRunning(cp));
        // The turns' columns share the table's width: durations and groups are read whole.
        int sum = 0;
        for (int c = 1; c <= 5; ++c) sum += ui::columnWidth(cp, "TABLE", c);
        EXPECT_GE(sum, ui::ctrlRect(cp, "TABLE").width - 80);
        EXPECT_LE(sum, ui::ctrlRect(cp, "TABLE").width);
        EXPECT_GT(ui::columnWidth(cp, "TABLE", 4), ui::columnWidth(cp, "TABLE", 2));
        drive->click(cp, "CLOSE");
    });
}

TEST_F(CourseEditorTest, TheRoomColumnChoosesTheTurnsPreferredRoom)
{
    ASSERT_EQ(1, edit(f.c1, [&] {
        // The room selector is not among the forms loaded in SetUp but is loaded when it opens, so
        // its panel number is not known here and whenLoaded is used in place of inDialog.
        whenLoaded(*drive, "room_selector.ui", [&](int p) {
            ASSERT_TRUE(drive->chooseItem(p, "LIST", index(p, "LIST", f.r2)));
            ASSERT_TRUE(drive->click(p, "SELECT"));
        });
        ASSERT_TRUE(drive->doubleClickCell(cp, "TABLE", 1, 5));
        EXPECT_EQ("R2", ui::cellText(cp, "TABLE", 1, 5));
        drive->click(cp, "CONFIRM");
    }));
    EXPECT_EQ(f.r2, turn1()->room_id);
}
