// Obligation rows and sums of tutors, groups and courses, hours in teaching
// hours, and the course points of groups.
#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

#include "engine/obligations.h"
#include "model/durations.h"
#include "model/hours.h"
#include "model/model.h"
#include "model/settings.h"
#include "support/modelbuilder.h"

namespace {

using Cells = std::vector<std::string>;

// Programmes Physics (3 years: branches PH1, PH3) and Maths (2 years: MA2);
// groups A with children A1, A2, and C.
//  Mechanics (weekly, 5 points, PH1 PH3 MA2):
//    lecture TL of T1, weeks 1-10 at 2 h: turn parts A (4 slots x 10 weeks,
//    full) and A1 (2 slots x 5 weeks, short);
//    tutorial TT of T1, T2, T1, weeks 1-3 at 1.5 h: two turn parts of A2,
//    each 3 slots x 3 weeks (full).
//  Project (total hours, 3 points, PH1): lecture TP of T2, 30 h over weeks
//    1-10, turn part C with 2 slots x 10 weeks, week 3 handed over ('D').
//  Seminar (weekly, 7 points, no branch): lecture TS of T1 without hours,
//    turn part C.
class Obligations : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMiscDefaults();
        vt::test::ModelBuilder b;
        lecture = b.execType("Lecture");
        tutorial = b.execType("Tutorial");
        physics = b.program("Physics", 3);
        maths = b.program("Maths", 2);
        ph1 = b.branch(physics, "PH1", 1);
        ph3 = b.branch(physics, "PH3", 3);
        ma2 = b.branch(maths, "MA2", 2);
        t1 = b.tutor("Ana", "Kos");
        t2 = b.tutor("Bor", "Lah");
        gA = b.group("A", ph1);
        gA1 = b.group("A1", ph1, gA);
        gA2 = b.group("A2", ph1, gA);
        gC = b.group("C", ma2);
        SetGroupChildrenFlags(&P().groupMap);

        mechanics = b.course("Mechanics", {ph1, ph3, ma2});
        getCourseById(mechanics)->points = 5;
        int lec = b.coursePart(mechanics, lecture);
        tl = b.turn(lec, {t1});
        insertDurationForPeriod(&getTurnById(tl)->durations, 1, 10, "2");
        tpA = b.turnPart(tl, {gA});
        tpA1 = b.turnPart(tl, {gA1});
        b.lesson(mechanics, tpA, 0, 0, 0, 4, 1, 10);
        b.lesson(mechanics, tpA1, 0, 1, 0, 2, 1, 5);
        int tut = b.coursePart(mechanics, tutorial);
        tt = b.turn(tut, {t1, t2, t1});
        insertDurationForPeriod(&getTurnById(tt)->durations, 1, 3, "1.5");
        tpA2 = b.turnPart(tt, {gA2});
        tpA2b = b.turnPart(tt, {gA2});
        b.lesson(mechanics, tpA2, 0, 2, 0, 3, 1, 3);
        b.lesson(mechanics, tpA2b, 0, 3, 0, 3, 1, 3);

        project = b.course("Project", {ph1});
        getCourseById(project)->type = 1;
        getCourseById(project)->points = 3;
        tp = b.turn(b.coursePart(project, lecture), {t2});
        insertDurationForPeriod(&getTurnById(tp)->durations, 1, 10, "30");
        tpC = b.turnPart(tp, {gC});
        b.lesson(project, tpC, 0, 4, 0, 2, 1, 10);
        P().scheduleArray.back().week_flags[3] = 'D';

        seminar = b.course("Seminar", {});
        getCourseById(seminar)->points = 7;
        ts = b.turn(b.coursePart(seminar, lecture), {t1});
        tpS = b.turnPart(ts, {gC});

        RefreshProcessAllocationInfo();
    }
    void TearDown() override { SetMiscDefaults(); }

    static Cells cells(const ObligationTable& t, size_t row) { return row < t.rows.size() ? t.rows[row].cells : Cells{}; }

    int lecture = 0, tutorial = 0, physics = 0, maths = 0, ph1 = 0, ph3 = 0, ma2 = 0;
    int t1 = 0, t2 = 0, gA = 0, gA1 = 0, gA2 = 0, gC = 0;
    int mechanics = 0, project = 0, seminar = 0;
    int tl = 0, tt = 0, tp = 0, ts = 0;
    int tpA = 0, tpA1 = 0, tpA2 = 0, tpA2b = 0, tpC = 0, tpS = 0;
};

TEST_F(Obligations, TeachingHoursFollowTheLessonLength)
{
    struct Case {
        int minutes;
        float value;
        float hours;
        const char* pair;  // planned 4, placed 2
    };
    const Case cases[] = {{60, 3.0f, 3.0f, "4.0 (2.0)"}, {45, 4.0f, 3.0f, "3.0 (1.5)"}, {90, 1.0f, 1.5f, "6.0 (3.0)"}};
    for (const Case& c : cases) {
        settings().doubleDuration = static_cast<uint16_t>(c.minutes);
        SCOPED_TRACE(c.minutes);
        EXPECT_FLOAT_EQ(calcObl(c.value), c.hours);
        EXPECT_EQ(FormatOblHourPair(4, 2), c.pair);
    }
}

TEST_F(Obligations, TutorRowsPerTutorEntryWithSums)
{
    ObligationTable t = TutorObligations(t1);
    EXPECT_EQ(t.name, "Kos Ana");
    ASSERT_EQ(t.rows.size(), 4u);  // T1 twice in the tutorial turn
    const std::string label = "Mechanics (P/Physics,1,3:PH1,PH3,P/Maths,2:MA2)";
    // 20 h x 2 turn parts planned; 40 + 10 units placed.
    EXPECT_EQ(cells(t, 0), (Cells{label, "Lecture", "2", "1-10:2", "40.0 (25.0)"}));
    EXPECT_FALSE(t.rows[0].allocated);
    // 4.5 h count 4 per turn part; 9 + 9 units placed.
    EXPECT_EQ(cells(t, 1), (Cells{label, "Tutorial", "2", "1-3:1.5", "8.0 (9.0)"}));
    EXPECT_TRUE(t.rows[1].allocated);
    EXPECT_EQ(cells(t, 2), cells(t, 1));
    // A turn part without hours is never fully placed.
    EXPECT_EQ(cells(t, 3), (Cells{"Seminar ()", "Lecture", "1", "", "0.0 (0.0)"}));
    EXPECT_FALSE(t.rows[3].allocated);
    EXPECT_EQ(t.sums.planned, 56);
    EXPECT_EQ(t.sums.placed, 43);
    for (const ObligationRow& r : t.rows) EXPECT_EQ(r.height, 18);  // labels shorter than 90

    settings().displayFlags |= FIRST_IS_FIRST_NAME;
    EXPECT_EQ(TutorObligations(t1).name, "Ana Kos");
}

TEST_F(Obligations, TotalHourCoursesShowNoWeeksAndDeductHandedOverHours)
{
    ObligationTable t = TutorObligations(t2);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(cells(t, 0)[1], "Tutorial");
    // 30 h planned less the 2 units of the 'D' week; 9 weeks x 2 units placed.
    EXPECT_EQ(cells(t, 1), (Cells{"Project (P/Physics,1:PH1)", "Lecture", "1", "-", "29.0 (9.0)"}));
    EXPECT_FALSE(t.rows[1].allocated);
    EXPECT_EQ(t.sums.planned, 8 + 29);
    EXPECT_EQ(t.sums.placed, 9 + 9);
}

TEST_F(Obligations, CourseLabelWithoutDetailsAndLongLabelHeights)
{
    settings().advanced.TurnOffDetailedCourseInfo = 1;
    settings().advanced.OblRowHeight = 31;
    ObligationTable t = TutorObligations(t1);
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(cells(t, 0)[0], "Mechanics");
    EXPECT_EQ(cells(t, 3)[0], "Seminar");
    for (const ObligationRow& r : t.rows) EXPECT_EQ(r.height, 31);

    settings().advanced.TurnOffDetailedCourseInfo = 0;
    getCourseById(seminar)->name = std::string(88, 'x');  // label of 91 bytes
    EXPECT_EQ(TutorObligations(t1).rows[3].height, 38);
    getCourseById(seminar)->name = std::string(87, 'x');  // 90 bytes
    EXPECT_EQ(TutorObligations(t1).rows[3].height, 38);
    getCourseById(seminar)->name = std::string(86, 'x');  // 89 bytes
    EXPECT_EQ(TutorObligations(t1).rows[3].height, 18);
    getCourseById(seminar)->name = std::string(178, 'x');  // 181 bytes
    EXPECT_EQ(TutorObligations(t1).rows[3].height, 58);
}

TEST_F(Obligations, CourseLabelGathersYearsAndBranchesOfEachProgramme)
{
    // A second year of the same programme joins its years and branches.
    Branch* extra = addBranch(P().branchArray);
    extra->name = "PH2";
    extra->program_id = physics;
    extra->year = 2;
    Course* c = getCourseById(project);
    AddToIntList(&c->branches, extra->id);
    EXPECT_EQ(TutorObligationCourseLabel(c), "Project (P/Physics,1,2:PH1,PH2)");
    EXPECT_EQ(TutorObligationCourseLabel(nullptr), "");
    // An absurd year count is looped over only up to the limit of years.
    getProgramById(physics)->years = INT_MAX;
    extra->year = MAX_PROGRAM_YEARS;
    EXPECT_EQ(TutorObligationCourseLabel(c), "Project (P/Physics,1," + std::to_string(MAX_PROGRAM_YEARS) + ":PH1,PH2)");
}

TEST_F(Obligations, GroupRowsOfTheGroupAndItsSubgroups)
{
    ObligationTable t = GroupObligations(gA);
    EXPECT_EQ(t.name, "A");
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(cells(t, 0), (Cells{"Mechanics", "A", "Lecture", "1-10:2"}));
    EXPECT_TRUE(t.rows[0].allocated);
    EXPECT_EQ(cells(t, 1), (Cells{"Mechanics", "A1", "Lecture", "1-10:2"}));
    EXPECT_FALSE(t.rows[1].allocated);
    EXPECT_EQ(cells(t, 2), (Cells{"Mechanics", "A2", "Tutorial", "1-3:1.5"}));
    EXPECT_EQ(cells(t, 3), cells(t, 2));
    EXPECT_TRUE(t.rows[3].allocated);
    // 20 + 20, then 4.5 twice with the sum cut after each row: 44, 48.
    EXPECT_EQ(t.sums.planned, 48);
    // 40 / 2 + 10 / 2 + 9 / 2 + 9 / 2.
    EXPECT_EQ(t.sums.placed, 33);
    for (const ObligationRow& r : t.rows) EXPECT_EQ(r.height, 27);

    // A subgroup shows its own turn parts only.
    ObligationTable a2 = GroupObligations(gA2);
    EXPECT_EQ(a2.rows.size(), 2u);
    EXPECT_EQ(a2.sums.planned, 8);
}

TEST_F(Obligations, GroupRowsOfTotalHourCourseDeductHandedOverUnits)
{
    ObligationTable t = GroupObligations(gC);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(cells(t, 0), (Cells{"Project", "C", "Lecture", "1-10:30"}));
    EXPECT_EQ(cells(t, 1), (Cells{"Seminar", "C", "Lecture", ""}));
    EXPECT_FALSE(t.rows[0].allocated);
    EXPECT_FALSE(t.rows[1].allocated);
    EXPECT_EQ(t.sums.planned, 29);  // 30 h less 2 units / 2
    EXPECT_EQ(t.sums.placed, 9);
}

TEST_F(Obligations, CourseRowsPerTurn)
{
    ObligationTable t = CourseObligations(mechanics);
    EXPECT_EQ(t.name, "Mechanics");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(cells(t, 0), (Cells{"Kos", "Lecture", "1-10:2 (x2)", "40.0 (25.0)"}));
    EXPECT_FALSE(t.rows[0].allocated);
    EXPECT_EQ(cells(t, 1), (Cells{"Kos, Lah, Kos", "Tutorial", "1-3:1.5 (x2)", "8.0 (9.0)"}));
    EXPECT_TRUE(t.rows[1].allocated);
    EXPECT_EQ(t.sums.planned, 48);
    EXPECT_EQ(t.sums.placed, 34);

    settings().settingsFlags |= TUTOR_SHOW_MODE;
    EXPECT_EQ(cells(CourseObligations(mechanics), 0)[0], "Kos Ana");

    ObligationTable p = CourseObligations(project);
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(cells(p, 0), (Cells{"Lah Bor", "Lecture", "-", "29.0 (9.0)"}));

    // One turn part: no count behind the weeks.
    ObligationTable s = CourseObligations(seminar);
    ASSERT_EQ(s.rows.size(), 1u);
    EXPECT_EQ(cells(s, 0)[2], "");
}

TEST_F(Obligations, UnknownIdsGiveEmptyTables)
{
    for (const ObligationTable& t : {TutorObligations(999), GroupObligations(999), CourseObligations(999)}) {
        EXPECT_EQ(t.name, "");
        EXPECT_TRUE(t.rows.empty());
        EXPECT_EQ(t.sums.planned, 0);
    }
}

TEST_F(Obligations, PointsOfGroupsCountEachCourseOnce)
{
    EXPECT_EQ(getNumPointsSubgroup(nullptr), 0);
    EXPECT_EQ(getNumPointsSubgroup(GetGroupById(gA2)), 5);  // two turn parts of Mechanics
    EXPECT_EQ(getNumPointsSubgroup(GetGroupById(gC)), 3 + 7);
    EXPECT_EQ(GroupObligationPoints(gA).points, 15);  // A, A1 and A2 each in Mechanics

    struct Case {
        int branchPoints, programPoints, required, color;
    };
    const Case cases[] = {
        {20, 0, 20, 0xFF0000},  // short of the branch's points
        {15, 0, 15, 0x008000},  // exactly enough
        {0, 12, 12, 0x008000},  // the programme's points when the branch asks none
        {0, 16, 16, 0xFF0000},
        {0, 0, 0, -1},          // nothing asked: the colour stays
    };
    for (const Case& c : cases) {
        getBranchById(ph1)->points = c.branchPoints;
        getProgramById(physics)->points = c.programPoints;
        GroupPoints g = GroupObligationPoints(gA);
        SCOPED_TRACE(c.branchPoints * 100 + c.programPoints);
        EXPECT_EQ(g.required, c.required);
        EXPECT_EQ(GroupPointsColor(g), c.color);
    }
    EXPECT_EQ(GroupObligationPoints(999).points, 0);
}

}  // namespace
