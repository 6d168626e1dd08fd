// The reservation (block) editor and the block commands, offscreen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editorfixture.h"
#include "editors/reservationeditor.h"
#include "model/blocked_years.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"

using namespace vt::test;
namespace ui = vt::ui;

namespace {

// Runs the reservation editor on blocks the test builds itself, and calls the overlap check and
// the delete commands directly. edit() queues the test's body for the moment the screen is loaded,
// then enters EditReservation, which returns once the body has closed the screen: 0 after OK, 1
// after a cancel. The editor writes into the reservation it was given only on OK; adding it to a
// map and marking the project changed are left to the caller. Tests with blocked years set
// blockedYears(), which TearDown empties again.
class ReservationEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        // The base SetUp must come first, as the faculty and the extra group are put into the
        // project it prepares.
        EditorTest::SetUp();
        f = buildFaculty();
        // A group of another year, for the rights cases.
        Branch* b = addBranch(P().branchArray);
        b->name = "Physics 2", b->program_id = f.prog, b->year = 2;
        auto g = std::make_unique<Group>();
        g->id = 50, g->name = "D", g->branch_id = b->id;
        // The map takes over the group, so the pointer is empty afterwards; the id is kept in gD
        // instead.
        InsertElement(&P().groupMap, std::move(g));
        gD = 50;
    }
    void TearDown() override
    {
        // The list is reached through a global accessor and could outlast the test, locking groups
        // in the next one.
        blockedYears() = IntList();
        EditorTest::TearDown();
    }
    // Makes a block on a single day, without rooms, tutors or groups. The editor refuses OK for
    // such a block, so callers add at least one. The duration is a number of slots: start 10 with
    // duration 2 covers slots 10 and 11.
    static std::unique_ptr<Reservation> block(int id, int fromWeek, int toWeek, int day, int start, int duration)
    {
        auto r = NewReservation();
        r->id = id, r->type = 1, r->fromWeek = fromWeek, r->toWeek = toWeek, r->fromDay = r->toDay = day;
        r->start = start, r->duration = duration;
        return r;
    }
    // Looks an entry up by its value, as positions depend on what the list holds. A value that is
    // not listed gives false, so the caller's ASSERT fails and nothing is clicked.
    bool choose(int panel, const char* ring, int value)
    {
        const int i = ui::indexOfValue(panel, ring, value);
        return i >= 0 && drive.chooseItem(panel, ring, i);
    }
    // Toggles the check mark, so calling it twice for the same value would clear it again.
    bool tick(int panel, const char* list, int value)
    {
        const int i = ui::indexOfValue(panel, list, value);
        return i >= 0 && drive.toggleItemCheck(panel, list, i);
    }
    // Runs the editor on `r` with `body` inside its loop.
    int edit(Reservation* r, Map<Reservation>* map, std::function<void(int panel)> body)
    {
        bool ran = false;
        whenLoaded(drive, "reservation.ui", [&](int p) {
            ran = true;
            body(p);
        });
        const int result = EditReservation(r, map);
        EXPECT_TRUE(ran);
        return result;
    }

    Faculty f;
    int gD = 0;
    // The blocks handed to the editor and the commands. Overlaps with other blocks are looked for
    // in here, so it stays empty where only the fields matter.
    Map<Reservation> map;
    ui::TestDriver drive;
};

}  // namespace

TEST_F(ReservationEditorTest, ScreenShowsTheBlockAndOkWritesItsValuesBack)
{
    auto r = block(0, 3, 3, 2, 10, 2);
    AddToIntList(&r->tutors, f.t1);
    const int result = edit(r.get(), &map, [&](int p) {
        EXPECT_EQ(1, ui::intValue(p, "BLOCKTYPE"));
        EXPECT_EQ(3, ui::intValue(p, "FROM_WEEK"));
        EXPECT_EQ(3, ui::intValue(p, "TO_WEEK"));
        EXPECT_EQ(2, ui::intValue(p, "FROM_DAY"));
        EXPECT_EQ(10, ui::intValue(p, "BEGIN"));
        EXPECT_EQ(11, ui::intValue(p, "END"));  // the last slot of the two
        ASSERT_EQ(1, ui::itemCount(p, "SEL_TUTORS"));
        EXPECT_EQ(f.t1, ui::itemValue(p, "SEL_TUTORS", 0));
        EXPECT_EQ(0, ui::indexOfValue(p, "OWNER", 0));  // "(none)" first
        EXPECT_EQ(0, ui::intValue(p, "OWNER"));
        // Ticking only marks a room; ADD_ROOMS is what moves it to the selected list.
        ASSERT_TRUE(tick(p, "ALL_ROOMS", f.r2));
        ASSERT_TRUE(drive.click(p, "ADD_ROOMS"));
        ASSERT_EQ(1, ui::itemCount(p, "SEL_ROOMS"));
        ASSERT_TRUE(choose(p, "TO_WEEK", 6));
        // The field names the last slot, not the one after it: 10 to 13 is stored as a duration of
        // 13 - 10 + 1 = 4.
        ASSERT_TRUE(choose(p, "END", 13));
        ASSERT_TRUE(choose(p, "BLOCKTYPE", 4));
        ASSERT_TRUE(choose(p, "OWNER", f.t2));
        ASSERT_TRUE(drive.typeText(p, "COMMENT", "Seminar"));
        ASSERT_TRUE(drive.click(p, "CONFIRM"));
    });
    EXPECT_EQ(0, result);
    EXPECT_EQ(0, r->id);  // storing a new block is the caller's
    EXPECT_EQ(4, r->type);
    EXPECT_EQ(3, r->fromWeek);
    EXPECT_EQ(6, r->toWeek);
    EXPECT_EQ(10, r->start);
    EXPECT_EQ(4, r->duration);
    EXPECT_EQ((IntList{f.r2}), r->rooms);
    EXPECT_EQ((IntList{f.t1}), r->tutors);
    EXPECT_EQ(f.t2, r->owner);
    EXPECT_EQ("Seminar", r->note);
    EXPECT_EQ(2, r->status);
    EXPECT_TRUE(popups.shown.empty());
    EXPECT_FALSE(IsProjectChanged());  // the caller marks the project
}

TEST_F(ReservationEditorTest, ABlockWithoutRoomTutorOrGroupIsRefusedAndEveryWayOutCancels)
{
    auto r = block(7, 1, 4, 0, 0, 2);
    AddToIntList(&r->rooms, f.r1);
    // A copy by value, taken before the first run, to compare with after the three cancelled ones.
    const Reservation before = *r;
    // Remove all rooms: OK is refused and the screen stays; then Cancel.
    EXPECT_EQ(1, edit(r.get(), &map, [&](int p) {
        ASSERT_TRUE(drive.click(p, "REMOVE_ROOMS_ALL"));
        EXPECT_EQ(0, ui::itemCount(p, "SEL_ROOMS"));
        ASSERT_TRUE(drive.click(p, "CONFIRM"));
        EXPECT_TRUE(popups.sawText(RES_VALIDATION_FAILED_TEXT));
        EXPECT_TRUE(ui::panelLoopRunning(p));
        ASSERT_TRUE(drive.click(p, "CANCEL"));
    }));
    // Esc first, then the close box. Each time the type is changed beforehand, so a way out that
    // stored the screen would show up below.
    for (int way = 0; way < 2; ++way) {
        EXPECT_EQ(1, edit(r.get(), &map, [&](int p) {
            ASSERT_TRUE(choose(p, "BLOCKTYPE", 5));
            if (way == 0) drive.key(p, "BLOCKTYPE", ui::KEY_ESC);
            else drive.closeBox(p);
        })) << way;
    }
    EXPECT_EQ(before.type, r->type);
    // The rooms were removed only from the screen's list; the block still has its own.
    EXPECT_EQ(before.rooms, r->rooms);
    EXPECT_EQ(before.status, r->status);
}

TEST_F(ReservationEditorTest, AnOverlapIsAskedAboutAndNoKeepsTheScreenOpen)
{
    // Tutor T1 blocked on Monday slots 0-3 of weeks 1-10 by another block.
    auto other = block(5, 1, 10, 0, 0, 4);
    AddToIntList(&other->tutors, f.t1);
    InsertElement(&map, std::move(other));
    // Same tutor and same Monday, but slots 6 and 7, which are clear of the other block's 0 to 3
    // until the test moves the beginning.
    Reservation* mine = InsertElement(&map, block(6, 4, 4, 0, 6, 2));
    AddToIntList(&mine->tutors, f.t1);
    // One answer for each OK: the first "no" goes back to the screen, the second OK asks again and
    // stores.
    popups.answers = {false, true};
    EXPECT_EQ(0, edit(mine, &map, [&](int p) {
        // Starting at slot 2 reaches into slots 2 and 3 of the other block, and week 4 lies within
        // its weeks 1 to 10.
        ASSERT_TRUE(choose(p, "BEGIN", 2));
        ASSERT_TRUE(drive.click(p, "CONFIRM"));
        EXPECT_TRUE(popups.sawText(RES_OVERLAP_TEXT));
        EXPECT_TRUE(ui::panelLoopRunning(p));
        EXPECT_EQ(6, mine->start);  // nothing stored on "no"
        ASSERT_TRUE(drive.click(p, "CONFIRM"));
    }));
    EXPECT_EQ(2, mine->start);
    EXPECT_EQ(2, static_cast<int>(popups.shown.size()));
    // Its own old place does not count: no question when nothing else is there.
    popups.shown.clear();
    EXPECT_EQ(0, edit(mine, &map, [&](int p) {
        // The last week follows from 4 to 20, well past week 10, where the other block ends.
        ASSERT_TRUE(choose(p, "FROM_WEEK", 20));
        drive.click(p, "CONFIRM");
    }));
    EXPECT_TRUE(popups.shown.empty());
}

TEST_F(ReservationEditorTest, OverlapWithALessonNeedsWeeksDaySlotsAndOneSharedEntity)
{
    // The lesson is created in the project's own array, where the overlap check finds it. It
    // covers slots 4 and 5 of day 2 in weeks 3 to 8; its tutor and group come from the turn part.
    Schedule* s = getNewSchedule(P().scheduleArray);
    s->course_id = f.c1, s->turn_part_id = f.c1tp, s->room_id = f.r1, s->day = 2, s->start = 4, s->duration = 2;
    s->fromWeek = 3, s->toWeek = 8;
    // A 0 for room, tutor or group means that the block has none.
    struct Case {
        const char* what;
        int fromWeek, toWeek, fromDay, toDay, start, duration;
        int room, tutor, group;
        bool overlaps;
    };
    // The first three just touch the lesson: week 8 and slot 5 for the room, week 3 and slot 4 for
    // the tutor, slot 4 for the group. The fourth has the very same time but shares no room, tutor
    // or group. The last three share the room and miss in one respect each: weeks from 9, days
    // from 3, or slots 2 and 3, which end just before slot 4.
    const Case cases[] = {
        {"its room", 8, 9, 0, 4, 5, 1, f.r1, 0, 0, true},
        {"its turn's tutor", 1, 3, 2, 2, 0, 5, 0, f.t1, 0, true},
        {"its group", 5, 5, 2, 6, 3, 2, 0, 0, f.gA, true},
        {"another room", 3, 8, 2, 2, 4, 2, f.r2, f.t2, f.gC, false},
        {"weeks after", 9, 12, 2, 2, 4, 2, f.r1, 0, 0, false},
        {"another day", 3, 8, 3, 4, 4, 2, f.r1, 0, 0, false},
        {"slots before", 3, 8, 2, 2, 2, 2, f.r1, 0, 0, false},
    };
    for (const Case& c : cases) {
        auto r = block(1, c.fromWeek, c.toWeek, c.fromDay, c.start, c.duration);
        // block() sets one day only, so a range of days has to be widened afterwards.
        r->toDay = c.toDay;
        if (c.room) AddToIntList(&r->rooms, c.room);
        if (c.tutor) AddToIntList(&r->tutors, c.tutor);
        if (c.group) AddToIntList(&r->groups, c.group);
        EXPECT_EQ(c.overlaps, ReservationOverlapsWithSchedule(r.get(), s)) << c.what;
        // The map is empty here, so this answer can come only from the lesson and has to agree
        // with the direct check above.
        EXPECT_EQ(c.overlaps, IsReservationOverlapping(r.get(), &map)) << c.what;
    }
}

TEST_F(ReservationEditorTest, GroupsOfABlockedYearStayWhereTheyAre)
{
    blockedYears() = IntList{1};
    auto r = block(3, 1, 1, 0, 0, 2);
    AddToIntList(&r->groups, f.gC);
    EXPECT_EQ(0, edit(r.get(), &map, [&](int p) {
        // A is of the blocked year 1 and D of year 2. Both are ticked for one ADD, so the refusal
        // of A must not hold back D.
        ASSERT_TRUE(tick(p, "ALL_GROUPS", f.gA));
        ASSERT_TRUE(tick(p, "ALL_GROUPS", gD));
        ASSERT_TRUE(drive.click(p, "ADD_GROUPS"));
        EXPECT_EQ(1, static_cast<int>(popups.shown.size()));  // once for the group left behind
        EXPECT_TRUE(popups.sawText(MAIN_INSUFFICIENT_RIGHTS));
        EXPECT_GE(ui::indexOfValue(p, "ALL_GROUPS", f.gA), 0);
        EXPECT_GE(ui::indexOfValue(p, "SEL_GROUPS", gD), 0);
        // Even "remove all" works group by group: D goes back, while C stays selected.
        ASSERT_TRUE(drive.click(p, "REMOVE_GROUPS_ALL"));  // C is of year 1 too
        EXPECT_GE(ui::indexOfValue(p, "SEL_GROUPS", f.gC), 0);
        EXPECT_LT(ui::indexOfValue(p, "SEL_GROUPS", gD), 0);
        ASSERT_TRUE(drive.click(p, "CONFIRM"));
    }));
    // C is still in the block, so OK has something to reserve and is not refused.
    EXPECT_EQ((IntList{f.gC}), r->groups);
}

TEST_F(ReservationEditorTest, EachPairOfPeriodFieldsStaysInOrder)
{
    auto r = block(3, 5, 9, 1, 4, 4);  // slots 4-7, Tuesday
    AddToIntList(&r->rooms, f.r1);
    EXPECT_EQ(0, edit(r.get(), &map, [&](int p) {
        struct Move {
            const char* ring;
            int value;
            const char* other;
            int follows;
        };
        // The moves build on one another. The slots 4-7 become 9-9 and then 2-2, the weeks 5-9
        // become 12-12 and then 3-3, the days 1-1 become 4-4 and then 0-0. Changing the order
        // changes the expected values.
        const Move moves[] = {
            {"BEGIN", 9, "END", 9},          // past the last slot: the last follows
            {"END", 2, "BEGIN", 2},          // before the first: the first follows
            {"FROM_WEEK", 12, "TO_WEEK", 12},
            {"TO_WEEK", 3, "FROM_WEEK", 3},
            {"FROM_DAY", 4, "TO_DAY", 4},
            {"TO_DAY", 0, "FROM_DAY", 0},
        };
        for (const Move& m : moves) {
            ASSERT_TRUE(choose(p, m.ring, m.value)) << m.ring;
            EXPECT_EQ(m.follows, ui::intValue(p, m.other)) << m.ring;
        }
        ASSERT_TRUE(drive.click(p, "CONFIRM"));
    }));
    EXPECT_EQ(2, r->start);
    // First and last slot are both 2, so the duration is 2 - 2 + 1 = 1 and cannot drop to 0.
    EXPECT_EQ(1, r->duration);
    EXPECT_EQ(3, r->fromWeek);
    EXPECT_EQ(3, r->toWeek);
    EXPECT_EQ(0, r->fromDay);
    EXPECT_EQ(0, r->toDay);
}

TEST_F(ReservationEditorTest, DeletingRecordsTheIdInTheStoresListAndCuttingAWeekSplits)
{
    for (int id : {20, 21, 22}) {
        Reservation* r = InsertElement(&map, block(id, 1, 10, 0, 0, 2));
        AddToIntList(&r->rooms, f.r1);
    }
    GetReservationById(&map, 22)->fromWeek = GetReservationById(&map, 22)->toWeek = 4;
    std::vector<int> deleted = {30};
    // The counter takes the deleted ids into account as well: the map's largest is 22, but 30 was
    // used before, so the first new id is 31.
    IdCounter ids = ReservationIdCounter(map, deleted);
    // The store only points at the map, the list and the counter, so these must live as long as it
    // is used.
    BlockStore store{&map, &deleted, &ids};

    // Week 5 of 1-10: 1-4 stays, a new block takes 6-10 under an id above all.
    ASSERT_EQ(0, DeleteBlockWeek(store, 20, 5));
    EXPECT_EQ(4, GetReservationById(&map, 20)->toWeek);
    const Reservation* later = GetReservationById(&map, 31);
    ASSERT_NE(nullptr, later);
    EXPECT_EQ(6, later->fromWeek);
    EXPECT_EQ(10, later->toWeek);
    // The split-off part takes over the rooms, not just the time.
    EXPECT_EQ((IntList{f.r1}), later->rooms);
    // The first and the last week shrink the block.
    ASSERT_EQ(0, DeleteBlockWeek(store, 21, 1));
    ASSERT_EQ(0, DeleteBlockWeek(store, 21, 10));
    EXPECT_EQ(2, GetReservationById(&map, 21)->fromWeek);
    EXPECT_EQ(9, GetReservationById(&map, 21)->toWeek);
    // Week 10 was cut off just before, so the block no longer covers it; the call reports -1 and
    // changes nothing.
    EXPECT_EQ(-1, DeleteBlockWeek(store, 21, 10));  // no longer its week
    // A one-week block goes for its only week; a whole block by Delete.
    ASSERT_EQ(0, DeleteBlockWeek(store, 22, 4));
    ASSERT_EQ(0, DeleteBlock(store, 31));
    EXPECT_EQ(nullptr, GetReservationById(&map, 22));
    // Blocks 22 and 31 are recorded after the 30 that was there, in the order they went. Cutting
    // weeks off 20 and 21 records nothing, as those blocks live on.
    EXPECT_EQ((std::vector<int>{30, 22, 31}), deleted);
    // The next new id stays above the deleted largest.
    EXPECT_EQ(32, ids.next());
    EXPECT_TRUE(P().deletedReservationIds.empty());  // the project's list is not touched

    // A block of a blocked year's group is neither deleted nor cut.
    blockedYears() = IntList{1};
    // One group of a blocked year is enough to lock the whole block, even though it also holds a
    // room.
    AddToIntList(&GetReservationById(&map, 21)->groups, f.gA);
    EXPECT_EQ(-1, DeleteBlock(store, 21));
    EXPECT_EQ(-1, DeleteBlockWeek(store, 21, 5));
    // Exactly two, one for each refused command: the -1 for a week outside the block, further up,
    // does not show this message.
    EXPECT_EQ(2, static_cast<int>(std::count(popups.shown.begin(), popups.shown.end(),
                                             MESSAGE_TITLE + "|" + MAIN_INSUFFICIENT_RIGHTS)));
    EXPECT_EQ(9, GetReservationById(&map, 21)->toWeek);
    EXPECT_EQ(3u, deleted.size());
}
