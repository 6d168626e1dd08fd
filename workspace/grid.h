#pragma once
// The main window's timetable: both week grids, the selectors of the
// views, the week slider and date field, the zoom, and the small commands
// around them. Installed into the shell's hooks by InstallGridScreens.
#include <functional>
#include <string>

#include "model/intlist.h"
#include "workspace/gridfill.h"
#include "forms/selectors.h"

struct Branch;
struct Schedule;
struct WeekTable;

// Registers the callbacks the main window names for the grid, selectors,
// week slider, date field, zoom, click mode, backup timer and recovery
// command, and installs the shell's refresh, layout, week and defaults
// hooks. Call before RegisterShellCallbacks.
void InstallGridScreens();

// The grid's part of RefreshWorkspace: layout, menus, both grids, slider.
void RefreshGrid();
// Lays the main window out for its size.
void AdjustPanel(int panel);
// Rows, labels and widths of both grids from the time list.
void PrepareWorkspaceTables(int panel);
// What the shown view asks for, read from the controls (the group view's
// "all", a single group and "choose" as RefreshWorkspace reads them).
GridRequest CurrentGridRequest();
// The image painted by the last refresh.
const GridImage& LastGridImage();
// Writes an image into TABLE and TABLE_2.
void WriteGridImage(int panel, const GridImage& image);

// Fill the grids with one entity's week (as RefreshWorkspace does for the
// shown view) and return the lessons painted.
const GridImage& DisplayRoom(int roomId, int week);
const GridImage& DisplayTutor(int tutorId, int week);
const GridImage& DisplayGroups(const IntList& groups, int week, bool all);
const GridImage& DisplayCourse(int courseId, int week);
const GridImage& DisplayStudent(int studentId, int week);

// The synchronisation mark: SYNCTXT is green while it is on.
void SetSyncMark(bool on);
bool SyncMarkOn();

// The main window's three selectors (group, course and student view) and
// the one of the shown view (null for the room and tutor views).
Selector* GetWorkspaceSelector(int view);
Selector* GetWorkspaceCurrentSelector();
void ForceGroup(int programId, int year, int branchId, int groupId);
void ForceCourse(int programId, int year, int branchId, int courseId);
void ForceStudent(int programId, int year, int branchId, int studentId);
// Moves the selectors of the views not shown to a lesson.
void RefreshSelectors(const Schedule* lesson);
// Selector defaults after a load: the first programme, year 1, all branches.
void FindDefaults();
// The room and tutor lists of the main window (keeping the selection).
void RefreshRoomList();
void RefreshTutorList();
// Both, after a load or an import changed the rooms or tutors.
void refreshSelectLists();

// The branch chosen in the group, course or student view; null otherwise.
const Branch* GetSelectedBranch();
// The groups the group view shows.
const IntList& GetChosenGroups();

// The several-groups chooser of the group view's "choose" item: fills the
// list and returns true when the user confirmed. Empty: the list is kept.
std::function<bool(IntList* groups)>& chooseGroupsHook();

// Zoom: true shows the detailed grid TABLE, false the compact TABLE_2.
void SetZoom(int panel, bool detailed);

// Week tables painted into a table control (column = day + 1, row = slot + 1).
void clearWeekTableScreen(int panel, const std::string& table);
void resetTableData(int panel, const std::string& table, const WeekTable* grid);
// Every cell of a table becomes an empty text cell.
void ResetTableCellsToStrMode(int panel, const std::string& table);

// "sortorder" in the data folder as three lines; 0, or -1 at the first
// failed write (the old file is then kept).
int WriteAlphabet(const std::string& line1, const std::string& line2, const std::string& line3);

// Callbacks the main window names.
int MainSelectLookCallback(int panel, int control, int event, void* data, int data1, int data2);
int MainSelectRoomCallback(int panel, int control, int event, void* data, int data1, int data2);
int MainSelectTutorCallback(int panel, int control, int event, void* data, int data1, int data2);
int WorkspaceSelectGroupCallback(int panel, int control, int event, void* data, int data1, int data2);
int RefreshWorkspaceCallback(int panel, int control, int event, void* data, int data1, int data2);
int WeekslideCallback(int panel, int control, int event, void* data, int data1, int data2);
int DateInputCallback(int panel, int control, int event, void* data, int data1, int data2);
int DateCheckCallback(int panel, int control, int event, void* data, int data1, int data2);
int MainZoomCallback(int panel, int control, int event, void* data, int data1, int data2);
int LClickModeCallback(int panel, int control, int event, void* data, int data1, int data2);
// Left click sets the selectors (the grid's click mode).
bool LClickModeOn();

// Recovery copies (workspace/recovery.cpp).
int backupTimerCallback(int panel, int control, int event, void* data, int data1, int data2);
void OpenRecoveryCallback(int menuBar, int item, void* data, int panel);
// Writes a recovery copy now when the settings allow it; the path or "".
std::string BackupTick();
// A recovery copy of a changed project written at once (a program ended by a
// signal); the path, or "" when nothing was written.
std::string WriteRecoveryCopyNow();
