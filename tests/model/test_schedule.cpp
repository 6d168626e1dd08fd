/*
 * Tests the lessons held in a ScheduleArray, from creation and lookup to joining, copying and
 * deletion, plus the painting of week table cells. Fixture tests start from the small faculty
 * built in SetUp, whose three lessons sit in the global project, and take free-standing lessons
 * from make. Lookups by group go through a lesson's turn part, so they depend on the project's
 * other stores too. A lesson fills duration slots from start and runs from fromWeek to toWeek
 * inclusive.
 */
#include <gtest/gtest.h>

#include <map>

#include "model/model.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace {

class ScheduleTest : public ::testing::Test {
protected:
    // Runs after data and log are constructed, so the faculty is built inside the test's own
    // folder and log capture.
    void SetUp() override { f = vt::test::buildSmallFaculty(); }
    // Duration isn't set, so a lesson made here keeps the default of 2 slots.
    Schedule make(int week1, int week2, uint32_t flags = 0) const
    {
        Schedule s;
        s.course_id = f.c1;
        s.turn_part_id = f.c1tpA;
        s.room_id = f.r1;
        s.day = 1;
        s.start = 3;
        s.fromWeek = week1;
        s.toWeek = week2;
        s.flags = flags;
        return s;
    }
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    vt::test::SmallFaculty f;
};

TEST_F(ScheduleTest, NewLessonIsClearedWithNextId)
{
    ScheduleArray a;
    a.emplace_back().id = 4;
    a.emplace_back().id = 10;
    Schedule* s = getNewSchedule(a);
    EXPECT_EQ(11, s->id);
    EXPECT_EQ(-1, s->old_id);
    EXPECT_EQ(2, s->duration);
    EXPECT_EQ(1, s->fromWeek);
    EXPECT_EQ(1, s->toWeek);
    EXPECT_EQ(std::string(53, 'N'), s->week_flags);
    EXPECT_EQ(12, addSchedule(a));
    // The array already holds four lessons, so a limit of 3 refuses another.
    EXPECT_EQ(-1, addSchedule(a, 3));  // a working array of capacity 3 is full
}

TEST_F(ScheduleTest, CoverageAndTimeLookups)
{
    Schedule s = make(1, 5);
    s.start = 4;
    s.duration = 3;
    EXPECT_FALSE(scheduleCovers(s, 1, 3));
    EXPECT_TRUE(scheduleCovers(s, 1, 4));
    EXPECT_TRUE(scheduleCovers(s, 1, 6));
    EXPECT_FALSE(scheduleCovers(s, 1, 7));
    EXPECT_FALSE(scheduleCovers(s, 2, 5));

    ScheduleArray& a = P().scheduleArray;  // l1: day 0 slots 2-3 R1, l2: day 1 4-5 R2, l3: day 2 0-2 R1
    EXPECT_EQ(f.l1, getScheduleByTimeAndRoom(a, 0, 3, f.r1)->id);
    EXPECT_EQ(nullptr, getScheduleByTimeAndRoom(a, 0, 4, f.r1));
    EXPECT_EQ(f.l3, getScheduleByTimeAndCourse(a, 2, 2, f.c2)->id);
    EXPECT_EQ(f.l2, getScheduleByTimeAndTutor(a, 1, 5, f.t1)->id);
    EXPECT_EQ(nullptr, getScheduleByTimeAndTutor(a, 2, 0, f.t1));  // c2's turn has t2 only
    EXPECT_EQ(f.l2, getScheduleByTimeAndGroup(a, 1, 4, f.gC)->id);
    // A lesson whose turn part is gone is skipped.
    a[1].turn_part_id = 9999;
    EXPECT_EQ(nullptr, getScheduleByTimeAndGroup(a, 1, 4, f.gC));

    std::vector<Schedule*> found;
    a[0].fromWeek = 3;
    a[0].toWeek = 6;
    // Weeks 3 to 6 and 6 to 9 meet in week 6, which is enough; the search from week 7 below
    // misses.
    findSchedules(&found, 0, 2, 6, 9, a);
    findSchedules(&found, 0, 2, 1, 52, a);  // no repeats
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(f.l1, found[0]->id);
    found.clear();
    findSchedules(&found, 0, 2, 7, 9, a);
    EXPECT_TRUE(found.empty());
}

TEST_F(ScheduleTest, WholeDurationCountsNormalWeeksOnly)
{
    Schedule s = make(3, 6);
    s.week_flags[3] = 'N';
    s.week_flags[4] = 'H';
    s.week_flags[5] = 'N';
    s.week_flags[6] = 'D';
    // Weeks 3 and 5 are normal, so 2 weeks of 2 slots give 4. A week number indexes the flags
    // directly.
    EXPECT_EQ(4, getScheduleWholeDuration(&s));
    s.toWeek = 2;
    EXPECT_EQ(0, getScheduleWholeDuration(&s));
    s.fromWeek = 50;
    s.toWeek = 60;  // weeks past the flags count nothing and read nothing
    // Weeks 50, 51 and 52 count, 3 times 2 slots; the flags end at index 52.
    EXPECT_EQ(6, getScheduleWholeDuration(&s));
}

TEST_F(ScheduleTest, AppendJoinsEqualTouchingLessons)
{
    ScheduleArray list;
    Schedule a = make(1, 4);
    ASSERT_EQ(0, appendSchedule(list, &a));
    // Week 5 follows week 4 directly, so the entry grows to weeks 1 to 8. Weeks 10 to 12 below
    // leave week 9 free and start a new entry.
    Schedule b = make(5, 8);
    ASSERT_EQ(0, appendSchedule(list, &b));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(1, list[0].fromWeek);
    EXPECT_EQ(8, list[0].toWeek);
    Schedule c = make(10, 12);
    appendSchedule(list, &c);
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(list[0].id + 1, list[1].id);
    // The locked flag differs, so this lesson isn't merged, and its marks are cleared in the list.
    Schedule locked = make(1, 12, SCHEDULE_FLAG_LOCKED);
    locked.marks = 3;
    appendSchedule(list, &locked);
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(0u, list[2].marks);
}

TEST_F(ScheduleTest, DeleteByIndexChecksRangeAndLogsReason)
{
    ScheduleArray& a = P().scheduleArray;
    // The assignment overwrites the whole new lesson, id included, so the id must be set after it.
    // With the faculty's three lessons this makes five.
    for (int i = 0; i < 2; ++i) *getNewSchedule(a) = make(1, 2), a.back().id = 100 + i;
    ASSERT_EQ(5u, a.size());
    int fourth = a[3].id, fifth = a[4].id;
    EXPECT_EQ(-1, deleteScheduleByIndex(a, 5, "x"));
    EXPECT_EQ(-1, deleteScheduleByIndex(a, -1, "x"));
    EXPECT_EQ(0, log.count(LOG_INFO));
    ASSERT_EQ(0, deleteScheduleByIndex(a, 2, "When testing"));
    ASSERT_EQ(4u, a.size());
    // Later lessons move down one place and keep their order.
    EXPECT_EQ(fourth, a[2].id);
    EXPECT_EQ(fifth, a[3].id);
    EXPECT_EQ(1, log.count(LOG_INFO));
    EXPECT_TRUE(log.contains("SCHEDULE DELETED from course Optics, week from 1 to 52, day 2 hour 0. Reason: When testing"));
    EXPECT_EQ(-1, deleteSchedule(a, 12345, "x"));
    EXPECT_EQ(1, log.count(LOG_INFO));
    a[0].course_id = 777;
    ASSERT_EQ(0, deleteSchedule(a, a[0].id, "gone"));
    EXPECT_TRUE(log.contains("SCHEDULE DELETED from course id which does not exists any more 777"));
}

TEST_F(ScheduleTest, CopiesKeepOrTakeIdAndClearMarks)
{
    Schedule src = make(2, 9);
    src.id = 5;
    src.old_id = 6;
    src.marks = 7;
    src.working = 8;
    src.misc_flags = "{x}";
    Schedule dst;
    dst.id = 1;
    dst.old_id = 2;
    dst.marks = 3;
    copyScheduleData(&dst, &src);
    EXPECT_EQ(1, dst.id);
    EXPECT_EQ(2, dst.old_id);
    EXPECT_EQ(0u, dst.marks);
    EXPECT_EQ(8, dst.working);
    EXPECT_EQ("{x}", dst.misc_flags);
    // Unlike copyScheduleData, this takes over the id, but old_id still stays.
    copySchedule(&dst, &src);
    EXPECT_EQ(5, dst.id);
    EXPECT_EQ(2, dst.old_id);
    ClearSchedule(&dst);
    EXPECT_EQ(0, dst.id);
    EXPECT_TRUE(dst.misc_flags.empty());
}

TEST_F(ScheduleTest, ReadersCutLongFields)
{
    Schedule s;
    setScheduleWeekFlags(&s, std::string(80, 'F'));
    EXPECT_EQ(WEEK_FLAGS_LEN, s.week_flags.size());
    setScheduleMisc(&s, std::string(300, 'm'));
    EXPECT_EQ(SCHEDULE_MISC_LEN, s.misc_flags.size());
}

}  // namespace

namespace {

TEST(WeekTableColourTest, PaintsOnlyWhiteOrTransparentCells)
{
    std::map<std::pair<int, int>, uint32_t> cells;
    // A cell missing from the map reads as white, so it can be painted; writes go into the map.
    CellAccess access{[&](int c, int r) {
                          auto it = cells.find({c, r});
                          return it == cells.end() ? 0xFFFFFFu : it->second;
                      },
                      [&](int c, int r, uint32_t v) { cells[{c, r}] = v; }};
    cells[{3, 5}] = 0x1000000;  // transparent: painted
    cells[{3, 6}] = 0x00FF00;   // another colour: left
    colorWeekTableCells(access, 2, 3, 4, 0xFF0000);  // day 2 -> column 3, slots 3..6 -> rows 4..7
    EXPECT_EQ(0xFF0000u, cells[std::make_pair(3, 4)]);
    EXPECT_EQ(0xFF0000u, cells[std::make_pair(3, 5)]);
    EXPECT_EQ(0x00FF00u, cells[std::make_pair(3, 6)]);
    EXPECT_EQ(0xFF0000u, cells[std::make_pair(3, 7)]);
    // Asking with count matters, because indexing would insert the very cell that must be absent.
    EXPECT_EQ(0u, cells.count(std::make_pair(3, 8)));
    EXPECT_EQ(0u, cells.count(std::make_pair(2, 4)));
}

}  // namespace
