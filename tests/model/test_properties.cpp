/*
 * Covers property lists with their id and index lookups, and the distances and deletions of
 * buildings and cities. The list test builds up one list step by step, so later indexes and ids
 * depend on earlier calls. The location test links two cities with two buildings each through
 * distance maps, then deletes from them and checks that the entries pointing to deleted items are
 * gone.
 */
#include <gtest/gtest.h>

#include "model/model.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace {

TEST(PropertyListTest, IdsGrowthAndInsert)
{
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    PropertyList list;
    preparePropertyList(&list);
    EXPECT_EQ(5u, list.items.capacity());
    newCustProperty(&list, 2, "", "A", "", "");
    newCustProperty(&list, 7, "", "B", "", "");
    int i = newProperty(&list, "C", "c", "");
    // newProperty returns the index 2, while the id becomes 7 + 1 = 8; addProperty returns the id
    // instead.
    EXPECT_EQ(2, i);
    EXPECT_EQ(8, list.items[2].id);
    EXPECT_EQ(9, addProperty(&list, "D", "", ""));
    addProperty(&list, "E", "", "");
    addProperty(&list, "F", "", "");  // the sixth entry grows the list by 5
    EXPECT_EQ(10u, list.items.capacity());
    std::vector<std::string> names;
    for (const Property& p : list.items) names.push_back(p.name);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "D", "E", "F"}), names);

    // Id 8 exists, so its entry is overwritten and the result is 1; the unknown id 40 adds an
    // entry and gives 0.
    EXPECT_EQ(1, InsertProperty(&list, 8, "u", "C2", "", "m"));
    EXPECT_STREQ("C2", getPropertyNameById(&list, 8));
    EXPECT_STREQ("", getPropertyCodeById(&list, 8));
    EXPECT_EQ(0, InsertProperty(&list, 40, "", "New", "n", ""));
    EXPECT_EQ(7, list.count());
    EXPECT_EQ(nullptr, getPropertyNameById(&list, 99));
    EXPECT_EQ(nullptr, getPropertyCodeById(&list, 99));
    // This is the index of B, whose id is 7.
    EXPECT_EQ(1, getPropertyByName(&list, "B"));
    EXPECT_EQ(-1, getPropertyByName(&list, "Z"));
    list.items[0].old_id = 33;
    EXPECT_EQ(2, getIdFromOldId(&list, 33));
    clearPropertyList(&list);
    EXPECT_EQ(0, list.count());
}

TEST(LocationTest, DistancesAndDeletes)
{
    vt::test::ScopedDataFolder data;
    vt::test::ModelBuilder b;
    int c1 = b.city("A"), c2 = b.city("B");
    int b1 = b.building(c1, "1"), b2 = b.building(c1, "2"), b3 = b.building(c2, "3"), b4 = b.building(c2, "4");
    Map<Building>* bm = &P().buildingMap;
    Map<City>* cm = &P().cityMap;
    UpdateIntMap(&GetBuildingById(bm, b1)->distances, b2, 3);
    UpdateIntMap(&GetBuildingById(bm, b1)->distances, b3, 9);  // ignored: other city
    UpdateIntMap(&GetBuildingById(bm, b3)->distances, b4, 1);
    UpdateIntMap(&GetBuildingById(bm, b4)->distances, b3, 1);
    UpdateIntMap(&GetCityById(cm, c1)->distances, c2, 5);
    // Distances are stored in half hours, so 3 gives 1.5 hours.
    EXPECT_DOUBLE_EQ(1.5, GetBuildingDistanceInHrs(GetBuildingById(bm, b1), GetBuildingById(bm, b2)));
    EXPECT_EQ(0, BuildingDistance(GetBuildingById(bm, b2), GetBuildingById(bm, b1)));  // one direction only
    // Across cities the result is the 5 stored between the cities, not the 9 stored on the
    // building.
    EXPECT_EQ(5, BuildingDistance(GetBuildingById(bm, b1), GetBuildingById(bm, b3)));
    EXPECT_DOUBLE_EQ(2.5, GetCityDistanceInHrs(GetCityById(cm, c1), GetCityById(cm, c2)));
    EXPECT_EQ(0, CityDistance(nullptr, GetCityById(cm, c2)));
    auto clone = CloneBuilding(GetBuildingById(bm, b1));
    EXPECT_EQ(3, MapGetIntById(&clone->distances, b2));

    ASSERT_EQ(0, DeleteBuilding(bm, GetBuildingById(bm, b4)));
    EXPECT_FALSE(MapContainsId(&GetBuildingById(bm, b3)->distances, b4));
    EXPECT_EQ(1, DeleteBuilding(bm, nullptr));
    // Deleting a city takes its buildings along: b4 is already gone, b3 goes now, and b1 and b2
    // remain.
    ASSERT_EQ(0, DeleteCity(cm, bm, GetCityById(cm, c2)));
    EXPECT_EQ(nullptr, GetBuildingById(bm, b3));
    EXPECT_EQ(2, bm->count());
    EXPECT_FALSE(MapContainsId(&GetCityById(cm, c1)->distances, c2));
    EXPECT_EQ(1, DeleteCity(cm, bm, nullptr));
    DeleteBuildingMap(bm);
    DeleteCityMap(cm);
    EXPECT_TRUE(bm->empty());
    EXPECT_TRUE(cm->empty());
}

}  // namespace
