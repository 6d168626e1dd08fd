/*
 * Exercises the project store, its list of time slots, and small file and trimming helpers.
 * AllocateMemory installs a project with defaults, P() returns the current one, and after
 * FreeMemory the next P() builds a default one again. The project is global, so tests that depend
 * on its contents set it up first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/model.h"
#include "support/testsupport.h"

namespace {

TEST(ProjectTest, FreshProjectHasDefaultDayAndEmptyStores)
{
    AllocateMemory();
    Project& p = P();
    ASSERT_EQ(30, p.timeList.count);
    EXPECT_STREQ("07:00", GetStartTime(&p.timeList, 0));
    EXPECT_STREQ("07:30", GetEndTime(&p.timeList, 0));
    EXPECT_STREQ("21:30", GetStartTime(&p.timeList, 29));
    EXPECT_STREQ("22:00", GetEndTime(&p.timeList, 29));
    EXPECT_EQ(nullptr, GetStartTime(&p.timeList, 30));
    EXPECT_EQ(nullptr, GetStartTime(&p.timeList, -1));
    EXPECT_EQ(21, p.timeSlotClock[29].hour);
    EXPECT_EQ(30, p.timeSlotClock[29].minute);
    // The clock table has an entry beyond the 30 labelled slots, and it reads 07:00 instead of
    // continuing to 22:00.
    EXPECT_EQ(7, p.timeSlotClock[30].hour);
    EXPECT_EQ(0, p.timeSlotClock[30].minute);
    EXPECT_TRUE(p.roomArray.empty());
    EXPECT_EQ(MAX_ROOMS, static_cast<int>(p.roomArray.capacity()));
    EXPECT_EQ(MAX_STUDENTS, static_cast<int>(p.studentArray.capacity()));
    EXPECT_EQ(0, GetMaxMergeId());
}

TEST(ProjectTest, TimeListInsertAppendsPastEndAndKeepsNullLabelsNull)
{
    TimeList list;
    NewTimeList(&list, 30, 2);
    SetDefaultTimeSlots(&list);
    // A negative index is refused, index 40 is past the end and lands at 30, and an index inside
    // the list returns 1.
    EXPECT_EQ(-1, InsertToTimeList(&list, -1, "x", "y"));
    EXPECT_EQ(0, InsertToTimeList(&list, 40, "22:00", "22:30"));
    EXPECT_EQ(31, list.count);
    EXPECT_STREQ("22:00", GetStartTime(&list, 30));
    EXPECT_EQ(1, InsertToTimeList(&list, 2, nullptr, "09:00"));
    EXPECT_EQ(nullptr, GetStartTime(&list, 2));
    EXPECT_STREQ("09:00", GetEndTime(&list, 2));
    ClearTimeList(&list);
    EXPECT_EQ(0, list.count);
}

TEST(ProjectTest, ReplaceProjectSwapsWholeStores)
{
    AllocateMemory();
    P().deletedReservationIds.push_back(5);
    auto fresh = std::make_unique<Project>();
    fresh->timeList.count = 0;
    ClearTimeList(&fresh->timeList);
    // The former project comes back with its contents, and the caller then owns it.
    auto old = ReplaceProject(std::move(fresh));
    EXPECT_EQ(0, P().timeList.count);
    EXPECT_TRUE(P().deletedReservationIds.empty());
    ASSERT_TRUE(old);
    EXPECT_EQ(1u, old->deletedReservationIds.size());
    FreeMemory();
    EXPECT_EQ(30, P().timeList.count);  // recreated on use
}

TEST(ProjectTest, FileHelpers)
{
    vt::test::TempDir dir;
    std::string f = dir.file("a.txt");
    EXPECT_FALSE(FileExists(f));
    // Removing a file that isn't there counts as success.
    EXPECT_EQ(0, RemoveFileIfExists(f));
    vt::test::writeFile(f, "x");
    EXPECT_TRUE(FileExists(f));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_EQ(0, RemoveFileIfExists(f));
    EXPECT_FALSE(FileExists(f));
}

TEST(ProjectTest, TrimRemovesOnlySurroundingBlanks)
{
    std::string s = " \t Ana Marija \r\n";
    // The string is trimmed in place as well as returned.
    EXPECT_EQ("Ana Marija", RemoveSurroundingWhiteSpace(s));
    EXPECT_EQ("Ana Marija", s);
    EXPECT_EQ("", TrimmedCopy("   "));
}

}  // namespace
