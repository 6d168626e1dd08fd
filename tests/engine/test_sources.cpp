// Generator sources built from the project.
#include <gtest/gtest.h>

#include <limits>

#include "engine/gensources.h"
#include "model/blocked_years.h"
#include "model/durations.h"
#include "model/messages.h"
#include "model/model.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

using vt::test::ModelBuilder;

namespace {

// Checks the records the generator works from, as GenSourceBuilder derives them from the project
// for one week. The fixture sets up one course with one turn, tutor, group and room, and each test
// varies the hours text, the lessons or the limits. buildWeek() then runs prepareGenData()
// followed by prepareOptimatizationSourceData() and returns the records with the counters. In the
// records, state 0 is a lesson still to be placed, 1 one that stands fixed and 2 a lesson of the
// shown week taken over as it is.
struct Built {
    std::vector<OptSrc> src;
    std::vector<int> counters;
};

// Both lists may be null, which asks for the records of a shown week instead of a generation
// scope. A new builder is made per call, so changes to settings or courses between two calls take
// effect.
Built buildWeek(const IntList* programs, const IntList* years, int week)
{
    GenSourceBuilder b(programs, years, 0);
    b.prepareGenData();
    Built out;
    std::vector<PlaceholderEntry> ph;
    std::vector<int> blocks;
    int count = 0;
    out.src = b.prepareOptimatizationSourceData(&count, week, ph, &out.counters, &blocks);
    // The count handed back through the pointer has to agree with the number of records returned.
    EXPECT_EQ(count, static_cast<int>(out.src.size()));
    return out;
}

// The branch is in year 1, which years already names. The programme list starts empty, so a test
// that wants the course in the scope has to put prog there.
class SourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMiscDefaults();
        blockedYears().data.clear();
        int lec = m.execType("Lecture");
        prog = m.program("P", 1);
        int br = m.branch(prog, "P1", 1);
        g = m.group("G", br);
        r = m.room("R", 30);
        t = m.tutor("A", "B");
        c = m.course("C", {br});
        turn = m.turn(m.coursePart(c, lec), {t});
        tp = m.turnPart(turn, {g});
    }
    vt::test::ScopedDataFolder data;
    ModelBuilder m;
    int prog = 0, g = 0, r = 0, t = 0, c = 0, turn = 0, tp = 0;
    IntList programs{}, years{1};
};

}  // namespace

TEST_F(SourcesTest, LockedLessonCountsAgainstTheWeeksHours)
{
    insertDurationForPeriod(&getTurnById(turn)->durations, 1, 52, "2+2");
    int l = m.lesson(c, tp, r, 1, 2, 4, 1, 52);  // a locked 2-hour lesson
    // The lock is what makes the lesson stand: the scope covers the course, and an unlocked lesson
    // would be generated again.
    GetScheduleById(l)->flags = SCHEDULE_FLAG_LOCKED;
    programs = IntList{prog};
    Built w = buildWeek(&programs, &years, 3);
    ASSERT_EQ(w.src.size(), 2u);
    EXPECT_EQ(w.src[0].state, 1);
    EXPECT_EQ(w.src[0].locked, 1);
    EXPECT_EQ(w.src[0].lessonId, l);
    EXPECT_EQ(w.src[0].lessonIndex, 0);  // its own lesson
    EXPECT_EQ(w.src[1].state, 0);
    // "2+2" asks for two pieces of 4 slots. The locked lesson uses up one of them, and the other
    // is left to place.
    EXPECT_EQ(w.src[1].duration, 4);
    EXPECT_EQ(w.src[1].pieceIndex, 0);
    // The counters are indexed by the record's turn part position, not by its id, and hold slots:
    // the 4 of the locked lesson.
    EXPECT_EQ(w.counters[static_cast<size_t>(w.src[0].turnPart)], 4);
}

TEST_F(SourcesTest, AtMostOneLessonAGeneratedDay)
{
    // Seven pieces are more than the generated days, so the number of records shows the number of
    // days: 5 without the weekend and 6 with Saturday.
    insertDurationForPeriod(&getTurnById(turn)->durations, 1, 52, "2+2+2+2+2+2+2");
    programs = IntList{prog};
    settings().settingsFlags &= ~(GENERATE_SATURDAYS | GENERATE_SUNDAYS);
    EXPECT_EQ(buildWeek(&programs, &years, 1).src.size(), 5u);
    settings().settingsFlags |= GENERATE_SATURDAYS;
    EXPECT_EQ(buildWeek(&programs, &years, 1).src.size(), 6u);
    Built w = buildWeek(&programs, &years, 1);
    // Still the number of pieces in the text, although only six records were made for them.
    EXPECT_EQ(w.src[0].lessonsInWeek, 7);
}

TEST_F(SourcesTest, CoursesOutsideTheScopeOnlyStand)
{
    insertDurationForPeriod(&getTurnById(turn)->durations, 1, 52, "2");
    // Unlocked, so only the course's place in the scope decides whether it stands or is generated
    // again.
    int l = m.lesson(c, tp, r, 0, 2, 4, 1, 52);
    programs = IntList{prog};
    getCourseById(c)->type = 1;  // a total-hours course is not generated
    Built w = buildWeek(&programs, &years, 1);
    ASSERT_EQ(w.src.size(), 1u);
    EXPECT_EQ(w.src[0].state, 1);
    EXPECT_EQ(w.src[0].lessonId, l);
    getCourseById(c)->type = 0;
    getCourseById(c)->flags = COURSE_FLAG_NOT_GENERATED;
    EXPECT_EQ(buildWeek(&programs, &years, 1).src.size(), 1u);
    getCourseById(c)->flags = 0;
    // An id other than the course's own programme, so the course falls out of the scope and its
    // lesson is only an obstacle for others.
    IntList other{prog + 100};
    EXPECT_EQ(buildWeek(&other, &years, 1).src[0].state, 1);
    Built in = buildWeek(&programs, &years, 1);
    // One record and not two: the unlocked lesson itself gets no fixed record beside the piece to
    // place.
    ASSERT_EQ(in.src.size(), 1u);
    EXPECT_EQ(in.src[0].state, 0);  // in the scope the unlocked lesson is regenerated
}

TEST_F(SourcesTest, ShownWeekTakesOverTheLessons)
{
    // Pieces of 4 and 2 slots. The first two lessons below have just these lengths and take them
    // over, so the third finds no piece left.
    insertDurationForPeriod(&getTurnById(turn)->durations, 1, 52, "2+1");
    int a = m.lesson(c, tp, r, 0, 2, 4, 1, 52);
    int extra = m.lesson(c, tp, r, 2, 6, 2, 1, 52);
    int third = m.lesson(c, tp, r, 3, 6, 2, 1, 52);  // more lessons than pieces
    Built w = buildWeek(nullptr, nullptr, 10);
    ASSERT_EQ(w.src.size(), 3u);
    EXPECT_EQ(w.src[0].state, 2);
    EXPECT_EQ(w.src[0].lessonId, a);
    EXPECT_EQ(w.src[1].state, 2);
    EXPECT_EQ(w.src[1].lessonId, extra);
    EXPECT_EQ(w.src[2].state, 1);  // still stands, as a fixed record
    EXPECT_EQ(w.src[2].lessonId, third);
}

TEST_F(SourcesTest, PlaceholderWithOnePossibleTutorIsReplaced)
{
    // The tutor made next bears exactly this name, and that is how it is recognised as a
    // placeholder.
    UNDEFINED_TEACHER_STR = "N.N.";
    int ph = m.tutor("N.N.", "");
    int real = m.tutor("Real", "One");
    getTurnById(turn)->tutors[0] = ph;
    insertDurationForPeriod(&getTurnById(turn)->durations, 1, 52, "2");
    CoursePart* cp = getTurnById(turn)->coursePart;
    AddToIntList(&cp->possible_tutors, 999);  // no such tutor: skipped
    AddToIntList(&cp->possible_tutors, real);
    programs = IntList{prog};
    // Built here and not through buildWeek(), because the test needs the builder's tutorPos() and
    // the placeholder table.
    GenSourceBuilder b(&programs, &years, 0);
    b.prepareGenData();
    std::vector<PlaceholderEntry> table;
    std::vector<int> counters, blocks;
    int count = 0;
    auto src = b.prepareOptimatizationSourceData(&count, 1, table, &counters, &blocks);
    ASSERT_EQ(src.size(), 1u);
    // Records hold positions in the builder's tutor list, so the id has to be translated before
    // comparing.
    EXPECT_EQ(src[0].tutors[0], b.tutorPos(real));
    EXPECT_EQ(src[0].chooseTutor, 0);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].tutorId, real);
    // The table is emptied before the second call, so entries of the first one cannot mix with it.
    // The unknown id 999 is still in the list but does not count: two candidates, not three.
    AddToIntList(&cp->possible_tutors, t);  // two candidates: the engine chooses
    table.clear();
    src = b.prepareOptimatizationSourceData(&count, 1, table, &counters, &blocks);
    EXPECT_EQ(src[0].chooseTutor, 1);
    ASSERT_TRUE(src[0].possibleTutors);
    EXPECT_EQ(src[0].possibleTutors->size(), 2u);
    UNDEFINED_TEACHER_STR.clear();
}

TEST_F(SourcesTest, HourLimitsPastAWeekLimitNothingAndStayCountableInSlots)
{
    const int big = std::numeric_limits<int>::max();
    settings().maxTutHrs = big;
    settings().maxGrpHrs = big;
    settings().maxTutHrsWeek = big;
    settings().maxGrpHrsWeek = big;
    settings().mandatoryBreak = big;
    // Each text is a tutor's own daily limit. The two bounds allow a range, because a limit beyond
    // the day may be cut to any value that no longer limits.
    struct Case {
        const char* dailyText;
        int expectAtLeast;  // hours
        int expectAtMost;
    } cases[] = {
        {"2147483647", MAX_TIME_SLOTS / 2, big / 2},
        {"99999999999", MAX_TIME_SLOTS / 2, big / 2},  // past int: still no limit, not the setting's
        {"-2147483648", 0, 0},                          // none: the setting's limit
        {"6", 6, 6},
    };
    for (const Case& c : cases) {
        getTutorById(t)->misc_flags = c.dailyText;
        GenSourceBuilder b(&programs, &years, 0);
        b.prepareGenData();
        // Hides the fixture's g, the group id, inside this loop, as the loop variable c hides the
        // course.
        const GenSettings& g = b.data.settings;
        for (int limit : {g.maxTutHrs, g.maxGrpHrs, g.mandatoryBreak}) {
            // Limits are in hours and get doubled into slots. At most big / 2 keeps that doubling
            // within int, and at least a full day of slots means nothing is limited.
            EXPECT_LE(limit, big / 2);
            EXPECT_GE(limit * 2, MAX_TIME_SLOTS);
        }
        for (int limit : {g.maxTutHrsWeek, g.maxGrpHrsWeek}) {
            EXPECT_LE(limit, big / 2);
            EXPECT_GE(limit * 2, GEN_DAYS * MAX_TIME_SLOTS);
        }
        const GenTutor& gt = b.data.tutors[static_cast<size_t>(b.tutorPos(t))];
        EXPECT_GE(gt.dailyHrs, c.expectAtLeast) << c.dailyText;
        EXPECT_LE(gt.dailyHrs, c.expectAtMost) << c.dailyText;
    }
    // Settings as written below zero allow nothing, as before.
    settings().maxTutHrs = std::numeric_limits<int>::min();
    GenSourceBuilder b(&programs, &years, 0);
    b.prepareGenData();
    EXPECT_EQ(b.data.settings.maxTutHrs, 0);
}

TEST_F(SourcesTest, HugeOrNegativeHeadCountsStayCountable)
{
    const int big = std::numeric_limits<int>::max();
    int br = GetGroupById(g)->branch_id;
    int h = m.group("H", br);
    // Added to the 20 heads of the second group, this would pass the largest int, so the sum for
    // tp2 shows whether the adding is bounded.
    GetGroupById(g)->size = big;
    GetGroupById(h)->size = 20;
    int tp2 = m.turnPart(turn, {g, h});
    getRoomById(r)->num_of_seats = std::numeric_limits<int>::min();
    insertDurationForPeriod(&getTurnById(turn)->durations, 1, 52, "2");
    programs = IntList{prog};
    GenSourceBuilder b(&programs, &years, 0);
    b.prepareGenData();
    // A negative number of seats is taken as none.
    EXPECT_EQ(b.data.rooms[static_cast<size_t>(b.roomPos(r))].seats, 0);
    std::vector<PlaceholderEntry> table;
    std::vector<int> counters, blocks;
    int count = 0;
    auto src = b.prepareOptimatizationSourceData(&count, 1, table, &counters, &blocks);
    // Without this check an empty result would let the loop below pass without testing anything.
    ASSERT_FALSE(src.empty());
    for (const OptSrc& o : src) {
        // More heads than any room holds, and no wrap below zero.
        EXPECT_GT(o.size, 30) << o.turnPartId;
        EXPECT_LE(o.size, big / 2) << o.turnPartId;
        if (o.turnPartId == tp2) {
            EXPECT_EQ(o.groups.size(), 2u);
        }
    }
}
