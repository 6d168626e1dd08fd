#pragma once
// The room, tutor and week views: a whole week range of every room or tutor
// at a glance, one tab per weekday, and the lessons of one day and slot of
// the grid in each of the 52 school weeks. The tables are computed from the
// model (Compute*) and written into the panels room_view.ui, tutor_view.ui
// and week_screen.ui.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/intlist.h"
#include "model/records.h"

// What a row of the room or tutor view is.
enum DayViewKind { DAY_VIEW_ROOMS = 0, DAY_VIEW_TUTORS = 1 };
// What the week view shows the lessons of.
enum WeeksViewKind { WEEKS_OF_ROOM = 0, WEEKS_OF_TUTOR = 1, WEEKS_OF_GROUPS = 2, WEEKS_OF_COURSE = 3 };

struct DayViewCell {
    std::string text;
    uint32_t back = 0x1000000;  // transparent
};

// One weekday of the room or tutor view: cells[row][slot].
struct DayView {
    std::vector<std::vector<DayViewCell>> cells;
};

// Fills one day's table for the rows (room or tutor ids, in row order) over
// the week range: reservations in their block type's colour with their note
// in the first slot, then lessons in OccuColor (OverlapColor where a second
// lesson falls on a lesson cell) with the lesson's short text in the first
// slot and "(1.5h)" in the last slot of a longer lesson. Slots of a shown
// day inside the grid's first..last slot add 1 to usage[row].
DayView ComputeDayView(DayViewKind kind, const std::vector<int>& rowIds, int fromWeek, int toWeek, int day,
                       std::vector<int>& usage);
// A row's label: the room's name and seats or the tutor's "surname name",
// followed by its usage in hours (slots / 2).
std::string DayViewRowLabel(DayViewKind kind, int id, int usageSlots);
// The room ids in store order; the tutor ids by surname (collation), ties by
// name, a stable order.
std::vector<int> DayViewRows(DayViewKind kind);
// The tutor moves to the top; the rows above it shift down by one.
void MoveRowToTop(std::vector<int>& rows, int id);
// Keeps from <= to after one of them changed (`fromChanged`): the other one
// follows.
void KeepWeekOrder(int* from, int* to, bool fromChanged);
// Column width of a day table: (width - 220) / slots, at least 1 pixel; a
// slot count below 1 counts as 1.
int DayViewColumnWidth(int panelWidth, int slots);
// Column labels: the slot's start label on even slots, "" on odd ones; with
// columns of at most 24 pixels the hour alone, the minutes on the next column.
std::vector<std::string> DayViewColumnLabels(int slots, int columnWidth);

// The week view: the texts of the lessons of the entity on (day, slot), per
// school week (index 0 = week 1), in lesson store order.
struct WeeksView {
    std::array<std::vector<std::string>, 52> texts;
    int rows() const;  // the fullest week's count, at least 1
};
// Groups: a lesson of a chosen group's tree, or with `anyGroup` of a chosen
// group itself (the group view's "all", a student's groups).
WeeksView ComputeWeeksView(WeeksViewKind kind, const IntList& ids, int day, int slot, bool anyGroup = false);
// Course, execution type, tutors, room and "start - end", each followed by a
// line break.
std::string WeeksViewLessonText(const Schedule& lesson);

// Screens. The views menu's commands: 0, or -1 when the panel cannot load.
int ViewRoomsCommand();
int ViewTutorsCommand();
// Builds and shows the week view; -1 for an unknown kind (logged) or a
// panel that cannot load.
int handleViewWeeks(int kind, const IntList& ids, int day, int slot, bool anyGroup = false);
// The week view of the main window's shown room, tutor, groups, course or
// student (its groups) for a cell of the grid (the grid popup's command).
int ShowWeeksViewForGridCell(int day, int slot);
// Refill an open view (the grid's redraw); a view of a single week follows
// the main window's week.
void RefreshRoomViewTable();
void RefreshTutorViewTable();
// The panels of the open views, 0 when none is open.
int RoomViewPanel();
int TutorViewPanel();
int WeekViewPanel();
// Registers the callbacks the three panels and the menus name.
void RegisterViewCallbacks();
