/*
 * Checks how a block type maps to a colour and where the week grid ends. The colour test changes
 * the shared settings, so a guard puts them back; the grid test works on a table of its own.
 */
#include <gtest/gtest.h>

#include "model/settings.h"
#include "model/weektable.h"

namespace {

// Puts the saved colours back at scope end, even when a test stops early.
struct SettingsGuard {
    std::array<uint32_t, 6> saved = settings().blockColors;
    ~SettingsGuard() { settings().blockColors = saved; }
};

TEST(WeekTable, BlockColoursFollowTheSettingsAndOthersAreTransparent)
{
    SettingsGuard guard;
    settings().blockColors = {0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666};
    struct Case {
        int type;
        uint32_t colour;
    } cases[] = {{0, COLOR_TRANSPARENT}, {1, 0x111111}, {3, 0x333333}, {6, 0x666666},
                 {7, COLOR_TRANSPARENT}, {-1, COLOR_TRANSPARENT}, {100, COLOR_TRANSPARENT}};
    for (const Case& c : cases) EXPECT_EQ(mapColorInv(c.type), c.colour) << "type " << c.type;
    // Types count from 1, so index 2 holds the colour of type 3.
    settings().blockColors[2] = 0xABCDEF;
    EXPECT_EQ(mapColorInv(3), 0xABCDEFu);
}

TEST(WeekTable, CellsAreAddressedByDayAndSlotWithinTheGrid)
{
    WeekTable t;
    EXPECT_EQ(SetWeekTableType(&t, 0, 0, 2), 0);
    EXPECT_EQ(SetWeekTableType(&t, 6, MAX_TIME_SLOTS - 1, 5), 0);
    EXPECT_EQ(SetWeekTableType(&t, 7, 0, 1), -1);
    EXPECT_EQ(SetWeekTableType(&t, 0, MAX_TIME_SLOTS, 1), -1);
    EXPECT_EQ(SetWeekTableType(&t, -1, 3, 1), -1);
    EXPECT_EQ(WeekTableType(&t, 0, 0), 2);
    EXPECT_EQ(WeekTableType(&t, 6, MAX_TIME_SLOTS - 1), 5);
    EXPECT_EQ(WeekTableType(&t, 1, 0), 0);
    // Reading outside the grid gives 0, the same as an empty cell.
    EXPECT_EQ(WeekTableType(&t, 9, 0), 0);
    t.note[3][4] = "exam";
    ClearWeekTable(&t);
    EXPECT_EQ(WeekTableType(&t, 0, 0), 0);
    EXPECT_TRUE(t.note[3][4].empty());
}

}  // namespace
