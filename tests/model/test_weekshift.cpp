/*
 * Checks the commands that delete weeks, move the start of the year, move hours and shorten the
 * day. Each test builds lessons, and where needed turn hours and reservations, runs a command and
 * then reads the project's stores again. The main rule is that lessons, turns and reservations are
 * cut to what still fits and deleted if nothing is left. The result structure is checked for its
 * counts and for the status of refused commands.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/model.h"
#include "model/weekshift.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace {

// Holds a course with one part, one turn and one turn part, the chain a lesson hangs from. gtest
// calls SetUp after the members are constructed, so the builder is ready and the ids are still 0
// until then. The tests add their own lessons on top.
class WeekShiftTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lecture = b.execType("Lecture");
        course = b.course("Algebra", {});
        part = b.coursePart(course, lecture);
        turn = b.turn(part);
        tp = b.turnPart(turn, {});
    }
    // Week ranges of the lessons, in store order.
    static std::vector<std::pair<int, int>> ranges()
    {
        // Plain pairs in store order let a test compare all lessons at once, so an extra or
        // missing lesson also fails the check.
        std::vector<std::pair<int, int>> out;
        for (const Schedule& s : P().scheduleArray) out.emplace_back(s.fromWeek, s.toWeek);
        return out;
    }
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    vt::test::ModelBuilder b;
    int lecture = 0, course = 0, part = 0, turn = 0, tp = 0;
};

TEST_F(WeekShiftTest, DeletingAWeekCutsEachLessonByWhereTheWeekLies)
{
    struct Case {
        int from, to;
        std::vector<std::pair<int, int>> after;
    };
    // Week 7 is deleted each time. Later weeks keep their numbers: a lesson in weeks 5 to 9
    // becomes 5-6 and 8-9, not 5-8.
    const Case cases[] = {
        {7, 7, {}},                  // the only week: deleted
        {5, 9, {{5, 6}, {8, 9}}},    // inside: a copy takes the later weeks
        {7, 9, {{8, 9}}},            // first week
        {5, 7, {{5, 6}}},            // last week
        {1, 6, {{1, 6}}},            // not touched
    };
    for (const Case& c : cases) {
        // Every case starts with a single lesson, so the ranges afterwards come from that lesson
        // alone.
        P().scheduleArray.clear();
        const int id = b.lesson(course, tp, 0, 2, 4, 2, c.from, c.to);
        getScheduleById(P().scheduleArray, id)->week_flags[8] = 'F';
        WeekChangeResult r = DeleteWeekFromSchedule(7);
        ASSERT_EQ(0, r.status);
        EXPECT_EQ(c.after, ranges()) << c.from << "-" << c.to;
        for (const Schedule& s : P().scheduleArray) {
            // Both halves of a split lesson carry the flag of week 8, even the half that ends at
            // week 6, because the flags are copied whole.
            EXPECT_EQ('F', s.week_flags[8]);  // flags stay by absolute week
            EXPECT_EQ(4, s.start);
            EXPECT_EQ(course, s.course_id);
        }
        if (c.after.size() == 2) {
            EXPECT_EQ(id, P().scheduleArray[0].id);
            EXPECT_NE(id, P().scheduleArray[1].id);  // the copy is a lesson of its own
            EXPECT_EQ(1, r.lessonsAdded);
        }
        // Only the lesson that had week 7 as its sole week counts as deleted; cutting or splitting
        // does not.
        EXPECT_EQ(c.after.empty() ? 1 : 0, r.lessonsDeleted);
    }
    EXPECT_TRUE(log.contains("Reason: When deleting one week from all schedules"));
}

TEST_F(WeekShiftTest, DeletingWeeksSplitsTheTurnsWeeklyHoursAndLeavesUnweekedHours)
{
    Turn* t = getTurnById(turn);
    // An entry begins with its first and last week; 0 and 0 mean hours not tied to weeks, which
    // the deletion must leave alone.
    t->durations.items = {{0, 0, "1", true}, {1, 10, "2", true}, {12, 14, "3", true}};
    // Week 4 splits 1-10 into 1-3 and 5-10, and week 13 splits 12-14 into two single weeks. Week
    // 99 matches nothing and is not an error.
    ASSERT_EQ(0, DeleteWeeksFromSchedules({4, 13, 99}).status);
    const std::vector<DurationEntry> want = {
        {0, 0, "1", true}, {1, 3, "2", true}, {5, 10, "2", true}, {12, 12, "3", true}, {14, 14, "3", true}};
    EXPECT_EQ(want, t->durations.items);
}

TEST_F(WeekShiftTest, DeletionIsRefusedWholeWhenTheCopiesWouldNotFit)
{
    // These lessons lie in week 1 only, so deleting week 7 frees no place for the copy that the
    // long lesson needs.
    for (int i = 0; i < MAX_SCHEDULES - 1; ++i) b.lesson(course, tp, 0, i % 5, 0, 2, 1, 1);
    b.lesson(course, tp, 0, 0, 4, 2, 5, 9);  // the store is full
    getTurnById(turn)->durations.items = {{1, 10, "2", true}};

    WeekChangeResult r = DeleteWeekFromSchedule(7);
    EXPECT_EQ(-1, r.status);
    EXPECT_EQ(MAX_SCHEDULES + 1, r.storeNeeded);
    // A refusal must come before any change: the number of lessons, the long lesson's last week
    // and the turn's hours are all as before.
    EXPECT_EQ(static_cast<size_t>(MAX_SCHEDULES), P().scheduleArray.size());
    EXPECT_EQ(9, P().scheduleArray.back().toWeek);
    EXPECT_EQ(1, getTurnById(turn)->durations.count());
    EXPECT_TRUE(log.contains("Weeks not deleted"));
    // With the one-week lessons deleted in the same step there is room.
    r = DeleteWeeksFromSchedules({1, 7});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(1, r.lessonsAdded);
    EXPECT_EQ(MAX_SCHEDULES - 1, r.lessonsDeleted);
    // What remains is the long lesson in its two parts.
    EXPECT_EQ(static_cast<size_t>(2), P().scheduleArray.size());
}

TEST_F(WeekShiftTest, BeginningTheYearLaterMovesLessonsFlagsTurnsHoursAndBlocks)
{
    // With a shift of 2, weeks 3-10 become 1-8. The next lesson, in weeks 1-2, falls wholly before
    // the new start and is deleted, and 2-52 is clipped at the front to 1-50.
    const int l1 = b.lesson(course, tp, 0, 0, 2, 2, 3, 10);
    const int gone = b.lesson(course, tp, 0, 1, 2, 2, 1, 2);
    const int l3 = b.lesson(course, tp, 0, 2, 2, 2, 2, 52);
    Schedule* s1 = getScheduleById(P().scheduleArray, l1);
    s1->week_flags[5] = 'F';
    s1->week_flags[10] = 'D';
    s1->week_flags[52] = 'H';
    Turn* t = getTurnById(turn);
    t->fromWeek = 2;
    t->toWeek = 52;
    t->durations.items = {{0, 0, "1", true}, {3, 10, "2", true}};
    const int blockGone = b.reservation({}, {}, {}, 1, 2);
    const int blockClipped = b.reservation({}, {}, {}, 2, 4);
    const int blockMoved = b.reservation({}, {}, {}, 10, 20);

    WeekChangeResult r = ShiftScheduleWeeks(2);
    ASSERT_EQ(0, r.status);
    EXPECT_EQ(nullptr, getScheduleById(P().scheduleArray, gone));
    // Looked up again because a lesson has been deleted from the store since the pointer was
    // taken.
    s1 = getScheduleById(P().scheduleArray, l1);
    ASSERT_NE(nullptr, s1);
    EXPECT_EQ(1, s1->fromWeek);
    EXPECT_EQ(8, s1->toWeek);
    EXPECT_EQ('F', s1->week_flags[3]);
    EXPECT_EQ('D', s1->week_flags[8]);
    EXPECT_EQ('H', s1->week_flags[50]);
    // The flags move with their weeks, 52 to 50, and the two weeks freed at the end are filled
    // with 'N'.
    EXPECT_EQ('N', s1->week_flags[51]);
    EXPECT_EQ('N', s1->week_flags[52]);
    // Index 0 is not a week, so counting starts at 1: 52 weeks less the three flagged ones leaves
    // 49.
    EXPECT_EQ(std::count(s1->week_flags.begin() + 1, s1->week_flags.end(), 'N'), 49);
    const Schedule* s3 = getScheduleById(P().scheduleArray, l3);
    EXPECT_EQ(1, s3->fromWeek);
    EXPECT_EQ(50, s3->toWeek);

    EXPECT_EQ(1, t->fromWeek);
    EXPECT_EQ(50, t->toWeek);
    const std::vector<DurationEntry> hours = {{0, 0, "1", true}, {1, 8, "2", true}};
    EXPECT_EQ(hours, t->durations.items);
    // Every remaining lesson lies inside its turn's weeks.
    for (const Schedule& s : P().scheduleArray) {
        EXPECT_GE(s.fromWeek, t->fromWeek);
        EXPECT_LE(s.toWeek, t->toWeek);
    }

    EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, blockGone));
    // The id of a deleted reservation is also recorded in the project, while clipped and moved
    // ones are not listed.
    EXPECT_EQ(std::vector<int>{blockGone}, P().deletedReservationIds);
    const Reservation* c = GetReservationById(&P().reservationMap, blockClipped);
    EXPECT_EQ(1, c->fromWeek);
    EXPECT_EQ(2, c->toWeek);
    const Reservation* m = GetReservationById(&P().reservationMap, blockMoved);
    EXPECT_EQ(8, m->fromWeek);
    EXPECT_EQ(18, m->toWeek);
    EXPECT_EQ(1, r.blocksDeleted);

    // Shifts of 0 and 52 are refused, and the lesson checked afterwards still begins in week 1.
    EXPECT_EQ(-1, ShiftScheduleWeeks(0).status);
    EXPECT_EQ(-1, ShiftScheduleWeeks(52).status);
    EXPECT_EQ(1, s3->fromWeek);
}

TEST_F(WeekShiftTest, ShiftingHoursKeepsLessonsAndBlocksInsideTheDay)
{
    struct Case {
        int start, duration, hours;
        int wantStart, wantDuration;
    };
    // An hour is two slots here: 20 moved by 3 hours starts at 26. The start is held between 0 and
    // 28 in a day of 30 slots, and the length is then cut to the end of the day, so 26 with length
    // 4 moved by 1 gives 28 with length 2.
    const Case cases[] = {
        {27, 2, 1, 28, 2},   // ends on the last slot: keeps its length
        {26, 4, 1, 28, 2},   // would run past the day: ends on its last slot
        {20, 4, 3, 26, 4},
        {1, 2, -1, 0, 2},    // not before the first slot
        {10, 3, -2, 6, 3},
        {29, 1, 5, 28, 1},
    };
    for (const Case& c : cases) {
        P().scheduleArray.clear();
        ClearMap(&P().reservationMap);
        const int id = b.lesson(course, tp, 0, 0, c.start, c.duration);
        const int block = b.reservation({}, {}, {});
        Reservation* r = GetReservationById(&P().reservationMap, block);
        // The reservation gets the same slots as the lesson, since both must follow the same rule.
        r->start = c.start;
        r->duration = c.duration;
        ShiftScheduleHours(c.hours, 30);
        const Schedule* s = getScheduleById(P().scheduleArray, id);
        EXPECT_EQ(c.wantStart, s->start) << c.start << "+" << c.hours;
        EXPECT_EQ(c.wantDuration, s->duration) << c.start << "+" << c.hours;
        EXPECT_EQ(c.wantStart, r->start);
        EXPECT_EQ(c.wantDuration, r->duration);
    }
}

TEST_F(WeekShiftTest, ShorteningTheDayCountsThenClipsOrDeletesWhatLiesPastIt)
{
    const int fits = b.lesson(course, tp, 0, 0, 18, 2);
    const int cut = b.lesson(course, tp, 0, 1, 19, 2);
    const int past = b.lesson(course, tp, 0, 2, 22, 2);
    const int blockFits = b.reservation({}, {}, {});  // slots 0-3
    const int blockCut = b.reservation({}, {}, {});
    GetReservationById(&P().reservationMap, blockCut)->start = 18;
    const int blockPast = b.reservation({}, {}, {});
    // Slot 20 is the first one outside a day of 20 slots, so nothing of this block is left.
    GetReservationById(&P().reservationMap, blockPast)->start = 20;

    // The count takes in everything that reaches past the end, whether it would be clipped or
    // deleted: one of each for lessons and for blocks.
    const SlotOverflow o = CountBeyondSlots(20);
    EXPECT_EQ(2, o.lessons);
    EXPECT_EQ(2, o.blocks);
    EXPECT_EQ(3, P().scheduleArray.size());  // counting changes nothing

    WeekChangeResult r = ClipToSlots(20);
    EXPECT_EQ(1, r.lessonsDeleted);
    EXPECT_EQ(1, r.lessonsChanged);
    EXPECT_EQ(1, r.blocksDeleted);
    EXPECT_EQ(2, getScheduleById(P().scheduleArray, fits)->duration);
    // The lesson covers slots 19 and 20, and only 19 is still in the day.
    EXPECT_EQ(1, getScheduleById(P().scheduleArray, cut)->duration);
    EXPECT_EQ(nullptr, getScheduleById(P().scheduleArray, past));
    EXPECT_TRUE(log.contains("Reason: When shortening the day"));
    EXPECT_EQ(4, GetReservationById(&P().reservationMap, blockFits)->duration);
    EXPECT_EQ(2, GetReservationById(&P().reservationMap, blockCut)->duration);
    EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, blockPast));
    EXPECT_EQ(std::vector<int>{blockPast}, P().deletedReservationIds);
    // After clipping nothing reaches past the end, so a second count finds none.
    EXPECT_EQ(0, CountBeyondSlots(20).total());
}

}  // namespace
