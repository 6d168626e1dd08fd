// Pause counts, exchanges and the pause optimisations.
#include <gtest/gtest.h>

#include "genfixture.h"

using gentest::Fixture;

namespace {

// Places source j directly (bypassing the test) for a hand-made layout.
void put(GenEngine& e, int j, int day, int start, int room) { e.place(j, day, start, room); }

}  // namespace

// A pause is the run of free slots between two lessons of one day. The tutor's lessons fill slots
// 2-3 and 8-9, leaving 4-7 free; the group's fill 2-3 and 10-11, leaving 4-9. Mode 0 halves the
// tutor's slots and mode 1 divides them by four.
TEST(Pauses, CountsTutorAndGroupPauses)
{
    Fixture f;
    f.room(30);
    f.room(30);
    int t = f.tutor(), g = f.group(), h = f.group();
    f.lesson({t}, {g}, 2);
    f.lesson({t}, {h}, 2);
    f.lesson({f.tutor()}, {g}, 2);
    auto e = f.engine();
    put(*e, 0, 0, 2, 0);
    put(*e, 1, 0, 8, 1);   // tutor waits 4 slots
    put(*e, 2, 0, 10, 0);  // group g waits 6 slots
    EXPECT_EQ(e->GetProfsPauses(0), 2);  // 4 slots halved
    EXPECT_EQ(e->GetProfsPauses(1), 1);  // 4 / 4
    EXPECT_EQ(e->GetGroupsPauses(), 3);  // 6 slots halved
    // Fills both totals read below, so it has to run after the lessons are placed.
    e->GetProfsPausesAll();
    EXPECT_EQ(e->profPausesTotal, 2);
    EXPECT_EQ(e->profMajorTotal, 1);
    // a group block inside the gap is no pause
    GenBlock b;
    b.groups = {g};
    b.fromDay = b.toDay = 0;
    b.firstSlot = 4;
    b.slotCount = 4;
    f.d.blocks = {b};
    auto e2 = f.engine();
    put(*e2, 0, 0, 2, 0);
    put(*e2, 2, 0, 10, 0);
    // The gap is slots 4-9 and the block takes 4-7, so slots 8 and 9 remain: 2 / 2 = 1.
    EXPECT_EQ(e2->GetGroupsPauses(), 1);
}

// An exchange is all or nothing. Each refusal must leave day, start, room and state of both
// lessons as they were, with the engine's own consistency count still at zero.
TEST(Pauses, SwapHourRefusalsLeaveBothExactlyWhereTheyWere)
{
    Fixture f;
    f.room(30);
    f.room(30);
    int g = f.group();
    f.lesson({f.tutor()}, {g}, 2);
    f.lesson({f.tutor()}, {g}, 2);
    OptSrc& same = f.lesson({f.tutor()}, {g}, 2);
    same.turnPart = 0;  // same turn part as source 0
    OptSrc& anchored = f.lesson({f.tutor()}, {f.group()}, 2);
    anchored.anchors = {GenAnchor{1, 0, 0, 1}};
    auto e = f.engine();
    put(*e, 0, 0, 2, 0);
    put(*e, 1, 1, 4, 1);
    put(*e, 2, 2, 2, 0);
    put(*e, 3, 3, 2, 0);
    // A copy of the sources, taken before the first attempt, against which the positions are
    // compared after all four refusals.
    auto before = e->src;
    EXPECT_EQ(e->SwapHour(0, 2, 0), 0);  // same turn part
    EXPECT_EQ(e->SwapHour(0, 3, 0), 0);  // anchors
    EXPECT_EQ(e->SwapHour(0, -1, 0), 0);
    // a refused placement test: source 1's day is closed for source 0
    e->src[0].turnFlags = 0x2;  // Monday only
    EXPECT_EQ(e->SwapHour(0, 1, 0), 0);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(e->src[i].day, before[i].day);
        EXPECT_EQ(e->src[i].start, before[i].start);
        EXPECT_EQ(e->src[i].room, before[i].room);
        EXPECT_EQ(e->src[i].state, before[i].state);
    }
    EXPECT_EQ(e->checkMismatches, 0) << e->firstMismatch;
    // Day d is open when bit d + 1 is set: 0x2 opens day 0 only, while 0xfe sets bits 1 to 7 and
    // opens all seven days. Source 0 may now go to day 1, so the same exchange succeeds.
    e->src[0].turnFlags = 0xfe;
    EXPECT_EQ(e->SwapHour(0, 1, 0), 1);
    EXPECT_EQ(e->src[0].day, 1);
    EXPECT_EQ(e->src[0].start, 4);
    EXPECT_EQ(e->src[1].day, 0);
    EXPECT_EQ(e->src[1].start, 2);
    EXPECT_EQ(gentest::findConflict(*e), "");
    EXPECT_EQ(e->checkMismatches, 0) << e->firstMismatch;
}

TEST(Pauses, FixedLessonsAreNeverExchanged)
{
    Fixture f;
    f.room(30);
    int g = f.group();
    OptSrc& fixed = f.lesson({f.tutor()}, {g}, 2);
    // State and position are set before the engine is made, so this lesson enters as already fixed
    // and is not placed with put.
    fixed.state = 1;
    fixed.room = 0;
    fixed.day = 0;
    fixed.start = 2;
    f.lesson({f.tutor()}, {g}, 2);
    auto e = f.engine();
    put(*e, 1, 1, 2, 0);
    // Refused in both argument orders, so it does not matter which of the two is the fixed one.
    EXPECT_EQ(e->SwapHour(0, 1, 0), 0);
    EXPECT_EQ(e->SwapHour(1, 0, 0), 0);
}

// All three lessons share one group, so the tutor's later lesson cannot simply move into slots
// 4-5, which the group already uses. Exchanging it with the lesson there closes the gap: the tutor
// then teaches in slots 2-5.
TEST(Pauses, TutorOptimisationClosesAPause)
{
    Fixture f;
    f.d.settings.iterationsProf = 4;
    for (int i = 0; i < 3; ++i) f.room(30);
    int t = f.tutor();
    int g = f.group();
    f.lesson({t}, {g}, 2);
    f.lesson({t}, {g}, 2);
    f.lesson({f.tutor()}, {g}, 2);
    auto e = f.engine();
    put(*e, 0, 0, 2, 0);
    put(*e, 2, 0, 4, 1);   // the group's other lesson sits in the tutor's gap
    put(*e, 1, 0, 6, 2);
    EXPECT_EQ(e->GetProfsPauses(0), 1);
    e->OptimizeProfPauses(0);
    EXPECT_EQ(e->GetProfsPauses(0), 0);
    EXPECT_EQ(gentest::findConflict(*e), "");
    EXPECT_EQ(e->checkMismatches, 0) << e->firstMismatch;
    ASSERT_FALSE(e->progress.lines().empty());
    EXPECT_EQ(e->progress.lines()[0], " 1. Prof. pauses = 1 (0)");
}

TEST(Pauses, GroupOptimisationMovesTheLastLessonIntoTheGap)
{
    Fixture f;
    for (int i = 0; i < 3; ++i) f.room(30);
    int g = f.group();
    f.lesson({f.tutor()}, {g}, 2);
    f.lesson({f.tutor()}, {g}, 2);
    f.lesson({f.tutor()}, {g}, 2);
    auto e = f.engine();
    put(*e, 0, 0, 2, 0);
    put(*e, 1, 0, 4, 1);
    put(*e, 2, 0, 10, 2);  // 4 free slots before it
    // The lessons end at slot 5 and resume at 10, so slots 6-9 are free: 4 / 2 = 2.
    EXPECT_EQ(e->GetGroupsPauses(), 2);
    e->OptimizeGroupPauses(0);
    EXPECT_EQ(e->GetGroupsPauses(), 0);
    EXPECT_EQ(gentest::findConflict(*e), "");
    EXPECT_EQ(e->checkMismatches, 0) << e->firstMismatch;
    // a week without pauses returns at once
    auto lines = e->progress.lines().size();
    // An unchanged number of progress lines shows that no further pass was reported.
    e->OptimizeGroupPauses(0);
    EXPECT_EQ(e->progress.lines().size(), lines);
}

TEST(Pauses, ShufflesKeepTheWeekValid)
{
    Fixture f;
    for (int i = 0; i < 4; ++i) f.room(30);
    std::vector<int> tutors{f.tutor(), f.tutor(), f.tutor()};
    std::vector<int> groups{f.group(), f.group(), f.group()};
    // Tutor i % 3 and group i / 3 pair each tutor with each group exactly once, giving every one
    // of them three lessons.
    for (int i = 0; i < 9; ++i) f.lesson({tutors[static_cast<size_t>(i % 3)]}, {groups[static_cast<size_t>((i / 3) % 3)]}, 2);
    auto e = f.engine(21);
    // The shuffles are tried on a complete week, so the test stops here if any lesson is still
    // unplaced.
    ASSERT_EQ(e->Optimize(-1, 1), 1);
    ASSERT_EQ(e->GetNumberOfUnsolved(), 0);
    EXPECT_EQ(e->ShuffleWithoutPauses(256, 3), 1);
    EXPECT_EQ(e->ShuffleWithPauses(0, -1), 1);
    EXPECT_EQ(e->ShuffleWithPauses(1, 50), 1);
    // Shuffling may move lessons but must not lose one, cause a conflict or upset the engine's
    // bookkeeping. The number of pauses is not checked.
    EXPECT_EQ(e->GetNumberOfUnsolved(), 0);
    EXPECT_EQ(gentest::findConflict(*e), "");
    EXPECT_EQ(e->checkMismatches, 0) << e->firstMismatch;
    e->NivelProfPauses();
    EXPECT_EQ(gentest::findConflict(*e), "");
    EXPECT_EQ(e->checkMismatches, 0) << e->firstMismatch;
}
