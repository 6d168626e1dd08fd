#pragma once
// Geometry of the main window for its size: control positions and the sizes
// of both week grids. Base size 1000 x 702 pixels; extra width and height
// go to the grids (the height in whole multiples of the slot count).
#include <string>
#include <vector>

constexpr int WORKSPACE_BASE_WIDTH = 1000;
constexpr int WORKSPACE_BASE_HEIGHT = 702;
constexpr int GRID_ROW_LABEL_WIDTH = 81;

// Width of one day column: extra width shared by the days plus the base
// width for the number of days (detailed or compact grid).
int getColumnWidth(int days, int extraWidth, bool detailed);
// Width of a grid showing `days` columns.
int getTableWidth(int days, int extraWidth, bool detailed);

struct ControlPlace {
    std::string name;
    int top = -1;     // -1: unchanged
    int left = -1;
    int width = -1;
};

struct WorkspaceLayout {
    int extraWidth = 0;   // W
    int extraHeight = 0;  // H' (a multiple of the slot count)
    std::vector<ControlPlace> controls;
    // Detailed grid TABLE.
    int tableHeight = 0;
    int tableWidth = 0;
    int tableColumnWidth = 0;
    bool tableHorizontalScroll = false;
    // Compact grid TABLE_2.
    int compactRowHeight = 0;
    int compactHeight = 0;
    int compactWidth = 0;
    int compactColumnWidth = 0;
    bool compactHorizontalScroll = false;
};

WorkspaceLayout ComputeWorkspaceLayout(int panelWidth, int panelHeight, int slotCount, int days);
