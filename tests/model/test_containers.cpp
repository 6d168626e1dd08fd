/*
 * Exercises the id-keyed maps and the integer list helpers through their free functions. The map
 * cases follow one counter, which rises with stored and issued ids and is not lowered by a delete
 * or a clear; replacement ids are taken from above it. The list cases edit small lists in place
 * and check the return code together with the contents.
 */
#include <gtest/gtest.h>

#include "model/intlist.h"
#include "model/map.h"
#include "support/testsupport.h"

namespace {

struct Rec {
    int id = 0;
    std::string name;
};

std::vector<int32_t> idsOf(const Map<Rec>& m) { return m.ids; }

TEST(MapTest, DuplicateIdTakesReplacementAboveEverIssuedIds)
{
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    Map<Rec> m;
    NewSortedMap(&m, 2, 1);
    for (int id : {3, 7, 12}) EXPECT_EQ(0, AddElement(&m, id, std::make_unique<Rec>(Rec{id, ""})));
    // A return of 0 means the wanted id was free. Here 7 is taken, so the record goes in under
    // maxId + 1 = 13 and that id is returned.
    EXPECT_EQ(13, AddElement(&m, 7, std::make_unique<Rec>(Rec{7, "dup"})));
    EXPECT_TRUE(log.contains("it was ID 7 and now we changed it into 13", LOG_WARNING));
    EXPECT_EQ(13, m.maxId);
    EXPECT_EQ("dup", GetElementById(&m, 13)->name);

    // An id handed out by GetNextId is never reused as a replacement.
    EXPECT_EQ(14, GetNextId(&m));
    // Id 3 is still stored, so the insert below collides. With 13 deleted and 14 issued but not
    // stored, the replacement is 15.
    DeleteElementById(&m, 13);
    auto rec = std::make_unique<Rec>(Rec{3, "again"});
    Rec* stored = InsertElement(&m, std::move(rec));
    EXPECT_EQ(15, stored->id);  // the record carries the id it is stored under
    EXPECT_EQ(stored, GetElementById(&m, 15));
}

TEST(MapTest, SortedAndUnsortedOrderAndLookup)
{
    Map<Rec> s, u;
    NewSortedMap(&s, 1, 1);
    NewMap(&u, 1, 1, false);
    for (int id : {5, 2, 9}) {
        AddElement(&s, id, std::make_unique<Rec>(Rec{id, ""}));
        AddElement(&u, id, std::make_unique<Rec>(Rec{id, ""}));
    }
    EXPECT_EQ((std::vector<int32_t>{2, 5, 9}), idsOf(s));
    EXPECT_EQ((std::vector<int32_t>{5, 2, 9}), idsOf(u));
    for (auto* m : {&s, &u}) {
        EXPECT_EQ(9, GetElementById(m, 9)->id);
        EXPECT_EQ(nullptr, GetElementById(m, 4));
        EXPECT_EQ(nullptr, GetElementByIndex(m, m->count()));
        EXPECT_EQ(nullptr, GetElementByIndex(m, -1));
        EXPECT_EQ(1, DeleteElementById(m, 4));
    }
    EXPECT_EQ(0, DeleteElementById(&s, 5));
    EXPECT_EQ((std::vector<int32_t>{2, 9}), idsOf(s));
    EXPECT_EQ(9, GetElementByIndex(&s, 1)->id);
}

TEST(MapTest, NextIdSurvivesClearAndDelete)
{
    Map<Rec> m;
    NewSortedMap(&m, 4, 1);
    AddElement(&m, 9, std::make_unique<Rec>(Rec{9, ""}));
    EXPECT_EQ(10, GetNextId(&m));
    EXPECT_EQ(11, GetNextId(&m));
    // Storing the id that was just issued is no collision, and the counter stays at 11 through the
    // delete and the clear.
    AddElement(&m, 11, std::make_unique<Rec>(Rec{11, ""}));
    DeleteElementById(&m, 11);
    ClearMap(&m);
    EXPECT_EQ(12, GetNextId(&m));
    EXPECT_EQ(-1, GetNextId(static_cast<Map<Rec>*>(nullptr)));
}

TEST(MapTest, IntMapReadsAbsentAsZeroAndClonesDeep)
{
    IntMap m;
    NewSortedMap(&m, 1, 1);
    MapAddInt(&m, 4, 0);
    UpdateIntMap(&m, 6, 60);
    UpdateIntMap(&m, 6, 61);
    EXPECT_EQ(0, MapGetIntById(&m, 4));
    // A stored 0 and a missing id read the same, so the value alone cannot tell whether id 4 or 5
    // exists.
    EXPECT_EQ(0, MapGetIntById(&m, 5));
    EXPECT_EQ(61, MapGetIntById(&m, 6));
    auto c = CloneIntMap(&m);
    UpdateIntMap(&m, 6, 1);
    EXPECT_EQ(61, MapGetIntById(c.get(), 6));
    EXPECT_EQ(2, c->count());
}

TEST(IntListTest, EditingOperations)
{
    IntList l{4, 1, 4, 4};
    EXPECT_EQ(0, DeleteIntByValue(&l, 4));
    EXPECT_EQ(IntList({1}), l);
    EXPECT_EQ(-1, DeleteIntByValue(&l, 8));
    // Index 1 is one past the end of the single-element list, and the refusal code is 1.
    EXPECT_EQ(1, DeleteIntByIndex(&l, l.count()));
    EXPECT_EQ(2, AddToIntListAt(&l, 5, 3));
    EXPECT_EQ(0, AddToIntListAt(&l, 5, 0));
    EXPECT_EQ(IntList({5, 1}), l);

    IntList inv{2, 5};
    // Toggles the range 1 to 3: 2 was present and goes, 1 and 3 were absent and are appended, 5
    // lies outside and stays.
    InvertIntList(&inv, 1, 3);
    EXPECT_EQ(IntList({5, 1, 3}), inv);

    IntList a{1, 1, 2}, b{1, 2, 2}, c{3, 1, 2};
    IntList d{1, 2, 3};
    // Both lists have three elements and the same distinct values; how often a value repeats makes
    // no difference.
    EXPECT_TRUE(AreIntListsEqual(&a, &b));
    EXPECT_TRUE(AreIntListsEqual(&d, &c));
    int n = 0;
    EXPECT_EQ(1, ReturnIntListContainsAny(&d, &inv, &n));
    EXPECT_EQ(2, n);

    // The extremes catch a comparison done by subtraction, which would overflow here.
    IntList s{INT32_MAX, -5, INT32_MIN, 0};
    SortIntList(&s);
    EXPECT_EQ(IntList({INT32_MIN, -5, 0, INT32_MAX}), s);
}

}  // namespace
