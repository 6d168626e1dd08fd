/*
 * Checks the hour accounting of turns: converting between typed hours and schedule units, counting
 * the units already placed by lessons, and proposing the length and weeks of the next lesson. A
 * test types hours into a turn, stores lessons for its turn part, refreshes the counters and then
 * asks what is left. One typed hour equals two units throughout. The counters on a turn part do
 * not follow the lesson store by themselves here, so the tests call a refresh after adding
 * lessons.
 */
#include <gtest/gtest.h>

#include <climits>

#include "model/course.h"
#include "model/durations.h"
#include "model/hours.h"
#include "model/project.h"
#include "model/schedule.h"
#include "model/settings.h"
#include "support/modelbuilder.h"

using vt::test::ModelBuilder;

namespace {

// One course with one course part; each test adds turns with their hours.
class HourAccounting : public ::testing::Test {
protected:
    // The option and both hour maps are global settings. They are saved, then replaced by a known
    // start: no automatic conversion and empty maps, so that units pass through unchanged unless a
    // test says otherwise.
    void SetUp() override
    {
        savedFlags = settings().advancedFlags;
        savedFrom = settings().fromScheduleHourMap;
        savedTo = settings().toScheduleHourMap;
        settings().advancedFlags &= ~ADV_AUTO_CALCULATE_HRS;
        NewSortedMap(&settings().fromScheduleHourMap, 0, 8);
        NewSortedMap(&settings().toScheduleHourMap, 0, 8);
        lecture = mb.execType("Lecture");
        prog = mb.program("Physics");
        branch = mb.branch(prog, "Physics 1", 1);
        group = mb.group("1A", branch);
        course = mb.course("Mechanics", {branch});
        part = mb.coursePart(course, lecture);
    }
    void TearDown() override
    {
        settings().advancedFlags = savedFlags;
        settings().fromScheduleHourMap = savedFrom;
        settings().toScheduleHourMap = savedTo;
        // Drops the project together with the lessons and turns of this test, so the next one
        // starts without them.
        ReplaceProject(nullptr);
    }

    // A turn with the typed hours over weeks from..to, and its turn parts.
    Turn* turnWith(const std::string& hours, int from, int to, int turnParts = 1)
    {
        Turn* t = getTurnById(mb.turn(part));
        t->fromWeek = from;
        t->toWeek = to;
        // The parser returns 0 on success. EXPECT is needed here because ASSERT cannot be used in
        // a function that returns a value.
        EXPECT_EQ(parseExtendedDurationString(&t->durations, hours, from, to), 0) << hours;
        for (int i = 0; i < turnParts; ++i) mb.turnPart(t->id, {group});
        return t;
    }
    static TurnPart* firstPart(Turn* t) { return t->turnParts.at(0); }

    ModelBuilder mb;
    int lecture = 0, prog = 0, branch = 0, group = 0, course = 0, part = 0;
    uint32_t savedFlags = 0;
    IntMap savedFrom, savedTo;
};

}  // namespace

// Within this table the second mapping undoes the first for 1 to 7: 3 becomes 4, and 4 becomes 3
// again. The other direction loses information, since 3 and 4 both map to 3.
TEST(HourFormulas, DefaultMappings)
{
    const int from[] = {1, 2, 4, 5, 6, 7, 8, 10};
    const int to[] = {1, 2, 3, 3, 4, 5, 6, 7};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(DefaultFromSchedule(n), from[n - 1]) << n;
        EXPECT_EQ(DefaultToSchedule(n), to[n - 1]) << n;
    }
    // With 0 as the second argument, the no-pauses mark, the units are returned unconverted; the
    // default formula would give 6.
    EXPECT_EQ(HrsToSchedule(7, 0), 7);
}

TEST(HourFormulas, HugeInputsSaturate)
{
    // Growing INT_MAX would overflow, so the result stops there. The opposite mapping shrinks its
    // input and needs no such stop, but its intermediate steps still have to avoid overflow.
    EXPECT_EQ(DefaultFromSchedule(INT_MAX), INT_MAX);
    EXPECT_EQ(DefaultToSchedule(INT_MAX), 1744162714);  // 2^31 x 0.75 + 1068399824 x 0.125
    EXPECT_GT(DefaultToSchedule(INT_MAX), 0);
}

TEST_F(HourAccounting, LessonUnitsFollowOptionAndHourMaps)
{
    Turn* t = turnWith("2", 1, 10);
    TurnPart* tp = firstPart(t);
    EXPECT_EQ(HrsFromSchedule(3, tp), 3);
    settings().advancedFlags |= ADV_AUTO_CALCULATE_HRS;
    // With the option on, a turn with pauses has odd units raised to the next even number, so 3
    // becomes 4 and 4 stays.
    EXPECT_EQ(HrsFromSchedule(3, tp), 4);
    EXPECT_EQ(HrsFromSchedule(4, tp), 4);

    // A turn without pauses takes its units from the hour map first and falls back on the default
    // formula.
    t->no_pauses = 1;
    MapAddInt(&settings().fromScheduleHourMap, 3, 9);
    MapAddInt(&settings().fromScheduleHourMap, 4, 0);
    EXPECT_EQ(HrsFromSchedule(3, tp), 9) << "mapped";
    EXPECT_EQ(HrsFromSchedule(4, tp), 5) << "non-positive entry: default formula";
    EXPECT_EQ(HrsFromSchedule(5, tp), 6) << "absent entry: default formula";

    MapAddInt(&settings().toScheduleHourMap, 4, 2);
    // The entry 4 to 2 wins over the default of 3, while 5 has no entry and takes the default of
    // 4.
    EXPECT_EQ(HrsToSchedule(4, 1), 2);
    EXPECT_EQ(HrsToSchedule(5, 1), 4);
}

TEST_F(HourAccounting, CountersSplitWeeksHandedToSubstitutes)
{
    Turn* t = turnWith("2", 1, 10);
    TurnPart* tp = firstPart(t);
    Schedule* s = GetScheduleById(mb.lesson(course, tp->id, 0, 0, 0, 2, 1, 10));
    s->week_flags[4] = 'D';
    s->week_flags[5] = 'D';
    // Ten weeks of 2 units make 20. The two weeks marked D move 2 x 2 = 4 of them to allocatedD,
    // which leaves 16 in allocated.
    IncreaseTurnAllocatedHrs(s, tp);
    EXPECT_EQ(tp->allocated, 16);
    EXPECT_EQ(tp->allocatedD, 4);

    // Refresh recomputes from the lesson store; a lesson of an unknown turn part is skipped.
    mb.lesson(course, 9999, 0, 1, 0, 2, 1, 1);
    // A wrong starting value shows that the refresh starts from zero; adding to it would give 115.
    tp->allocated = 99;
    RefreshProcessAllocationInfo();
    EXPECT_EQ(tp->allocated, 16);
    EXPECT_EQ(tp->allocatedD, 4);
    DeleteProcessAllocationInfo();
    EXPECT_EQ(tp->allocated, 0);
    RefeshCourseAllocationInfo(getCourseById(course));
    EXPECT_EQ(tp->allocated, 16);
    DeleteCourseAllocationInfo(getCourseById(course));
    EXPECT_EQ(tp->allocatedD, 0);
}

TEST_F(HourAccounting, ExpectedHoursAndAllocation)
{
    Turn* weekly = turnWith("1-5:2,6-10:1.5", 1, 10, 2);  // 10 + 7.5 hours
    TurnPart* a = weekly->turnParts.at(0);
    TurnPart* b = weekly->turnParts.at(1);
    // 17.5 typed hours are 35 units. The second turn part is one unit short at 34 and so is not
    // allocated, which also holds back the course part and the course.
    EXPECT_EQ(getTurnPartExpectedHours(a), 35);
    a->allocated = 35;
    b->allocated = 34;
    EXPECT_TRUE(isTurnPartAllocated(a));
    EXPECT_FALSE(isTurnPartAllocated(b));
    EXPECT_EQ(getAllocatedTurnParts(weekly), 1);
    EXPECT_FALSE(isCoursePartAllocated(getCoursePartById(part)));
    EXPECT_FALSE(isCourseAllocated(getCourseById(course)));
    // More than expected counts as allocated too.
    b->allocated = 40;
    EXPECT_TRUE(isCoursePartAllocated(getCoursePartById(part)));
    EXPECT_TRUE(isCourseAllocated(getCourseById(course)));
    EXPECT_EQ(getTurnAllocatedHours(weekly), 75);

    // Everything handed to substitutes is not allocated.
    a->allocatedD = 35;
    EXPECT_FALSE(isTurnPartAllocated(a));

    weekly->dynamicNum = 3;
    // 3 hours x 2 = 6 units, whatever the list and the weeks say.
    EXPECT_EQ(getTurnPartExpectedHours(a), 6) << "dynamicNum overrides the list";

    // A turn without turn parts makes its course part unallocated.
    getTurnById(mb.turn(part));
    EXPECT_FALSE(isCoursePartAllocated(getCoursePartById(part)));
    EXPECT_FALSE(isTurnPartAllocated(nullptr));
}

// Zero of zero expected units would pass a plain comparison, so a turn part without hours needs
// this case of its own.
TEST_F(HourAccounting, TurnPartWithoutHoursIsNeverAllocated)
{
    Turn* t = turnWith("1:1", 1, 1);
    clearDurationList(&t->durations);
    EXPECT_EQ(getTurnPartExpectedHours(firstPart(t)), 0);
    EXPECT_FALSE(isTurnPartAllocated(firstPart(t)));
}

TEST_F(HourAccounting, ModularCourses)
{
    getCourseById(course)->type = 1;
    Turn* t = turnWith("40", 1, 10);
    TurnPart* tp = firstPart(t);
    // In a course of type 1 the typed hours are the total for the whole period, not a weekly
    // amount: 40 x 2 = 80, not 800.
    EXPECT_EQ(getTurnPartExpectedHours(tp), 80);
    tp->allocated = 20;
    int from = -1, to = -1;
    EXPECT_EQ(GetNextDurationAndPeriod(tp, &from, &to), 6);  // 60 units over 10 weeks
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 10);

    tp->allocated = 77;
    // 80 - 77 leaves 3 units, which are proposed as one lesson.
    EXPECT_EQ(GetNextDurationAndPeriod(tp, &from, &to), 3) << "4 or less is not spread";

    // Weeks from outside input that end before they start count as one week.
    tp->allocated = 20;
    // Week 0 lies before the start week 1, so the span would be 0 weeks and a division by it would
    // fail.
    t->toWeek = 0;
    EXPECT_EQ(GetNextDurationAndPeriod(tp, &from, &to), 20) << "60, capped at 20";
    t->toWeek = -30;
    EXPECT_EQ(GetNextDurationAndPeriod(tp, &from, &to), 20);
    t->fromWeek = 1;
    t->toWeek = 52;
    tp->allocated = 0;
    // The division drops the remainder. For the 5 units further down it would give 0, which is
    // raised to 1 so that a proposal with units left is never empty.
    EXPECT_EQ(GetNextDurationAndPeriod(tp, &from, &to), 1) << "80 / 52";
    tp->allocated = 75;
    EXPECT_EQ(GetNextDurationAndPeriod(tp, &from, &to), 1) << "5 / 52, at least 1";
}

TEST_F(HourAccounting, SupposedHoursTruncateBeforeDoubling)
{
    getCourseById(course)->type = 1;
    Turn* t = turnWith("1.5", 1, 10, 2);
    // Truncating last would give 1.5 x 2 x 2 = 6 instead.
    EXPECT_EQ(getTurnSupposedHours(t), 4) << "trunc(1.5) x 2 turn parts x 2";
    t->turnParts.at(1)->allocatedD = 1;
    // Units handed to substitutes are taken off the supposed hours, here 4 - 1.
    EXPECT_EQ(getTurnSupposedHours(t), 3);
    getCourseById(course)->type = 0;
    EXPECT_EQ(getTurnSupposedHours(t), 15 * 2 * 2 - 1) << "total of the list: 15 hours";
}

TEST_F(HourAccounting, LeftHoursAndPeriods)
{
    Turn* t = turnWith("2", 1, 10);
    TurnPart* tp = firstPart(t);
    // The turn needs 4 units a week. These lessons fill weeks 1 to 3, leave 4 to 7 empty and half
    // fill 8 to 10.
    mb.lesson(course, tp->id, 0, 0, 0, 4, 1, 3);
    mb.lesson(course, tp->id, 0, 1, 0, 2, 8, 10);
    RefreshProcessAllocationInfo();
    EXPECT_EQ(GetTurnPartAllocatedHours(tp, 2), 4);
    EXPECT_EQ(GetTurnPartAllocatedHours(tp, 9), 2);
    EXPECT_EQ(GetLeftHrs(tp, 2), 0);
    EXPECT_EQ(GetLeftHrs(tp, 5), 4);
    EXPECT_EQ(GetLeftHrs(tp, 9), 2);
    // Week 11 lies outside the turn's weeks, so nothing is left to place there.
    EXPECT_EQ(GetLeftHrs(tp, 11), 0);

    int week = -1;
    EXPECT_EQ(FindFirstUnderallocatedWeek(tp, &week), 4);
    EXPECT_EQ(week, 4);
    int from = -1, to = -1;
    // The period ends where the missing amount changes: weeks 4 to 7 lack 4 units, but week 8
    // lacks 2.
    EXPECT_EQ(GetNextLeftHrsAndPeriod(tp, &from, &to), 4);
    EXPECT_EQ(from, 4);
    EXPECT_EQ(to, 7);

    mb.lesson(course, tp->id, 0, 2, 0, 4, 4, 7);
    RefreshProcessAllocationInfo();
    EXPECT_EQ(GetNextLeftHrsAndPeriod(tp, &from, &to), 2);
    EXPECT_EQ(from, 8);
    EXPECT_EQ(to, 10);

    mb.lesson(course, tp->id, 0, 3, 0, 2, 8, 10);
    RefreshProcessAllocationInfo();
    // 12 + 6 + 16 + 6 units from the four lessons, equal to 4 units x 10 weeks.
    EXPECT_EQ(tp->allocated, 40);
    // With nothing left, the period is overwritten with zeros too, so old values do not survive.
    EXPECT_EQ(GetNextLeftHrsAndPeriod(tp, &from, &to), 0);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 0);
    EXPECT_EQ(FindFirstUnderallocatedWeek(tp, &week), 0);
    EXPECT_EQ(week, 0);
}

TEST_F(HourAccounting, NextLessonWalksTheBlocksOfTheWeek)
{
    Turn* t = turnWith("2+1", 1, 4);  // 6 units a week: blocks of 4 and 2
    TurnPart* tp = firstPart(t);
    int from = -1, to = -1;
    EXPECT_EQ(GetNextDurationAndPeriod(tp, &from, &to), 4);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 4);

    mb.lesson(course, tp->id, 0, 0, 0, 4, 1, 4);
    RefreshProcessAllocationInfo();
    EXPECT_EQ(GetNextDurationAndPeriod(tp, &from, &to), 2);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 4);

    mb.lesson(course, tp->id, 0, 1, 0, 2, 1, 2);
    RefreshProcessAllocationInfo();
    // The 2-unit block is placed in weeks 1 and 2, so the same block is proposed again for the
    // remaining weeks.
    EXPECT_EQ(GetNextDurationAndPeriod(tp, &from, &to), 2);
    EXPECT_EQ(from, 3);
    EXPECT_EQ(to, 4);

    mb.lesson(course, tp->id, 0, 1, 0, 2, 3, 4);
    RefreshProcessAllocationInfo();
    EXPECT_EQ(GetNextDurationAndPeriod(tp, &from, &to), 0);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 0);
}

TEST_F(HourAccounting, NextLessonOfATurnWithoutPausesIsConverted)
{
    Turn* t = turnWith("2+1", 1, 4);
    t->no_pauses = 1;
    int from = -1, to = -1;
    // The first block of 2 hours is 4 units, converted for a turn without pauses before it is
    // proposed.
    EXPECT_EQ(GetNextDurationAndPeriod(firstPart(t), &from, &to), 3) << "4 units: DefaultToSchedule(4)";
    MapAddInt(&settings().toScheduleHourMap, 4, 5);
    EXPECT_EQ(GetNextDurationAndPeriod(firstPart(t), &from, &to), 5);
    EXPECT_EQ(GetNextDurationAndPeriod(nullptr, &from, &to), 0);
}

TEST_F(HourAccounting, HoursTextOfALesson)
{
    Turn* t = turnWith("2", 1, 1);
    // Slot 2 reads as 08:00 and 3 units of half an hour last until 09:30.
    Schedule* s = GetScheduleById(mb.lesson(course, firstPart(t)->id, 0, 0, 2, 3, 1, 1));
    EXPECT_EQ(GetHrsString(s), "08:00-09:30");
}
