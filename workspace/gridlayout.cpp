/*
 * Turns the main window's size, slot count and day count into control positions and the sizes of
 * both week grids. Everything hangs on the surplus over the base size, which is never negative, so
 * a smaller panel gets the base layout and not a shrunken one. The width helpers clamp the days to
 * 5 to 7 themselves and so give the same result when called alone. Nothing is applied here and no
 * state is kept: the caller gets a list in which -1 means leave as it is.
 */
#include "workspace/gridlayout.h"

#include <algorithm>

namespace {

int baseWidth(int days, bool detailed)
{
    if (days >= 7) return detailed ? 126 : 128;
    if (days == 6) return detailed ? 147 : 150;
    return detailed ? 177 : 180;
}

}  // namespace

int getColumnWidth(int days, int extraWidth, bool detailed)
{
    days = std::clamp(days, 5, 7);
    // The division drops the remainder: 5 days and 23 extra pixels give 4 + 177 = 181 in the
    // detailed grid, and 3 pixels stay unused.
    return std::max(0, extraWidth) / days + baseWidth(days, detailed);
}

int getTableWidth(int days, int extraWidth, bool detailed)
{
    days = std::clamp(days, 5, 7);
    // For the compact grid this comes to 97 - 16 = 81, the value of GRID_ROW_LABEL_WIDTH, so it
    // agrees with compactWidth below; change them together.
    return days * getColumnWidth(days, extraWidth, detailed) + 97 - (detailed ? 0 : 16);
}

WorkspaceLayout ComputeWorkspaceLayout(int panelWidth, int panelHeight, int slotCount, int days)
{
    WorkspaceLayout L;
    days = std::clamp(days, 5, 7);
    slotCount = std::max(1, slotCount);
    const int W = std::max(0, panelWidth - WORKSPACE_BASE_WIDTH);
    const int H = std::max(0, panelHeight - WORKSPACE_BASE_HEIGHT);
    // Needs the slot count of at least 1 set above. 100 extra pixels with 14 slots become 98, 7
    // for each slot.
    const int Hp = H - H % slotCount;
    L.extraWidth = W;
    L.extraHeight = Hp;

    for (const char* name : {"DATE", "WEEK", "WEEKSLIDE", "LEFTARROW", "RIGHTARROW"})
        L.controls.push_back({name, 660 + Hp, -1, -1});
    L.controls.push_back({"LCLICK_MODE", 645 + Hp, 950 + W, -1});
    L.controls.push_back({"SYNCTXT", 650 + Hp, 915 + W, -1});
    L.controls.push_back({"SHOWROOMS", 668 + Hp, 958 + W, -1});
    L.controls.push_back({"SHOWALLSIZES", 685 + Hp, 958 + W, -1});
    L.controls.push_back({"APPROVAL1", -1, 742 + W, -1});
    L.controls.push_back({"APPROVAL2", -1, 742 + W, -1});
    L.controls.push_back({"APPROVAL_NUM", -1, 750 + W, -1});
    L.controls.push_back({"OBLIGATIONS", -1, 790 + W, -1});
    L.controls.push_back({"OPTIMIZE", -1, 838 + W, -1});
    L.controls.push_back({"ZOOM_ON", -1, 886 + W, -1});
    L.controls.push_back({"ZOOM_OFF", -1, 886 + W, -1});
    L.controls.push_back({"SAVE", -1, 934 + W, -1});
    for (ControlPlace& c : L.controls) {
        if (c.name == "RIGHTARROW") c.left = 887 + W;
        if (c.name == "WEEKSLIDE") c.width = 650 + W;
    }
    // The selectors take the free width of the top row: the room and tutor
    // lists all of it, the cascade of the other views a quarter to the
    // programme and the branch and half to the last list, which ends before
    // Quit (its drop-down arrow stays clickable); Quit moves with it.
    L.controls.push_back({"ROOM", -1, -1, 300 + W});
    L.controls.push_back({"TUTOR", -1, -1, 300 + W});
    L.controls.push_back({"PROGRAM", -1, -1, 170 + W / 4});
    L.controls.push_back({"YEAR_2", -1, 295 + W / 4, -1});
    L.controls.push_back({"BRANCH", -1, 370 + W / 4, 170 + W / 4});
    const int quitLeft = 694 + W;
    // With W = 100 Quit stands at 794 and the list runs from 595 for 195 pixels, ending at 790.
    for (const char* last : {"GROUP", "COURSE", "STUDENT"})
        L.controls.push_back({last, -1, 545 + W / 2, quitLeft - 4 - (545 + W / 2)});
    L.controls.push_back({"QUIT", -1, quitLeft, -1});

    L.tableHeight = 563 + Hp;
    L.tableColumnWidth = getColumnWidth(days, W, true);
    L.tableWidth = getTableWidth(days, W, true);
    L.tableHorizontalScroll = days < 7;

    L.compactRowHeight = ((days == 7 ? 540 : 524) + Hp) / slotCount;
    // Rebuilt from the rounded row height so that whole rows fill it: 14 slots and Hp = 98 give
    // rows of 622 / 14 = 44 and a height of 39 + 616 = 655.
    L.compactHeight = (days == 7 ? 23 : 39) + slotCount * L.compactRowHeight;
    L.compactColumnWidth = getColumnWidth(days, W, false);
    L.compactWidth = days * L.compactColumnWidth + GRID_ROW_LABEL_WIDTH;
    L.compactHorizontalScroll = days < 7;
    return L;
}
