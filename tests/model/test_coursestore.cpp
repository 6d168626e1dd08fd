// The course command: checks, repairs and the store of a working copy.
#include <gtest/gtest.h>

#include "model/coursestore.h"
#include "model/durations.h"
#include "model/model.h"
#include "model/settings.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace {

class CourseStoreTest : public ::testing::Test {
protected:
    void SetUp() override { f = vt::test::buildSmallFaculty(); }
    std::unique_ptr<Course> copyOf(int id) { return cloneCourse(getCourseById(id)); }
    Turn* turnIn(Course& c, int turnId)
    {
        for (CoursePart* cp : c.courseParts)
            if (Turn* t = GetElementById(&cp->turns, turnId)) return t;
        return nullptr;
    }
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    vt::test::SmallFaculty f;
};

TEST_F(CourseStoreTest, TurnWeeksComeFromTheLessonsNWeeksOrStayWhenThereAreNone)
{
    auto w = copyOf(f.c1);
    Turn* t = turnIn(*w, f.c1Turn);
    // Lessons of both turn parts over weeks 1-52 ('N'): the full year, 2 and 4 slots a week.
    getScheduleById(P().scheduleArray, f.l2)->duration = 4;
    TurnPeriodResult r = AdjustTurnPeriod(*w, *t);
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(r.partsDiffer);
    EXPECT_EQ(1, t->fromWeek);
    EXPECT_EQ(52, t->toWeek);
    EXPECT_EQ("1.0", *getDurationString(&t->durations, 30));  // the first turn part's lessons

    // No 'N' week among the lessons: weeks and durations stay (never 1000..1).
    for (char flag : {'D', 'F', 'H'}) {
        SCOPED_TRACE(flag);
        for (Schedule& s : P().scheduleArray) s.week_flags.assign(WEEK_FLAGS_LEN, flag);
        t->fromWeek = 5, t->toWeek = 9;
        const DurationList before = t->durations;
        r = AdjustTurnPeriod(*w, *t);
        EXPECT_FALSE(r.changed);
        EXPECT_EQ(5, t->fromWeek);
        EXPECT_EQ(9, t->toWeek);
        EXPECT_EQ(before, t->durations);
    }
    // A turn without turn parts keeps its weeks too.
    Turn* empty = addTurn(w->courseParts.at(0), -1);
    empty->fromWeek = 3, empty->toWeek = 4;
    EXPECT_FALSE(AdjustTurnPeriod(*w, *empty).changed);
    EXPECT_EQ(3, empty->fromWeek);
    EXPECT_EQ(4, empty->toWeek);
}

TEST_F(CourseStoreTest, ATotalHoursCourseKeepsItsTotalWhenTheTurnTakesTheLessonsWeeks)
{
    auto w = copyOf(f.c2);
    w->type = 1;
    Turn* t = turnIn(*w, f.c2Turn);
    insertDuration(&t->durations, 0, "30");
    getScheduleById(P().scheduleArray, f.l3)->fromWeek = 4;
    getScheduleById(P().scheduleArray, f.l3)->toWeek = 12;
    ASSERT_TRUE(AdjustTurnPeriod(*w, *t).changed);
    EXPECT_EQ(4, t->fromWeek);
    EXPECT_EQ(12, t->toWeek);
    ASSERT_EQ(1, t->durations.count());
    EXPECT_EQ("30", t->durations.items[0].text);
}

TEST_F(CourseStoreTest, StoringReplacesTheCourseAndDeletesTheLessonsLeftWithoutATurnPart)
{
    auto w = copyOf(f.c1);
    Turn* t = turnIn(*w, f.c1Turn);
    w->name = "Mechanics II";
    // Turn part B removed on the screen; a new turn of tutor T2 (not yet a possible tutor).
    DeleteElementById(&t->turnParts, f.c1tpB);
    Turn* added = addTurn(w->courseParts.at(0), getNextTurnId());
    added->tutors = IntList({f.t2});
    addTurnPart(added, getNextTurnPartId())->groups = IntList({f.gA});
    const CourseStoreResult r = StoreCourse(*w, false, {f.c1tpB});
    ASSERT_TRUE(r.stored);
    EXPECT_EQ(f.c1, r.courseId);
    EXPECT_EQ(1, r.lessonsDeleted);
    const Course* c = getCourseById(f.c1);
    EXPECT_EQ("Mechanics II", c->name);
    EXPECT_EQ(2, c->courseParts.at(0)->turns.count());
    EXPECT_TRUE(IntListContains(&c->courseParts.at(0)->possible_tutors, f.t2));
    EXPECT_EQ(nullptr, getScheduleById(P().scheduleArray, f.l2));
    EXPECT_NE(nullptr, getScheduleById(P().scheduleArray, f.l1));
    EXPECT_TRUE(log.contains("When removing deleted turn parts"));
    EXPECT_TRUE(vt::test::checkNoDanglingReferences(P()));
}

TEST_F(CourseStoreTest, StoringANewCourseGivesItTheNextSequenceNumber)
{
    auto w = newCourseData(getNextCourseId());
    w->name = "New";
    w->branches = IntList({f.br1});
    const int order = getNextCourseOrder();
    const CourseStoreResult r = StoreCourse(*w, true, {});
    ASSERT_TRUE(r.stored);
    ASSERT_NE(nullptr, getCourseById(r.courseId));
    EXPECT_EQ(order, getCourseById(r.courseId)->order);
    EXPECT_EQ("New", getCourseById(r.courseId)->name);
}

// Turns are numbered by their place in the course part, which is the number
// a project file read back gives them: a turn added, or one removed before
// others, renumbers the rest.
TEST_F(CourseStoreTest, StoredTurnsAreNumberedByTheirPlaceInTheCoursePart)
{
    auto w = copyOf(f.c1);
    CoursePart* part = w->courseParts.at(0);
    Turn* added = addTurn(part, getNextTurnId());
    addTurnPart(added, getNextTurnPartId());
    Turn* last = addTurn(part, getNextTurnId() + 1);
    addTurnPart(last, getNextTurnPartId() + 1);
    const int addedId = added->id, lastId = last->id;
    ASSERT_TRUE(StoreCourse(*w, false, {}).stored);
    std::vector<int> numbers;
    for (const Turn* t : getCourseById(f.c1)->courseParts.at(0)->turns) numbers.push_back(t->index);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), numbers);

    w = copyOf(f.c1);
    DeleteElementById(&w->courseParts.at(0)->turns, addedId);
    ASSERT_TRUE(StoreCourse(*w, false, {}).stored);
    EXPECT_EQ(1, getTurnById(lastId)->index);
}

TEST_F(CourseStoreTest, ACopyThatSharesIdsWithAnotherCourseOrWhoseCourseIsGoneIsRefused)
{
    const size_t lessons = P().scheduleArray.size();
    auto w = copyOf(f.c1);
    w->name = "Changed";
    addTurnPart(turnIn(*w, f.c1Turn), f.c2tp);  // the turn part id of Optics
    CourseStoreResult r = StoreCourse(*w, false, {f.c1tpB});
    EXPECT_FALSE(r.stored);
    EXPECT_EQ("Mechanics", getCourseById(f.c1)->name);
    EXPECT_EQ(lessons, P().scheduleArray.size());

    auto gone = copyOf(f.c1);
    deleteCourseById(f.c1);
    r = StoreCourse(*gone, false, {});
    EXPECT_FALSE(r.stored);
    EXPECT_EQ(nullptr, getCourseById(f.c1));
}

TEST_F(CourseStoreTest, ARemovedCoursePartTakesTheStudentsEnrolmentsAndItsLessons)
{
    auto w = copyOf(f.c1);
    DeleteElementById(&w->courseParts, f.lecture);
    ASSERT_TRUE(StoreCourse(*w, false, {}, {f.c1tpA, f.c1tpB}).stored);
    const Student* s1 = getStudentById(f.s1);
    EXPECT_FALSE(IntListContains(&s1->courses, f.c1));
    EXPECT_EQ(nullptr, getScheduleById(P().scheduleArray, f.l1));
    EXPECT_TRUE(log.contains("When removing turn"));
}

TEST_F(CourseStoreTest, GroupAndTutorHourLimits)
{
    auto w = copyOf(f.c1);
    Turn* t = turnIn(*w, f.c1Turn);
    insertDurationForPeriod(&t->durations, 1, 10, "3");
    // Group 1a carries the second warning (30 hours by default); 3 hours a week stay below.
    GetGroupById(f.gA)->flags |= GROUP_FLAG_HOURS_WARNING2;
    EXPECT_TRUE(CheckGroupHours(*w).empty());
    settings().warnGrps2 = 2;
    const auto warnings = CheckGroupHours(*w);
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ(f.gA, warnings[0].groupId);
    EXPECT_EQ(1, warnings[0].week);
    EXPECT_EQ(2, warnings[0].limit);
    settings().warnGrps2 = 30;

    // Tutor T1: 3 hours x 2 turn parts a week against his own limit.
    getTutorById(f.t1)->misc_flags = "6";
    EXPECT_FALSE(TutorsOverWeeklyLimit(*w, *t));
    getTutorById(f.t1)->misc_flags = "5";
    EXPECT_TRUE(TutorsOverWeeklyLimit(*w, *t));
    getTutorById(f.t1)->misc_flags = "101";  // above 100: not checked
    getTutorById(f.t2)->misc_flags = "101";
    EXPECT_FALSE(TutorsOverWeeklyLimit(*w, *t));
}

}  // namespace
