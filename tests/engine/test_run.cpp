// The generation run on small hand-made projects.
#include <gtest/gtest.h>

#include "engine/generator.h"
#include "model/blocked_years.h"
#include "model/durations.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

using vt::test::ModelBuilder;

namespace {

// Builds a small three-course project, runs StartGenerating on it and compares the lesson store
// before and after. The fixture resets the global settings, the blocked years and the abort and
// changed flags, then build() fills the project and returns its ids in Proj. Each run test picks
// programmes, calls StartGenerating and reads the outcome from GenRunResult and from
// P().scheduleArray, which lessonConflicts() and slotsOfTurnPart() summarise. Status 0 means the
// lessons were replaced, 1 that the run was stopped and -1 that it was refused. ResultStore is
// also tested directly, without a project.
struct Proj {
    int p1, p2, b1, b2, b3;
    int g1, g2, g3;
    int r1, r2, r3;
    int t1, t2, t3;
    int c1, c2, c3;
    int tp1, tp2, tp3;
    int turn2;
    int locked, outside, old;
};


// Three courses: c1 (programme 1, year 1) fully covered by a locked lesson,
// c2 (programme 1, year 2) with "2+2" hours, c3 (programme 2) with one
// unlocked lesson of its own.
Proj build(ModelBuilder& m)
{
    // The locals t1 and t3 below are turn ids, while p.t1 to p.t3 are tutor ids. Of the turns only
    // turn2 is kept in Proj, because later tests change its tutor or its total.
    Proj p{};
    int lec = m.execType("Lecture");
    p.p1 = m.program("P1", 2);
    p.p2 = m.program("P2", 1);
    p.b1 = m.branch(p.p1, "P1-1", 1);
    p.b2 = m.branch(p.p1, "P1-2", 2);
    p.b3 = m.branch(p.p2, "P2-1", 1);
    p.g1 = m.group("G1", p.b1);
    p.g2 = m.group("G2", p.b2);
    p.g3 = m.group("G3", p.b3);
    // Twenty heads fit even the smallest room, which has 30 seats, so seating does not rule out a
    // room.
    for (int g : {p.g1, p.g2, p.g3}) GetGroupById(g)->size = 20;
    p.r1 = m.room("R1", 30);
    p.r2 = m.room("R2", 40);
    p.r3 = m.room("R3", 50);
    p.t1 = m.tutor("Ann", "One");
    p.t2 = m.tutor("Bob", "Two");
    p.t3 = m.tutor("Cid", "Three");
    p.c1 = m.course("C1", {p.b1});
    p.c2 = m.course("C2", {p.b2});
    p.c3 = m.course("C3", {p.b3});
    int t1 = m.turn(m.coursePart(p.c1, lec), {p.t1});
    p.turn2 = m.turn(m.coursePart(p.c2, lec), {p.t2});
    int t3 = m.turn(m.coursePart(p.c3, lec), {p.t3});
    p.tp1 = m.turnPart(t1, {p.g1});
    p.tp2 = m.turnPart(p.turn2, {p.g2});
    p.tp3 = m.turnPart(t3, {p.g3});
    // The text gives hours per week for weeks 1 to 4, while lessons are measured in half-hour
    // slots. "2+2" therefore asks for two lessons of 4 slots each, 8 slots a week.
    insertDurationForPeriod(&getTurnById(t1)->durations, 1, 4, "2");
    insertDurationForPeriod(&getTurnById(p.turn2)->durations, 1, 4, "2+2");
    insertDurationForPeriod(&getTurnById(t3)->durations, 1, 4, "2");
    p.locked = m.lesson(p.c1, p.tp1, p.r1, 0, 2, 4, 1, 4);  // 2 hours
    // The note, the week flag and the merge id are set by hand so that the first test can tell
    // whether a kept lesson is carried over with all its fields or only with its time and place.
    GetScheduleById(p.locked)->flags = SCHEDULE_FLAG_LOCKED;
    GetScheduleById(p.locked)->misc_flags = "locked note";
    GetScheduleById(p.locked)->week_flags[2] = 'D';
    GetScheduleById(p.locked)->merge_id = 7;
    // One hour on day 1 in programme 2. It lies outside the scope when only p1 is ticked, but is
    // replaceable when both programmes are.
    p.outside = m.lesson(p.c3, p.tp3, p.r1, 1, 2, 2, 1, 4);
    GetScheduleById(p.outside)->misc_flags = "outside note";
    GetScheduleById(p.outside)->schedule_misc_id = 3;
    // The one unlocked lesson of programme 1. It is what a run over p1 removes, unless year 2 is
    // blocked.
    p.old = m.lesson(p.c2, p.tp2, p.r2, 4, 8, 2, 1, 4);
    return p;
}

// Double bookings of rooms, tutors and groups among the lessons, week by week.
std::string lessonConflicts()
{
    // Each pair is looked at once, with j starting after i, and the first clash found ends the
    // search. An empty string means that no pair clashes.
    const auto& a = P().scheduleArray;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = i + 1; j < a.size(); ++j) {
            const Schedule& x = a[i];
            const Schedule& y = a[j];
            // Week ranges include both ends, so weeks 1-4 and 4-6 overlap while 1-3 and 4-6 do
            // not.
            if (x.day != y.day || x.toWeek < y.fromWeek || y.toWeek < x.fromWeek) continue;
            // A lesson takes the slots from start up to but not including start + duration. A
            // lesson at slot 2 with 4 slots ends before slot 6, so another one starting at 6 is no
            // clash.
            if (x.start >= y.start + y.duration || y.start >= x.start + x.duration) continue;
            if (x.room_id == y.room_id) return "room";
            TurnPart* tx = getTurnPartById(x.turn_part_id);
            TurnPart* ty = getTurnPartById(y.turn_part_id);
            // Without both turn parts there are no tutors or groups to compare; the room has been
            // compared already.
            if (!tx || !ty) continue;
            for (int t : tx->turn->tutors)
                if (IntListContains(&ty->turn->tutors, t)) return "tutor";
            for (int g : tx->groups)
                if (IntListContains(&ty->groups, g)) return "group";
        }
    return "";
}

// Adds up slots, not hours: two 2-hour lessons in the asked week give 4 + 4 = 8. A lesson joined
// over several weeks counts once for each week asked about.
int slotsOfTurnPart(int tpId, int week)
{
    int n = 0;
    for (const Schedule& l : P().scheduleArray)
        if (l.turn_part_id == tpId && l.fromWeek <= week && week <= l.toWeek) n += l.duration;
    return n;
}

// Gives each run test a freshly built project with a fixed seed and few iterations. Tests change
// opt, programs or the model before they call StartGenerating.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, since the iteration counts below would otherwise be overwritten by the
        // defaults.
        SetMiscDefaults();
        settings().generatorIterations = 2;
        settings().iterationsProf = 4;
        settings().iterationsGrp = 4;
        blockedYears().data.clear();
        UNDEFINED_TEACHER_STR = "Undefined";
        // The abort request and the changed flag are global. Both are cleared here so that what a
        // test reads afterwards comes from its own run.
        RequestAbort(false);
        NeedToBeSaved(0);
        p = build(m);
        // A fixed seed makes a run repeatable, which SameSeedGivesTheSameLessons depends on.
        opt.seed = 17;
        opt.checkMode = true;
        opt.showMessage = false;
        opt.prioritiesPath = data.file("none.txt");
    }
    void TearDown() override
    {
        UNDEFINED_TEACHER_STR.clear();
        blockedYears().data.clear();
        RequestAbort(false);
    }
    // Members are created in this order and destroyed in reverse, so the data folder and the log
    // capture exist for as long as the model does.
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    ModelBuilder m;
    Proj p;
    GenRunOptions opt;
    // Years are the year numbers of the branches, 1 and 2 in build(). Programmes are ids, so the
    // tests that depend on the scope set them from Proj.
    IntList programs{1}, years{1, 2};
};

}  // namespace

TEST_F(RunTest, ReplacesOnlyTheUnlockedLessonsOfTheScope)
{
    programs = IntList{p.p1};
    // Copied by value, because the run replaces the lesson store and a pointer taken before it may
    // no longer be good.
    Schedule lockedBefore = *GetScheduleById(p.locked);
    Schedule outsideBefore = *GetScheduleById(p.outside);
    GenRunResult r = StartGenerating(&years, &programs, 0, opt);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(r.checkMismatches, 0);
    EXPECT_EQ(r.unsolved, 0);
    // Only p.old goes: the locked lesson is in the scope but stays, and p.outside belongs to
    // programme 2.
    EXPECT_EQ(r.removedLessons, 1);
    // kept lessons are carried over whole
    const Schedule* l = GetScheduleById(p.locked);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->misc_flags, lockedBefore.misc_flags);
    EXPECT_EQ(l->week_flags, lockedBefore.week_flags);
    EXPECT_EQ(l->merge_id, 7);
    EXPECT_EQ(l->day, 0);
    const Schedule* o = GetScheduleById(p.outside);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->misc_flags, outsideBefore.misc_flags);
    EXPECT_EQ(o->schedule_misc_id, 3);
    // c2 is generated: two 2-hour lessons in each week, joined over the weeks by the memory
    for (int w = 1; w <= 4; ++w) EXPECT_EQ(slotsOfTurnPart(p.tp2, w), 8) << w;
    // The hours were entered for weeks 1 to 4 only, so week 5 must stay empty.
    EXPECT_EQ(slotsOfTurnPart(p.tp2, 5), 0);
    EXPECT_EQ(slotsOfTurnPart(p.tp1, 1), 4);  // only the locked lesson
    // The locked lesson, the outside one and two for c2, each covering weeks 1 to 4. Without
    // joining, c2 alone would hold 2 x 4 = 8 lessons.
    EXPECT_EQ(P().scheduleArray.size(), 4u);
    EXPECT_EQ(lessonConflicts(), "");
    EXPECT_TRUE(log.contains("Reason: When generating the timetable"));
    EXPECT_TRUE(IsProjectChanged());
    for (const Schedule& s : P().scheduleArray) {
        // Day 0 is Monday, so a day below 5 keeps the lessons off the weekend.
        EXPECT_LT(s.day, 5);
        EXPECT_LE(s.start + s.duration, settings().secondaryTo + 2);
    }
}

TEST_F(RunTest, BlockedYearLessonsStayAndAreNotGenerated)
{
    programs = IntList{p.p1};
    // Year 2 is the year of c2's branch. The year stays ticked in years, so this shows that
    // blocking wins over the choice of scope.
    blockedYears().data = {2};
    Schedule before = *GetScheduleById(p.old);
    GenRunResult r = StartGenerating(&years, &programs, 0, opt);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.removedLessons, 0);
    const Schedule* s = GetScheduleById(p.old);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->day, before.day);
    EXPECT_EQ(s->start, before.start);
    // The same three lessons as before: c2 is blocked, and c1 needs nothing beyond its locked
    // lesson.
    EXPECT_EQ(P().scheduleArray.size(), 3u);
}

TEST_F(RunTest, NothingTickedRefusesAndChangesNothing)
{
    IntList none;
    auto before = P().scheduleArray.size();
    GenRunResult r = StartGenerating(&years, &none, 0, opt);
    EXPECT_EQ(r.status, -1);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(P().scheduleArray.size(), before);
    EXPECT_FALSE(IsProjectChanged());
}

TEST_F(RunTest, AbortedRunChangesNothing)
{
    // Asks for the stop from inside the run, at the first progress line, so the request cannot be
    // lost to anything the run does before it starts reporting.
    struct AbortOnFirstLine : GenProgress {
        void line(const std::string&) override { RequestAbort(true); }
    } sink;
    opt.progress = &sink;
    programs = IntList{p.p1, p.p2};
    // The whole store is copied, since the order, the ids and the places of the lessons are
    // compared afterwards.
    auto before = P().scheduleArray;
    GenRunResult r = StartGenerating(&years, &programs, 0, opt);
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(P().scheduleArray.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(P().scheduleArray[i].id, before[i].id);
        EXPECT_EQ(P().scheduleArray[i].day, before[i].day);
        EXPECT_EQ(P().scheduleArray[i].start, before[i].start);
    }
    EXPECT_FALSE(IsProjectChanged());
}

// The weeks end at 100 %, and Stop is withdrawn before the lessons are
// replaced; a stop asked for before that is honoured.
TEST_F(RunTest, StopIsWithdrawnBeforeTheLessonsAreReplaced)
{
    // Records the order of the progress calls: how many percentages had been reported, and how
    // many lessons were in the store, when replacing() was called.
    struct Sink : GenProgress {
        std::vector<int> percents;
        std::vector<size_t> lessonsAtReplacing;
        int percentsBeforeReplacing = -1;
        bool stopAtLastWeek = false;
        void percent(int value) override
        {
            percents.push_back(value);
            // The year counts 52 weeks and the last one with hours is week 4, so its report is 4 *
            // 100 / 52 = 7 in whole numbers. Changing the weeks in build() would move this value.
            if (stopAtLastWeek && value == 4 * 100 / 52) RequestAbort(true);
        }
        void replacing() override
        {
            lessonsAtReplacing.push_back(P().scheduleArray.size());
            percentsBeforeReplacing = static_cast<int>(percents.size());
        }
    } sink;
    opt.progress = &sink;
    programs = IntList{p.p1, p.p2};
    const size_t before = P().scheduleArray.size();
    GenRunResult r = StartGenerating(&years, &programs, 0, opt);
    ASSERT_EQ(0, r.status) << r.message;
    ASSERT_FALSE(sink.percents.empty());
    EXPECT_EQ(100, sink.percents.back());
    ASSERT_EQ(std::vector<size_t>{before}, sink.lessonsAtReplacing);  // once, before the store changed
    // Exactly one percentage, the closing 100, is reported after replacing().
    EXPECT_EQ(static_cast<int>(sink.percents.size()) - 1, sink.percentsBeforeReplacing);  // after the last week

    // a stop asked for in the last week's progress: nothing is replaced
    ModelBuilder again;
    // The first run has replaced the lessons, so the project is built anew and p takes the new
    // ids.
    p = build(again);
    Sink stopping;
    stopping.stopAtLastWeek = true;
    opt.progress = &stopping;
    // Taken after the rebuild, so it holds the three built lessons and not the result of the first
    // run.
    const std::vector<Schedule> kept = P().scheduleArray;
    r = StartGenerating(&years, &programs, 0, opt);
    EXPECT_EQ(1, r.status);
    EXPECT_TRUE(stopping.lessonsAtReplacing.empty());
    EXPECT_EQ(kept.size(), P().scheduleArray.size());
}

TEST_F(RunTest, SameSeedGivesTheSameLessons)
{
    // The ids come from the fixture's own project and are used for both rebuilt ones, so build()
    // has to give out the same ids every time.
    programs = IntList{p.p1, p.p2};
    auto snapshot = [] {
        // Ids are part of the snapshot, so two runs must also agree on the order in which lessons
        // are created.
        std::vector<std::array<int, 7>> v;
        for (const Schedule& s : P().scheduleArray)
            v.push_back({s.id, s.turn_part_id, s.room_id, s.day, s.start, s.fromWeek, s.toWeek});
        return v;
    };
    ModelBuilder m2;
    build(m2);
    ASSERT_EQ(StartGenerating(&years, &programs, 0, opt).status, 0);
    auto first = snapshot();
    ModelBuilder m3;
    build(m3);
    ASSERT_EQ(StartGenerating(&years, &programs, 0, opt).status, 0);
    EXPECT_EQ(snapshot(), first);
    EXPECT_EQ(lessonConflicts(), "");
}

TEST_F(RunTest, PlaceholderTutorIsReplacedAndWrittenIntoTheTurn)
{
    // The name equals UNDEFINED_TEACHER_STR from SetUp, which makes this tutor a placeholder.
    int ph = m.tutor("Undefined", "");
    Turn* t = getTurnById(p.turn2);
    t->tutors[0] = ph;
    // With Cid as the only possible tutor, the result of the replacement is certain and can be
    // compared exactly.
    AddToIntList(&t->coursePart->possible_tutors, p.t3);
    programs = IntList{p.p1};
    GenRunResult r = StartGenerating(&years, &programs, 0, opt);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(getTurnById(p.turn2)->tutors[0], p.t3);
    EXPECT_EQ(slotsOfTurnPart(p.tp2, 2), 8);
    // Cid also teaches the outside lesson on day 1, slots 2-3, so this checks that his new lessons
    // keep clear of it.
    EXPECT_EQ(lessonConflicts(), "");
}

TEST_F(RunTest, EmptyPlaceholderTextMatchesNoTutor)
{
    UNDEFINED_TEACHER_STR.clear();
    // Bob is a real tutor and Cid is offered beside him. An empty placeholder text must not turn
    // Bob into a placeholder.
    Turn* t = getTurnById(p.turn2);
    AddToIntList(&t->coursePart->possible_tutors, p.t3);
    programs = IntList{p.p1};
    ASSERT_EQ(StartGenerating(&years, &programs, 0, opt).status, 0);
    EXPECT_EQ(getTurnById(p.turn2)->tutors[0], p.t2);
}

TEST_F(RunTest, TurnTotalLimitsThePlacedHours)
{
    getTurnById(p.turn2)->dynamicNum = 5;  // 10 slots in the whole run, 8 a week wanted
    programs = IntList{p.p1};
    ASSERT_EQ(StartGenerating(&years, &programs, 0, opt).status, 0);
    int total = 0;
    // A joined lesson counts once per week: 4 slots over weeks 1 to 2 give 4 * 2 = 8.
    for (const Schedule& s : P().scheduleArray)
        if (s.turn_part_id == p.tp2) total += s.duration * (s.toWeek - s.fromWeek + 1);
    EXPECT_LE(total, 10);
    // One full week takes 8 slots, and a third 2-hour lesson would make 12, over the limit of 10.
    EXPECT_GE(total, 8);
}

TEST(ResultStoreTest, JoinsTouchingEqualLessonsOnly)
{
    ResultStore r;
    Schedule kept;
    // Sets every field to a known value first, so that the copies below differ only where the test
    // changes them.
    ClearSchedule(&kept);
    kept.id = 40;
    kept.course_id = 1;
    kept.fromWeek = 1;
    kept.toWeek = 3;
    r.keep(kept);
    Schedule a = kept;
    // With id 0 the store gives out the id itself, one above the highest kept one: 41 after 40.
    a.id = 0;
    a.fromWeek = a.toWeek = 4;
    ASSERT_EQ(r.appendSchedule(a), 0);
    EXPECT_EQ(r.lessons.size(), 2u);  // a kept lesson is never widened
    EXPECT_EQ(r.lessons[1].id, 41);
    a.fromWeek = a.toWeek = 5;
    r.appendSchedule(a);
    EXPECT_EQ(r.lessons.size(), 2u);
    EXPECT_EQ(r.lessons[1].toWeek, 5);
    // Week 6 is missing between this lesson and the one ending in week 5, so they do not touch and
    // a third record appears.
    a.fromWeek = a.toWeek = 7;
    r.appendSchedule(a);
    EXPECT_EQ(r.lessons.size(), 3u);
    Schedule locked = a;
    locked.fromWeek = locked.toWeek = 8;
    // Touches the lesson of week 7 but differs in its flags, so it is not joined to it.
    locked.flags = SCHEDULE_FLAG_LOCKED;
    r.appendSchedule(locked);
    EXPECT_EQ(r.lessons.size(), 4u);
    // Four lessons are stored and the limit passed is 4. Week 20 touches none of them, so a new
    // record would be needed and is refused.
    locked.fromWeek = locked.toWeek = 20;
    EXPECT_EQ(r.appendSchedule(locked, 4), -1);
}

TEST_F(RunTest, ResultPastTheStoreStopsAndChangesNothing)
{
    programs = IntList{p.p1, p.p2};
    opt.capacity = 3;  // the locked lesson and three generated ones would need 4
    auto before = P().scheduleArray;
    GenRunResult r = StartGenerating(&years, &programs, 0, opt);
    EXPECT_EQ(r.status, -1);
    EXPECT_FALSE(r.message.empty());
    ASSERT_EQ(P().scheduleArray.size(), before.size());
    // The ids are compared in order, so a store refilled with new lessons of the same number would
    // be noticed.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(P().scheduleArray[i].id, before[i].id);
    EXPECT_FALSE(IsProjectChanged());
    EXPECT_TRUE(log.contains("Generation stopped"));
}
