// Optimisation commands on the shown week.
#include <gtest/gtest.h>

#include <functional>

#include "engine/conflicts.h"
#include "engine/weekcommands.h"
#include "model/blocked_years.h"
#include "model/durations.h"
#include "model/reservations.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

using vt::test::ModelBuilder;

namespace {

class WeekCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMiscDefaults();
        settings().iterationsProf = 6;
        settings().iterationsGrp = 6;
        blockedYears().data.clear();
        OPT_MAN_PAUSES = "groups %d, tutors %d, major %d";
        RequestAbort(false);
        DiscardShuffleUndo();
        int lec = m.execType("Lecture");
        int prog = m.program("P", 2);
        b1 = m.branch(prog, "P1", 1);
        b2 = m.branch(prog, "P2", 2);
        g1 = m.group("G1", b1);
        g2 = m.group("G2", b2);
        for (int i = 0; i < 4; ++i) rooms.push_back(m.room("R" + std::to_string(i), 40));
        t1 = m.tutor("A", "One");
        t2 = m.tutor("B", "Two");
        // tutor 1 teaches C1 (group 1) at 2 and C3 (group 2) at 8 on Monday: a pause
        // of 4 slots; group 1 has C2 with tutor 2 at 4.
        auto course = [&](const char* name, int tutor, int group, int* tp) {
            int c = m.course(name, {b1});
            int t = m.turn(m.coursePart(c, lec), {tutor});
            *tp = m.turnPart(t, {group});
            insertDurationForPeriod(&getTurnById(t)->durations, 1, 52, "1");
            return c;
        };
        c1 = course("C1", t1, g1, &tpA);
        int c2 = course("C2", t2, g1, &tpB);
        int c3 = course("C3", t1, g2, &tpC);
        lA1 = m.lesson(c1, tpA, rooms[0], 0, 2, 2, 1, 1);
        lA2 = m.lesson(c3, tpC, rooms[1], 0, 8, 2, 1, 1);
        lB = m.lesson(c2, tpB, rooms[2], 0, 4, 2, 1, 1);
        NeedToBeSaved(0);
    }
    void TearDown() override
    {
        blockedYears().data.clear();
        OPT_MAN_PAUSES.clear();
    }
    vt::test::ScopedDataFolder data;
    ModelBuilder m;
    std::vector<int> rooms;
    int b1 = 0, b2 = 0, g1 = 0, g2 = 0, t1 = 0, t2 = 0, c1 = 0, tpA = 0, tpB = 0, tpC = 0, lA1 = 0, lA2 = 0, lB = 0;
};

}  // namespace

TEST_F(WeekCommands, PausesReportUsesTheCheckedFormat)
{
    std::string report;
    ASSERT_EQ(GetPausesCallback(1, &report), 0);
    EXPECT_EQ(report, "groups 0, tutors 2, major 1");
    EXPECT_FALSE(IsProjectChanged());
    OPT_MAN_PAUSES = "%s broken";  // a pack text of the wrong shape is shown as it stands
    ASSERT_EQ(GetPausesCallback(1, &report), 0);
    EXPECT_EQ(report, "%s broken");
    EXPECT_EQ(GetPausesCallback(30, &report), 0);
    ReplaceProject(nullptr);
    EXPECT_EQ(GetPausesCallback(1, &report), 1);  // no sources
}

TEST_F(WeekCommands, TutorOptimisationWritesBackAndClosesThePause)
{
    std::string report;
    ASSERT_EQ(OptimiseShownWeek(WeekOptimisation::Profs, 1, nullptr, &report, 5), 0);
    EXPECT_TRUE(IsProjectChanged());
    std::string after;
    GetPausesCallback(1, &after);
    EXPECT_EQ(after, report);
    EXPECT_NE(report, "groups 0, tutors 2, major 1");
    // tutor 1's lessons moved closer: its Monday lesson of group 1 changed places with C2
    EXPECT_EQ(GetScheduleById(lA1)->start, 4);
    EXPECT_EQ(GetScheduleById(lB)->start, 2);
}

TEST_F(WeekCommands, LockedAndBlockedYearLessonsNeverMove)
{
    GetScheduleById(lA1)->flags = SCHEDULE_FLAG_LOCKED;
    Schedule lockedBefore = *GetScheduleById(lA1);
    ASSERT_EQ(OptimiseShownWeek(WeekOptimisation::All, 1, nullptr, nullptr, 3), 0);
    EXPECT_EQ(GetScheduleById(lA1)->day, lockedBefore.day);
    EXPECT_EQ(GetScheduleById(lA1)->start, lockedBefore.start);
    EXPECT_EQ(GetScheduleById(lA1)->room_id, lockedBefore.room_id);

    blockedYears().data = {1};  // every course is in year 1: nothing may change
    std::vector<Schedule> before = P().scheduleArray;
    ASSERT_EQ(OptimiseShownWeek(WeekOptimisation::Level, 1, nullptr, nullptr, 3), 0);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(P().scheduleArray[i].day, before[i].day);
        EXPECT_EQ(P().scheduleArray[i].start, before[i].start);
        EXPECT_EQ(P().scheduleArray[i].room_id, before[i].room_id);
    }
}

TEST_F(WeekCommands, ShuffleUndoRestoresByIdAndIsDroppedOnChange)
{
    EXPECT_EQ(UndoShuffleCallback(), 1);  // nothing to undo yet
    std::vector<Schedule> before = P().scheduleArray;
    ASSERT_EQ(ShuffleCallback(1, 9), 0);
    EXPECT_TRUE(HasShuffleUndo());
    ASSERT_EQ(UndoShuffleCallback(), 0);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(P().scheduleArray[i].day, before[i].day);
        EXPECT_EQ(P().scheduleArray[i].start, before[i].start);
        EXPECT_EQ(P().scheduleArray[i].room_id, before[i].room_id);
    }
    EXPECT_EQ(UndoShuffleCallback(), 0);  // the copy stays for a second undo
    // a deleted lesson makes the copy stale
    ASSERT_EQ(ShuffleCallback(1, 9), 0);
    deleteSchedule(P().scheduleArray, lB, "test");
    EXPECT_FALSE(HasShuffleUndo());
    EXPECT_EQ(UndoShuffleCallback(), 1);
}

TEST_F(WeekCommands, LevellingWithoutMajorPausesRunsOnce)
{
    deleteSchedule(P().scheduleArray, lA2, "test");
    struct Lines : GenProgress {
        std::vector<std::string> got;
        void line(const std::string& t) override { got.push_back(t); }
    } lines;
    ASSERT_EQ(OptimiseShownWeek(WeekOptimisation::Level, 1, &lines, nullptr, 4), 0);
    EXPECT_EQ(lines.got, (std::vector<std::string>{"0. Leveling, major pauses = 0", "0. Leveling, major pauses = 0"}));
}

// The command sees the shown week; a lesson of several weeks that would meet
// another lesson or a reservation in one of its other weeks keeps its place.
TEST_F(WeekCommands, AMoveThatWouldClashInAnotherWeekIsNotWritten)
{
    // lA1 and lB cover weeks 1-10; in week 1 the optimisation exchanges them.
    struct Case {
        const char* name;
        std::function<void()> inWeek3;  // what stands at Monday 4 in week 3
    };
    const Case cases[] = {
        {"no clash", [] {}},
        {"tutor 1 teaches there in week 3",
         [&] {
             int c = m.course("C4", {b2});
             int t = m.turn(m.coursePart(c, m.execType("Lecture")), {t1});
             insertDurationForPeriod(&getTurnById(t)->durations, 3, 3, "1");
             m.lesson(c, m.turnPart(t, {g2}), rooms[3], 0, 4, 2, 3, 3);
         }},
        {"tutor 1 is blocked there in week 3", [&] {
             int r = m.reservation({}, {t1}, {}, 3, 3);
             Reservation* res = GetReservationById(&P().reservationMap, r);
             res->type = 1;
             res->fromDay = res->toDay = 0;
             res->start = 4;
             res->duration = 2;
         }},
    };
    for (const Case& c : cases) {
        AllocateMemory();  // a fresh project for each case
        rooms.clear();
        SetUp();
        for (int id : {lA1, lB}) GetScheduleById(id)->toWeek = 10;
        c.inWeek3();
        ConflictOptions o;
        o.groupTree = ProjectHasGroupTree();
        ConflictChecker before;
        before.fill(o);
        ASSERT_EQ(OptimiseShownWeek(WeekOptimisation::Profs, 1, nullptr, nullptr, 5), 0) << c.name;
        ConflictChecker after;
        after.fill(o);
        EXPECT_EQ(before.list().count(), after.list().count()) << c.name;
        if (std::string(c.name) == "no clash") {
            EXPECT_EQ(GetScheduleById(lA1)->start, 4) << c.name;  // the exchange of the shown week
            EXPECT_EQ(GetScheduleById(lB)->start, 2) << c.name;
        } else {
            EXPECT_EQ(GetScheduleById(lA1)->start, 2) << c.name;  // both keep their places
            EXPECT_EQ(GetScheduleById(lB)->start, 4) << c.name;
        }
    }
}
