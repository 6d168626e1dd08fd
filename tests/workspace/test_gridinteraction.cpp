/*
 * Runs the grid's editing commands against the project held by P() and checks what they leave in
 * its lesson store. Tests start from a small faculty, add lessons through lesson(), call a
 * command, then read the result back through weeks(), by id or by store position. Positions matter
 * because a split shortens the original lesson in place and appends its copies at the end. The
 * store, settings, popups, blocked years and move mode are shared state, so tests clear what they
 * change before checking the next step.
 */
#include <gtest/gtest.h>

#include "editorfixture.h"
#include "model/blocked_years.h"
#include "model/durations.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "model/settings.h"
#include "workspace/gridinteraction.h"

using namespace vt::test;

namespace {

class GridCommandTest : public EditorTest {
protected:
    // The base class must be set up first, since the faculty is built into its project. Move mode
    // is ended because it is global and could still be on.
    void SetUp() override
    {
        EditorTest::SetUp();
        f = buildFaculty();
        endMoveMode();
    }
    // Runs after a failed ASSERT too, so the holiday flag set by one test cannot reach the next
    // one.
    void TearDown() override
    {
        endMoveMode();
        settings().advancedFlags = DEFAULT_ADVANCED_FLAGS;
        EditorTest::TearDown();
    }
    // Adds a lesson of course c1 lasting two slots, so each placed week adds 2 to the turn part's
    // allocated count. Room 0 stands for r1. Callers keep the id and look the lesson up again,
    // because commands add and remove lessons.
    int lesson(int from, int to, int day = 0, int start = 2, int room = 0)
    {
        Schedule* s = getNewSchedule(P().scheduleArray);
        s->course_id = f.c1, s->turn_part_id = f.c1tp, s->room_id = room ? room : f.r1;
        s->day = day, s->start = start, s->duration = 2, s->fromWeek = from, s->toWeek = to;
        return s->id;
    }
    // "from-to" of every lesson in store order.
    std::vector<std::string> weeks() const
    {
        std::vector<std::string> w;
        for (const Schedule& s : P().scheduleArray) w.push_back(std::to_string(s.fromWeek) + "-" + std::to_string(s.toWeek));
        return w;
    }
    // Fillers sit in week 52 on day 6, away from the weeks and days the tests work with, so only
    // the store's size changes for them.
    void fillStoreTo(size_t count)
    {
        while (P().scheduleArray.size() < count) lesson(52, 52, 6, 0);
    }
    Faculty f;
};

using W = std::vector<std::string>;

}  // namespace

TEST_F(GridCommandTest, OneWeekOfALessonAtItsStartEndAndInside)
{
    const int a = lesson(1, 10);
    Schedule* week4 = getScheduleForWeek(GetScheduleById(a), 4);
    ASSERT_NE(nullptr, week4);
    // Cutting week 4 out of 1-10 shortens the original to 1-3, appends the later weeks 5-10, then
    // appends 4-4, the piece that is returned.
    EXPECT_EQ((W{"1-3", "5-10", "4-4"}), weeks());
    EXPECT_EQ(a, P().scheduleArray[0].id);  // the lesson keeps its id for the earlier weeks

    Schedule* first = getScheduleForWeek(GetScheduleById(a), 1);
    ASSERT_NE(nullptr, first);
    // An edge week needs one copy, not two: the original goes from 1-3 to 2-3 and 1-1 is appended.
    EXPECT_EQ((W{"2-3", "5-10", "4-4", "1-1"}), weeks());
    Schedule* last = getScheduleForWeek(&P().scheduleArray[1], 10);
    ASSERT_NE(nullptr, last);
    EXPECT_EQ((W{"2-3", "5-9", "4-4", "1-1", "10-10"}), weeks());
    // A one-week lesson is its own week; a week outside gives nothing.
    EXPECT_EQ(&P().scheduleArray[2], getScheduleForWeek(&P().scheduleArray[2], 4));
    EXPECT_EQ(nullptr, getScheduleForWeek(&P().scheduleArray[2], 5));
    EXPECT_EQ(5u, P().scheduleArray.size());
}

TEST_F(GridCommandTest, SplitsAreRefusedWhenTheStoreCannotTakeTheCopies)
{
    const int a = lesson(1, 10);
    // One place is left free, enough for a split at an edge week but not for one in the middle.
    fillStoreTo(MAX_SCHEDULES - 1);
    // The middle of the lesson needs two more lessons: refused, nothing changed.
    EXPECT_EQ(nullptr, getScheduleForWeek(GetScheduleById(a), 4));
    EXPECT_EQ(1, GetScheduleById(a)->fromWeek);
    EXPECT_EQ(10, GetScheduleById(a)->toWeek);
    EXPECT_EQ(static_cast<size_t>(MAX_SCHEDULES - 1), P().scheduleArray.size());
    EXPECT_EQ(1u, popups.shown.size());
    // Its first week needs one: taken.
    ASSERT_NE(nullptr, getScheduleForWeek(GetScheduleById(a), 1));
    EXPECT_EQ(static_cast<size_t>(MAX_SCHEDULES), P().scheduleArray.size());
    // Full: deleting a middle week needs a copy of the later weeks.
    EXPECT_EQ(-1, DeleteScheduleWeek(GetScheduleById(a), 5));
    EXPECT_EQ(2, GetScheduleById(a)->fromWeek);
    EXPECT_EQ(10, GetScheduleById(a)->toWeek);
    // Cutting an end week only shortens the lesson, here from 2-10 to 2-9, so it works in a full
    // store.
    EXPECT_EQ(0, DeleteScheduleWeek(GetScheduleById(a), 10));
    EXPECT_EQ(9, GetScheduleById(a)->toWeek);
}

TEST_F(GridCommandTest, DeletingOneWeek)
{
    const int a = lesson(3, 6);
    const int one = lesson(8, 8);
    EXPECT_EQ(0, DeleteScheduleWeek(GetScheduleById(a), 4));
    // Without week 4, lesson 3-6 keeps 3-3 under its id, and 5-6 goes behind the unrelated 8-8.
    EXPECT_EQ((W{"3-3", "8-8", "5-6"}), weeks());
    EXPECT_EQ(-1, DeleteScheduleWeek(GetScheduleById(a), 7));
    // Deleting the only week of a lesson removes the lesson itself, and those behind it move up.
    EXPECT_EQ(0, DeleteScheduleWeek(GetScheduleById(one), 8));
    EXPECT_EQ(nullptr, GetScheduleById(one));
    EXPECT_EQ((W{"3-3", "5-6"}), weeks());
}

TEST_F(GridCommandTest, HolidaysFlagOrDeleteTheLessonsOfTheDay)
{
    const int a = lesson(1, 5, 2);
    const int forced = lesson(1, 5, 2, 6);
    const int other = lesson(1, 5, 3);
    GetScheduleById(forced)->week_flags[3] = 'F';
    // Week 3, day 2. The result counts only the lesson that was flagged: the forced one keeps its
    // 'F' and is left out.
    EXPECT_EQ(1, DeleteAllSchedulesOnDay(3, 2));
    EXPECT_EQ('H', GetScheduleById(a)->week_flags[3]);
    EXPECT_EQ('F', GetScheduleById(forced)->week_flags[3]);
    EXPECT_EQ('N', GetScheduleById(other)->week_flags[3]);
    EXPECT_EQ(5, GetScheduleById(a)->toWeek);

    // With this setting the week is really cut out, and a forced lesson is no exception: both
    // lessons of day 2 shrink from 1-5 to 1-4, hence the count of 2.
    settings().advancedFlags |= ADV_REALLY_DELETE_HOLIDAY_SCHEDULES;
    EXPECT_EQ(2, DeleteAllSchedulesOnDay(5, 2));
    EXPECT_EQ(4, GetScheduleById(a)->toWeek);
    EXPECT_EQ(4, GetScheduleById(forced)->toWeek);
    EXPECT_EQ(5, GetScheduleById(other)->toWeek);
}

TEST_F(GridCommandTest, FlagCommandsToggleAndMarkTheProjectChanged)
{
    const int a = lesson(1, 10);
    Schedule* s = GetScheduleById(a);
    struct Case {
        int command;
        int week;
        std::function<bool()> set;
    };
    for (int command : {FLIP_LOCKED, FLIP_MARKED}) {
        // Cleared for each command, so the changed state seen below comes from this flip and not
        // from the previous pass.
        NeedToBeSaved(0);
        FlipSchedule(s, command, 2);
        EXPECT_TRUE(IsScheduleFlagged(s, command, 2));
        EXPECT_TRUE(IsProjectChanged());
        FlipSchedule(s, command, 2);
        EXPECT_FALSE(IsScheduleFlagged(s, command, 2));
    }
    FlipSchedule(s, FLIP_FORCE, 4);
    EXPECT_EQ('F', s->week_flags[4]);
    EXPECT_TRUE(IsScheduleFlagged(s, FLIP_FORCE, 4));
    FlipSchedule(s, FLIP_DISABLE, 4);  // disable replaces force
    EXPECT_EQ('D', s->week_flags[4]);
    EXPECT_FALSE(IsScheduleFlagged(s, FLIP_FORCE, 4));
    // A disabled week is not counted as placed.
    EXPECT_EQ(9 * 2, getTurnPartById(f.c1tp)->allocated);
    // A second disable returns the week to 'N', not to the 'F' it had replaced, and the count goes
    // from 18 back to 20.
    FlipSchedule(s, FLIP_DISABLE, 4);
    EXPECT_EQ('N', s->week_flags[4]);
    EXPECT_EQ(10 * 2, getTurnPartById(f.c1tp)->allocated);
}

TEST_F(GridCommandTest, LockingAllOrShownLeavesTheChangedStateAlone)
{
    const int a = lesson(1, 2), b = lesson(1, 2, 1);
    GetScheduleById(b)->marks = 0x1;  // painted in the grid
    EXPECT_EQ(1, LockSchedules(true, true));
    EXPECT_FALSE(GetScheduleById(a)->flags & LESSON_FLAG_LOCKED);
    EXPECT_TRUE(GetScheduleById(b)->flags & LESSON_FLAG_LOCKED);
    // The count covers the lessons addressed, not those altered: b was already locked and still
    // counts.
    EXPECT_EQ(2, LockSchedules(true, false));
    EXPECT_TRUE(GetScheduleById(a)->flags & LESSON_FLAG_LOCKED);
    EXPECT_EQ(2, LockSchedules(false, false));
    EXPECT_FALSE(GetScheduleById(b)->flags & LESSON_FLAG_LOCKED);
    EXPECT_FALSE(IsProjectChanged());
}

TEST_F(GridCommandTest, DeleteCommandsAskAndRespectRights)
{
    const int a = lesson(1, 4), b = lesson(1, 4, 1);
    // Only the first question is answered with no. The second call finds no queued answer and the
    // deletion goes ahead.
    popups.answers = {false};
    EXPECT_EQ(0, DeleteWholeScheduleCommand(a));
    EXPECT_NE(nullptr, GetScheduleById(a));
    EXPECT_TRUE(popups.sawText(MAIN_DELETE_SCHEDULE));
    EXPECT_EQ(1, DeleteWholeScheduleCommand(a));
    EXPECT_EQ(nullptr, GetScheduleById(a));
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_EQ(4 * 2, getTurnPartById(f.c1tp)->allocated);

    NeedToBeSaved(0);
    // With year 1 blocked the command must refuse before touching the lesson. The list is emptied
    // again before the checks so that the same call can then succeed.
    AddToIntList(&blockedYears(), 1);
    popups.shown.clear();
    EXPECT_EQ(0, DeleteScheduleThisWeekCommand(b, 2));
    ClearIntList(&blockedYears());
    EXPECT_EQ((std::vector<std::string>{MESSAGE_TITLE + "|" + MAIN_INSUFFICIENT_RIGHTS}), popups.shown);
    EXPECT_EQ(1, DeleteScheduleThisWeekCommand(b, 2));
    EXPECT_EQ((W{"1-1", "3-4"}), weeks());
    // Weeks 1, 3 and 4 remain, two slots each; lesson a is already gone.
    EXPECT_EQ(3 * 2, getTurnPartById(f.c1tp)->allocated);
    EXPECT_TRUE(IsProjectChanged());
}

TEST_F(GridCommandTest, MoveThisWeekOnlyLeavesTheOtherWeeksInPlace)
{
    const int a = lesson(1, 10, 0, 2, f.r1);
    // The week is split off first and only the new piece moves, which is why the moved lesson is
    // found at index 2 and id a stays on day 0.
    ASSERT_EQ(0, MoveScheduleTo(a, 3, 6, f.r2, true, 4));
    EXPECT_EQ((W{"1-3", "5-10", "4-4"}), weeks());
    const Schedule& moved = P().scheduleArray[2];
    EXPECT_EQ(3, moved.day);
    EXPECT_EQ(6, moved.start);
    EXPECT_EQ(f.r2, moved.room_id);
    for (int i : {0, 1}) {
        EXPECT_EQ(0, P().scheduleArray[static_cast<size_t>(i)].day);
        EXPECT_EQ(f.r1, P().scheduleArray[static_cast<size_t>(i)].room_id);
    }
    EXPECT_TRUE(IsProjectChanged());
    // Without the this-week-only switch the whole lesson behind the id moves, even though a now
    // covers weeks 1-3 and week 4 lies outside it.
    ASSERT_EQ(0, MoveScheduleTo(a, 1, 0, f.r1, false, 4));
    EXPECT_EQ(1, GetScheduleById(a)->day);
    EXPECT_EQ(-1, MoveScheduleTo(999, 1, 0, f.r1, false, 4));
}

TEST_F(GridCommandTest, SwapExchangesTimesAndSplitsOnlyWhenItCan)
{
    const int a = lesson(1, 10, 0, 2, f.r1), b = lesson(1, 10, 2, 8, f.r2);
    ASSERT_EQ(0, SwapSchedules(a, b, false, 1));
    EXPECT_EQ(2, GetScheduleById(a)->day);
    EXPECT_EQ(8, GetScheduleById(a)->start);
    EXPECT_EQ(f.r1, GetScheduleById(a)->room_id);  // rooms stay
    EXPECT_EQ(0, GetScheduleById(b)->day);

    // This week only with room for one copy but four needed: nothing changes.
    fillStoreTo(MAX_SCHEDULES - 3);
    const size_t before = P().scheduleArray.size();
    // Three places are free, while cutting week 5 out of two 1-10 lessons takes two copies each,
    // four in all. The need has to be summed before either lesson is split, or a would be left in
    // pieces.
    EXPECT_EQ(-1, SwapSchedules(a, b, true, 5));
    EXPECT_EQ(before, P().scheduleArray.size());
    EXPECT_EQ(1, GetScheduleById(a)->fromWeek);
    EXPECT_EQ(10, GetScheduleById(b)->toWeek);
    EXPECT_EQ(2, GetScheduleById(a)->day);
}

TEST_F(GridCommandTest, SwapThisWeekOnlySplitsBoth)
{
    const int a = lesson(1, 3, 0, 2, f.r1), b = lesson(2, 2, 2, 8, f.r2);
    ASSERT_EQ(0, SwapSchedules(a, b, true, 2));
    // Only a is cut: it keeps 1-1, and 3-3 and 2-2 are appended behind b. The piece at index 3 is
    // the one that trades times with b.
    EXPECT_EQ((W{"1-1", "2-2", "3-3", "2-2"}), weeks());
    EXPECT_EQ(0, GetScheduleById(a)->day);  // its other weeks stay
    EXPECT_EQ(0, GetScheduleById(b)->day);  // the one-week lesson takes a's time
    EXPECT_EQ(2, P().scheduleArray[3].day);
    EXPECT_EQ(8, P().scheduleArray[3].start);
}

TEST_F(GridCommandTest, MoveModeEndsWhenItsLessonIsGone)
{
    const int a = lesson(1, 2);
    startMoveMode(a, 0, 2, false, true);
    ASSERT_NE(nullptr, moveModeLesson());
    EXPECT_EQ(a, moveModeLesson()->id);
    // Another lesson before it goes: the stored id still finds it.
    deleteSchedule(P().scheduleArray, a, "test");
    // The lesson being moved has itself been deleted. Its id no longer resolves, so null comes
    // back and the mode is off afterwards.
    EXPECT_EQ(nullptr, moveModeLesson());
    EXPECT_FALSE(moveMode().on);
    // Id 0 means no lesson. Null from moveModeLesson() therefore does not by itself mean that the
    // mode has ended.
    startMoveMode(0, 3, 4, true, false);  // from an empty cell
    EXPECT_EQ(nullptr, moveModeLesson());
    EXPECT_TRUE(moveMode().on);
    EXPECT_EQ(4, moveMode().slot);
}
