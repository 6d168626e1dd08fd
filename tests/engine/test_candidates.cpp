// Move and swap candidates: free-start tables, single-cell tests, swap and
// cell searches, the room filter, the offer and the painting.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/candidates.h"
#include "engine/lessonindex.h"
#include "model/blocked_years.h"
#include "model/reservations.h"
#include "modelfixture.h"

namespace {

using enginetest::ModelTest;

// Adds three rooms, two tutors and a small group tree. gA and gB are children of gRoot, so a
// lesson of gRoot clashes with one of either child, while gA and gB may meet at the same time.
class CandidatesTest : public ModelTest {
protected:
    CandidatesTest()
    {
        r1 = b.room("R1", 30);
        r2 = b.room("R2", 30);
        r3 = b.room("R3", 60);
        t1 = b.tutor("Ana", "Novak");
        t2 = b.tutor("Bor", "Kos");
        gRoot = b.group("1", br);
        gA = b.group("1a", br, gRoot, 1);
        gB = b.group("1b", br, gRoot, 1);
        // The move options are global and the room filter test changes them, so each test starts
        // from the defaults.
        moveModeOptions() = {};
    }
    // Tables and offers address rooms by index, not by id, so ids go through here first.
    int idx(int roomId) { return GetRoomIndex(roomId); }
    Reservation* res(int id) { return GetReservationById(&P().reservationMap, id); }
    // Reservation of one day and slot range.
    int block(std::initializer_list<int> rooms, std::initializer_list<int> tutors, std::initializer_list<int> groups,
              int type, int day, int start, int count, int from = 1, int to = 52)
    {
        int id = b.reservation(rooms, tutors, groups, from, to);
        Reservation* r = res(id);
        // The builder only sets the resources and weeks; type, day and slots are filled in
        // afterwards. A start of 4 with a count of 2 takes slots 4 and 5.
        r->type = type;
        r->fromDay = r->toDay = day;
        r->start = start;
        r->duration = count;
        return id;
    }
    // Without a second lesson, the lesson's own cells count as taken; passing the same lesson
    // twice leaves it out.
    FreeStartTable table(const Schedule* lesson, const Schedule* other = nullptr)
    {
        FreeStartTable t;
        fillSwitchTable(&t, lesson, other);
        return t;
    }
    int r1 = 0, r2 = 0, r3 = 0, t1 = 0, t2 = 0, gRoot = 0, gA = 0, gB = 0;
};

TEST_F(CandidatesTest, DurationLimitsTheStartsToTheEndOfTheDay)
{
    // Ten entries make a day of ten slots. A three-slot lesson can start at 7 at the latest, as 7
    // + 3 = 10, and the loop runs on to start 11 to see that cells past the day read 0.
    ClearTimeList(&P().timeList);
    for (int i = 0; i < 10; ++i) AddToTimeList(&P().timeList, "08:00", "09:00");
    Unit u = unit("A", {t1}, {gA});
    int l = lesson(u, r1, 0, 0, 3);
    FreeStartTable t = table(L(l), L(l));
    for (int room : {r1, r2, r3})
        for (int day = 0; day < 7; ++day)
            for (int s = 0; s < 12; ++s) EXPECT_EQ(t.cell(idx(room), day, s), s <= 7 ? 1 : 0) << room << " " << day << " " << s;
    EXPECT_EQ(t.duration(), 3);
}

TEST_F(CandidatesTest, ReservationsBlockByRoomAlwaysAndByTutorOrGroupUnlessType5)
{
    Unit u = unit("A", {t1}, {gA});
    int l = lesson(u, r1, 4, 10, 2);
    block({r2}, {}, {}, 5, 0, 4, 2);       // a type-5 room block still blocks the room
    block({}, {t1}, {}, 5, 1, 4, 2);       // a type-5 tutor block does not
    block({}, {t1}, {}, 2, 2, 4, 2);       // tutor block: every room
    block({}, {}, {gA}, 3, 3, 4, 2);       // group block: every room
    block({}, {}, {gRoot}, 3, 3, 8, 2);    // a parent group's block is not the turn part's group
    block({r3}, {}, {}, 1, 0, 4, 2, 30, 40);  // other weeks
    Schedule* x = L(l);
    // Weeks 1-10 miss the R3 block of weeks 30-40, while the other blocks run through weeks 1-52
    // and do apply.
    x->fromWeek = 1;
    x->toWeek = 10;
    FreeStartTable t = table(x, x);
    // Two-slot lesson: starts 3 and 4 reach into slots 4-5.
    EXPECT_EQ(t.cell(idx(r2), 0, 2), 1);
    // Start 3 covers slots 3-4 and start 5 covers 5-6, so both touch the block on 4-5. Starts 2
    // and 6 end just before it and begin just after it.
    EXPECT_EQ(t.cell(idx(r2), 0, 3), 0);
    EXPECT_EQ(t.cell(idx(r2), 0, 5), 0);
    EXPECT_EQ(t.cell(idx(r2), 0, 6), 1);
    EXPECT_EQ(t.cell(idx(r1), 0, 4), 1);
    EXPECT_EQ(t.cell(idx(r3), 0, 4), 1);
    for (int room : {r1, r2, r3}) {
        EXPECT_EQ(t.cell(idx(room), 1, 4), 1);
        EXPECT_EQ(t.cell(idx(room), 2, 4), 0);
        EXPECT_EQ(t.cell(idx(room), 2, 3), 0);
        EXPECT_EQ(t.cell(idx(room), 3, 5), 0);
        // Slot 8 is blocked for gRoot only. Reservations are matched against the turn part's own
        // groups without climbing the tree, whereas a lesson of a parent group does clash, as the
        // next test shows.
        EXPECT_EQ(t.cell(idx(room), 3, 8), 1);
    }
}

TEST_F(CandidatesTest, OtherLessonsBlockTheirRoomTheirTutorsAndOverlappingGroups)
{
    // The units are chosen so that each shares one thing with Me: "Tutor" has t1 and "Parent" has
    // the group above gA. "Room" shares neither, so it can only block the room it stands in.
    Unit me = unit("Me", {t1}, {gA});
    Unit roomOnly = unit("Room", {t2}, {gB});
    Unit tutor = unit("Tutor", {t1}, {gB});
    Unit parent = unit("Parent", {t2}, {gRoot});
    int l = lesson(me, r1, 4, 20, 2, 1, 10);
    lesson(roomOnly, r2, 0, 2, 2, 5, 6);
    // Weeks 10-12 and 1-10 have only week 10 in common, and one shared week is enough to block.
    lesson(tutor, r3, 1, 2, 2, 10, 12);
    lesson(parent, r3, 2, 2, 2, 1, 1);
    int off = lesson(roomOnly, r2, 3, 2, 2, 3, 4);
    // The flags are indexed by week number. This lesson runs in weeks 3-4 and both are switched
    // off, so it blocks nothing.
    L(off)->week_flags[3] = 'D';
    L(off)->week_flags[4] = 'H';
    lesson(roomOnly, r2, 3, 6, 2, 11, 20);  // other weeks
    // Turn part 9999 does not exist, so there are no tutors or groups to compare and R1 stays open
    // at the same time.
    b.lesson(me.course, 9999, r2, 5, 2, 2, 1, 10);  // no turn part: only its room
    FreeStartTable t = table(L(l), L(l));
    EXPECT_EQ(t.cell(idx(r2), 0, 2), 0);
    EXPECT_EQ(t.cell(idx(r1), 0, 2), 1);
    for (int room : {r1, r2, r3}) {
        EXPECT_EQ(t.cell(idx(room), 1, 2), 0) << "shared tutor";
        EXPECT_EQ(t.cell(idx(room), 2, 1), 0) << "parent group";
        EXPECT_EQ(t.cell(idx(room), 3, 2), 1) << "disabled and holiday weeks";
        EXPECT_EQ(t.cell(idx(room), 3, 6), 1) << "other weeks";
    }
    EXPECT_EQ(t.cell(idx(r2), 5, 2), 0);
    EXPECT_EQ(t.cell(idx(r1), 5, 2), 1);
    // The lesson itself counts unless left out.
    EXPECT_EQ(t.cell(idx(r1), 4, 20), 1);
    // Now the lesson stands in its own way: its tutor and group close slots 20 and 21 in R2 as
    // well, and 22 is the first start that clears them.
    FreeStartTable own = table(L(l));
    EXPECT_EQ(own.cell(idx(r2), 4, 20), 0);
    EXPECT_EQ(own.cell(idx(r1), 4, 21), 0);
    EXPECT_EQ(own.cell(idx(r1), 4, 22), 1);
}

TEST_F(CandidatesTest, PrepareSwapTableFillsTheMoveModeTable)
{
    Unit me = unit("Me", {t1}, {gA}), other = unit("O", {t1}, {gB});
    int l = lesson(me, r1, 0, 0, 4, 1, 5);
    lesson(other, r2, 2, 6, 2, 5, 5);
    // Weeks and length come from the arguments, not from the lesson, which itself runs in weeks
    // 1-5 with 4 slots; the table is filled for weeks 6-9 and 2 slots.
    prepareSwapTable(getTurnPartById(me.turnPart), 6, 9, 2, L(l));
    EXPECT_EQ(moveModeTable().cell(idx(r1), 2, 6), 1) << "weeks 6-9 do not meet week 5";
    // Weeks 1-9 include week 5, when the shared tutor t1 teaches in R2, so R1 is closed too.
    prepareSwapTable(getTurnPartById(me.turnPart), 1, 9, 2, L(l));
    EXPECT_EQ(moveModeTable().cell(idx(r1), 2, 6), 0);
    EXPECT_EQ(moveModeTable().cell(idx(r1), 0, 0), 1) << "the lesson is left out";
    EXPECT_EQ(moveModeTable().duration(), 2);
}

TEST_F(CandidatesTest, SingleCellTestAgreesWithTheFullTable)
{
    // Compares fitsAt with the full table on a random project. The fixed seed lets a failure be
    // repeated, and pick(n) yields 0 to n - 1.
    std::mt19937 rng(3);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<int> rooms = {r1, r2, r3}, tutors = {t1, t2, b.tutor("C", "Ce")};
    std::vector<int> groups = {gRoot, gA, gB, b.group("2", br)};
    std::vector<Unit> units;
    for (int k = 0; k < 8; ++k) {
        units.push_back(unit("U" + std::to_string(k), {}, {}));
        AddToIntList(&getTurnById(units.back().turn)->tutors, tutors[static_cast<size_t>(pick(3))]);
        AddToIntList(&getTurnPartById(units.back().turnPart)->groups, groups[static_cast<size_t>(pick(4))]);
    }
    for (int k = 0; k < 80; ++k) {
        // Random starts reach 25 and lengths 4, so these lessons take slot 28 at the latest. The
        // two added after the loop cover the cases beyond the day and the week.
        int from = 1 + pick(20);
        int id = lesson(units[static_cast<size_t>(pick(8))], rooms[static_cast<size_t>(pick(3))], pick(5), pick(26),
                        1 + pick(4), from, from + pick(8));
        // Only the first week is switched off, so a longer lesson still blocks its remaining
        // weeks.
        if (pick(5) == 0) L(id)->week_flags[static_cast<size_t>(from)] = 'D';
    }
    lesson(units[0], r1, 2, 28, 3);  // runs past the end of the day
    lesson(units[1], r2, 8, 3, 2);   // day outside the week
    for (int k = 0; k < 12; ++k)
        block({rooms[static_cast<size_t>(pick(3))]}, {pick(2) ? tutors[static_cast<size_t>(pick(3))] : 0},
              {pick(2) ? groups[static_cast<size_t>(pick(4))] : 0}, 1 + pick(6), pick(5), pick(26), 1 + pick(4),
              1 + pick(20), 30);
    // Built after the last lesson is added, because the index is made from the array as it stands.
    LessonIndex index(P().scheduleArray);
    int ones = 0, zeros = 0;
    for (int k = 0; k < 10; ++k) {
        const Schedule& me = P().scheduleArray[static_cast<size_t>(pick(80))];
        // About half the rounds leave out a random lesson, which may be the tested one itself.
        const Schedule* out = pick(2) ? &P().scheduleArray[static_cast<size_t>(pick(80))] : nullptr;
        FreeStartTable t;
        fillSwitchTable(&t, &me, out);
        for (int room = 0; room < 3; ++room)
            for (int day = 0; day < 7; ++day)
                for (int s = 0; s < 30; ++s) {
                    int want = t.cell(room, day, s);
                    (want ? ones : zeros)++;
                    ASSERT_EQ(fitsAt(index, me, room, day, s, out), want) << k << " " << room << " " << day << " " << s;
                }
    }
    // Guards against an empty success: 10 rounds of 3 rooms, 7 days and 30 slots compare 6300
    // cells, and both answers must turn up often for the agreement to mean something.
    EXPECT_GT(ones, 100);
    EXPECT_GT(zeros, 100);
}

TEST_F(CandidatesTest, SwapCandidates)
{
    int r4 = b.room("R4", 30);
    // Each of these units gets its own tutor and group, so it can meet the mover only through a
    // room.
    auto other = [&](const char* name) {
        return unit(name, {b.tutor("T", name)}, {b.group(name, br)});
    };
    Unit a = unit("A", {t1}, {gA});
    int l = lesson(a, r1, 0, 0, 2);
    int adjacent = lesson(other("adj"), r2, 0, 2, 2);
    int overlapping = lesson(other("ovl"), r3, 0, 1, 2);
    int sameTurnPart = lesson(a, r2, 2, 0, 2);
    int notOffered = lesson(other("off"), r2, 3, 0, 2);
    int elsewhere = lesson(other("els"), r4, 4, 6, 2);
    Schedule* mover = L(l);
    for (int id : {adjacent, overlapping, sameTurnPart, elsewhere}) L(id)->marks |= SCHEDULE_MARK_OFFERED;
    L(notOffered)->marks |= SCHEDULE_MARK_CANDIDATE;  // cleared by the search
    mover->marks |= SCHEDULE_MARK_OFFERED;
    // The result counts the four offered lessons that were tried, not the three that end up
    // marked. The mover is offered as well but is not counted.
    EXPECT_EQ(findSwapableSchedules(mover), 4);
    std::map<int, bool> marked;
    for (const Schedule& s : P().scheduleArray) marked[s.id] = (s.marks & SCHEDULE_MARK_CANDIDATE) != 0;
    EXPECT_TRUE(marked[adjacent]);
    // The mover holds slots 0-1 and would have to start at 1 here, running into itself. The
    // adjacent lesson starts at 2 and is clear of that.
    EXPECT_FALSE(marked[overlapping]) << "the mover's own cells still count in its table";
    EXPECT_TRUE(marked[sameTurnPart]) << "each leaves the other out";
    EXPECT_FALSE(marked[notOffered]);
    EXPECT_TRUE(marked[elsewhere]);
    EXPECT_FALSE(marked[l]);

    // A lesson of a blocked year is not offered.
    getBranchById(br)->year = 2;
    // All units belong to this one branch, so blocking its year removes every offer, and the
    // search must still clear the marks of the previous run.
    blockedYears() = IntList{2};
    EXPECT_EQ(findSwapableSchedules(mover), 0);
    for (const Schedule& s : P().scheduleArray) EXPECT_FALSE(s.marks & SCHEDULE_MARK_CANDIDATE);
}

TEST_F(CandidatesTest, SwapIsRefusedWhenEitherSideDoesNotFit)
{
    Unit a = unit("A", {t1}, {gA}), q = unit("Q", {t2}, {gB}), c = unit("C", {t1}, {gRoot});
    int l = lesson(a, r1, 0, 0, 2);
    int target = lesson(q, r2, 1, 4, 2);
    // To take Q's place the mover needs slots 4-5 on day 1, and its tutor t1 is busy at 5. Once Q
    // starts at 6 the mover needs 6-7 and fits.
    lesson(c, r3, 1, 5, 1);  // the mover's tutor at Q's place
    L(target)->marks |= SCHEDULE_MARK_OFFERED;
    findSwapableSchedules(L(l));
    EXPECT_FALSE(L(target)->marks & SCHEDULE_MARK_CANDIDATE);
    L(target)->start = 6;
    findSwapableSchedules(L(l));
    EXPECT_TRUE(L(target)->marks & SCHEDULE_MARK_CANDIDATE);
    // Q keeps its own room and would now take slots 0-3 of day 0 in R2. The one-slot reservation
    // at 3 added below is therefore enough to refuse the swap.
    L(target)->duration = 4;  // four slots at the mover's start still fit
    findSwapableSchedules(L(l));
    EXPECT_TRUE(L(target)->marks & SCHEDULE_MARK_CANDIDATE);
    block({r2}, {}, {}, 1, 0, 3, 1);  // Q's room taken at the mover's place
    findSwapableSchedules(L(l));
    EXPECT_FALSE(L(target)->marks & SCHEDULE_MARK_CANDIDATE);
}

TEST_F(CandidatesTest, CellCandidates)
{
    Unit a = unit("A", {t1}, {gA}), q = unit("Q", {t2}, {gB});
    int free1 = lesson(a, r1, 0, 0, 2);
    int busy = lesson(q, r2, 0, 4, 2);
    // Offered like the others, but its turn part does not exist, so it can be neither tried nor
    // marked.
    int ghost = b.lesson(a.course, 9999, r1, 3, 0, 2);
    lesson(unit("C", {b.tutor("C", "Ce")}, {b.group("2", br)}), r1, 2, 10, 2);  // R1 taken at the cell
    for (int id : {free1, busy, ghost}) L(id)->marks |= SCHEDULE_MARK_OFFERED;
    // Counts the lessons tried, free1 and busy. Only busy is marked, since R1 is taken at this
    // cell and each lesson is tested in its own room.
    EXPECT_EQ(findPossibleSchedules(2, 10), 2);
    EXPECT_FALSE(L(free1)->marks & SCHEDULE_MARK_CANDIDATE);
    EXPECT_TRUE(L(busy)->marks & SCHEDULE_MARK_CANDIDATE);
    EXPECT_FALSE(L(ghost)->marks & SCHEDULE_MARK_CANDIDATE);
    // Start 1 would overlap free1's own slots 0-1, while busy, standing at 4-5, needs only 1-2 and
    // fits.
    findPossibleSchedules(0, 1);
    EXPECT_FALSE(L(free1)->marks & SCHEDULE_MARK_CANDIDATE) << "its own cells count";
    EXPECT_TRUE(L(busy)->marks & SCHEDULE_MARK_CANDIDATE);
}

TEST_F(CandidatesTest, RoomFilterAndOffer)
{
    int zero = b.room("Zero", 0), small = b.room("Small", 10), prio = b.room("Prio", 80);
    P().roomArray[static_cast<size_t>(idx(prio))].priority = 1;
    Unit a = unit("A", {t1}, {gA});
    int l = lesson(a, r1, 0, 0, 2);
    getRoomById(r1)->num_of_seats = 30;
    prepareSwapTable(getTurnPartById(a.turnPart), 1, 52, 2, L(l));
    std::vector<int> out;
    // With the default options only the lesson's own room is offered. The return value is the
    // number of rooms, and their indexes go to out.
    EXPECT_EQ(canMoveTo(r1, 1, 3, &out), 1);
    EXPECT_EQ(out, std::vector<int>{idx(r1)});
    moveModeOptions().allRooms = true;
    EXPECT_EQ(canMoveTo(r1, 1, 3, &out), 3);
    EXPECT_EQ(out, (std::vector<int>{idx(r1), idx(r2), idx(r3)})) << "own room first, no smaller, no empty, no priority";
    // Dropping the size rule lets in the room with 10 seats, but the one with 0 seats stays out.
    moveModeOptions().allSizes = true;
    canMoveTo(r1, 1, 3, &out);
    EXPECT_EQ(out, (std::vector<int>{idx(r1), idx(r2), idx(r3), idx(small)}));
    // The room with a priority is offered only once this setting is on.
    settings().roomPriority = 1;
    canMoveTo(r1, 1, 3, &out);
    EXPECT_EQ(out, (std::vector<int>{idx(r1), idx(r2), idx(r3), idx(small), idx(prio)}));
    EXPECT_FALSE(candidateRoomQualifies(idx(zero), idx(r1), true, true));
    EXPECT_TRUE(candidateRoomQualifies(idx(zero), idx(zero), false, false)) << "its own room even with 0 seats";
    // A cell that is taken in the own room offers the others only.
    block({r1}, {}, {}, 1, 1, 3, 1);
    // The options above took effect at the next call, but occupancy is read from the prepared
    // table, so the new reservation needs the table filled again.
    prepareSwapTable(getTurnPartById(a.turnPart), 1, 52, 2, L(l));
    canMoveTo(r1, 1, 3, &out);
    EXPECT_EQ(out, (std::vector<int>{idx(r2), idx(r3), idx(small), idx(prio)}));
    moveModeOptions().allRooms = false;
    EXPECT_EQ(canMoveTo(r1, 1, 3, &out), 0);
    EXPECT_EQ(canMoveTo(12345, 1, 3, &out), 0) << "unknown room";
}

TEST_F(CandidatesTest, PaintingColoursAndRoomNames)
{
    Unit a = unit("A", {t1}, {gA});
    int l = lesson(a, r1, 0, 0, 2);
    block({r1}, {}, {}, 1, 1, 4, 2);  // own room taken on Tuesday 4-5
    block({r2}, {}, {}, 1, 1, 0, 30);  // R2 taken all Tuesday
    prepareSwapTable(getTurnPartById(a.turnPart), 1, 52, 2, L(l));
    // Packs day and slot into one map key; slots stay below 100, so day 1 slot 4 becomes 104 and
    // no two cells share a key.
    auto k = [](int d, int s) { return d * 100 + s; };
    std::map<int, std::string> text;
    std::map<int, uint32_t> colour;
    CandidateCells grid;
    // Reading through the map's operator[] creates an empty entry, which is why the last check on
    // the texts accepts entries with empty values.
    grid.text = [&](int d, int s) { return text[k(d, s)]; };
    grid.setText = [&](int d, int s, const std::string& t) { text[k(d, s)] = t; };
    grid.setBackground = [&](int d, int s, uint32_t c) { colour[k(d, s)] = c; };
    text[k(1, 0)] = "x";
    // 2 + 44 = 46 characters including a slash, one more than a room list may have before further
    // names are cut to "...".
    const std::string longNames = "y/" + std::string(44, 'y');  // a room list already long
    text[k(1, 6)] = longNames;
    text[k(1, 8)] = longNames + ".";
    text[k(1, 10)] = std::string(46, 'y');  // long, but not a room list
    EXPECT_EQ(markPossibleCells(grid, r1, true, false), idx(r1));
    const uint32_t vacant = settings().colors.VacantColor;
    EXPECT_EQ(colour[k(1, 0)], vacant);
    // The two-slot lesson would reach slot 4, where R1 is reserved. Start 6 is the first to clear
    // the reservation on 4-5 and gets the vacant colour again.
    EXPECT_EQ(colour[k(1, 3)], CANDIDATE_OTHER_ROOM_COLOR) << "R1 cannot start at 3, R3 can";
    EXPECT_EQ(colour[k(1, 4)], CANDIDATE_OTHER_ROOM_COLOR);
    EXPECT_EQ(colour[k(1, 6)], vacant);
    // A day has 30 slots here, so 28 is the last start for two slots.
    EXPECT_EQ(colour.count(k(1, 28)), 1u);
    EXPECT_EQ(colour.count(k(1, 29)), 0u) << "no start past the end of the day";
    EXPECT_EQ(text[k(1, 0)], "x /R3") << "R2 has no start on Tuesday";
    // Names are written once per run of two slots, the length of the lesson, so cells 0, 2 and 6
    // get text while 1 and 7 stay empty.
    EXPECT_EQ(text[k(1, 2)], " /R3") << "a new run after 2 slots";
    EXPECT_EQ(text[k(1, 1)], "");
    EXPECT_EQ(text[k(1, 6)], longNames + " /...");
    EXPECT_EQ(text[k(1, 7)], "");
    // A list ending in a full stop counts as already cut, so nothing more is added to it.
    EXPECT_EQ(text[k(1, 8)], longNames + ".");
    EXPECT_EQ(text[k(1, 10)], std::string(46, 'y') + " /R3");
    EXPECT_EQ(text[k(0, 0)], " /R2 /R3");
    text.clear();
    colour.clear();
    // With the third argument off only the own room counts: cell 4, free in R3 alone, gets no
    // colour, and no names are written.
    markPossibleCells(grid, r1, false, false);
    EXPECT_EQ(colour[k(1, 0)], vacant);
    EXPECT_EQ(colour.count(k(1, 4)), 0u);
    EXPECT_TRUE(text.empty() || std::all_of(text.begin(), text.end(), [](auto& kv) { return kv.second.empty(); }));
    // Tries the limit at exact lengths. With a slash, 2 + 43 = 45 characters still take the name
    // and 46 get "/..." instead. The same 45 plus a closing full stop stay unchanged, and without
    // a slash even 60 characters take the name.
    const struct {
        std::string text, want;
    } appends[] = {
        {"ab", "ab /R"},
        {"a/b", "a/b /R"},
        {"a/" + std::string(43, 'b'), "a/" + std::string(43, 'b') + " /R"},  // 45: not longer than the limit
        {"a/" + std::string(44, 'b'), "a/" + std::string(44, 'b') + " /..."},
        {"a/" + std::string(43, 'b') + ".", "a/" + std::string(43, 'b') + "."},
        {std::string(60, 'b'), std::string(60, 'b') + " /R"},
    };
    for (const auto& a : appends) EXPECT_EQ(AppendCandidateRoom(a.text, "R"), a.want) << a.text;
}

}  // namespace
