#pragma once
// Printing of the week grid: print, preview, two on one sheet, print all,
// and the tutor's list of a period by day. Each page is a hidden print panel
// (printhelp.ui, printrangehelp.ui) filled from the grid and handed to the
// window layer's print job.
#include <string>
#include <vector>

#include "workspace/gridfill.h"

struct Schedule;

// What a page's header names.
struct PrintSubject {
    int view = VIEW_ROOM;
    int week = 1;
    std::string title;  // room, tutor, course or student
    std::string program, branch;
    int year = 0;
    std::string groups;  // the shown groups' names
};
// The subject of the main window's shown view.
PrintSubject CurrentPrintSubject();

// Column width of a grid with `days` day columns: on the screen 180, 150,
// 128 pixels for 5, 6, 7 days; in print 177, 147, 126; 0 for other counts.
int getMinColumnWidth(int days, bool forPrint);

// One lesson's line of a group printout: course (whole name, code or the
// first 10 characters), execution type, tutors, room and hours, then a
// line of its groups.
std::string GetPrintGroupLine(const Schedule* lesson);

// A print cell filled line by line: a line that would take it to 2001
// characters or more is refused, and the first refusal adds "...\n" once.
struct PrintCell {
    std::string text;
    bool truncated = false;
};
bool AppendCell(PrintCell& cell, const std::string& text);

// Rows that fit a page of `available` pixels, counted from the first: at
// least one while there are rows, so that every page moves on.
int rowsOnPage(const std::vector<int>& heights, int available);

// Divisor of a group cell's length into lines ([Advanced]
// PrintDividerForGroups, at least 1) and the room-name tail kept with
// PRINT_WHOLE_ROOM (ShowOnlyLastRoomNamePartSize, at least 1).
int PrintDividerForGroups();
int PrintRoomTailSize();

// Print page building: the header (its height, 0 without), the week table
// of slots firstSlot .. endSlot - 1 with the cells of `image`.
int SetPrintHeaders(int panel, const PrintSubject& subject);
int prepareWholePrintPanel(int firstSlot, int endSlot, int panel, bool withHeader, const PrintSubject& subject,
                           const GridImage& image);

// paperOffset.txt of the data folder: the two-on-one offsets (1/1000 inch)
// of the first piece (x, y) and of the second (x, y); defaults 200, 200,
// 200, 900.
struct PaperOffsets {
    int firstX = 200, firstY = 200, lastX = 200, lastY = 900;
};
PaperOffsets ReadPaperOffsets();

// Prints the shown view: whole days paginated (first, last = -1, -1), or
// two pieces to a sheet (-2, -2), or the slots first .. last - 1 as one
// page. Adds to an open print job, else makes its own. 0, or the print's
// failure (UI_ERR_CANCELLED, UI_ERR_PRINT).
int runPrintFromScreen(int first, int last);

// Menu commands of the File menu.
void PrintCallback(int menuBar, int item, void* data, int panel);  // PRINT and PRINT_PREVIEW
void printTwoOnOne(int menuBar, int item, void* data, int panel);
void printAllCallback(int menuBar, int item, void* data, int panel);
void PrintPeriodCallback(int menuBar, int item, void* data, int panel);

void RegisterPrintCallbacks();
