/*
 * Tests how reservations are compared, cloned and dropped once they refer to nothing. Comparisons
 * look at time and at the entities listed. Removing a group or calling
 * DeleteUnreferencedReservations deletes reservations left without references and records their
 * ids in the project's deletedReservationIds. The fixture gives each test its own data folder, log
 * capture and model builder, while the builder's reservations live in the global project.
 */
#include <gtest/gtest.h>

#include "model/model.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace {

// Builds a reservation whose last slot is start + count - 1, so start 2 and count 2 mean slots 2
// and 3.
std::unique_ptr<Reservation> res(int w1, int w2, int d1, int d2, int start, int count, IntList tutors = {})
{
    auto r = NewReservation();
    r->fromWeek = w1;
    r->toWeek = w2;
    r->fromDay = d1;
    r->toDay = d2;
    r->start = start;
    r->duration = count;
    r->tutors = tutors;
    return r;
}

class ReservationTest : public ::testing::Test {
protected:
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    vt::test::ModelBuilder b;
};

TEST_F(ReservationTest, OverlapNeedsTimeAndASharedEntity)
{
    // Ranges include their ends: these two share week 10, slot 3 and tutor 7.
    auto a = res(1, 10, 0, 4, 2, 2, {7});
    auto c = res(10, 20, 0, 4, 3, 3, {7});
    EXPECT_TRUE(ReservationsOverlap(a.get(), c.get()));
    c->tutors = IntList{8};
    EXPECT_FALSE(ReservationsOverlap(a.get(), c.get()));
    c->tutors = IntList{7};
    c->start = 4;  // slots 4-6 against 2-3
    EXPECT_FALSE(ReservationsOverlap(a.get(), c.get()));
    EXPECT_FALSE(ReservationsOverlap(a.get(), nullptr));
}

TEST_F(ReservationTest, ContainmentAndSameEntities)
{
    auto inner = res(2, 5, 1, 2, 4, 2);
    auto outer = res(1, 6, 0, 4, 2, 4);
    EXPECT_TRUE(ReservationIsContainedIn(inner.get(), outer.get()));
    EXPECT_FALSE(ReservationIsContainedIn(outer.get(), inner.get()));
    inner->duration = 3;  // slots 4-6 reach past 5
    EXPECT_FALSE(ReservationIsContainedIn(inner.get(), outer.get()));

    auto x = NewReservation(), y = NewReservation();
    x->note = y->note = "Exam";
    // The order of ids doesn't matter for this comparison, but the note does.
    x->rooms = IntList{1, 2};
    y->rooms = IntList{2, 1};
    EXPECT_TRUE(ReservationsAreForSameEntities(x.get(), y.get()));
    y->note = "Other";
    EXPECT_FALSE(ReservationsAreForSameEntities(x.get(), y.get()));
}

TEST_F(ReservationTest, RemovingAnIdDropsEveryOccurrenceAndUnreferencedOnes)
{
    int g = b.group("G", -1), room = b.room("R");
    int only = b.reservation({}, {}, {g});
    int twice = b.reservation({room}, {}, {g, g});  // a repeat from outside input
    int empty = b.reservation({}, {}, {});
    // The reservation in empty refers to nothing yet survives, because no id was removed and so no
    // clean-up follows.
    EXPECT_EQ(0, RemoveGroupIdFromReservations(999));  // nobody lists it: nothing deleted
    EXPECT_NE(nullptr, GetReservationById(&P().reservationMap, empty));
    EXPECT_EQ(0, RemoveGroupIdFromReservations(0));
    // Here only loses its sole group and goes, and empty goes along with it. The reservation in
    // twice loses both repeats of the group but keeps its room, so it stays.
    CascadeDeleteGroup(g);
    EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, only));
    EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, empty));
    Reservation* kept = GetReservationById(&P().reservationMap, twice);
    ASSERT_NE(nullptr, kept);
    EXPECT_TRUE(kept->groups.data.empty());
    std::vector<int> expected{only, empty};
    std::vector<int> got = P().deletedReservationIds;
    // Sorted because the order of recording isn't part of the check; expected relies on only
    // having a lower id than empty.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(expected, got);
    EXPECT_EQ(2, numOfDeletedReservations());
    EXPECT_TRUE(vt::test::checkNoDanglingReferences(P()));
}

TEST_F(ReservationTest, RequestsAndOwnedReservationsAreNeverDroppedAsUnreferenced)
{
    int t = b.tutor("A", "B");
    int request = b.reservation({}, {}, {});
    GetReservationById(&P().reservationMap, request)->status = 1;
    int owned = b.reservation({}, {}, {});
    GetReservationById(&P().reservationMap, owned)->owner = t;
    int plain = b.reservation({}, {}, {});
    // A status of 1 or an owner keeps a reservation that lists nothing.
    EXPECT_EQ(1, DeleteUnreferencedReservations());
    EXPECT_NE(nullptr, GetReservationById(&P().reservationMap, request));
    EXPECT_NE(nullptr, GetReservationById(&P().reservationMap, owned));
    EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, plain));
    // Many deletions grow the list as needed.
    for (int i = 0; i < 300; ++i) b.reservation({}, {}, {});
    // Exactly 300 shows that the request and the owned one survive again; the total below adds the
    // earlier deletion.
    EXPECT_EQ(300, DeleteUnreferencedReservations());
    EXPECT_EQ(301, numOfDeletedReservations());
}

TEST_F(ReservationTest, ClonesShareNothing)
{
    int room = b.room("R");
    int id = b.reservation({room}, {}, {});
    Reservation* src = GetReservationById(&P().reservationMap, id);
    src->note = "n";
    src->status = 4;
    auto map = CloneReservationMap(&P().reservationMap);
    ASSERT_EQ(1, map->count());
    Reservation* c = map->at(0);
    EXPECT_NE(src, c);
    EXPECT_EQ("n", c->note);
    EXPECT_EQ(4, c->status);
    AddToIntList(&c->rooms, 77);
    EXPECT_EQ((IntList{room}), src->rooms);
    EXPECT_EQ(nullptr, CloneReservationMap(nullptr));
    // Copying into a map that already has the id stores a replacement id.
    CopyReservationMapElements(map.get(), &P().reservationMap);
    ASSERT_EQ(2, map->count());
    EXPECT_NE(map->at(0)->id, map->at(1)->id);
    // The key in the map and the id inside the element must change together, or a lookup by key
    // would return an element with another id.
    EXPECT_EQ(map->idAt(1), map->at(1)->id);
    DiscardReservationMapElements(map.get());
    EXPECT_EQ(0, map->count());
}

}  // namespace
