// Attempts of one week, condition passes, placement memory, priorities file.
#include <gtest/gtest.h>

#include <random>

#include "genfixture.h"
#include "support/testsupport.h"

using gentest::Fixture;

namespace {

// A small faculty: 3 years of 2 subgroups each, 6 tutors, lectures and tutorials.
Fixture smallFaculty()
{
    // Builds 27 sources of two slots: 3 years times 3 courses times one lecture and two subgroup
    // lessons. The last argument, 10 * y + c, is shared by the three lessons of a course and
    // differs between courses, for example 12 for y = 1, c = 2.
    Fixture f;
    for (int i = 0; i < 5; ++i) f.room(30 + 10 * i);
    std::vector<int> tutors;
    for (int i = 0; i < 6; ++i) tutors.push_back(f.tutor());
    for (int y = 0; y < 3; ++y) {
        int root = f.group(40);
        int a = f.group(20, root, 1), b = f.group(20, root, 1);
        for (int c = 0; c < 3; ++c) {
            // The offsets 0, 1 and 2 give the three lessons of a course three different tutors.
            // The modulo wraps in the third year: y = 2, c = 1 gives 7 % 6 = 1, then tutors 2 and
            // 3.
            int t = tutors[static_cast<size_t>((y * 3 + c) % 6)];
            f.lesson({t}, {root}, 2, 10 * y + c);
            f.lesson({tutors[static_cast<size_t>((y * 3 + c + 1) % 6)]}, {a}, 2, 10 * y + c);
            f.lesson({tutors[static_cast<size_t>((y * 3 + c + 2) % 6)]}, {b}, 2, 10 * y + c);
        }
    }
    return f;
}

std::vector<std::array<int, 4>> positions(const GenEngine& e)
{
    // Copies the values, so a result can still be compared after the engine has moved on. The
    // order matters: the memory test reads index 1 as day, 2 as start and 3 as room.
    std::vector<std::array<int, 4>> p;
    for (const OptSrc& s : e.src) p.push_back({s.state, s.day, s.start, s.room});
    return p;
}

}  // namespace

TEST(WeekPlacement, PlacesEverySourceWithoutConflicts)
{
    Fixture f = smallFaculty();
    auto e = f.engine(11);
    // Optimize returns 1 when the week was worked through, and 0 when it was aborted or there was
    // nothing to do. The tests pass -1 with week 1 and 1 with week 2.
    ASSERT_EQ(e->Optimize(-1, 1), 1);
    EXPECT_EQ(e->GetNumberOfUnsolved(), 0);
    EXPECT_EQ(gentest::findConflict(*e), "");
    EXPECT_EQ(e->checkMismatches, 0) << e->firstMismatch;
    for (const OptSrc& s : e->src) {
        EXPECT_LT(s.day, 5);
        EXPECT_GE(s.start, f.d.settings.primaryFrom);
        // For these two-slot lessons the bound comes down to start <= secondaryTo.
        EXPECT_LE(s.start + s.duration, f.d.settings.secondaryTo + 2);
    }
    // counters = placed durations after the best attempt was copied back
    for (size_t i = 0; i < e->src.size(); ++i) EXPECT_EQ(e->placedSlots[static_cast<size_t>(e->src[i].turnPart)], 2);
    EXPECT_FALSE(e->progress.lines().empty());
}

TEST(WeekPlacement, SameSeedSameResultOtherSeedStillValid)
{
    Fixture f = smallFaculty();
    // Both engines are built before either runs, from the same fixture and seed, so they must
    // agree on state, day, start and room of every source.
    auto a = f.engine(5);
    auto b = f.engine(5);
    a->Optimize(-1, 1);
    b->Optimize(-1, 1);
    EXPECT_EQ(positions(*a), positions(*b));
    auto c = f.engine(99);
    c->Optimize(-1, 1);
    // Another seed may lead to another timetable or to the same one, so only freedom from
    // conflicts is checked here.
    EXPECT_EQ(gentest::findConflict(*c), "");
}

TEST(WeekPlacement, FixedSourcesStayAndBlockOthers)
{
    Fixture f;
    int r = f.room(30);
    int t = f.tutor(), g = f.group();
    // The reference points into the fixture's growing list of sources, so its fields are filled in
    // before the next call of lesson, which may move the elements. The other tests keep to the
    // same order.
    OptSrc& fixed = f.lesson({t}, {g}, 2);
    // State 1 marks a source that stands from the beginning, 2 one the engine has placed, and 0
    // one without a place.
    fixed.state = 1;
    fixed.locked = 1;
    fixed.day = 0;
    fixed.start = 2;
    fixed.room = r;
    f.lesson({t}, {g}, 4);
    auto e = f.engine();
    // The fixed source is counted as soon as the engine is set up. The same check after Optimize
    // shows that it is not counted a second time, which would give 4.
    EXPECT_EQ(e->placedSlots[0], 2);
    ASSERT_EQ(e->Optimize(-1, 1), 1);
    EXPECT_EQ(e->src[0].state, 1);
    EXPECT_EQ(e->src[0].day, 0);
    EXPECT_EQ(e->src[0].start, 2);
    EXPECT_EQ(e->src[1].state, 2);
    EXPECT_EQ(gentest::findConflict(*e), "");
    EXPECT_EQ(e->placedSlots[0], 2);
    EXPECT_EQ(e->placedSlots[1], 4);
}

TEST(WeekPlacement, OverConstrainedWeekReportsUnsolved)
{
    Fixture f;
    f.room(30);
    int t = f.tutor();
    f.d.settings.maxTutHrsWeek = 3;  // 6 slots in the week
    for (int i = 0; i < 5; ++i) f.lesson({t}, {f.group()}, 2);
    auto e = f.engine();
    ASSERT_EQ(e->Optimize(-1, 1), 1);
    // Five lessons need 10 slots and the tutor may teach 6, so three are placed and two are left
    // over. Each lesson has its own group, so only the tutor's limit matters.
    EXPECT_EQ(e->GetNumberOfUnsolved(), 2);
    EXPECT_EQ(gentest::findConflict(*e), "");
    EXPECT_EQ(e->checkMismatches, 0) << e->firstMismatch;
}

TEST(WeekPlacement, MemoryRepeatsLastWeekThroughTheTest)
{
    Fixture f = smallFaculty();
    auto e = f.engine(3);
    ASSERT_EQ(e->Optimize(-1, 1), 1);
    auto week1 = positions(*e);
    EXPECT_EQ(e->memory.size(), e->src.size());
    // week 2: the same sources; a reservation takes one remembered room cell
    std::vector<OptSrc> again = f.s;
    int victim = 0;
    GenBlock block;
    block.rooms = {e->src[static_cast<size_t>(victim)].room};
    block.fromWeek = block.toWeek = 2;
    block.fromDay = block.toDay = e->src[static_cast<size_t>(victim)].day;
    block.firstSlot = e->src[static_cast<size_t>(victim)].start;
    // One blocked slot is enough: it covers the first slot of the remembered lesson, so the whole
    // lesson has to leave that cell.
    block.slotCount = 1;
    // The reservation goes into a copy, so the first engine's data stays as it was in week 1.
    GenData d2 = e->data;
    d2.blocks.push_back(block);
    GenEngine e2(d2, 3);
    // This engine is not made by the fixture, so check mode, abort callback, memory and week are
    // all set by hand before Optimize runs.
    e2.checkMode = true;
    e2.aborted = [] { return false; };
    e2.memory = e->memory;
    e2.setWeek(2, again, {});
    ASSERT_EQ(e2.Optimize(1, 2), 1);
    int same = 0;
    for (size_t i = 0; i < e2.src.size(); ++i)
        if (e2.src[i].day == week1[i][1] && e2.src[i].start == week1[i][2] && e2.src[i].room == week1[i][3]) ++same;
    // The victim has to move and may push others out of their places, so up to three of the 27
    // sources may differ. Index i means the same source in both weeks because the list was copied
    // in order.
    EXPECT_GE(same, static_cast<int>(e2.src.size()) - 3);
    // the reserved cell is respected: the victim is not in its old room at its old time
    const OptSrc& v = e2.src[static_cast<size_t>(victim)];
    // Only the full combination is forbidden. The victim may keep its day and start in another
    // room, or its room at another time.
    EXPECT_FALSE(v.room == week1[0][3] && v.day == week1[0][1] && v.start == week1[0][2]);
    EXPECT_EQ(gentest::findConflict(e2), "");
    EXPECT_EQ(e2.checkMismatches, 0) << e2.firstMismatch;
}

TEST(WeekPlacement, AnchorFollowerWaitsForItsLeaderAndJoinsIt)
{
    Fixture f;
    f.room(30);
    f.room(30);
    OptSrc& follower = f.lesson({f.tutor()}, {f.group()}, 2);
    follower.anchors = {GenAnchor{5, 0, 1, 0}};  // one day after the reference
    auto e = f.engine();
    // With relaxLimits at 0 a follower without a standing reference is refused rather than placed
    // freely.
    e->relaxLimits = 0;
    e->PutArrayElement(0);
    EXPECT_EQ(e->src[0].state, 0);  // no reference stands

    Fixture g;
    g.room(30);
    g.room(30);
    OptSrc& lead = g.lesson({g.tutor()}, {g.group()}, 2);
    lead.anchors = {GenAnchor{5, 0, 0, 1}};
    OptSrc& joint = g.lesson({g.tutor()}, {g.group()}, 2);
    joint.anchors = {GenAnchor{5, 0, 0, 1}};
    OptSrc& after = g.lesson({g.tutor()}, {g.group()}, 2);
    after.anchors = {GenAnchor{5, 0, 1, 0}};
    auto h = g.engine();
    // One call places the lead and also pulls in the joint source, which carries the same anchor.
    // The source one day later is not part of that and needs its own call below.
    h->PutArrayElement(0);
    ASSERT_EQ(h->src[0].state, 2);
    EXPECT_EQ(h->src[0].day, 3);  // attempt 0 starts on Thursday
    EXPECT_EQ(h->src[1].state, 2);  // joined at the same time
    EXPECT_EQ(h->src[1].day, h->src[0].day);
    EXPECT_EQ(h->src[1].start, h->src[0].start);
    h->PutArrayElement(2);
    ASSERT_EQ(h->src[2].state, 2);
    // The leader stands on day 3, so the follower must land on day 4 or later.
    EXPECT_GE(h->src[2].day, h->src[0].day + 1);
    EXPECT_EQ(h->checkMismatches, 0) << h->firstMismatch;
}

TEST(WeekPlacement, PreferredStartWithoutTendencyIsTheOnlyStart)
{
    Fixture f;
    f.room(30);
    int t = f.tutor();
    OptSrc& a = f.lesson({t}, {f.group()}, 2);
    // No tendency is set beside the preferred start, so slot 4 is the single start that may be
    // used.
    a.preferredStart = 4;
    OptSrc& b = f.lesson({t}, {f.group()}, 2);
    b.preferredStart = 4;
    auto e = f.engine();
    e->PutArrayElement(0);
    e->PutArrayElement(1);
    ASSERT_EQ(e->src[0].state, 2);
    ASSERT_EQ(e->src[1].state, 2);
    EXPECT_EQ(e->src[0].start, 4);
    EXPECT_EQ(e->src[1].start, 4);
    // The lessons share a tutor and both must start at 4, so they can only be kept apart by the
    // day.
    EXPECT_NE(e->src[0].day, e->src[1].day);
}

TEST(WeekPlacement, PlaceholderTutorIsChosenWithRelaxedLimits)
{
    Fixture f;
    f.room(30);
    int ph = f.tutor(true), busy = f.tutor(), idle = f.tutor();
    OptSrc& a = f.lesson({ph}, {f.group()}, 2);
    a.chooseTutor = 1;
    // The busy tutor comes first in the list, so a choice by list order alone would pick the wrong
    // one and fail the test.
    a.possibleTutors = std::make_shared<std::vector<int>>(std::vector<int>{busy, idle});
    OptSrc& other = f.lesson({busy}, {f.group()}, 4);
    // This standing lesson gives the busy tutor four slots before anything is chosen, while the
    // idle tutor has none.
    other.state = 1;
    other.room = 0;
    other.day = 1;
    other.start = 2;
    auto e = f.engine();
    // The strict pass leaves a source with an open tutor choice unplaced. The choice is made only
    // once relaxLimits is 1.
    e->relaxLimits = 0;
    e->PutArrayElement(0);
    EXPECT_EQ(e->src[0].state, 0);
    e->relaxLimits = 1;
    e->PutArrayElement(0);
    EXPECT_EQ(e->src[0].state, 2);
    EXPECT_EQ(e->src[0].tutors[0], idle);
    ASSERT_EQ(e->placeholders.size(), 1u);
    // The placeholder record holds the tutor's id from the data, whereas the source's own tutor
    // list holds the index, so the two are compared with different values.
    EXPECT_EQ(e->placeholders[0].tutorId, f.d.tutors[static_cast<size_t>(idle)].id);
    EXPECT_EQ(e->placeholders[0].position, 0);
}

TEST(WeekPlacement, AbortStopsTheWeek)
{
    Fixture f = smallFaculty();
    auto e = f.engine();
    int calls = 0;
    // The callback answers false five times and true from the sixth call on, so the abort arrives
    // while the week is being worked on, and Optimize must then return 0.
    e->aborted = [&] { return ++calls > 5; };
    EXPECT_EQ(e->Optimize(-1, 1), 0);
}

TEST(WeekPlacement, EmptyWeekOrNoIterationsDoNothing)
{
    Fixture f;
    auto e = f.engine();
    EXPECT_EQ(e->Optimize(-1, 1), 0);
    Fixture g = smallFaculty();
    // Here there are sources but no attempts are allowed, so Optimize returns 0 as for an empty
    // week, and every source still counts as unsolved.
    g.d.settings.iterations = 0;
    auto h = g.engine();
    EXPECT_EQ(h->Optimize(-1, 1), 0);
    EXPECT_EQ(h->GetNumberOfUnsolved(), static_cast<int>(h->src.size()));
}

TEST(GenPriorities, ReadsWholeLinesAndSkipsNonPositive)
{
    vt::test::TempDir dir;
    // The number stands behind 3000 blanks, so a reader that cut lines at a smaller fixed length
    // would lose the 17 or split the line.
    std::string longLine(3000, ' ');
    longLine += "17";
    vt::test::writeFile(dir.file("genPriorities.txt"), "21\n0\n\nabc\n-3\n" + longLine + "\n  4 trailing\n99\n");
    bool found = false;
    auto order = ReadGenPriorities(dir.file("genPriorities.txt"), &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(order, (std::vector<int>{21, 17, 4, 99}));
    auto missing = ReadGenPriorities(dir.file("none.txt"), &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(missing, DefaultGenPriorities());
    // A file that exists but has no usable line gives an empty list. The defaults are used only
    // when the file is missing.
    vt::test::writeFile(dir.file("zero.txt"), "0\n\n");
    EXPECT_TRUE(ReadGenPriorities(dir.file("zero.txt")).empty());
}

TEST(ProgressLines, FormatsAndKeepsAtMostFiftyOne)
{
    ProgressTable t;
    // The attempt index counts from 0 but is shown from 1. A last argument of 0 in the next call
    // replaces the second and third figures with "no opt.".
    t.UpdateProgressTable("", 3, 0, 1, 2, 3, 4, 5, 6, 1);
    t.UpdateProgressTable("", 3, 1, 1, 2, 3, 4, 5, 6, 0);
    EXPECT_EQ(t.lines()[0], "w3:1. 1, 2, 3     (4, 5, 6)");
    EXPECT_EQ(t.lines()[1], "w3:2. 1, no opt.    (4, 5, 6)");
    for (int i = 0; i < 100; ++i) t.WriteToProgressTable("x" + std::to_string(i));
    // Together with the two lines above, 102 lines were written. The table holds 51 of them, with
    // the newest at the end.
    EXPECT_EQ(t.lines().size(), 51u);
    EXPECT_EQ(t.lines().back(), "x99");
}

TEST(WeekPlacement, SameTimeSourcesJoinInTheirOwnRooms)
{
    Fixture f;
    int r1 = f.room(30), r2 = f.room(30);
    OptSrc& a = f.lesson({f.tutor()}, {f.group()}, 2, 77);
    a.sameTime = 1;
    a.preferredRoom = r1;
    OptSrc& b = f.lesson({f.tutor()}, {f.group()}, 2, 77);
    b.sameTime = 1;
    b.preferredRoom = r2;
    auto e = f.engine();
    // Placing the first source must bring in the second one in the same call, at the same day and
    // start, while each takes its own preferred room.
    e->PutArrayElement(0);
    ASSERT_EQ(e->src[0].state, 2);
    ASSERT_EQ(e->src[1].state, 2);
    EXPECT_EQ(e->src[1].day, e->src[0].day);
    EXPECT_EQ(e->src[1].start, e->src[0].start);
    EXPECT_EQ(e->src[0].room, r1);
    EXPECT_EQ(e->src[1].room, r2);
    EXPECT_EQ(e->placedSlots[1], 2);
    EXPECT_EQ(e->checkMismatches, 0) << e->firstMismatch;
}

TEST(WeekPlacement, BlockTypesFollowEachOther)
{
    Fixture f;
    f.room(30);
    f.room(30);
    int g = f.group();
    OptSrc& lecture = f.lesson({f.tutor()}, {g}, 2, 55);
    // The indices 1 and 3 give the order only. They leave a gap, and the lab still follows the
    // lecture directly, two slots later because the lecture lasts two.
    lecture.blockIndex = 1;
    OptSrc& lab = f.lesson({f.tutor()}, {g}, 2, 55);
    lab.blockIndex = 3;
    auto e = f.engine();
    e->PutArrayElement(0);
    ASSERT_EQ(e->src[0].state, 2);
    ASSERT_EQ(e->src[1].state, 2);
    EXPECT_EQ(e->src[1].day, e->src[0].day);
    EXPECT_EQ(e->src[1].start, e->src[0].start + 2);
}

TEST(WeekPlacement, SubgroupLessonNeedsAParallelSibling)
{
    Fixture f;
    f.room(30);
    f.room(30);
    int root = f.group(40);
    int a = f.group(20, root, 1), b = f.group(20, root, 1);
    // There are two rooms, so it is the shared tutor alone that keeps the subgroup lessons from
    // running in parallel.
    int t = f.tutor();
    f.lesson({t}, {a}, 2);
    f.lesson({t}, {b}, 2);  // the same tutor: the sibling cannot run beside it
    auto e = f.engine();
    e->relaxLimits = 0;
    e->PutArrayElement(0);
    EXPECT_EQ(e->src[0].state, 0);  // taken back
    e->relaxLimits = 1;
    e->PutArrayElement(0);
    EXPECT_EQ(e->src[0].state, 2);
    EXPECT_EQ(e->checkMismatches, 0) << e->firstMismatch;
}

TEST(WeekPlacement, WeekendOnlyWhenRelaxedAndAllowed)
{
    Fixture f;
    // The setting alone is not enough: the Saturday is used only when relaxWeekend is 1 as well,
    // as the two calls below show.
    f.d.settings.settingsFlags = GENERATE_SATURDAYS;
    f.room(30);
    OptSrc& a = f.lesson({f.tutor()}, {f.group()}, 2);
    a.turnFlags = 0x40;  // Saturday only
    auto e = f.engine();
    e->relaxWeekend = 0;
    e->PutArrayElement(0);
    EXPECT_EQ(e->src[0].state, 0);
    e->relaxWeekend = 1;
    e->PutArrayElement(0);
    EXPECT_EQ(e->src[0].state, 2);
    EXPECT_EQ(e->src[0].day, 5);
}

TEST(WeekPlacement, ShortPathByTutorPlacesEverything)
{
    Fixture f = smallFaculty();
    f.d.settings.advancedFlags = ADV_GENERATE_BY_TUTOR;
    auto e = f.engine();
    ASSERT_EQ(e->Optimize(-1, 1), 1);
    EXPECT_EQ(e->GetNumberOfUnsolved(), 0);
    EXPECT_EQ(gentest::findConflict(*e), "");
    ASSERT_EQ(e->progress.lines().size(), 1u);  // a single attempt, reported once
    // rfind with position 0 tests whether the line begins with this text, so the remaining figures
    // are left open.
    EXPECT_EQ(e->progress.lines()[0].rfind("w1:1. 0,", 0), 0u);
}

TEST(WeekPlacement, PerfectAttemptStopsTheAttempts)
{
    Fixture f;
    f.room(30);
    f.lesson({f.tutor()}, {f.group()}, 2);
    f.d.settings.iterations = 5;
    auto e = f.engine();
    ASSERT_EQ(e->Optimize(1, 2), 1);  // a later week: no shuffles
    EXPECT_EQ(e->progress.lines().size(), 1u);
    // All figures are zero after the first attempt, so the other four of the five allowed attempts
    // are not made and only one line is reported.
    EXPECT_EQ(e->progress.lines()[0], "w2:1. 0, 0, 0     (0, 0, 0)");
}

TEST(WeekPlacement, OrderedSourcesAreTriedOnlyInTheirRound)
{
    // courseFlag4 0 means round 0 only; any other value names its round
    for (int round : {2, 3}) {
        Fixture f;
        f.room(30);
        f.lesson({f.tutor()}, {f.group()}, 2).courseFlag4 = round;
        auto e = f.engine();
        int calls = 0;
        // The callback is asked at the start of each round. Calls 1 to 3 let rounds 0, 1 and 2 run
        // and the fourth stops round 3, so a source of round 2 is placed and one of round 3 is
        // not.
        e->aborted = [&] { return ++calls > 3; };  // stops at the start of round 3
        EXPECT_EQ(e->SetArrayOnCondition(0), 0);
        EXPECT_EQ(e->src[0].state, round == 2 ? 2 : 0) << round;
    }
}

TEST(WeekPlacement, LoopingGroupParentsAreCutAndTheWeekIsPlaced)
{
    // a -> b -> c -> a, and d its own parent; e below a.
    gentest::Fixture f;
    f.room(40);
    int t = f.tutor();
    int a = f.group(20), b = f.group(20), c = f.group(20), d = f.group(20);
    int e = f.group(10, a);
    f.d.groups[static_cast<size_t>(a)].parent = b;
    f.d.groups[static_cast<size_t>(b)].parent = c;
    f.d.groups[static_cast<size_t>(c)].parent = a;
    f.d.groups[static_cast<size_t>(d)].parent = d;
    f.lesson({t}, {a}, 2);
    f.lesson({t}, {e}, 2);
    f.lesson({t}, {d}, 2);
    // Setting up the engine repairs the parent links in the fixture's own data, which is why the
    // checks below read f.d and not the engine.
    auto eng = f.engine(3);
    // Every chain now ends at a root, and children mirror the parents.
    for (size_t g = 0; g < f.d.groups.size(); ++g) {
        int steps = 0;
        // A chain without a loop cannot have more steps than there are groups. If a loop were
        // left, the assertion would end the test instead of letting the walk run for ever.
        for (int p = f.d.groups[g].parent; p >= 0; p = f.d.groups[static_cast<size_t>(p)].parent)
            ASSERT_LE(++steps, static_cast<int>(f.d.groups.size())) << g;
        for (int ch : f.d.groups[g].children) EXPECT_EQ(f.d.groups[static_cast<size_t>(ch)].parent, static_cast<int>(g));
    }
    EXPECT_EQ(f.d.groups[static_cast<size_t>(d)].parent, -1);
    EXPECT_EQ(f.d.groups[static_cast<size_t>(e)].parent, a);  // a sound link is kept
    ASSERT_EQ(eng->Optimize(-1, 1), 1);
    EXPECT_EQ(eng->GetNumberOfUnsolved(), 0);
    EXPECT_EQ(gentest::findConflict(*eng), "");
}

TEST(WeekPlacement, LinkedSourcesJoinOnlyThroughThePlacementTest)
{
    struct Case {
        const char* name;
        bool sameTime;
        bool sharedTutor;  // the follower's tutor is the leader's
        int rooms;
    };
    const Case cases[] = {
        {"anchor follower, one room", false, false, 1},
        {"anchor follower, the leader's tutor", false, true, 2},
        {"same-time source, the leader's tutor", true, true, 2},
    };
    for (const Case& c : cases) {
        Fixture f;
        for (int r = 0; r < c.rooms; ++r) f.room(30);
        int tutor = f.tutor();
        int other = c.sharedTutor ? tutor : f.tutor();
        // The list has two entries even when both are the same tutor, so there are always two
        // lessons, each with a group of its own.
        for (int t : {tutor, other}) {
            OptSrc& s = f.lesson({t}, {f.group()}, 2, 77);
            if (c.sameTime) {
                s.sameTime = 1;
                // The new lesson is already in the list, so the size is 1 and then 2, which gives
                // the preferred rooms 0 and 1. The rooms therefore never clash in this case.
                s.preferredRoom = static_cast<int>(f.s.size()) - 1;
            } else {
                s.anchors = {GenAnchor{5, 0, 0, 1}};
            }
        }
        auto e = f.engine();
        e->PutArrayElement(0);
        ASSERT_EQ(e->src[0].state, 2) << c.name;
        // The leader keeps its place although the follower fails: a refused join must not undo it
        // or force two lessons onto one room or tutor.
        EXPECT_EQ(e->src[1].state, 0) << c.name;  // it could not join
        EXPECT_EQ(gentest::findConflict(*e), "") << c.name;
        ASSERT_EQ(e->Optimize(-1, 1), 1) << c.name;
        EXPECT_EQ(e->GetNumberOfUnsolved(), 0) << c.name;  // placed on its own
        EXPECT_EQ(gentest::findConflict(*e), "") << c.name;
        EXPECT_EQ(e->checkMismatches, 0) << c.name << e->firstMismatch;
    }
}

// Small crowded weeks: whatever stays unplaced finds no cell that passes the
// placement test once the week is done.
TEST(WeekPlacement, NoSourceStaysUnplacedWhileACellPasses)
{
    int unplaced = 0;
    for (uint32_t seed = 1; seed <= 600; ++seed) {
        std::mt19937 rng(seed);
        // All choices come from the seeded generator, so the seed in a failure message names the
        // week to look at.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        Fixture f;
        // This gives 1 to 3 rooms, 2 to 5 tutors, 2 to 5 groups and 4 to 17 lessons. The root is
        // group 0 and counts as one of the groups, so the loop below starts at 1.
        int rooms = 1 + pick(3), tutors = 2 + pick(4), groups = 2 + pick(4), lessons = 4 + pick(14);
        for (int r = 0; r < rooms; ++r) f.room(30);
        for (int t = 0; t < tutors; ++t) f.tutor();
        int root = f.group(40);
        for (int g = 1; g < groups; ++g) f.group(20, pick(2) ? root : -1, pick(3));
        for (int l = 0; l < lessons; ++l) {
            OptSrc& s = f.lesson({pick(tutors)}, {pick(groups)}, 2 + 2 * pick(2));
            if (pick(4) == 0) s.preferredRoom = pick(rooms);
        }
        f.d.settings.primaryTo = 5;  // short days
        f.d.settings.secondaryTo = 7;
        auto e = f.engine(seed);
        ASSERT_EQ(e->Optimize(-1, 1), 1);
        for (int j = 0; j < e->getNumOfOptSrcs(); ++j) {
            if (e->src[static_cast<size_t>(j)].state != 0) continue;
            ++unplaced;
            // The placement test is asked again after the week is finished. None would mean that a
            // cell still passes and the engine overlooked it.
            EXPECT_NE(e->refusalOf(j), PlacementRefusal::None) << "seed " << seed << " source " << j;
        }
        EXPECT_EQ(gentest::findConflict(*e), "") << seed;
        EXPECT_EQ(e->checkMismatches, 0) << seed << " " << e->firstMismatch;
    }
    // Without this the test could pass with hardly any unplaced source, and the check inside the
    // loop would prove nothing.
    EXPECT_GT(unplaced, 100);  // the weeks are too full for everything
}
