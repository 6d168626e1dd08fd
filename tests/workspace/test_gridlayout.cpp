/*
 * Checks the arithmetic that turns a window size, a slot count and a day count into column widths,
 * table heights and control places. Expected values start from a base window of 1000 by 702;
 * pixels beyond it are handed out as extra width and height, with integer division deciding what
 * is lost. The layout comes back as plain values, and place() picks single controls out of it by
 * name.
 */
#include <gtest/gtest.h>

#include "workspace/gridlayout.h"

namespace {

// The result points into L.controls, so L must outlive it. An unknown name gives null.
const ControlPlace* place(const WorkspaceLayout& L, const std::string& name)
{
    for (const ControlPlace& c : L.controls)
        if (c.name == name) return &c;
    return nullptr;
}

TEST(GridLayout, ColumnAndTableWidthsByDays)
{
    // Extra width is shared by whole pixels per day: 100 over 5 days adds 20 (177 to 197), 100
    // over 7 adds 14 (126 to 140), and 5 over 6 adds nothing.
    struct Case {
        int days, extra;
        int detailed, compact;
    } cases[] = {
        {5, 0, 177, 180}, {6, 0, 147, 150}, {7, 0, 126, 128},
        {5, 100, 197, 200}, {7, 100, 140, 142}, {6, 5, 147, 150},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getColumnWidth(c.days, c.extra, true), c.detailed) << c.days << "/" << c.extra;
        EXPECT_EQ(getColumnWidth(c.days, c.extra, false), c.compact) << c.days << "/" << c.extra;
        EXPECT_EQ(getTableWidth(c.days, c.extra, true), c.days * c.detailed + 97);
        EXPECT_EQ(getTableWidth(c.days, c.extra, false), c.days * c.compact + 81);
    }
}

TEST(GridLayout, BaseSizeAndSmallerWindowsGetTheBaseLayout)
{
    for (auto [w, h] : {std::pair{1000, 702}, std::pair{800, 600}}) {
        WorkspaceLayout L = ComputeWorkspaceLayout(w, h, 30, 5);
        EXPECT_EQ(L.extraWidth, 0);
        EXPECT_EQ(L.extraHeight, 0);
        EXPECT_EQ(L.tableHeight, 563);
        EXPECT_EQ(L.compactRowHeight, 524 / 30);
        // A row is 524 / 30 = 17 pixels, so the grid is 39 + 510 = 549 high; the 14 left over are
        // not spread across rows.
        EXPECT_EQ(L.compactHeight, 39 + 30 * (524 / 30));
        EXPECT_EQ(place(L, "DATE")->top, 660);
        EXPECT_EQ(place(L, "SAVE")->left, 934);
        EXPECT_EQ(place(L, "WEEKSLIDE")->width, 650);
        EXPECT_EQ(place(L, "RIGHTARROW")->left, 887);
    }
}

TEST(GridLayout, ExtraHeightGoesInWholeMultiplesOfTheSlotCount)
{
    // 29 extra pixels and 30 slots add nothing; 61 add 60.
    WorkspaceLayout a = ComputeWorkspaceLayout(1000, 702 + 29, 30, 5);
    EXPECT_EQ(a.extraHeight, 0);
    EXPECT_EQ(a.compactRowHeight, 17);
    WorkspaceLayout b = ComputeWorkspaceLayout(1000, 702 + 61, 30, 5);
    EXPECT_EQ(b.extraHeight, 60);
    // 584 / 30 gives rows of 19. Adding only multiples of the slot count makes each row grow by
    // the same whole number, here 2.
    EXPECT_EQ(b.compactRowHeight, (524 + 60) / 30);
    EXPECT_EQ(b.tableHeight, 623);
    EXPECT_EQ(place(b, "WEEK")->top, 720);
    EXPECT_EQ(place(b, "SHOWALLSIZES")->top, 745);
}

TEST(GridLayout, SevenDaysHaveNoHorizontalScrollBarAndLessExtraHeight)
{
    WorkspaceLayout seven = ComputeWorkspaceLayout(1200, 702, 30, 7);
    EXPECT_FALSE(seven.compactHorizontalScroll);
    EXPECT_FALSE(seven.tableHorizontalScroll);
    // Without the scroll bar 16 pixels pass to the rows: 540 / 30 = 18, so the height is 23 + 540
    // = 563 against 549 for five days.
    EXPECT_EQ(seven.compactHeight, 23 + 30 * (540 / 30));
    EXPECT_EQ(seven.compactColumnWidth, 200 / 7 + 128);
    EXPECT_EQ(place(seven, "LCLICK_MODE")->left, 1150);
    WorkspaceLayout five = ComputeWorkspaceLayout(1200, 702, 30, 5);
    EXPECT_TRUE(five.compactHorizontalScroll);
    EXPECT_EQ(five.compactHeight, 39 + 30 * (524 / 30));
}

}  // namespace

namespace {

// The selectors take the top row's free width: none at the base size, the
// whole extra width for the room and tutor lists, the cascade shared out
// without overlaps, Quit moved along.
TEST(GridLayout, SelectorsTakeTheFreeWidth)
{
    for (int extra : {0, 600}) {
        SCOPED_TRACE(extra);
        WorkspaceLayout L = ComputeWorkspaceLayout(1000 + extra, 702, 30, 5);
        EXPECT_EQ(place(L, "ROOM")->width, 300 + extra);
        EXPECT_EQ(place(L, "TUTOR")->width, 300 + extra);
        EXPECT_EQ(place(L, "QUIT")->left, 694 + extra);
        const int programEnd = 120 + place(L, "PROGRAM")->width;
        const int yearLeft = place(L, "YEAR_2")->left;
        const int branchEnd = place(L, "BRANCH")->left + place(L, "BRANCH")->width;
        EXPECT_LT(programEnd, yearLeft);
        EXPECT_LT(yearLeft + 70, place(L, "BRANCH")->left);
        // The last list of the cascade ends before Quit, not under it.
        for (const char* last : {"GROUP", "COURSE", "STUDENT"}) {
            EXPECT_LT(branchEnd, place(L, last)->left) << last;
            // The lists end 4 pixels before Quit, at 690 against 694, and both shift by the full
            // extra width.
            EXPECT_EQ(place(L, last)->left + place(L, last)->width, 690 + extra) << last;
        }
        // GROUP gets half of the extra width, 445 at 600 extra; the rest goes to the lists before
        // it.
        EXPECT_EQ(place(L, "GROUP")->width, 145 + extra / 2);
    }
}

}  // namespace
