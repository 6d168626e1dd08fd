// Placement test, working grids and their helpers.
#include <gtest/gtest.h>

#include <functional>

#include "genfixture.h"

using gentest::Fixture;

// Builds small timetables in a Fixture, turns them into an engine and checks where a lesson may
// stand and why a cell is refused. Rooms, tutors, groups, blocks and lessons go into the fixture
// first, because f.engine() builds from what is there at that moment. InitOccupation(i) then runs
// before the first TrySet of source i, which returns 1 when the lesson stands and 0 when it is
// refused. Days count from 0 for Monday, and a start is a slot of a 30-slot day. Later sources
// meet the rooms, tutors and groups already taken by earlier ones, so the order of placements in a
// test matters.
TEST(PlacementTest, PlacesIntoPreferredRoomAndCountsSlots)
{
    Fixture f;
    int big = f.room(100), small = f.room(25);
    int t = f.tutor(), g = f.group(20);
    f.lesson({t}, {g}, 2).preferredRoom = big;
    auto e = f.engine();
    e->InitOccupation(0);
    ASSERT_EQ(e->TrySet(0, 1, 3, -1), 1);
    EXPECT_EQ(e->src[0].state, 2);
    EXPECT_EQ(e->src[0].room, big);
    EXPECT_EQ(e->placedSlots[0], 2);
    // A taken room cell holds the index of the source standing in it, here 0. The lesson is 2
    // slots long, so a start at 3 fills 3 and 4 and leaves 5 free.
    EXPECT_EQ(e->roomAt(big, 1, 3), 0);
    EXPECT_EQ(e->roomAt(big, 1, 4), 0);
    EXPECT_EQ(e->roomAt(big, 1, 5), ROOM_FREE);
    EXPECT_EQ(e->roomAt(small, 1, 3), ROOM_FREE);
    // The count covers the whole week of 7 days with 30 slots: 210 cells less the 2 taken gives
    // 208.
    EXPECT_EQ(e->roomFreeCells(big), 7 * 30 - 2);
    EXPECT_EQ(e->checkMismatches, 0) << e->firstMismatch;
}

// For 20 students the 10-seat room is too small. The 21-seat room would leave only 1 spare seat,
// yet it has priority 1, so the 22-seat room of priority 0 wins. Seats are compared only among
// rooms of equal priority.
TEST(PlacementTest, RoomChoiceTakesFewestSpareSeatsThenPriority)
{
    Fixture f;
    int r40 = f.room(40), r22 = f.room(22), r10 = f.room(10);
    int rPrio = f.room(21, 1);
    (void)r40;
    (void)r10;
    int t = f.tutor(), g = f.group(20);
    f.lesson({t}, {g}, 2);
    f.lesson({f.tutor()}, {f.group(20)}, 2);
    auto e = f.engine();
    e->InitOccupation(0);
    ASSERT_EQ(e->TrySet(0, 0, 2, -1), 1);
    EXPECT_EQ(e->src[0].room, r22);  // priority 0 first; 22 seats leave 2 spare
    // The second lesson has its own tutor and group and asks for the same cell, so the one thing
    // that changes is that the 22-seat room is gone.
    e->InitOccupation(1);
    ASSERT_EQ(e->TrySet(1, 0, 2, -1), 1);
    EXPECT_NE(e->src[1].room, rPrio);  // the 40-seat room of priority 0 comes before priority 1
    EXPECT_EQ(e->src[1].room, r40);
}

// A table of cases runs against one setup: source 0 is to be placed, while source 1 is fixed on
// Monday slots 2-3 with the same tutor. Each case changes one thing or picks another cell. The
// expected rule is the one reported in lastRefusal, so a case also depends on no earlier rule
// refusing its cell first.
TEST(PlacementTest, EachRefusalNamesItsRuleAndChangesNothing)
{
    using R = PlacementRefusal;
    struct Case {
        const char* name;
        std::function<void(Fixture&, OptSrc&)> setup;  // of source 0; source 1 stands on Monday 2-3
        int day, start;
        R refusal;
    };
    // Cases about other rules try Tuesday, or Monday from slot 4, to keep clear of the shared
    // tutor's lesson on Monday 2-3. With a daily limit of 1 hour, for example, that lesson already
    // fills the tutor's Monday, and a start at 4 is refused for hours and not as a collision. A
    // start at 3 overlaps slot 3 and gives the collision. A start at 29 would end at 31, past the
    // 30 slots.
    const Case cases[] = {
        {"fixed source", [](Fixture&, OptSrc& s) { s.state = 1; }, 1, 2, R::NotPlaceable},
        // source 1, of the same turn part, holds the 2 slots of one hour
        {"turn hours placed", [](Fixture&, OptSrc& s) { s.turnPart = 1; s.turnHourLimit = 1; }, 1, 2, R::TurnHourLimit},
        {"before the preferred start", [](Fixture&, OptSrc& s) { s.preferredStart = 4; s.dayTendency = 1; }, 1, 2, R::PreferredStart},
        {"saturday not generated", [](Fixture&, OptSrc&) {}, 5, 2, R::WeekendDay},
        {"sunday not generated", [](Fixture&, OptSrc&) {}, 6, 2, R::WeekendDay},
        {"past the day", [](Fixture&, OptSrc&) {}, 1, 29, R::PastTheDay},
        {"before primary start", [](Fixture&, OptSrc&) {}, 1, 1, R::ShiftHours},
        {"after the secondary end", [](Fixture&, OptSrc&) {}, 1, 14, R::ShiftHours},
        {"outside the turn's timing", [](Fixture&, OptSrc& s) { for (GenTiming& t : s.timing) t = GenTiming{1, 4, 9}; }, 1, 2, R::AdvancedTiming},
        {"ends after primary end", [](Fixture&, OptSrc&) {}, 1, 10, R::PrimaryEnd},
        {"afternoon term", [](Fixture&, OptSrc& s) { s.term = 2; }, 1, 2, R::Term},
        {"day left out", [](Fixture&, OptSrc& s) { s.turnFlags = 0x4; }, 0, 4, R::DayFlag},
        {"tutor's day full", [](Fixture& f, OptSrc&) { f.d.tutors[0].dailyHrs = 1; }, 0, 4, R::HoursLimit},
        {"tutor taken", [](Fixture&, OptSrc&) {}, 0, 3, R::Collision},
        {"tutor blocked", [](Fixture& f, OptSrc&) {
             GenBlock b;
             b.tutors = {0};
             b.fromDay = b.toDay = 1;
             b.firstSlot = 2;
             b.slotCount = 2;
             f.d.blocks.push_back(b);
         }, 1, 2, R::Block},
        {"no room", [](Fixture& f, OptSrc&) { f.d.rooms[0].usable = false; }, 1, 2, R::NoRoom},
    };
    // The fixture is built anew for every case, so a block or limit set by one does not reach the
    // next.
    for (const Case& c : cases) {
        Fixture f;
        f.room(30);
        int t = f.tutor();
        f.lesson({t}, {f.group()}, 2);
        OptSrc& b = f.lesson({t}, {f.group()}, 2);
        b.state = 1;
        b.room = 0;
        b.day = 0;
        b.start = 2;
        // The setup must come before f.engine(), since it edits the input the engine is built
        // from.
        c.setup(f, f.s[0]);
        auto e = f.engine();
        e->InitOccupation(0);
        // The state is read back rather than assumed to be 0, because the fixed-source case starts
        // with state 1.
        const int state = e->src[0].state;
        const std::vector<int> slots = e->placedSlots;
        EXPECT_EQ(e->TrySet(0, c.day, c.start, -1), 0) << c.name;
        EXPECT_EQ(e->lastRefusal, c.refusal) << c.name << ": " << PlacementRefusalName(e->lastRefusal);
        EXPECT_EQ(e->src[0].state, state) << c.name;
        EXPECT_EQ(e->placedSlots, slots) << c.name;
        // Slot 4 lies just after source 1's lesson and is free before the call. A refused start at
        // 3 or 4 that had still written its cells would show here.
        EXPECT_EQ(e->roomAt(0, c.day < 7 ? c.day : 0, 4), ROOM_FREE) << c.name;
        EXPECT_EQ(e->checkMismatches, 0) << c.name;
    }
}

// The day flag is checked with a start at 2, and the late end on the allowed Tuesday, so the two
// refusals have separate causes. The same cell is then tried with relaxHours at 0 and at 1, and
// only that switch turns the refusal into a placement.
TEST(PlacementTest, DayFlagsTermAndRelaxedHours)
{
    Fixture f;
    f.room(30);
    OptSrc& a = f.lesson({f.tutor()}, {f.group()}, 2);
    a.turnFlags = 0x4;  // Tuesday only
    auto e = f.engine();
    e->InitOccupation(0);
    EXPECT_EQ(e->TrySet(0, 0, 2, -1), 0);
    e->relaxHours = 0;
    EXPECT_EQ(e->TrySet(0, 1, 11, -1), 0);  // ends at 13 > primaryTo + 2
    e->relaxHours = 1;
    EXPECT_EQ(e->TrySet(0, 1, 11, -1), 1);
}

// Two rooms are free for the taking, so a refusal here comes from the shared tutor or group and
// not from a lack of rooms.
TEST(PlacementTest, CollisionsRefuseAndCollectBlockers)
{
    Fixture f;
    f.room(30);
    f.room(30);
    int t = f.tutor(), g1 = f.group(), g2 = f.group();
    f.lesson({t}, {g1}, 2);
    f.lesson({t}, {g2}, 2);           // same tutor
    f.lesson({f.tutor()}, {g1}, 2);   // same group
    auto e = f.engine();
    e->InitOccupation(0);
    ASSERT_EQ(e->TrySet(0, 0, 2, -1), 1);
    e->InitOccupation(1);
    // Blockers are gathered only while this flag is set. Both tries run into source 0, at 3 over
    // one slot and at 2 over two, and it is still listed once.
    e->collectBlockers = true;
    EXPECT_EQ(e->TrySet(1, 0, 3, -1), 0);
    EXPECT_EQ(e->TrySet(1, 0, 2, -1), 0);
    e->collectBlockers = false;
    ASSERT_EQ(e->blockers().size(), 1u);  // an ordered set: no repeats
    EXPECT_EQ(e->blockers()[0], 0);
    // Source 0 ends after slot 3, so a start at 4 touches it without overlapping and is allowed.
    EXPECT_EQ(e->TrySet(1, 0, 4, -1), 1);
    e->InitOccupation(2);
    EXPECT_EQ(e->TrySet(2, 0, 2, -1), 0);
    EXPECT_EQ(e->TrySet(2, 0, 6, -1), 1);
    EXPECT_EQ(gentest::findConflict(*e), "");
}

// The four blocks cover the same slots 2-3 on four successive days, one kind a day, so the day
// tried tells which block refused.
TEST(PlacementTest, ReservationsBlockRoomsTutorsAndGroups)
{
    Fixture f;
    int r = f.room(30);
    int t = f.tutor(), g = f.group();
    GenBlock roomBlock;
    roomBlock.rooms = {r};
    roomBlock.fromDay = roomBlock.toDay = 0;
    roomBlock.firstSlot = 2;
    roomBlock.slotCount = 2;
    // Copying roomBlock keeps its slots, but also its room. The room list has to be cleared, or
    // the room would be reserved on that day too and hide whether the tutor block works.
    GenBlock tutorBlock = roomBlock;
    tutorBlock.rooms.clear();
    tutorBlock.tutors = {t};
    tutorBlock.fromDay = tutorBlock.toDay = 1;
    GenBlock groupBlock = roomBlock;
    groupBlock.rooms.clear();
    groupBlock.groups = {g};
    groupBlock.fromDay = groupBlock.toDay = 2;
    GenBlock type5 = roomBlock;  // type 5 blocks nothing
    type5.type = 5;
    type5.fromDay = type5.toDay = 3;
    f.d.blocks = {roomBlock, tutorBlock, groupBlock, type5};
    f.lesson({t}, {g}, 2);
    auto e = f.engine();
    // The reservation is in the room grid as soon as the engine is built, before any
    // InitOccupation.
    EXPECT_EQ(e->roomAt(r, 0, 2), ROOM_RESERVED);
    e->InitOccupation(0);
    EXPECT_EQ(e->TrySet(0, 0, 2, -1), 0);
    EXPECT_EQ(e->TrySet(0, 1, 2, -1), 0);
    // A start at 3 takes slots 3-4 and shares only slot 3 with the block. Partial overlap is
    // enough to refuse.
    EXPECT_EQ(e->TrySet(0, 2, 3, -1), 0);
    EXPECT_EQ(e->TrySet(0, 3, 2, -1), 1);
    EXPECT_EQ(e->tutorB(t), 2);
}

// Groups a and b belong to division 1 of the root and c to division 2. With three rooms and a
// separate tutor per lesson, the groups alone decide. After a and b are placed one room is still
// free, so the refusals of c and of the root are not for want of a room.
TEST(PlacementTest, SubgroupsOfOneDivisionMayMeetTogether)
{
    Fixture f;
    f.room(30);
    f.room(30);
    f.room(30);
    int root = f.group(40);
    int a = f.group(20, root, 1), b = f.group(20, root, 1), c = f.group(20, root, 2);
    f.lesson({f.tutor()}, {a}, 2);
    f.lesson({f.tutor()}, {b}, 2);
    f.lesson({f.tutor()}, {c}, 2);
    f.lesson({f.tutor()}, {root}, 2);
    auto e = f.engine();
    EXPECT_EQ(e->IsSameParentGroup(0, 1), 1);
    EXPECT_EQ(e->IsSameParentGroup(0, 2), 0);
    e->InitOccupation(0);
    ASSERT_EQ(e->TrySet(0, 0, 2, -1), 1);
    e->InitOccupation(1);
    EXPECT_EQ(e->TrySet(1, 0, 2, -1), 1);  // sibling of the same class
    e->InitOccupation(2);
    EXPECT_EQ(e->TrySet(2, 0, 2, -1), 0);  // other division overlaps
    e->InitOccupation(3);
    EXPECT_EQ(e->TrySet(3, 0, 2, -1), 0);  // parent
    EXPECT_EQ(gentest::findConflict(*e), "");
}

// Three equal lessons of 2 slots share a limit of 2 hours, which is 4 slots. Two of them fill it,
// and the third would make 6. Once one is lifted, 2 slots stand and the third brings the count
// back to 4.
TEST(PlacementTest, TurnLimitCountsOnlyStandingSlots)
{
    Fixture f;
    f.room(30);
    int t = f.tutor(), g = f.group();
    OptSrc& a = f.lesson({t}, {g}, 2);
    a.turnHourLimit = 2;  // 4 slots in the run
    OptSrc copy = a;
    f.s.push_back(copy);
    f.s.push_back(copy);
    auto e = f.engine();
    e->InitOccupation(0);
    ASSERT_EQ(e->TrySet(0, 0, 2, -1), 1);
    e->InitOccupation(1);
    // Days 0, 2 and 4 keep the copies off the same day and off neighbouring days, leaving the hour
    // limit as the reason for the refusal.
    ASSERT_EQ(e->TrySet(1, 2, 2, -1), 1);
    e->InitOccupation(2);
    EXPECT_EQ(e->TrySet(2, 4, 2, -1), 0);
    e->lift(1);  // a lift gives its slots back
    EXPECT_EQ(e->placedSlots[0], 2);
    e->InitOccupation(2);
    EXPECT_EQ(e->TrySet(2, 4, 2, -1), 1);
    EXPECT_EQ(e->checkMismatches, 0) << e->firstMismatch;
}

// With the first piece on Tuesday, the second is refused later that same day and on Wednesday.
// Thursday leaves one day between and is accepted.
TEST(PlacementTest, SameTurnPartNotOnNeighbouringDaysWithTwoLessons)
{
    Fixture f;
    f.room(30);
    OptSrc& a = f.lesson({f.tutor()}, {f.group()}, 2);
    a.lessonsInWeek = 2;
    OptSrc b = a;
    b.pieceIndex = 1;
    f.s.push_back(b);
    auto e = f.engine();
    e->InitOccupation(0);
    ASSERT_EQ(e->TrySet(0, 1, 2, -1), 1);
    e->InitOccupation(1);
    EXPECT_EQ(e->TrySet(1, 1, 6, -1), 0);
    EXPECT_EQ(e->TrySet(1, 2, 2, -1), 0);
    EXPECT_EQ(e->TrySet(1, 3, 2, -1), 1);
}

// The rooms lie 3 slots apart. The first lesson ends before slot 4, so a start at 6 leaves 2 free
// slots, too few, and gives 128 with kind 2. A start at 7 leaves 3, exactly enough, and counts as
// one trip of kind 1.
TEST(PlacementTest, CountTripsRefusesWhenTheGapIsTooShort)
{
    for (int freeSlots : {2, 3}) {
        Fixture f;
        int near = f.room(30), far = f.room(40);
        f.d.rooms[static_cast<size_t>(far)].cityId = 1;
        f.d.roomDistance = {0, 3, 3, 0};
        int t = f.tutor();
        f.lesson({t}, {f.group()}, 2);
        f.lesson({t}, {f.group()}, 2);
        auto e = f.engine();
        e->InitOccupation(0);
        ASSERT_EQ(e->TrySet(0, 0, 2, -1), 1);
        // The trip is only measured correctly if the first lesson stands in the near room, so this
        // is made certain before going on.
        ASSERT_EQ(e->src[0].room, near);
        e->InitOccupation(1);
        int kind = -1;
        int trips = e->CountTrips(0, e->tutGrid, 0, 4 + freeSlots, 2, far, &kind);
        if (freeSlots == 2) {
            EXPECT_EQ(trips, 128);
            EXPECT_EQ(kind, 2);
        } else {
            EXPECT_EQ(trips, 1);
            EXPECT_EQ(kind, 1);
        }
    }
}

// A move passes when the day's pauses do not grow. Lessons at 2-3 and 6-7 have 2 empty slots
// between them: moving the second to 12 makes that 8, while moving the first to 10 leaves slots
// 8-9 empty, again 2, and equal is accepted.
TEST(PlacementTest, CheckPausesAfterAndDayOrder)
{
    Fixture f;
    f.lesson({f.tutor()}, {f.group()}, 2);
    auto e = f.engine();
    int grid[GEN_DAYS][GEN_GRID_SLOTS];
    for (auto& row : grid) std::fill(std::begin(row), std::end(row), -1);
    for (int s : {2, 3, 6, 7}) grid[0][s] = 1;
    // moving the 6-7 lesson to 4-5 closes the pause; to 12-13 it widens it
    EXPECT_EQ(e->CheckPausesAfter(grid, 0, 6, 0, 4, 2), 1);
    EXPECT_EQ(e->CheckPausesAfter(grid, 0, 6, 0, 12, 2), 0);
    EXPECT_EQ(e->CheckPausesAfter(grid, 0, 2, 0, 10, 2), 1);  // 2 pauses before and after
    EXPECT_EQ(e->CheckPausesAfter(grid, 0, 2, 0, 29, 2), 0);  // past the day
    // Days are ordered from the lightest load up, and equal loads keep their day order: the five
    // empty days, then day 3 with 1, then day 0 with 2.
    auto order = SortDaysByLoad({2, 0, 0, 1, 0, 0, 0}, false);
    EXPECT_EQ(order, (std::array<int, 7>{1, 2, 4, 5, 6, 3, 0}));
}

// Room tables are read row by row as from * rooms + to, so (1, 0) is entry 2, which holds 5. The
// large room ids must have no effect. The city is passed by its id and looked up in cityIds first;
// an id not listed there gives 0.
TEST(PlacementTest, DistanceTablesAreIndexedByPosition)
{
    Fixture f;
    f.room(30);
    f.room(30);
    f.d.rooms[0].id = 90000;
    f.d.rooms[1].id = 7;
    f.d.roomDistance = {0, 4, 5, 0};
    f.d.cityIds = {123456};
    f.d.cityRoomDistance = {0, 9};
    EXPECT_EQ(f.d.OptRoomDistance(0, 1), 4);
    EXPECT_EQ(f.d.OptRoomDistance(1, 0), 5);
    EXPECT_EQ(f.d.OptCityRoomDistance(123456, 1), 9);
    EXPECT_EQ(f.d.OptCityRoomDistance(5, 1), 0);
}

// Root and grandchild are two levels apart, so the overlap has to be followed along the whole
// chain of parents. It also works downwards: the last source is refused because of a group below
// its own. Four rooms and separate tutors rule out other causes.
TEST(PlacementTest, EveryGroupAboveOrBelowOverlaps)
{
    // a child without a division and a grandchild overlap their ancestors
    Fixture f;
    for (int i = 0; i < 4; ++i) f.room(30);
    int root = f.group(60);
    int plain = f.group(20, root, 0);
    int sub = f.group(20, root, 1);
    int grand = f.group(10, sub, 1);
    f.lesson({f.tutor()}, {root}, 2);
    f.lesson({f.tutor()}, {plain}, 2);
    f.lesson({f.tutor()}, {grand}, 2);
    f.lesson({f.tutor()}, {sub}, 2);
    auto e = f.engine();
    e->InitOccupation(0);
    ASSERT_EQ(e->TrySet(0, 0, 2, -1), 1);
    e->InitOccupation(1);
    EXPECT_EQ(e->TrySet(1, 0, 2, -1), 0);
    e->InitOccupation(2);
    EXPECT_EQ(e->TrySet(2, 0, 2, -1), 0);
    EXPECT_EQ(e->TrySet(2, 0, 4, -1), 1);
    e->InitOccupation(3);
    EXPECT_EQ(e->TrySet(3, 0, 4, -1), 0);  // its own child stands there
    EXPECT_EQ(gentest::findConflict(*e), "");
}

// The lessons have different tutors and groups and two rooms to use. Only student 9, present in
// both lists, links them, and that counts only when CHECK_S_GROUPS is set.
TEST(PlacementTest, SharedStudentsKeepSourcesApartOnlyWithTheCheck)
{
    for (bool check : {false, true}) {
        Fixture f;
        f.d.settings.moreFlags = check ? CHECK_S_GROUPS : 0;
        f.room(30);
        f.room(30);
        auto students = std::make_shared<const std::vector<int>>(std::vector<int>{7, 9});
        f.lesson({f.tutor()}, {f.group()}, 2).groupStudents = students;
        f.lesson({f.tutor()}, {f.group()}, 2).groupStudents =
            std::make_shared<const std::vector<int>>(std::vector<int>{3, 9});
        auto e = f.engine();
        e->InitOccupation(0);
        ASSERT_EQ(e->TrySet(0, 0, 2, -1), 1);
        e->InitOccupation(1);
        EXPECT_EQ(e->TrySet(1, 0, 2, -1), check ? 0 : 1) << check;
    }
}

// The fixed lesson holds the preferred room on Monday slots 2-5. With -1 as the last argument the
// cell is refused even though the other room is free.
TEST(PlacementTest, ATakenPreferredRoomRefusesTheCellOutsideAnExchange)
{
    Fixture f;
    int preferred = f.room(30), other = f.room(30);
    OptSrc& locked = f.lesson({f.tutor()}, {f.group()}, 4);
    locked.state = 1;
    locked.room = preferred;
    locked.day = 0;
    locked.start = 2;
    f.lesson({f.tutor()}, {f.group()}, 2).preferredRoom = preferred;
    auto e = f.engine();
    e->InitOccupation(1);
    EXPECT_EQ(e->TrySet(1, 0, 2, -1), 0);
    EXPECT_EQ(e->lastRefusal, PlacementRefusal::PreferredRoom);
    EXPECT_EQ(e->src[1].state, 0);
    // an exchange takes another room
    EXPECT_EQ(e->TrySet(1, 0, 2, 3), 1);
    EXPECT_EQ(e->src[1].room, other);
    // the week places the lesson in its room at another time
    e->lift(1);
    // The lift comes first so that the lesson is unplaced again and does not simply keep the other
    // room it took in the exchange.
    ASSERT_EQ(e->Optimize(-1, 1), 1);
    EXPECT_EQ(e->src[1].state, 2);
    EXPECT_EQ(e->src[1].room, preferred);
    EXPECT_EQ(gentest::findConflict(*e), "");
}
